/*
 * Connects the game's lower layers to the services that answer them, and picks the first scene.
 * The program opens the content and its keys first, then sets the content root, wires the hooks
 * and asks for the first scene; that last step looks for a template under the root, so the root
 * must be set by then. Hooks that need the root object or the main scene look it up on each call
 * and keep no pointer to it. The quit flag is shared by the popup that sets it and the frame loop
 * that reads it.
 */
#include "app/GameStart.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "api/MissionApiService.h"
#include "api/UserApiService.h"
#include "core/Fault.h"
#include "core/Keys.h"
#include "data/Constants.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "data/user/CoinRush.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/SpriteSettings.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "framework/story/StoryPresenter.h"
#include "platform/AdUtil.h"
#include "platform/AttributionManager.h"
#include "platform/Browser.h"
#include "platform/OfferwallService.h"
#include "platform/PlatformServices.h"
#include "platform/StoreReviewUtil.h"
#include "platform/TimeoutAndNotificationScheduler.h"
#include "scenes/title/TitleSceneScript.h"
#include "widgets/MissionAnnouncementScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk::GameStart {

namespace {
// The address is relative and has no extension: "Scenes/SplashScene" is looked up as
// "Templates/Scenes/SplashScene.xml" under the content root. The error code overload does not
// throw, so a path that cannot be examined counts as a template that is not there.
bool HasTemplate(std::string_view address) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(ContentRoot()) / "Templates" / (std::string(address) + ".xml"),
                                   error);
}

/// The root's network manager, or a fault: every server call goes through it, and it lives as long as the root.
INetworkManager* RootNetwork(std::string_view asker) {
    GameManager* root = GameManager::Instance();
    INetworkManager* network = root != nullptr ? root->networkManager() : nullptr;
    // Covers both a missing root and a root without a manager. The fault is reported here, so a
    // caller only has to stop on null.
    if (network == nullptr) {
        ReportFault(std::string(asker) + ": there is no root network manager to tell the server");
    }
    return network;
}

/// The tutorial's device mark lives in the root's storage; its progress events go to the attribution service.
class TutorialProgressReport final : public ITutorialProgressReport {
public:
    int32_t ReadReportedPhase() override {
        IStorageManager* storage = Storage();
        // Missing storage reads as 0, the same as a device on which no phase was ever saved.
        return storage != nullptr ? storage->LoadInt(IStorageManager::WriteKey::TUTORIAL_PROGRESS_INT, 0) : 0;
    }
    void WriteReportedPhase(int32_t phase) override {
        if (IStorageManager* storage = Storage()) {
            storage->SaveInt(IStorageManager::WriteKey::TUTORIAL_PROGRESS_INT, phase);
        }
    }
    void SendTutorialProgressEvent(TutorialPhase phase) override {
        AttributionManager::SendTutorialProgressEvent(phase);
    }

private:
    static IStorageManager* Storage() {
        GameManager* root = GameManager::Instance();
        IStorageManager* storage = root != nullptr ? root->storageManager() : nullptr;
        if (storage == nullptr) {
            ReportFault("the tutorial's progress mark has no device storage: there is no root storage manager");
        }
        return storage;
    }
};

/// A story's completion goes to the server through the root's network manager. Without one the story is still
/// marked in the user state, so it is not shown again in this run.
class StoryCompletionToServer final : public IStoryCompletion {
public:
    // The work is in a static coroutine that takes the id by value, so its frame holds no pointer
    // to this object while it is suspended.
    Routine<> StoryComplete(int32_t storyId) override { return Complete(storyId); }

private:
    static Routine<> Complete(int32_t storyId) {
        INetworkManager* network = RootNetwork("a story's completion");
        if (network == nullptr) {
            if (const std::shared_ptr<UserData> user = UserData::Instance()) {
                UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, storyId);
            }
            // The caller sees a routine that ended normally, so the story flow goes on without the
            // server.
            co_return;
        }
        // With a network manager the user state is not marked here; that is left to the service
        // call.
        co_await NetworkService::UserApiService::StoryComplete(*network, storyId).routine;
    }
};

// Ends without sending anything when there is no network manager; the fault has been reported by
// then.
Routine<> TellServerOfReview() {
    if (INetworkManager* network = RootNetwork("the store review")) {
        co_await NetworkService::ReviewApiService::ReviewCheck(*network).routine;
    }
}

}  // namespace

bool InstallKeys(const std::filesystem::path& content, std::string& error) {
    std::optional<Keys> keys = Keys::LoadFromContent(content, &error);
    // On failure nothing is installed, and the reason is already in `error` from the load.
    if (!keys) {
        return false;
    }
    Keys::Install(std::move(*keys));
    return true;
}

