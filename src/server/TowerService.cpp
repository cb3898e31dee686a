// Tower endpoints: level-up, awakening, the towers on sale for medals, and towers looked at.

#include "data/api/ProgressApi.h"
#include "data/master/ItemType.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/HandlerRegistration.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

void RequireTower(const UserData& user, int32_t towerId) {
    Require(UserDataLogic::HasTower(user, towerId), "the tower is not owned: " + std::to_string(towerId));
}

Api::TowerLevelupApiRes TowerLevelup(RequestContext& context, const Api::TowerLevelupApiReq& request) {
    UserData& user = *context.user;
    RequireTower(user, request.id);
    const int32_t level = TowerDataLogic::GetUserTower(user, request.id).towerLv.value();
    // The request names the level to reach, not the steps: going from level 3 to 5 is a count of
    // 2. Asking for the level the tower already has gives 0 and is refused.
    const int32_t count = request.newLevel - level;
    Require(count >= 1, "the new level is not above the tower's level");
    Require(request.newLevel <= TowerDataLogic::GetMaxLv(user, request.id), "the new level is past the tower's cap");
    const int32_t price = TowerDataLogic::GetTowerLvUpCoin(user, request.id, count);
    // The client's cost is only compared with the price worked out here; TowerLvUp is given the
    // step count, not that cost.
    Require(request.coinCost >= price, "the coin cost is below the price");
    Require(user.coin.value() >= price, "not enough coins");
    TowerDataLogic::TowerLvUp(user, request.id, count);
    MissionDataLogic::AddTowerLevelupCountMissionProgress(user);
    // This call is given the levels gained; the one above runs once per request, however many
    // levels it covers.
    VelmorMissionDataLogic::AddTowerLevelUpMissionProgress(user, count);
    return {};
}

Api::TowerAwakeApiRes TowerAwake(RequestContext& context, const Api::TowerAwakeApiReq& request) {
    UserData& user = *context.user;
    RequireTower(user, request.id);
    const int32_t rarity = TowerDataLogic::GetUserTower(user, request.id).rarity.value();
    Require(request.newRarity == rarity + 1, "the new rarity is not the next one");
    // A next rarity that costs neither medals nor coins is taken to mean there is none; a price in
    // either one is enough to go on.
    Require(TowerDataLogic::GetTowerAwakeMedal(user, request.id) > 0 ||
                TowerDataLogic::GetTowerAwakeCoin(user, request.id) > 0,
            "the tower is at its highest rarity");
    Require(TowerDataLogic::CanAwakeTower(user, request.id), "not enough medals or coins");
    Require(request.coinCost >= TowerDataLogic::GetTowerAwakeCoin(user, request.id),
            "the coin cost is below the price");
    // Tower medals and happy medals count together: for a price of 50, 30 and 20 pass. The sum is
    // taken in 64 bits so that two large values cannot overflow.
    Require(int64_t{request.towerMedalCost} + request.happyMedalCost >=
                TowerDataLogic::GetTowerAwakeMedal(user, request.id),
            "the medal cost is below the price");
    for (const auto& item : TowerDataLogic::GetTowerAwakeItem(user, request.id)) {
        Require(UserDataLogic::GetItemCount(user, item.itemType, item.id) >= item.count, "not enough awake items");
    }
    // Comes after all the checks and is given only the tower id, so the costs in the request are
    // not passed on.
    UserDataLogic::AwakeTower(user, request.id);
    VelmorMissionDataLogic::AddTowerRarityUpMissionProgress(user, 1);
    return {};
}

Api::TowerSalesShowRes TowerSalesShow(RequestContext& context, const Api::TowerSalesShowReq&) {
    Api::TowerSalesShowRes answer;
    answer.towerSalesData = Schedules::TowerSales();
    context.user->towerSalesData = answer.towerSalesData;
    return answer;
}

/// The towers named have been looked at.
Api::TowerCheckApiRes TowerCheck(RequestContext& context, const Api::TowerCheckApiReq& request) {
    UserData& user = *context.user;
    // All ids are checked before the first is marked, so one tower that is not owned leaves the
    // others as they were.
    for (const int32_t id : request.towerIds) {
        RequireTower(user, id);
    }
    for (const int32_t id : request.towerIds) {
        TowerDataLogic::GetUserTower(user, id).isNew.SetValue(false);
    }
    return {};
}

// The handlers are registered while the program's static objects are set up; the value itself is
// not read here.
const bool REGISTERED = [] {
    Register<Api::TowerLevelupApiReq>(&TowerLevelup);
    Register<Api::TowerAwakeApiReq>(&TowerAwake);
    Register<Api::TowerSalesShowReq>(&TowerSalesShow);
    Register<Api::TowerCheckApiReq>(&TowerCheck);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
