/*
 * Prefixes the user id by server environment: 42 becomes "42", "stg_42" or "dev_42".
 */
#include "platform/ServiceUserId.h"

#include "framework/GameManager.h"
#include "framework/PackageSetting.h"

namespace Vesk {

std::string ServiceUserId(int32_t userId) {
    using Env = PackageSetting::ServerEnvType;
    GameManager* root = GameManager::Instance();
    // Without a GameManager the id gets "dev_", so it cannot pass for a production id.
    const Env env = root != nullptr ? root->packageSetting().GetCurrentUsingServerEnvType() : Env::OTHER;
    std::string id = std::to_string(userId);
    switch (env) {
        case Env::PRODUCTION:
            return id;
        case Env::STAGING:
            return "stg_" + id;
        default:
            return "dev_" + id;
    }
}

}  // namespace Vesk
