/*
 * Sends coin-bank collections and level raises to the server and mirrors them in the user state.
 * Both calls wrap a coroutine that takes the user, awaits the exchange and changes coins, jewels
 * or level only after an answer arrives. The amounts come from client-side data, not from the
 * answer.
 */
#include "api/CoinBankApiService.h"

#include <algorithm>

#include "api/ServiceSupport.h"
#include "core/Fault.h"
#include "data/api/ShopApi.h"
#include "data/master/ShopTables.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"

namespace Vesk::NetworkService::CoinBankApiService {

namespace {

Routine<> OpenRoutine(INetworkManager* network, Timestamp now, bool videoWatched, bool videoSkipped,
                      std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    int32_t coins = UserDataLogic::CalcCoinBankCoinCount(*user, now.ToUnixMilliseconds());
    // Doubles once even if both flags are set.
    if (videoWatched || videoSkipped) {
        coins *= 2;
    }
    // Capped after doubling, so the doubled sum also fits: 600 becomes 1200, but with a limit of
    // 10000 and 9500 held only 500 is collected. This one figure is sent, credited and counted for
    // the mission.
    coins = std::min(coins, UpperLimit::GetCoinLimit() - user->coin.value());
    Api::CoinBankOpenApiReq request;
    request.userId = user->userId;
    request.coin = coins;
    request.receiveTime = now.ToUnixMilliseconds();
    request.videoWatched = videoWatched;
    request.videoSkipped = videoSkipped;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    UserDataLogic::AddCoin(*user, coins);
    VelmorMissionDataLogic::AddCoinBankGetMissionProgress(*user, coins);
    result->SetSuccess();
}

Routine<> LevelUpRoutine(INetworkManager* network, int32_t newLevel, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::CoinBankLevelUpApiReq request;
    request.userId = user->userId;
    request.newLevel = newLevel;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The server has already accepted the level, so a missing row is reported and only the jewel
    // charge is skipped; the level below is still set.
    if (std::shared_ptr<const BankLevelData> row = BankLevelDataHolder::Instance().Find(newLevel, nullptr)) {
        UserDataLogic::UseJewel(*user, row->jewel, false);
    } else {
        ReportFault("coin-bank/levelup to a level the bank table does not hold");
    }
    user->coinBankLevel.SetValue(newLevel);
    result->SetSuccess();
}

}  // namespace

ApiCall<> CoinBankOpen(INetworkManager& networkManager, Timestamp now, bool videoWatched, bool videoSkipped) {
    return ApiCall<>::Make(
        [&](auto result) { return OpenRoutine(&networkManager, now, videoWatched, videoSkipped, result); });
}

ApiCall<> CoinBankLevelUp(INetworkManager& networkManager, Timestamp /*now*/, int32_t newLevel) {
    return ApiCall<>::Make([&](auto result) { return LevelUpRoutine(&networkManager, newLevel, result); });
}

}  // namespace Vesk::NetworkService::CoinBankApiService
