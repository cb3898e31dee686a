#pragma once

// Formations on the server: buying one more formation frame and saving edited formations.

#include <cstdint>
#include <vector>

#include "api/ApiCall.h"
#include "data/api/ProgressApi.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::FormationApiService {

/// One more formation for the settings' jewels. When the user cannot unlock one (too few jewels, or the most
/// formations already) nothing is sent and the outcome is Failure at once, with no error screen.
ApiCall<> FormationBuy(INetworkManager& networkManager);
/// Saves the changed formations (a null `towerIds` keeps the slots, a null `name` the name) and the selection.
ApiCall<> FormationUpdate(INetworkManager& networkManager,
                          std::vector<Api::FormationUpdateApiReq::FormationUpdateInfo> updateInfos, int32_t selectIdx);

}  // namespace Vesk::NetworkService::FormationApiService
