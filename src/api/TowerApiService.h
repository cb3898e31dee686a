#pragma once

// Tower growth on the server: level-ups, awakenings and the medal shop's sale schedules. The client works out the
// prices and sends them; the user state changes only after the server accepted, except the sale schedules' show
// stamp, which is made before sending.

#include <cstdint>

#include "api/ApiCall.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::TowerApiService {

/// `count` level-ups of an owned tower at once, for the coins of those levels.
ApiCall<> TowerLevelup(INetworkManager& networkManager, int32_t towerId, int32_t count);
/// One awakening; happy medals cover the tower medals that are missing.
ApiCall<> TowerAwake(INetworkManager& networkManager, int32_t towerId);
/// Replaces the tower sale schedules.
ApiCall<> TowerSalesShow(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::TowerApiService
