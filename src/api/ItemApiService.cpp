/*
 * Spends items on the server through coroutines that take the user state, change its item counts,
 * send one request and report through a shared ApiOutcome. The two public functions only start the
 * routines and pass the manager on as a pointer, so it must outlive the call. When a helper named
 * OrFail gives back nothing, the routine returns at once and leaves the outcome to that helper,
 * which was handed it.
 */
#include "api/ItemApiService.h"

#include "api/ServiceSupport.h"
#include "data/api/ShopApi.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::ItemApiService {

namespace {

constexpr int32_t TOWER_MEDAL_ID_BASE = 200000;

Routine<> BoostRoutine(INetworkManager* network, int32_t itemId, int32_t itemCount, Timestamp now,
                       std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // A negative count takes the items away: a count of 3 adds -3.
    UserDataLogic::AddUniqueItem(*user, itemId, -itemCount);
    Api::BoostItemUseApiReq request;
    request.userId = user->userId;
    request.startTime = now.ToUnixMilliseconds();
    request.itemId = itemId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    user->boostItemLogList.push_back(api->GetResult().boostItemLog);
    result->SetSuccess();
}

Routine<> CouponRoutine(INetworkManager* network, int32_t itemId, std::shared_ptr<ItemCountData> requestedItem,
                        Timestamp now, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    UserDataLogic::AddItem(*user, ItemCountData(ItemType::MedalCoupon, itemId, -1), now);
    UserDataLogic::AddItem(*user, *requestedItem, now);
    if (requestedItem->itemType == ItemType::TowerMedal) {
        // Comes after AddItem, which is given the unraised id, and before the request: tower medal
        // 3 is added as 3 and sent as 200003. Other item types are sent under the id they were
        // added with.
        requestedItem->id += TOWER_MEDAL_ID_BASE;
    }
    Api::MedalCouponUseApiReq request;
    request.userId = user->userId;
    request.requestedItemId = requestedItem->id;
    request.itemId = itemId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    result->SetSuccess();
}

}  // namespace

ApiCall<> UseCoinBankBoostItem(INetworkManager& networkManager, int32_t itemId, int32_t itemCount, Timestamp now) {
    return ApiCall<>::Make([&](auto result) { return BoostRoutine(&networkManager, itemId, itemCount, now, result); });
}

ApiCall<> UseMedalCouponItem(INetworkManager& networkManager, int32_t itemId,
                             std::shared_ptr<ItemCountData> requestedItem, Timestamp now) {
    return ApiCall<>::Make(
        [&](auto result) { return CouponRoutine(&networkManager, itemId, std::move(requestedItem), now, result); });
}

}  // namespace Vesk::NetworkService::ItemApiService
