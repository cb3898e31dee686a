#include "platform/CloudServicesManager.h"

#include "engine/Template.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"

namespace Vesk::NetworkService {

VESK_SCRIPT(CloudServicesManager);

std::string CloudServicesManager::GetEnvironmentString() {
    GameManager* root = GameManager::Instance();
    return root != nullptr && root->packageSetting().debug ? testEnvironment : productionEnvironment;
}

void CloudServicesManager::OnStart() {
    // The purchasing service rests on nothing more here: the store adapter starts on its own. Only the environment
    // is decided, and the start counts as done.
    _inited = true;
    FrameworkDebug::Log("CloudServicesManager: started in {}", GetEnvironmentString());
}

}  // namespace Vesk::NetworkService
