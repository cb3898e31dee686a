#pragma once

// Using items on the server: a coin-bank boost item and a medal coupon. Both change the user state before sending
// and are not undone when the call fails (the error screen leads to the title scene, whose login fetches the whole
// state again).

#include <cstdint>
#include <memory>

#include "api/ApiCall.h"
#include "core/Time.h"
#include "data/master/ItemCountData.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::ItemApiService {

/// Spends `itemCount` boost items at once, then starts the boost at `now`; the answer's boost period is appended.
ApiCall<> UseCoinBankBoostItem(INetworkManager& networkManager, int32_t itemId, int32_t itemCount, Timestamp now);
/// Exchanges one coupon for `requestedItem` at once. For tower medals the record's id is raised in place to the
/// server's medal id (200000 + tower id), and the caller's record keeps it.
ApiCall<> UseMedalCouponItem(INetworkManager& networkManager, int32_t itemId,
                             std::shared_ptr<ItemCountData> requestedItem, Timestamp now);

}  // namespace Vesk::NetworkService::ItemApiService
