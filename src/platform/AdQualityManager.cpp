/*
 * Holds the one ad-quality manager and starts the service through it. The first Init fills the
 * config from the user id and the package's debug setting and hands it over with the app key;
 * later calls pass on a changed user id and nothing else. The outcome of the start goes to a
 * listener that only logs it.
 */
#include "platform/AdQualityManager.h"

#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "platform/PlatformServices.h"

namespace Vesk {
namespace {

std::unique_ptr<AdQualityManager>& Slot() {
    static std::unique_ptr<AdQualityManager> instance;
    return instance;
}

/// Logs how the service's start went.
class AdQualitySdkInit final : public IAdQualitySdkInit {
public:
    void adQualitySdkInitSuccess() override { FrameworkDebug::Log("AdQuality: init succeeded"); }
    void adQualitySdkInitFailed(AdQualityInitError error, const std::string& message) override {
        FrameworkDebug::Log("AdQuality: init failed {} {}", static_cast<int32_t>(error), message);
    }
};

// Without a GameManager the package counts as not debug.
bool IsDebugPackage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr && root->packageSetting().debug;
}

}  // namespace

AdQualityManager& AdQualityManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<AdQualityManager>();
    }
    return *slot;
}

// References obtained from Instance() dangle after this. The next Instance() call makes a new
// manager, whose Init starts the service again.
void AdQualityManager::ResetInstance() {
    Slot().reset();
}

void AdQualityManager::Init(int32_t userId, const std::string& appKey) {
    const std::string id = std::to_string(userId);
    IAdQualityService& service = *PlatformServices::Current().adQuality;
    if (_initialized) {
        // The app key of a repeated call is ignored, and an unchanged id does not reach the
        // service.
        if (_adQualityConfig.userId != id) {
            _adQualityConfig.userId = id;
            service.ChangeUserId(id);
        }
        return;
    }
    _adQualityConfig.userId = id;
    if (IsDebugPackage()) {
        _adQualityConfig.testMode = true;
        _adQualityConfig.logLevel = AdQualityLogLevel::Debug;
    } else {
        _adQualityConfig.logLevel = AdQualityLogLevel::Info;
    }
    _adQualityConfig.adQualitySdkInit = std::make_shared<AdQualitySdkInit>();
    service.Initialize(appKey, _adQualityConfig);
    // Records that the start was asked for, not that it succeeded.
    _initialized = true;
}

}  // namespace Vesk
