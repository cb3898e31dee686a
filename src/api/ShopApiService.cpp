/*
 * Runs the shop purchases as coroutines that share one path: take the user, fill a request,
 * exchange it, then apply the same amounts to the local user state. A null user or a null answer
 * means the failure path has already marked the outcome, so the routine just returns. Success is
 * marked last, when the local state already shows the purchase. The public functions only wrap a
 * routine in an ApiCall and pass it the outcome.
 */
#include "api/ShopApiService.h"

#include <memory>

#include "api/ServiceSupport.h"
#include "data/api/ShopApi.h"
#include "data/master/ItemType.h"
#include "data/user/DailyShop.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"

namespace Vesk::NetworkService::ShopApiService {

namespace {

Routine<> TowerBuyRoutine(INetworkManager* network, int32_t towerId, int32_t towerMedalCost, int32_t happyMedalCost,
                          std::shared_ptr<ApiOutcome> result) {
    // The shared pointer is held across the waits below, so this user object stays alive even if
    // another one is installed meanwhile.
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::ShopTowerBuyApiReq request;
    request.userId = user->userId;
    request.towerId = towerId;
    request.towerMedalCost = towerMedalCost;
    request.happyMedalCost = happyMedalCost;
    request.buyTime = Detail::NowMs();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // Costs travel as positive numbers and are negated here to take them off: costs of 30 and 20
    // become -30 tower medals and -20 happy medals.
    UserDataLogic::AddTowerMedal(*user, towerId, -towerMedalCost);
    UserDataLogic::AddHappyMedal(*user, -happyMedalCost);
    UserDataLogic::AddTower(*user, towerId);
    if (GameManager* game = GameManager::Instance(); game != nullptr && game->popupManager() != nullptr) {
        game->popupManager()->ShowMissionAnnouncement();
    }
    result->SetSuccess();
}

Routine<> DailyBuyRoutine(INetworkManager* network, ShopData shopData, int32_t purchaseCount, int64_t now,
                          bool videoWatched, bool videoSkipped, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::ShopDailyBuyApiReq request;
    request.userId = user->userId;
    request.dailyShopId = shopData.productId;
    request.count = purchaseCount;
    request.buyTime = now;
    request.videoWatched = videoWatched;
    request.videoSkipped = videoSkipped;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // One AddItem per unit: a count of 3 adds the row's item three times, and a count of 0 adds
    // nothing.
    for (int32_t unit = 0; unit < purchaseCount; ++unit) {
        UserDataLogic::AddItem(*user, shopData.itemData, now);
    }
    UserDataLogic::AddProductPurchasedCount(*user, shopData.productId, purchaseCount);
    // A video product that is not a paid one costs nothing.
    if (shopData.paidProduct || !shopData.movie) {
        UserDataLogic::UseJewel(*user, shopData.price * purchaseCount, false);
    }
    VelmorMissionDataLogic::AddDailyShopByMissionProgress(*user, purchaseCount);
    // Counted once per purchase, not per unit: three units of a stamina item move the shop mission
    // by 3 but the heal mission by 1.
    if (shopData.itemData.itemType == ItemType::Stamina) {
        VelmorMissionDataLogic::AddStaminaHealMissionProgress(*user, 1);
    }
    result->SetSuccess();
}

Routine<> MedalExchangeRoutine(INetworkManager* network, int32_t towerId, int32_t count, int64_t now,
                               std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::ShopDailyBuyApiReq request;
    request.userId = user->userId;
    // The base offset turns the tower id into its medal's item id, sent in the field that holds a
    // product id for a daily purchase.
    request.dailyShopId = TOWER_MEDAL_ITEM_ID_BASE + towerId;
    request.count = count;
    request.buyTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    UserDataLogic::AddHappyMedal(*user, -count);
    UserDataLogic::AddTowerMedal(*user, towerId, count);
    result->SetSuccess();
}

}  // namespace

ApiCall<> ShopMedalExchange(INetworkManager& networkManager, int32_t towerId, int32_t count, int64_t now) {
    // The lambda captures by reference, so it must run while this function's arguments are alive.
    // The routine takes its parameters by value and keeps them across its waits; the network
    // manager goes in as a pointer and has to outlive the routine.
    return ApiCall<>::Make(
        [&](auto result) { return MedalExchangeRoutine(&networkManager, towerId, count, now, result); });
}

ApiCall<> ShopTowerBuy(INetworkManager& networkManager, int32_t towerId, int32_t towerMedalCost,
                       int32_t happyMedalCost) {
    return ApiCall<>::Make(
        [&](auto result) { return TowerBuyRoutine(&networkManager, towerId, towerMedalCost, happyMedalCost, result); });
}

ApiCall<> ShopDailyBuy(INetworkManager& networkManager, ShopData shopData, int32_t purchaseCount, int64_t now,
                       bool videoWatched, bool videoSkipped) {
    return ApiCall<>::Make([&](auto result) {
        // The row is moved into the routine, so the lambda can hand it over only once.
        return DailyBuyRoutine(&networkManager, std::move(shopData), purchaseCount, now, videoWatched, videoSkipped,
                               result);
    });
}

}  // namespace Vesk::NetworkService::ShopApiService
