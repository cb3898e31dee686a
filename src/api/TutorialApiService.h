#pragma once

// Reporting the end of the tutorial. The tutorial phase itself is the session's and is not changed here.

#include "api/ApiCall.h"

namespace Vesk {
class INetworkManager;
}

namespace Vesk::NetworkService::TutorialApiService {

/// Reports progress 100 at now; on success the tutorial events go to analytics and attribution.
ApiCall<> TutorialComplete(INetworkManager& networkManager);

}  // namespace Vesk::NetworkService::TutorialApiService
