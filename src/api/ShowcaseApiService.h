#pragma once

// The tower-view showcase on the server: saving the arrangement the tower view left in the user state, and fetching
// it (the login brings it too, so nothing in the game fetches it on its own).

#include "api/ApiCall.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::ShowcaseApiService {

ApiCall<> ShowcaseSave(INetworkManager& networkManager);
ApiCall<> ShowcaseShow(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::ShowcaseApiService
