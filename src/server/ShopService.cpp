// The shops paid in medals: buying a tower with its medals, happy medals covering the shortfall.

#include <algorithm>

#include "data/api/ShopApi.h"
#include "data/master/TowerTables.h"
#include "data/user/DailyShop.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

Api::ShopTowerBuyApiRes ShopTowerBuy(RequestContext& context, const Api::ShopTowerBuyApiReq& request) {
    UserData& user = *context.user;
    const auto tower = TowerDataHolder::Instance().Find(request.towerId, nullptr);
    Require(tower != nullptr, "no such tower");
    Require(!UserDataLogic::HasTower(user, tower->id), "the tower is owned already");
    user.towerSalesData = Schedules::TowerSales();
    const auto offered = UserDataLogic::GetSaleTowerList(user, context.now.ToUnixMilliseconds());
    Require(std::any_of(offered.begin(), offered.end(), [&](const auto& each) { return each->id == tower->id; }),
            "the tower is not on sale");
    const auto rarity = RarityDataHolder::Instance().Find(tower->rarity, nullptr);
    Require(rarity != nullptr, "the tower's rarity is not in the rarity table");
    Require(request.towerMedalCost >= 0 && request.happyMedalCost >= 0, "a negative cost");
    Require(int64_t{request.towerMedalCost} + request.happyMedalCost >= rarity->price_medal,
            "the medals are below the price");
    Require(UserDataLogic::GetTowerMedalCount(user, tower->id) >= request.towerMedalCost, "not enough tower medals");
    Require(user.happyMedal.value() >= request.happyMedalCost, "not enough happy medals");
    UserDataLogic::AddTowerMedal(user, tower->id, -request.towerMedalCost);
    UserDataLogic::AddHappyMedal(user, -request.happyMedalCost);
    UserDataLogic::AddTower(user, tower->id);
    return {};
}

const bool REGISTERED = [] {
    Register<Api::ShopTowerBuyApiReq>(&ShopTowerBuy);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
