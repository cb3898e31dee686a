// The coin bank: collecting what it has stored, and raising its level.

#include <algorithm>

#include "data/api/ShopApi.h"
#include "data/master/ShopTables.h"
#include "data/user/CoinBank.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StorePurchases.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

/// The coins may not pass what the bank holds now (doubled by a video, or by a monthly pass that skips it), nor the
/// room left under the holding limit; the bank is empty afterwards.
Api::CoinBankOpenApiRes CoinBankOpen(RequestContext& context, const Api::CoinBankOpenApiReq& request) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    Require(!request.videoSkipped || UserDataLogic::IsMonthlyPassActive(user, now),
            "the video was skipped without a monthly pass");
    int64_t held = UserDataLogic::CalcCoinBankCoinCount(user, now);
    if (request.videoWatched || request.videoSkipped) {
        held *= 2;
    }
    const int64_t room = std::max<int64_t>(int64_t{UpperLimit::GetCoinLimit()} - user.coin.value(), 0);
    Require(request.coin >= 0 && request.coin <= std::min(held, room), "more coins than the bank holds");
    UserDataLogic::AddCoin(user, request.coin);
    VelmorMissionDataLogic::AddCoinBankGetMissionProgress(user, request.coin);
    if (request.videoWatched) {
        MissionDataLogic::AddWatchAdCountMissionProgress(user);
    }
    user.idleTreasureTime = context.now;
    return {};
}

Api::CoinBankLevelUpApiRes CoinBankLevelUp(RequestContext& context, const Api::CoinBankLevelUpApiReq& request) {
    UserData& user = *context.user;
    Require(request.newLevel == user.coinBankLevel.value() + 1, "the new level is not the next one");
    const auto level = BankLevelDataHolder::Instance().Find(request.newLevel, nullptr);
    Require(level != nullptr, "the bank is at its highest level");
    Require(user.jewel.value() >= level->jewel, "not enough jewels");
    UserDataLogic::UseJewel(user, level->jewel, false);
    user.coinBankLevel.SetValue(request.newLevel);
    return {};
}

const bool REGISTERED = [] {
    Register<Api::CoinBankOpenApiReq>(&CoinBankOpen);
    Register<Api::CoinBankLevelUpApiReq>(&CoinBankLevelUp);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
