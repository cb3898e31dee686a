/*
 * Builds the process-wide state that widgets read, from services and tables to managers and user,
 * before each test and takes it down again afterwards. Much of that state is reached through
 * singletons holding plain pointers to members of the fixture, so the order in SetUp and TearDown
 * matters: what is pointed to is created before it is installed and released after it is
 * uninstalled. The static helpers find nodes by name, read them and tap them.
 */
#pragma once

// The widgets on their shipped templates, sprites and texts: a root object with its popup, blocker and balloon
// managers over the built content, an offscreen renderer, English texts, empty master tables for each test to fill,
// a fresh user state, and the real pointer dispatch, so a test taps what a player would. Sounds are recorded.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SdlRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/support/TestFonts.h"
#include "engine/ui/UiFixture.h"
#include "framework/FrameworkServices.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/SpriteSettings.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupFixture.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "framework/popup/UiManagers.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk::Testing {

// A derived fixture that overrides SetUp must call this one before it fills tables or touches
// `user`.
class WidgetTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        const std::filesystem::path content = Assets::ContentFolderOfProgram();
        // Process id and test name together keep tests running in parallel out of each other's
        // store; the folder is emptied first in case an earlier run left one of the same name.
        _folder =
            std::filesystem::temp_directory_path() / ("vesk-widgets-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        std::string error;
        _renderer = OffscreenRenderer::Create(64, 36, error);
        ASSERT_TRUE(_renderer) << error;
        UiContext::SetRenderer(_renderer.get());
        SetContentRoot(content.string());
        UiContext::SetFonts("en", KitChain("en"));
        UiContext::SetLanguage("en");
        _store = std::make_unique<KeyValueStore>(_folder / "store");
        _assets = std::make_unique<Assets>(content, &_http);
        FrameworkServices::Install({.http = &_http, .assets = _assets.get(), .store = _store.get(), .audio = &Sound()});
        MasterTables::ClearAll();
        MasterText::SetProvider([](std::string_view key) { return LocalizeUtil::GetText(key); });
        LocalizeUtil::Reset();
        LocalizeUtil::SetSystemLanguageProvider([] { return std::string("en_US"); });
        UiResourceUtil::ClearSpriteCache();
        GameManager::ResetForTesting();
        GameManager::InstantiateRootTemplate(StandardRootWithUi);
        LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
        GameManager* root = GameManager::Instance();
        ASSERT_NE(root, nullptr);
        popups = root->GetNode().GetComponentInChildren<PopupManager>(true);
        ASSERT_NE(popups, nullptr);
        UiManagers::Install({popups, root->blockerManager(), &sound, root->balloonTipManager()});
        UiResourceUtil::InstallItemSprites();
        user = std::make_shared<UserData>();
        // Tests write to `user` after this point and expect widgets to follow, so the loaded state
        // has to be this very object.
        UserData::Load(user);
        MissionAnnouncementQueue::Clear();
        host = &Node::Create("Host").AddComponent<RoutineHost>();
        canvas = &MakeCanvas();
    }

    void TearDown() override {
        MissionAnnouncementQueue::Clear();
        // A provider may capture locals of the test body, which are gone by now, so it is removed
        // before the widgets are torn down.
        CommonSpriteSettingsScript::SetCurrentPageNameProvider(nullptr);
        UiManagers::Uninstall();
        ItemSpriteSource::Installed() = {};
        UiTest::TearDown();
        GameManager::ResetForTesting();
        UiResourceUtil::ClearSpriteCache();
        UserData::ResetInstance();
        LocalizeUtil::Reset();
        MasterText::SetProvider(nullptr);
        MasterTables::ClearAll();
        // The services hold plain pointers to the members reset below, so they are emptied first;
        // the folder goes last, once the store that works in it is closed.
        FrameworkServices::Install({});
        _assets.reset();
        _store.reset();
        _renderer.reset();
        std::filesystem::remove_all(_folder);
    }

    /// The process's one audio, on SDL's dummy driver.
    static Audio& Sound() {
        // Created once on first use and kept until the process ends. The driver variable is set
        // inside the initializer because it must be in place before Audio is constructed.
        static Audio* audio = [] {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            return new Audio();
        }();
        return *audio;
    }

    /// Runs `routine` on the host; the flag turns true when it ends.
    std::shared_ptr<bool> Run(Routine<> routine) {
        // The flag is shared between caller and coroutine, so it stays valid whichever of them
        // finishes first.
        auto done = std::make_shared<bool>(false);
        host->StartRoutine(Track(std::move(routine), done));
        return done;
    }
    // Both parameters are taken by value so that they live in the coroutine's frame: Run may
    // return long before the inner routine ends.
    static Routine<> Track(Routine<> inner, std::shared_ptr<bool> done) {
        co_await std::move(inner);
        *done = true;
    }

    /// Taps the middle of a node where the real hit test finds it (or something inside it) in front.
    static void TapNode(const Node& node) {
        // Layout is brought up to date first, or the rectangle could date from before the test's
        // last change.
        SceneDrawing::UpdateLayouts();
        const Rect rect = UiLayout::WorldRect(node);
        const glm::vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        const Node* hit = SceneDrawing::Raycast(centre);
        bool inside = false;
        // The hit may be a child, such as a touch area inside a button, so the walk climbs through
        // the parents until it meets the node. No hit at all leaves `inside` false.
        for (const Node* each = hit; each != nullptr && !inside; each = each->Parent()) {
            inside = each == &node;
        }
        // A failure here returns from this helper without tapping; the calling test carries on.
        ASSERT_TRUE(inside) << node.Name() << " is covered or hidden at its centre";
        Tap(centre);
    }

    /// Fills a master table from the shipped content's copy ("item" for item.json).
    template <class Holder>
    static void LoadShipped(const std::string& table) {
        std::ifstream file(Assets::ContentFolderOfProgram() / "Local/StaticData" / (table + ".json"));
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(Holder::Instance().Load(text.str())) << table;
    }

    // An absent node or label reads as an empty string, so expecting "" doesn't prove that the
    // label exists.
    static const std::string& TextOf(const Node& root, std::string_view name) {
        static const std::string none;
        const Node* node = root.FindDeep(name);
        const Label* label = node != nullptr ? node->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->Text() : none;
    }
    // A node counts as shown only if its parents are active too. Alpha isn't considered, and an
    // unknown name gives false.
    static bool Shown(const Node& root, std::string_view name) {
        const Node* node = root.FindDeep(name);
        return node != nullptr && node->ActiveInHierarchy();
    }

    // The UI managers play into this recorder, while the framework services get the real Audio
    // from Sound().
    RecordingSound sound;
    PopupManager* popups = nullptr;
    std::shared_ptr<UserData> user;
    RoutineHost* host = nullptr;
    Node* canvas = nullptr;

private:
    std::filesystem::path _folder;
    // Declared before `_assets`, which is given its address, so it is also destroyed after it.
    HttpClient _http;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<OffscreenRenderer> _renderer;
};

}  // namespace Vesk::Testing
