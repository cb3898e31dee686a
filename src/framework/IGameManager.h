#pragma once

// The root object's interface: the screen fitted at start-up, the package settings, the managers, and the two ways
// back to the title scene. The root lives for the whole process, across every scene change, and so do its managers.
// A manager the root does not carry is null.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/Routine.h"

namespace Vesk {

struct PackageSetting;
class ISoundManager;
class IPopupManager;
class INetworkManager;
class IStorageManager;
class IAssetSystemManager;
class IBlockerManager;
class IBalloonTipManager;
class ILoadingProgressBlockerManager;
class CommonSpriteSettingsScript;
class VelmorMissionSpriteSettingsScript;

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ScreenSize&) const = default;
};

class IGameManager {
public:
    virtual ~IGameManager() = default;

    virtual ScreenSize currentScreenSize() const = 0;
    virtual int32_t sideSpace() const = 0;
    virtual const PackageSetting& packageSetting() = 0;
    virtual ISoundManager* soundManager() const = 0;
    virtual IPopupManager* popupManager() const = 0;
    virtual INetworkManager* networkManager() const = 0;
    virtual IStorageManager* storageManager() const = 0;
    virtual IAssetSystemManager* assetSystemManager() const = 0;
    virtual IBlockerManager* blockerManager() const = 0;
    virtual IBalloonTipManager* balloonTipManager() const = 0;
    virtual ILoadingProgressBlockerManager* loadingProgressBlockerManager() const = 0;
    virtual CommonSpriteSettingsScript* commonSpriteSettings() const = 0;
    virtual VelmorMissionSpriteSettingsScript* velmorSpriteSettings() const = 0;
    /// Shows the network-error screen and, once the player closes it, returns to the title scene. The flow runs on
    /// the root; the caller's wait never ends (its scene ends with the flow).
    virtual Routine<> ShowNetworkError() = 0;
    /// Closes every popup, fades the music out and loads the title scene.
    virtual void ReturnToTitleScene() = 0;
};

}  // namespace Vesk
