#pragma once

// The coin bank on the server: collecting its coins and raising its level. The client works out the coins collected
// and sends them; the user state changes only after the server accepted.

#include <cstdint>

#include "api/ApiCall.h"
#include "core/Time.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::CoinBankApiService {

/// Collects the bank at `now`: doubled after a video, never past the coin limit. The caller then stamps the user's
/// last collection time.
ApiCall<> CoinBankOpen(INetworkManager& networkManager, Timestamp now, bool videoWatched, bool videoSkipped);
/// Raises the bank to `newLevel` for that level's jewels; `now` is not used.
ApiCall<> CoinBankLevelUp(INetworkManager& networkManager, Timestamp now, int32_t newLevel);

}  // namespace Vesk::NetworkService::CoinBankApiService
