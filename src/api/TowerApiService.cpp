/*
 * Carries out tower level-ups and awakenings and refreshes the sale schedules, each as a coroutine
 * behind an ApiCall. The growth routines read level, rarity and prices from the user state first,
 * send them, and let the data logic change the tower once the answer is good. The order matters
 * because the prices depend on the state before the change. A null user or a null answer ends a
 * routine early, with the outcome already marked as failed.
 */
#include "api/TowerApiService.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "api/ServiceSupport.h"
#include "data/api/ProgressApi.h"
#include "data/master/ItemType.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "data/user/VelmorMissionDataLogic.h"

namespace Vesk::NetworkService::TowerApiService {

namespace {

Routine<> LevelupRoutine(INetworkManager* network, int32_t towerId, int32_t count, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const int64_t now = Detail::NowMs();
    // Copied out before the exchange, because the target level sent to the server is worked out
    // from it.
    const int32_t currentLevel = TowerDataLogic::GetUserTower(*user, towerId).towerLv.value();
    Detail::LogLine(fmt::format("Tower Levelup currentLevel:{0} currentCoin:{1}", currentLevel, user->coin.value()));
    // Priced from the level before the change.
    const int32_t needCoin = TowerDataLogic::GetTowerLvUpCoin(*user, towerId, count);
    Api::TowerLevelupApiReq request;
    request.userId = user->userId;
    request.levelUpTime = now;
    request.id = towerId;
    // The request names the level to reach, not the number of steps: level 7 with a count of 3
    // sends 10.
    request.newLevel = currentLevel + count;
    request.coinCost = needCoin;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Takes the tower and the count but not the price; needCoin serves the request and the log
    // line below.
    TowerDataLogic::TowerLvUp(*user, towerId, count);
    Detail::LogLine(fmt::format("Tower Levelup Success newLevel:{0} currentCoin:{1}, useCoin{2}",
                                TowerDataLogic::GetUserTower(*user, towerId).towerLv.value(), user->coin.value(),
                                needCoin));
    result->SetSuccess();
}

Routine<> AwakeRoutine(INetworkManager* network, int32_t towerId, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const int64_t now = Detail::NowMs();
    // Held medals, required medals and coins are all read before the wait, so the request
    // describes one moment of the user state.
    const int32_t held = UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, towerId);
    const int32_t needMedal = TowerDataLogic::GetTowerAwakeMedal(*user, towerId);
    const int32_t needCoin = TowerDataLogic::GetTowerAwakeCoin(*user, towerId);
    // The tower's own medals are spent first and happy medals fill the gap. With 30 held and 50
    // needed the split is 30 and 20; with 80 held it is 50 and 0, as the max keeps the second part
    // from going negative. The two parts add up to needMedal.
    const int32_t towerMedalCost = std::min(held, needMedal);
    const int32_t happyMedalCost = std::max(needMedal - held, 0);
    const int32_t rarity = TowerDataLogic::GetUserTower(*user, towerId).rarity.value();
    Detail::LogLine(fmt::format("Tower Awake currentRarity:{0} towerMedal:{1} happyMedal:{2} towerMedalCost:{3}",
                                rarity, held, user->happyMedal.value(), towerMedalCost));
    Api::TowerAwakeApiReq request;
    request.userId = user->userId;
    request.awakeTime = now;
    request.id = towerId;
    // An awakening raises the rarity by exactly one step, so a tower at rarity 3 asks for 4.
    request.newRarity = rarity + 1;
    request.coinCost = needCoin;
    request.happyMedalCost = happyMedalCost;
    request.towerMedalCost = towerMedalCost;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Only the tower id is passed on; the split worked out above is not handed over. It must run
    // after the costs were read, since it changes the tower they were read from.
    UserDataLogic::AwakeTower(*user, towerId);
    VelmorMissionDataLogic::AddTowerRarityUpMissionProgress(*user, 1);
    Detail::LogLine(fmt::format(
        "Tower Awake Success newRarity:{0} currentCoin:{1}, useCoin:{2}, currentTowerMedal:{3}, currentHappyMedal:{4}",
        TowerDataLogic::GetUserTower(*user, towerId).rarity.value(), user->coin.value(), needCoin,
        UserDataLogic::GetItemCount(*user, ItemType::TowerMedal, towerId), user->happyMedal.value()));
    result->SetSuccess();
}

Routine<> SalesShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    // The session stamp and the request share one clock reading, so both name the same moment. The
    // stamp stays even when the call fails.
    SessionData::Instance().lastTowerSalesShowTime = now;
    Api::TowerSalesShowReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Tower Sales Show Success");
    // Assigned only after a good answer, so a failed refresh leaves the earlier schedules in
    // place.
    user->towerSalesData = api->GetResult().towerSalesData;
    result->SetSuccess();
}

}  // namespace

ApiCall<> TowerLevelup(INetworkManager& networkManager, int32_t towerId, int32_t count) {
    return ApiCall<>::Make([&](auto result) { return LevelupRoutine(&networkManager, towerId, count, result); });
}

ApiCall<> TowerAwake(INetworkManager& networkManager, int32_t towerId) {
    return ApiCall<>::Make([&](auto result) { return AwakeRoutine(&networkManager, towerId, result); });
}

ApiCall<> TowerSalesShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return SalesShowRoutine(&networkManager, result); });
}

}  // namespace Vesk::NetworkService::TowerApiService
