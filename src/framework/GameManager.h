#pragma once

// The persistent root object's component. The root is made once, by the splash scene (or by a scene opened on its
// own in development), and kept across every scene change; its managers are components of its child nodes, found
// by their interfaces. Its start-up routine fits the screen and then sets IsInitDone. Each frame it polls the engine
// services, counts the frame rate and, in the main scene, turns a version error into the network-error screen.
//
// The two ways back to the title scene leave nothing behind that would make the title dead: no block key, no
// tutorial highlight, no closed black-out and no stopped time.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/IGameManager.h"
#include "framework/PackageSetting.h"

namespace Vesk {

class Node;
class INetworkErrorScreen;

/// The screen as the platform reports it before fitting: its size in pixels and its safe area (x, y, width, height)
/// from the bottom-left corner.
struct DeviceScreen {
    int32_t width = 1280;
    int32_t height = 720;
    glm::vec4 safeArea{0, 0, 1280, 720};
};

class Label;

class GameManager final : public Component, public IGameManager {
public:
    /// Builds the root: a node with a GameManager and its managers below it.
    using RootTemplate = std::function<Node&()>;

    /// The one root; null until it is made.
    static GameManager* Instance();
    static bool IsInitDone();
    /// The frames a second the program paces itself to: 0 (as fast as the display allows) until the start-up
    /// routine sets 60.
    static int TargetFrameRate();
    static constexpr int TARGET_FRAME_RATE = 60;

    /// Runs once before the first scene: the engine's log output goes off for the whole run.
    static void BeforeSceneLoad();
    /// Makes the root unless there is one: from `rootTemplate`, or from StandardRoot when none is given. Then the
    /// localisation chooses its default language.
    static void InstantiateRootTemplate(const RootTemplate& rootTemplate = {});
    /// The framework's own root: GameManager with the sound, network, storage and asset managers and the two icon
    /// tables. Managers built on the UI (popups, blockers, overlays, the error screen) join it as further children.
    static Node& StandardRoot();
    /// Forgets the root (tests, after an engine reset).
    static void ResetForTesting();

    /// Hands the package's debug flag to the offerwall service as the start-up routine ends its fitting; the
    /// platform layer, which owns that service, installs it (none: nothing is told).
    static void SetOfferwallDebugModeHook(std::function<void(bool)> hook);

    /// The platform's screen, read by the start-up routine; the desktop sees the window's fixed game size.
    static void SetDeviceScreen(DeviceScreen screen);

    /// The fitted size for a device screen: its short side brought to the 1280 x 720 reference.
    static ScreenSize FitScreen(int32_t width, int32_t height);
    /// The wider of the two notches, in pixels of a screen `width` wide.
    static int32_t SideSpaceOf(int32_t width, const glm::vec4& safeArea);

    ScreenSize currentScreenSize() const override { return _currentScreenSize; }
    int32_t sideSpace() const override { return _sideSpace; }
    ScreenSize deviceScreenSize() const { return _deviceScreenSize; }
    glm::vec4 deviceSafeArea() const { return _deviceSafeArea; }
    const PackageSetting& packageSetting() override;
    /// Replaces the package settings (tests, and a package read elsewhere).
    void SetPackageSetting(PackageSetting setting) { _packageSetting = std::move(setting); }

    ISoundManager* soundManager() const override;
    IPopupManager* popupManager() const override;
    INetworkManager* networkManager() const override;
    IStorageManager* storageManager() const override;
    IAssetSystemManager* assetSystemManager() const override;
    IBlockerManager* blockerManager() const override;
    IBalloonTipManager* balloonTipManager() const override;
    ILoadingProgressBlockerManager* loadingProgressBlockerManager() const override;
    CommonSpriteSettingsScript* commonSpriteSettings() const override;
    VelmorMissionSpriteSettingsScript* velmorSpriteSettings() const override;

    Routine<> ShowNetworkError() override;
    void ReturnToTitleScene() override;

    /// The frame-rate text: empty until a full second has passed, then "<frames> fps" each second.
    const std::string& fpsText() const { return _fpsText; }
    bool showFps() const { return _isShowFps; }
    /// Shows or hides the frame-rate label.
    void setShowFps(bool show);
    /// The label that shows the frame rate, when the root has one.
    Ref<Label> _debugFpsText;
    /// Whether the network-error flow is under way.
    bool IsNetworkErrorShowing() const { return _networkErrorRunning; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    template <class T>
    T* Find() const;
    Routine<> GameInit();
    Routine<> ScreenSizeRoutine();
    void CheckVersionError();
    Routine<> NetworkErrorFlow();
    Routine<> VersionErrorFlow();
    /// Leaves the title nothing that would keep it from taking input.
    void ClearForTitle();

    ScreenSize _currentScreenSize{1280, 720};
    ScreenSize _deviceScreenSize{1280, 720};
    glm::vec4 _deviceSafeArea{0, 0, 1280, 720};
    int32_t _sideSpace = 0;
    std::optional<PackageSetting> _packageSetting;
    int32_t _fps = 0;
    float _time = 0;
    std::string _fpsText;
    bool _isShowFps = false;
    bool _networkErrorRunning = false;
};

}  // namespace Vesk
