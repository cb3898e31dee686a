/*
 * Builds the root object that lives across scenes, starts the game on it and gives access to the
 * managers below it. InstantiateRootTemplate makes the root once; its start runs GameInit, which
 * measures the screen, sets the frame rate and raises the init flag. Each frame it polls the
 * services, counts frames and looks for a version error. Both error entries run NetworkErrorFlow,
 * which ends, like ReturnToTitleScene, by clearing leftovers and loading the title scene. The
 * root, init flag, frame rate, hook and device screen are shared statics, so the static methods
 * work without an instance.
 */
#include "framework/GameManager.h"

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/Constants.h"
#include "data/api/PackageUtil.h"
#include "data/user/SessionData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Label.h"
#include "framework/AssetSystemManager.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"
#include "framework/IBalloonTipManager.h"
#include "framework/IBlockerManager.h"
#include "framework/ILoadingProgressBlockerManager.h"
#include "framework/INetworkErrorScreen.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/NetworkManager.h"
#include "framework/PackageVersion.h"
#include "framework/SoundManager.h"
#include "framework/SpriteSettings.h"
#include "framework/StorageManager.h"
#include "framework/UiResourceUtil.h"

namespace Vesk {

namespace {

Ref<GameManager>& Root() {
    static Ref<GameManager> root;
    return root;
}

bool& InitDone() {
    static bool done = false;
    return done;
}

int& FrameRate() {
    // Stays 0 until GameInit sets the target rate.
    static int rate = 0;
    return rate;
}

std::function<void(bool)>& OfferwallDebugModeHook() {
    static std::function<void(bool)> hook;
    return hook;
}

DeviceScreen& Device() {
    static DeviceScreen screen;
    return screen;
}

/// The reference ratio as the float the comparison has always used: in double, 1280 / 720 would count as narrower
/// than itself.
constexpr float BASE_RATIO = 1280.0F / 720.0F;

}  // namespace

GameManager* GameManager::Instance() {
    return Root().Get();
}

bool GameManager::IsInitDone() {
    return InitDone();
}

int GameManager::TargetFrameRate() {
    return FrameRate();
}

void GameManager::ResetForTesting() {
    Root().Reset();
    InitDone() = false;
    FrameRate() = 0;
}

void GameManager::SetDeviceScreen(DeviceScreen screen) {
    Device() = screen;
}

void GameManager::SetOfferwallDebugModeHook(std::function<void(bool)> hook) {
    OfferwallDebugModeHook() = std::move(hook);
}

void GameManager::BeforeSceneLoad() {
    Log::SetEnabled(false);
    FrameworkDebug::Log("---GameManager#BeforeSceneLoad");
    FrameworkDebug::Log("表示バージョン" + PackageUtil::GetAppVersion() + "/内部バージョン" +
                        PackageUtil::GetVersionCode());
}

// GameManager is added last, when the managers it looks up are already below it. No node is made
// here for popups, blockers, balloon tips, the loading gauge or the network-error screen, which is
// why users of those getters test for null.
Node& GameManager::StandardRoot() {
    Node& root = Node::Create("GameManager");
    Node::Create("SoundManager", &root).AddComponent<SoundManager>();
    Node::Create("NetworkManager", &root).AddComponent<NetworkManager>();
    Node::Create("StorageManager", &root).AddComponent<StorageManager>();
    Node::Create("AssetSystemManager", &root).AddComponent<AssetSystemManager>();
    Node::Create("CommonSpriteSettings", &root).AddComponent<CommonSpriteSettingsScript>();
    Node::Create("VelmorMissionSpriteSettings", &root).AddComponent<VelmorMissionSpriteSettingsScript>();
    root.AddComponent<GameManager>();
    return root;
}

// Does nothing when a root exists. An empty rootTemplate falls back to StandardRoot.
void GameManager::InstantiateRootTemplate(const RootTemplate& rootTemplate) {
    if (Root()) {
        return;
    }
    FrameworkDebug::Log("GameManagerの生成#GameManagerインスタンス生成開始");
    Node& node = rootTemplate ? rootTemplate() : StandardRoot();
    // Without this the root would go with the scene it was made in, and the managers with it.
    KeepAcrossScenes(node);
    auto* manager = node.GetComponent<GameManager>();
    if (manager == nullptr) {
        ReportFault("the root template has no GameManager");
        manager = &node.AddComponent<GameManager>();
    }
    FrameworkDebug::Log("GameManagerの生成#終わり");
    // Instance() gives null until this line, so code that runs while the template is being built
    // cannot reach the manager through it.
    Root() = manager;
    LocalizeUtil::SetupDefaultLang();
}

template <class T>
T* GameManager::Find() const {
    // Searches at every call and keeps no result, so a manager that is added or removed later is
    // seen correctly. Callers that wait across frames should look it up again.
    return GetNode().GetComponentInChildren<T>(true);
}

ISoundManager* GameManager::soundManager() const {
    return Find<ISoundManager>();
}
IPopupManager* GameManager::popupManager() const {
    return Find<IPopupManager>();
}
INetworkManager* GameManager::networkManager() const {
    return Find<INetworkManager>();
}
IStorageManager* GameManager::storageManager() const {
    return Find<IStorageManager>();
}
IAssetSystemManager* GameManager::assetSystemManager() const {
    return Find<IAssetSystemManager>();
}
IBlockerManager* GameManager::blockerManager() const {
    return Find<IBlockerManager>();
}
IBalloonTipManager* GameManager::balloonTipManager() const {
    return Find<IBalloonTipManager>();
}
ILoadingProgressBlockerManager* GameManager::loadingProgressBlockerManager() const {
    return Find<ILoadingProgressBlockerManager>();
}
CommonSpriteSettingsScript* GameManager::commonSpriteSettings() const {
    return Find<CommonSpriteSettingsScript>();
}
VelmorMissionSpriteSettingsScript* GameManager::velmorSpriteSettings() const {
    return Find<VelmorMissionSpriteSettingsScript>();
}

// Reads the settings on first use and keeps them. The fallback is kept as well, so an unreadable
// file is reported once and not tried again by this object.
const PackageSetting& GameManager::packageSetting() {
    if (!_packageSetting) {
        std::string error = "no assets";
        if (Assets* assets = FrameworkServices::Current().assets) {
            AssetHandle<std::string> text = assets->LoadNow<std::string>(std::string(PackageSetting::ADDRESS));
            if (text) {
                _packageSetting = PackageSetting::Parse(*text, &error);
            }
        }
        if (!_packageSetting) {
            // The package must carry its settings; a release package's defaults keep the game on its own server.
            ReportFault("the package settings cannot be read: " + error);
            _packageSetting = PackageSetting{};
        }
        FrameworkDebug::Log("パッケージ設定読み込み");
    }
    return *_packageSetting;
}

void GameManager::OnCreate() {
    FrameworkDebug::Log(fmt::format("GameManager#OnCreate {} {}", Time::RealTime(), Time::FrameCount()));
    UiResourceUtil::InstallItemSprites();
}

void GameManager::OnStart() {
    FrameworkDebug::Log(fmt::format("GameManager#OnStart {} {}", Time::RealTime(), Time::FrameCount()));
    // The routine runs up to its first wait here, so the screen has been measured when OnStart
    // goes on, but init is not yet done.
    StartRoutine(GameInit());
    _fpsText.clear();
    if (Label* label = _debugFpsText.Get()) {
        label->SetText(_fpsText);
    }
    setShowFps(true);
}

// The label is optional; the flag is recorded without it. Hiding the label does not stop the
// counting in OnFrame.
void GameManager::setShowFps(bool show) {
    _isShowFps = show;
    if (Label* label = _debugFpsText.Get()) {
        label->GetNode().SetActive(show);
    }
}

// The order matters to code that polls IsInitDone(): by the time it is true, the side space and
// frame rate are set and the offerwall hook has been called.
Routine<> GameManager::GameInit() {
    FrameworkDebug::Log("GameManager#初期化開始");
    FrameworkDebug::Log(fmt::format("---GameManager#GameInit@{0}", Time::RealTime()));
    // The engine's tweens already have the defaults the game wants: they run on real time, whatever the time scale,
    // and end when they complete; nothing needs setting here.
    co_await ScreenSizeRoutine();
    FrameRate() = TARGET_FRAME_RATE;
    if (const auto& hook = OfferwallDebugModeHook()) {
        hook(packageSetting().debug);
    }
    InitDone() = true;
    FrameworkDebug::Log("GameManager#初期化終了");
    FrameworkDebug::Log(fmt::format("---GameManager#GameInit@{0}", Time::RealTime()));
}

// Scales the device size so that one side matches the base and the other is at least as long. Both
// arguments must be above zero, as each may be a divisor.
ScreenSize GameManager::FitScreen(int32_t width, int32_t height) {
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (ratio == BASE_RATIO) {
        return {Constants::BASE_WIDTH, Constants::BASE_HEIGHT};
    }
    // With a base of 1280x720, a wide 2880x1440 device is scaled by its height, 720 / 1440 = 0.5,
    // to 1440x720. A narrower 2560x1600 one is scaled by its width, 1280 / 2560 = 0.5, to
    // 1280x800.
    const double scale = ratio > BASE_RATIO ? static_cast<double>(Constants::BASE_HEIGHT) / height
                                            : static_cast<double>(Constants::BASE_WIDTH) / width;
    return {static_cast<int32_t>(scale * width), static_cast<int32_t>(scale * height)};
}

// In safeArea x is the left edge and z the width. For width 1280, x 60 and z 1200 the right side
// is 1280 - 1260 = 20, and the result is 60. The larger side serves for both, which keeps the
// usable area centred.
int32_t GameManager::SideSpaceOf(int32_t width, const glm::vec4& safeArea) {
    const auto left = static_cast<int32_t>(safeArea.x);
    const auto right = static_cast<int32_t>(static_cast<float>(width) - (safeArea.z + static_cast<float>(left)));
    return std::max(left, right);
}

Routine<> GameManager::ScreenSizeRoutine() {
    const DeviceScreen device = Device();
    _deviceScreenSize = {device.width, device.height};
    _deviceSafeArea = device.safeArea;
    FrameworkDebug::Log(
        fmt::format("画面比率={0}/16:9={1}", static_cast<float>(device.width) / device.height, BASE_RATIO));
    // The desktop window scales the game itself, so the fitted size is only recorded, never set on the screen.
    _currentScreenSize = FitScreen(device.width, device.height);
    FrameworkDebug::Log(fmt::format("[{0}]サイズ変更をします：{1},{2}", Time::FrameCount(), _currentScreenSize.width,
                                    _currentScreenSize.height));
    // Init is held back for five frames here, so IsInitDone() cannot turn true in the frame the
    // game starts.
    for (int frame = 0; frame < 5; ++frame) {
        co_await NextFrame{};
        FrameworkDebug::Log(fmt::format("{}x{}", _currentScreenSize.width, _currentScreenSize.height));
    }
    _sideSpace = SideSpaceOf(_currentScreenSize.width, _deviceSafeArea);
    const auto left = static_cast<int32_t>(_deviceSafeArea.x);
    FrameworkDebug::Log(fmt::format("画面幅:{0}, 左ノッチ:{1}, 右ノッチ:{2}", _currentScreenSize.width, left,
                                    _currentScreenSize.width - static_cast<int32_t>(_deviceSafeArea.z) - left));
    FrameworkDebug::Log(fmt::format("アプリのセーフエリア画面幅:{0}, 左スペース:{1}, 右スペース:{2}",
                                    _currentScreenSize.width - 2 * _sideSpace, _sideSpace, _sideSpace));
}

void GameManager::OnFrame() {
    // Polled before the rest, so results that arrived are taken in early in the root's frame.
    // Transfers and loads depend on this call to advance.
    FrameworkServices::Poll();
    ++_fps;
    _time += static_cast<float>(Time::UnscaledDeltaTime());
    // Counts frames until at least one second of real time has passed. The excess is dropped:
    // reaching 1.02 starts again from 0, so the figure covers slightly more than a second.
    if (_time >= 1.0F) {
        _fpsText = std::to_string(_fps) + " fps";
        if (Label* label = _debugFpsText.Get()) {
            label->SetText(_fpsText);
        }
        _fps = 0;
        _time = 0;
    }
    CheckVersionError();
}

void GameManager::CheckVersionError() {
    // The check is limited to the main scene, so a version error found elsewhere waits until that
    // scene is active.
    if (Engine::Instance().ActiveScene().Name() != Constants::Scenes::MainScene) {
        return;
    }
    NetworkStatus& status = SessionData::Instance().networkStatus;
    if (status.VersionErrorDisplay || status.Status == NetworkStatus::VersionStatus::VALID) {
        return;
    }
    FrameworkDebug::Log("GameManager#ShowVersionErrorPopup");
    // Set before the routine starts, because this check runs each frame and would otherwise start
    // another flow on the next one.
    status.VersionErrorDisplay = true;
    StartRoutine(VersionErrorFlow());
}

Routine<> GameManager::VersionErrorFlow() {
    co_await NetworkErrorFlow();
    // Lowered only after the whole flow, so the error can be shown again if the status is still
    // not VALID on a later visit to the main scene.
    SessionData::Instance().networkStatus.VersionErrorDisplay = false;
}

Routine<> GameManager::ShowNetworkError() {
    // The flow runs on the root, which outlives the scene it ends; a caller's routine would otherwise go on in a
    // scene that is being left, and could load another scene over the title.
    if (!_networkErrorRunning) {
        StartRoutine(NetworkErrorFlow());
    }
    // The condition never becomes true, so nothing after the caller's co_await runs; the waiting
    // routine ends with its host.
    co_await WaitUntil{[] { return false; }};
}

Routine<> GameManager::NetworkErrorFlow() {
    // Marks the flow as running for as long as this routine's frame lives, so further
    // ShowNetworkError calls join it and start no second one.
    const FlagScope done(_networkErrorRunning);

    FrameworkDebug::Log("GameManager#ShowNetworkError");
    if (INetworkManager* network = networkManager()) {
        // Network work is cleared first, before the error screen comes up.
        network->ForceClear();
    }
    IPopupManager* popups = popupManager();
    if (popups != nullptr) {
        // The back key is off while the error screen is shown and is turned on again below, once
        // the popups are cleared.
        popups->SetAndroidBackEnabled(false);
    }
    if (IBlockerManager* blockers = blockerManager()) {
        // Blockers still held from the failed action are dropped before the error screen opens.
        blockers->ForceClear();
    }
    if (auto* screen = Find<INetworkErrorScreen>()) {
        screen->Init();
        // The screen is looked up at every check, so the wait also ends if it has been removed.
        co_await WaitWhile{[this] {
            auto* shown = Find<INetworkErrorScreen>();
            return shown != nullptr && shown->IsShow();
        }};
    } else {
        // With no screen to show, the flow does not wait and goes straight on to the title.
        ReportFault("the root has no network-error screen");
    }
    FrameworkDebug::Log("GameManager#CloseNetworkErrorCanvas");
    if (ILoadingProgressBlockerManager* loading = loadingProgressBlockerManager()) {
        loading->SetActive(false);
    }
    // Fetched again because the wait above may have lasted many frames, in which the popup manager
    // could have gone.
    popups = popupManager();
    if (popups != nullptr) {
        popups->ForceClear();
        popups->SetAndroidBackEnabled(true);
    }
    ClearForTitle();
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
}

// The direct way to the title, with no error screen. Unlike the error flow it stops the music
// itself.
void GameManager::ReturnToTitleScene() {
    if (IPopupManager* popups = popupManager()) {
        popups->ForceClear();
    }
    if (ISoundManager* sound = soundManager()) {
        sound->StopBgm();
    }
    ClearForTitle();
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
}

// Shared by both ways to the title. It must come before the scene is loaded, so the title does not
// start behind a blocker, highlight or black-out.
void GameManager::ClearForTitle() {
    if (IBlockerManager* blockers = blockerManager()) {
        blockers->ForceClear();
        blockers->HideHighlight();
        if (blockers->IsShowBlackOut()) {
            blockers->BlackOutImmediate(false);
        }
        // Opening the black-out releases the manager's own key; nothing else may stay held either.
        blockers->ForceClear();
    }
    // A scene left while paused or slowed would otherwise pass its time scale on to the title.
    Time::SetTimeScale(1.0);
}

}  // namespace Vesk
