/*
 * Builds the shipped UI templates, works them with simulated taps, holds and back keys, and draws
 * them with an offscreen 1280 by 720 renderer. The fixture points the content root at the built
 * content, loads the text table and turns reported text problems into test failures, so laying out
 * and drawing a popup is itself a check. Most tests loop over the languages: they choose one
 * first, because text lookup, failure messages and picture paths depend on it, then build a popup
 * or scene, run frames, take a picture and remove what they built before the next language begins.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/TextTable.h"
#include "data/master/ItemTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/SessionData.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/SceneDrawing.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/PopupFixture.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/PurchaseCountSelectArea.h"

namespace Vesk::Testing {
namespace {

/// The built content beside the test program.
std::filesystem::path BuiltContent() {
    // The link under /proc exists on Linux only. The file name and one directory are dropped from
    // the program's path, so /build/bin/tests looks in /build/content. canonical throws if the
    // link cannot be resolved.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content";
}

// A file that cannot be opened gives an empty string, not an error, so a wrong path is noticed
// only by whoever parses the text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pairs the tag, used for the UI context, the picture directory and the failure messages, with the
// matching selector for the text table. The two must name the same language, or a picture would be
// filed under the wrong one.
struct Language {
    const char* tag;
    TextLanguage table;
};
constexpr Language LANGUAGES[] = {
    {"en", TextLanguage::En}, {"ja", TextLanguage::Ja}, {"zh_hant", TextLanguage::Zh_hant}};

/// The shipped templates with the shipped sprites, fonts and texts, drawn in each language. Any missing sprite,
/// template, binding or text fails, and so does any label that is cut, runs over or lacks a glyph. With
/// VESK_PICTURES_OUT set, each picture is written there as <language>/<name>.png.
class TemplatesTest : public PopupTest {
public:
    // A failed ASSERT leaves this method at once. GoogleTest then skips the test body but still
    // runs TearDown, which therefore has to work with a renderer that was never created.
    void SetUp() override {
        PopupTest::SetUp();
        SetContentRoot(BuiltContent().string());
        std::string error;
        ASSERT_TRUE(texts_.Load(ReadFile(BuiltContent() / "Local/StaticData/localize.json"), &error)) << error;
        renderer = OffscreenRenderer::Create(1280, 720, error);
        ASSERT_TRUE(renderer) << error;
        UiContext::SetRenderer(renderer.get());
        // The sink reads the language member when a problem is reported, not now, so the message
        // names the language in use at that moment. ADD_FAILURE does not stop the test, so one run
        // lists the problems of all languages.
        UiContext::SetTextProblemSink([this](const UiContext::TextProblem& problem) {
            ADD_FAILURE() << language << ": " << problem.node << " \"" << problem.text << "\""
                          << (problem.overflow ? " does not fit" : " lacks glyphs");
        });
        // Popups that the manager asks for by address are built by Instantiate from the templates,
        // so the tests run the real node trees and button wiring.
        popups->instantiate = [](std::string_view address) -> Node& { return Instantiate(address); };
        // The number is ignored: whichever picture a talk or help row names, one sprite from the
        // kit or the icons stands in for it.
        CharaTalkPopupScript::TalkSprite() = [](int) { return UiContext::FindSprite("Kit/showcase_rays"); };
        HelpImageAndTextPopupScript::HelpSprite() = [](int) { return UiContext::FindSprite("Icons/capsule"); };
    }
    // The context holds a plain pointer to the renderer, so it is cleared before the renderer is
    // destroyed; the other order would leave it dangling for a while.
    void TearDown() override {
        CharaTalkPopupScript::TalkSprite() = nullptr;
        HelpImageAndTextPopupScript::HelpSprite() = nullptr;
        UiContext::SetRenderer(nullptr);
        renderer.reset();
        PopupTest::TearDown();
    }
    // The provider copies the table selector but reaches the texts through this fixture. Entries
    // put into extra after this call are therefore found too, and the tests rely on that by
    // filling extra once the language is chosen.
    void UseLanguage(const Language& each) {
        language = each.tag;
        UiContext::SetLanguage(each.tag);
        MasterText::SetProvider([this, table = each.table](std::string_view key) {
            // An entry in extra wins over the shipped table, which is how a test supplies talk,
            // help or item texts under the keys the popups look up.
            if (const auto found = extra.find(std::string(key)); found != extra.end()) {
                return found->second;
            }
            return texts_.Get(key, table);
        });
    }
    /// Draws the frame, and writes it when asked to.
    void Picture(const std::string& name) {
        // These frames let opening animations run on before drawing, and they add to those the
        // caller has already run: the splash picture is taken 60 frames after the scene is built,
        // 30 there and 30 here.
        Frames(30);
        SceneDrawing::Draw(*renderer);
        if (const char* out = std::getenv("VESK_PICTURES_OUT")) {
            const auto file = std::filesystem::path(out) / language / (name + ".png");
            std::filesystem::create_directories(file.parent_path());
            std::string error;
            // A picture that cannot be saved is a non-fatal failure, so the remaining pictures are
            // still drawn.
            EXPECT_TRUE(renderer->SavePng(file, error)) << error;
        }
    }
    // Reads the shipped table directly and passes over extra, so it can be used to fill extra with
    // real sentences of the right language.
    std::string T(std::string_view key, TextLanguage table) const { return texts_.Get(key, table); }

    std::unique_ptr<OffscreenRenderer> renderer;
    TextTable texts_;
    // Texts by key that take precedence over the table; a test refills it for each language, since
    // the values are themselves translated.
    std::map<std::string, std::string> extra;
    // Tag set by UseLanguage; empty until then, so a test has to call that before it takes a
    // picture.
    std::string language;
};

/// A scene behind the popups, so the dimmer shows over something.
void Backdrop() {
    // The order of -200 puts this canvas behind those with a higher one. Anchors at 0 and 1 with
    // no size delta stretch the ground over the whole canvas. Tests call this once before their
    // loop, and the one backdrop serves all languages.
    Node& canvas = Node::Create("Backdrop");
    canvas.AddComponent<Canvas>().sortingOrder = -200;
    Node& ground = Node::Create("Ground", &canvas);
    ground.Rect().anchorMin = {0, 0};
    ground.Rect().anchorMax = {1, 1};
    ground.Rect().sizeDelta = {0, 0};
    auto& image = ground.AddComponent<Image>();
    image.colour = Colour{0xE8, 0xCF, 0xA0, 0xFF};
}

TEST_F(TemplatesTest, TheStandardPopupsBuildAndFitInEveryLanguage) {
    Backdrop();
    for (const Language& each : LANGUAGES) {
        UseLanguage(each);
        auto message = Run(popups->ShowMessagePopup(T("system_connection_error_title_base", each.table),
                                                    T("system_connection_error_message_base", each.table),
                                                    T("ui_common_ok", each.table)));
        Picture("message");
        // Empties the stack without pressing a button, so the next popup opens alone.
        popups->ForceClear();

        auto [confirm, confirmScript] = popups->ShowConfirmPopup(T("common_confirm_goto_jewel_shop", each.table),
                                                                 T("common_confirm_btn_goto_jewel_shop", each.table),
                                                                 T("ui_common_cancel", each.table), true);
        auto confirmed = Run(std::move(confirm));
        Picture("confirm-jewel");
        Tap({-152, -120});  // cancel, through the template's own button
        Frames(10);
        // The flag that Run hands back says that the routine has finished, not which button was
        // pressed, so cancelling sets it as well.
        EXPECT_TRUE(*confirmed);

        auto scroll = Run(
            popups->ShowScrollMessagePopup(T("help_title", each.table),
                                           T("system_connection_error_message_maintenance", each.table) + "\n\n" +
                                               T("system_connection_error_message_app_version", each.table) + "\n\n" +
                                               T("system_connection_error_message_resource_version", each.table),
                                           T("ui_common_ok", each.table)));
        Picture("scroll-message");
        popups->ForceClear();
    }
}

TEST_F(TemplatesTest, TheTalkAndTutorialPopupsBuildAndFitInEveryLanguage) {
    ASSERT_TRUE(TalkDataHolder::Instance().Load(R"({"rows":[
        {"id": 1, "enabled": true, "group_no": 1, "group_order": 1, "talk_chara": 1, "bg_image": 1}]})"));
    // Two pages in the help group give the next arrow somewhere to go; with one row the second
    // help picture would show the same page.
    ASSERT_TRUE(UserHelpDataHolder::Instance().Load(R"({"rows":[
        {"id": 1, "enabled": true, "group_id": 1, "help_image": 1},
        {"id": 2, "enabled": true, "group_id": 1, "help_image": 2}]})"));
    Backdrop();
    for (const Language& each : LANGUAGES) {
        UseLanguage(each);
        // The talk and help texts are the story's, written elsewhere; these stand in for them.
        extra = {{"talk_1", T("system_connection_error_message_maintenance", each.table)},
                 {"talk_chara_name_1", "Pomberlyn"},
                 {"user_help_1", T("common_confirm_goto_jewel_shop", each.table)},
                 {"user_help_2", T("system_connection_error_message_app_version", each.table)}};
        auto talk = Run(popups->ShowTalkPopup(1, std::nullopt, false));
        // With the 30 frames in Picture this leaves 230 for the message to type out, so that the
        // drawn text is the whole one and its fit is really tested.
        Frames(200);
        Picture("talk");
        // The back key asks whether to skip, as the skip button does; cancelling that leaves the talk where it was.
        const Signal<> sceneBack;
        // The scene's own back signal has no listeners, so whatever happens comes from the popups.
        // The first key puts the confirmation on top of the talk, 1 to 2 popups, and the second
        // cancels it, 2 to 1.
        popups->OnBack(sceneBack);
        Frames(30);
        EXPECT_EQ(popups->GetPopupCount(), 2);
        popups->OnBack(sceneBack);
        Frames(30);
        EXPECT_EQ(popups->GetPopupCount(), 1);
        popups->ForceClear();

        auto system = Run(popups->ShowSystemMessageWindowPopup({T("common_confirm_goto_jewel_shop", each.table)}));
        Frames(100);
        Picture("system-message");
        popups->ForceClear();

        auto help = Run(popups->ShowUserHelpPopup(1));
        Picture("help");
        Tap({400, 88});  // the next arrow
        Picture("help-last");
        popups->ForceClear();
        extra.clear();
    }
}

TEST_F(TemplatesTest, TheKitShowcaseAndItsCountSelectorWork) {
    for (const Language& each : LANGUAGES) {
        UseLanguage(each);
        Node& kit = Instantiate("Kit/Showcase");
        auto* area = kit.GetComponentInChildren<PurchaseCountSelectArea>();
        ASSERT_NE(area, nullptr);
        area->Init([](int) {});
        area->SetLowerLimit(1);
        area->SetUperLimit(5);
        area->SetMinMaxButton(true);
        // The max button stops at the upper best, not at the upper limit: the count goes from 1 to
        // 2 with plus, then to 3 with max, although the limit is 5.
        area->SetUpperBest(3);
        Frames(1);
        // Where the template puts plus and max: the selector stands at (-300, -200).
        Tap({-300 + 131, -200});
        EXPECT_EQ(area->Count(), 2);
        // Max lies 220 to the right of the selector, so this tap lands at x = -80.
        Tap({-300 + 220, -200});
        EXPECT_EQ(area->Count(), 3);
        EXPECT_EQ(area->_countText->Text(), "3");
        Press({-300 + 131, -200});  // held: the face sinks and the picture shows it
        Picture("kit");
        // Released before the kit is destroyed, so no press is still held when the next language
        // builds its own.
        Release({-300 + 131, -200});
        DestroyNow(kit);
    }
}

TEST_F(TemplatesTest, AHeldItemIconShowsItsBalloonUntilReleased) {
    ASSERT_TRUE(ItemDataHolder::Instance().Load(R"({"rows":[{"id": 501, "enabled": true, "type": 3}]})"));
    // The sprite source is shared by the whole program, so the last line of the test puts a
    // default one back.
    ItemSpriteSource::Installed().uniqueItem = [](int32_t) { return UiContext::FindSprite("Icons/bag"); };
    Node& canvas = Node::Create("Icons");
    canvas.AddComponent<Canvas>();
    for (const Language& each : LANGUAGES) {
        UseLanguage(each);
        extra = {{"item_501", T("kit_tab_items", each.table)},
                 {"item_note_501", T("common_confirm_goto_jewel_shop", each.table)}};
        auto& icon = Instantiate<ItemIconNumTextScript>("Common/ItemIcon", &canvas);
        // The presses below use these same coordinates; moving the icon means moving them too.
        icon.GetNode().Rect().anchoredPosition = {200, 0};
        icon.SetData(ItemCountData(ItemType::UniqueItem, 501, 3), true);
        Frames(1);
        Press({200, 0});
        Frames(30);  // held past the long press
        EXPECT_TRUE(balloons->IsShow());
        Picture("item-balloon");
        Release({200, 0});
        // Checked with no frames in between: the release itself has to hide the balloon.
        EXPECT_FALSE(balloons->IsShow());
        DestroyNow(icon.GetNode());
    }
    ItemSpriteSource::Installed() = {};
}

TEST_F(TemplatesTest, TheSplashLogoIsHiddenBeforeItsFirstFrame) {
    // A scene is drawn once before its components start; the logo must not flash at full strength then.
    Node& splash = Instantiate("Scenes/SplashScene");
    const auto* script = splash.GetComponent<SplashScreenSceneScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->_logoImage);
    // No frame has run yet, so this alpha comes from the template and not from anything the script
    // does on starting.
    EXPECT_EQ(script->_logoImage->colour.a, 0);
    DestroyNow(splash);
}

TEST_F(TemplatesTest, TheNetworkErrorScreenAndTheSplashBuild) {
    Backdrop();
    for (const Language& each : LANGUAGES) {
        UseLanguage(each);
        auto& screen = Instantiate<NetworkErrorCanvasScript>("Common/NetworkError");
        // The status has to be in place before Init runs. It is reset after the picture, so
        // neither the splash nor a later test starts with an outdated client.
        SessionData::Instance().networkStatus.Status = NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION;
        screen.Init();
        Picture("network-error");
        SessionData::Instance().networkStatus = NetworkStatus();
        Destroy(screen.GetNode());
        // Gives the destroyed screen a frame to go away before the splash is built.
        Frames(1);

        Node& splash = Instantiate("Scenes/SplashScene");
        // A bare root behind it: the picture is of the logo.
        splash.GetComponent<SplashScreenSceneScript>()->_gameManagerLoader = []() -> Node& {
            // Installed before the scene runs its first frame, so the script finds this loader
            // when it needs one.
            Node& root = Node::Create("Root");
            root.AddComponent<GameManager>();
            return root;
        };
        Frames(30);  // the logo halfway in
        Picture("splash");
        DestroyNow(splash);
        // The root exists only if the splash got as far as calling its loader, hence the check. It
        // goes before the static state is reset, so the next language starts without a manager.
        if (GameManager* root = GameManager::Instance()) {
            DestroyNow(root->GetNode());
        }
        GameManager::ResetForTesting();
    }
}

}  // namespace
}  // namespace Vesk::Testing
