// The shops: towers bought with their medals (happy medals covering the shortfall), the daily shop paid in jewels
// or by a video, and tower medals for happy medals.

#include <algorithm>

#include "data/api/ShopApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemTables.h"
#include "data/master/ItemType.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/DailyShop.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/HandlerRegistration.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

/// More units than any shop row offers at once; it bounds the work of one request.
constexpr int32_t MAX_COUNT = 1000;

Api::ShopTowerBuyApiRes ShopTowerBuy(RequestContext& context, const Api::ShopTowerBuyApiReq& request) {
    UserData& user = *context.user;
    const auto tower = TowerDataHolder::Instance().Find(request.towerId, nullptr);
    Require(tower != nullptr, "no such tower");
    Require(!UserDataLogic::HasTower(user, tower->id), "the tower is owned already");
    user.towerSalesData = Schedules::TowerSales();
    const auto offered = UserDataLogic::GetSaleTowerList(user, context.now.ToUnixMilliseconds());
    Require(std::ranges::any_of(offered, [&](const auto& each) { return each->id == tower->id; }),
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

/// Happy medals for an owned tower's medals, one for one, within the medals' holding limit.
void ExchangeForMedals(UserData& user, int32_t towerId, int32_t count) {
    Require(UserDataLogic::HasTower(user, towerId), "the tower is not owned");
    Require(user.happyMedal.value() >= count, "not enough happy medals");
    Require(!UserDataLogic::WillOverIfAddTowerMedal(user, towerId, count), "the medals would pass their limit");
    UserDataLogic::AddHappyMedal(user, -count);
    UserDataLogic::AddTowerMedal(user, towerId, count);
}

/// A row's price is its paid jewels when it is a video row or has paid jewels, else its jewels; the game takes it
/// free jewels first, and a video row that is not a paid one costs nothing. Limits count by game day.
Api::ShopDailyBuyApiRes ShopDailyBuy(RequestContext& context, const Api::ShopDailyBuyApiReq& request) {
    UserData& user = *context.user;
    Require(request.count >= 1 && request.count <= MAX_COUNT, "the count is out of range");
    if (request.dailyShopId > TOWER_MEDAL_ITEM_ID_BASE) {
        ExchangeForMedals(user, request.dailyShopId - TOWER_MEDAL_ITEM_ID_BASE, request.count);
        return {};
    }
    const auto row = DailyShopHolder::Instance().Find(request.dailyShopId, nullptr);
    Require(row != nullptr, "no such daily-shop product");
    Require(ItemDataHolder::Instance().Find(row->item_id, nullptr) != nullptr, "the product's item is unknown");
    const bool paidProduct = row->jewel_paid > 0;
    const int32_t price = row->movie || paidProduct ? row->jewel_paid : row->jewel;
    if (row->movie) {
        Require(request.count == 1, "a video buys one");
        Require(request.videoWatched || (request.videoSkipped &&
                                         UserDataLogic::IsMonthlyPassActive(user, context.now.ToUnixMilliseconds())),
                "the video was neither watched nor skipped by a monthly pass");
    }
    const int64_t cost = paidProduct || !row->movie ? int64_t{price} * request.count : 0;
    Require(user.jewel.value() >= cost, "not enough jewels");
    Require(row->limit <= 0 || UserDataLogic::GetProductPurchaseCount(user, row->id) + request.count <= row->limit,
            "the product is sold out today");

    const auto item = ItemCountData::CreateWithItemIdAndCount(row->item_id, row->item_count);
    for (int32_t unit = 0; unit < request.count; ++unit) {
        UserDataLogic::AddItem(user, item, context.now);
    }
    UserDataLogic::AddProductPurchasedCount(user, row->id, request.count);
    UserDataLogic::UseJewel(user, static_cast<int32_t>(cost), false);
    VelmorMissionDataLogic::AddDailyShopByMissionProgress(user, request.count);
    if (item.itemType == ItemType::Stamina) {
        VelmorMissionDataLogic::AddStaminaHealMissionProgress(user, 1);
    }
    // The client counts a video that the monthly pass skipped as one watched, so the server does too.
    if (row->movie) {
        MissionDataLogic::AddWatchAdCountMissionProgress(user);
    }
    return {};
}

const bool REGISTERED = [] {
    Register<Api::ShopTowerBuyApiReq>(&ShopTowerBuy);
    Register<Api::ShopDailyBuyApiReq>(&ShopDailyBuy);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
