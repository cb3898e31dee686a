#pragma once

// The medal shop's tower purchase and the daily shop on the server. The price split and the amounts are the
// caller's and the shop row's; the user state changes only after the server accepted.

#include <cstdint>

#include "api/ApiCall.h"
#include "data/api/ShopData.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::ShopApiService {

/// Buys a tower with `towerMedalCost` of its own medals and `happyMedalCost` happy medals.
ApiCall<> ShopTowerBuy(INetworkManager& networkManager, int32_t towerId, int32_t towerMedalCost,
                       int32_t happyMedalCost);
/// Buys `purchaseCount` units of a daily-shop row at `now`; the outcome's `success` is the caller's flag.
ApiCall<> ShopDailyBuy(INetworkManager& networkManager, ShopData shopData, int32_t purchaseCount, int64_t now,
                       bool videoWatched, bool videoSkipped);
/// Exchanges happy medals for `count` medals of an owned tower, one for one, at `now`. The daily buy carries the
/// exchange under the medal's item id; it has no daily count and costs no jewels.
ApiCall<> ShopMedalExchange(INetworkManager& networkManager, int32_t towerId, int32_t count, int64_t now);

}  // namespace Vesk::NetworkService::ShopApiService