void UseContent(const std::filesystem::path& content) {
    // Must come before the first scene is asked for, since the template check reads this root.
    SetContentRoot(content.string());
    // The tables' packaged copies serve until the server's arrive: the loading tips are read before they do.
    MasterContent::SetRoot(content);
}

void WireLayers() {
    // The program clears this provider again at shutdown, after the scenes are gone and before the
    // services are taken away.
    MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
    MissionAnnouncementScript::WireToPopupManager();
    TutorialManager::SetProgressReport(std::make_shared<TutorialProgressReport>());
    PopupStoryPresenter::Install(std::make_shared<StoryCompletionToServer>());
    // The opener is returned by reference, so this assignment replaces the stored one. The
    // browser's result is dropped on purpose.
    NetworkErrorCanvasScript::UrlOpener() = [](const std::string& url) { (void)Browser::OpenURL(url); };
    GameManager::SetOfferwallDebugModeHook(
        [](bool debug) { PlatformServices::Current().offerwall->SetDebugMode(debug); });
    UserDataLogic::SetRewardVideoAvailability(&Util::AdUtil::AreRewardVideosAvailable);
    Util::StoreReviewUtil::SetReviewCheck(&TellServerOfReview);
    TimeoutAndNotificationScheduler::SetMainSceneHooks({
        .isMainSceneLoaded =
            [] {
                const IMainScript* host = IMainScript::GetCurrentMainScript();
                // No main scene host counts as not loaded.
                return host != nullptr && host->isMainSceneLoaded();
            },
        .gotoTitleScene =
            [] {
                // The page host goes first because it belongs to the running main scene; the root
                // is asked only when there is no host. With neither, nothing happens.
                if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
                    host->GotoTitleScene();
                } else if (GameManager* root = GameManager::Instance()) {
                    root->ReturnToTitleScene();
                }
            },
    });
    // The popup only raises a flag, so the current frame still runs to its end before the loop
    // leaves.
    ExitPopupScript::SetQuitApplication(&RequestQuit);
    // Some icons look different on the collaboration's pages; the sprite settings ask which page is open.
    CommonSpriteSettingsScript::SetCurrentPageNameProvider([]() -> std::optional<std::string> {
        const IMainScript* host = IMainScript::GetCurrentMainScript();
        // No value means that no main scene is there, which differs from a page whose name is
        // empty.
        return host != nullptr ? std::optional<std::string>(host->GetCurrentPageName()) : std::nullopt;
    });
}

namespace {
// A function's static is made on first use, so it does not depend on the order in which globals
// are set up. Nothing sets it back to false: one request holds for the rest of the run.
bool& QuitFlag() {
    static bool quit = false;
    return quit;
}
}  // namespace

void RequestQuit() {
    QuitFlag() = true;
}

bool QuitRequested() {
    return QuitFlag();
}

std::string SceneTemplate(std::string_view sceneName) {
    return "Scenes/" + std::string(sceneName);
}

// The engine gets this as its scene builder and passes the bare name, such as "TitleScene". The
// "Scenes/" prefix is added here, so a full address would get it twice.
void BuildScene(std::string_view sceneName) {
    Instantiate(SceneTemplate(sceneName));
}

void LoadFirstScene() {
    if (HasTemplate(SceneTemplate(SPLASH_SCENE))) {
        Engine::Instance().LoadScene(std::string(SPLASH_SCENE));
        // The splash makes the root itself; going on from here would make a second one.
        return;
    }
    // Without a splash nothing has made the root yet, so it is made before the title is asked for.
    GameManager::InstantiateRootTemplate(StandardRootWithUi);
    Engine::Instance().LoadScene(std::string(Constants::Scenes::TitleScene));
}

bool DisplayNamed() {
    // Only presence counts: a variable set to an empty text still passes. The program asks this
    // before it starts the local server, so a run without a display ends without a child process.
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("SDL_VIDEODRIVER") != nullptr;
}

std::filesystem::path PrivateDataFolder(std::string_view application) {
    const std::filesystem::path folder = KeyValueStore::UserDataFolder(application);
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    // This replaces the folder's mode rather than adding to it, so a folder that already existed
    // with 0755 becomes 0700.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, folderError);
    return folder;
}

std::optional<std::string> OpenContent(const std::filesystem::path& content) {
    // Checked before the keys, so that a missing folder is told apart from a folder with bad keys.
    // The caller puts its own words in front, giving "the game's content is missing: no folder
    // ...".
    if (!std::filesystem::is_directory(content)) {
        return "missing: no folder " + content.string();
    }
    std::string error;
    if (!InstallKeys(content, error)) {
        return "broken: " + error;
    }
    return std::nullopt;
}

}  // namespace Vesk::GameStart
