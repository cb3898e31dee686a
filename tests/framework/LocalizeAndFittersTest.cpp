/*
 * Runs the framework's template components on small XML and JSON files that each test writes, then
 * reads the resulting nodes. The tests cover localised texts and pictures, fitting to device
 * screens, debug-only panels and item icons. The usual path is to write the content, bring up the
 * root if the component needs it, instantiate the template and step a frame, because the
 * components do their work in frames and not on creation. Tests that go through several set-ups
 * reset the engine and the root between them.
 */
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"
#include "framework/FrameworkFixture.h"
#include "framework/HideOnReleasePackageUiScript.h"
#include "framework/LocalizeComponents.h"
#include "framework/ScreenFitters.h"
#include "framework/SpriteSettings.h"

namespace Vesk {
namespace {

/// Templates and texts on the fixture's content; sprites by address from a table, each of its own size.
class LocalizeAndFittersTest : public Testing::FrameworkTest {
public:
    // The base goes first: it makes the folder and the assets that the content root is resolved
    // from.
    void SetUp() override {
        FrameworkTest::SetUp();
        SetContentRoot(assets->ResolveLoadPath(""));
        // An address missing from the table gives null. The callback reads the fixture's map, so
        // TearDown resets the UiContext before the fixture goes.
        UiContext::SetSpriteResolver([this](std::string_view address) -> std::shared_ptr<const Sprite> {
            const auto found = sprites.find(std::string(address));
            return found != sprites.end() ? found->second : nullptr;
        });
        for (const char* address : {"Kit/title_ja", "Kit/title_en", "Kit/title_zh_hant"}) {
            auto sprite = std::make_shared<Sprite>();
            // The size is taken before the sprite enters the table, so the widths are 10, 11 and
            // 12, all 8 high. The differing widths let a size check tell which picture was used.
            sprite->size = {static_cast<float>(sprites.size() + 10), 8};
            sprites[address] = sprite;
        }
        WriteContent("Local/StaticData/localize.json", R"({"rows": [
            {"key": "gift_title", "ja": "おくりもの", "en": "A gift", "zh_hant": "禮物"},
            {"key": "gift_body", "ja": "ひらいてね", "en": "Open it", "zh_hant": "打開吧"},
            {"key": "gift_body_more", "ja": "もっと", "en": "More", "zh_hant": "更多"}]})");
    }
    void TearDown() override {
        UiContext::Reset();
        SetContentRoot("");
        FrameworkTest::TearDown();
    }

    /// Brings the root up on a device screen and runs frames until its start-up has ended.
    void StartRoot(DeviceScreen screen) {
        // Set before the root is made, so that its start-up already finds the device.
        GameManager::SetDeviceScreen(screen);
        GameManager::InstantiateRootTemplate();
        EXPECT_EQ(GameManager::TargetFrameRate(), 0);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(RunUntil([] { return GameManager::IsInitDone(); }, 5));
        EXPECT_EQ(GameManager::TargetFrameRate(), 60);  // set as the start-up ends
    }

    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
};

TEST_F(LocalizeAndFittersTest, LocalisedTextsAndPicturesFromATemplate) {
    WriteContent("Templates/Test/Gift.xml", R"(<canvas>
        <localize-text name="title" key="gift_title" font-size="30" ink="#4A2C2A" align="center" shrink="true"/>
        <localize-text name="body" key="gift_body" key-sub="_more"/>
        <localize-image name="banner" ja="Kit/title_ja" en="Kit/title_en" native-size="true"/>
        <localize-sprite name="flag" ja="Kit/title_ja" zh-hant="Kit/title_zh_hant" order="3"/>
      </canvas>)");
    // Chosen before the template is instantiated, as the texts and pictures are picked by
    // language.
    LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
    Node& screen = Instantiate("Test/Gift");
    Frames(1);
    auto* title = screen.Find("title")->GetComponent<Label>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "A gift");
    EXPECT_EQ(title->style.size, 30);
    EXPECT_TRUE(title->style.shrinkToFit);
    EXPECT_EQ(screen.Find("body")->GetComponent<Label>()->Text(), "More");  // key and sub-key joined
    EXPECT_EQ(screen.Find("banner")->GetComponent<Image>()->sprite, sprites.at("Kit/title_en"));
    // With native-size the banner takes the English picture's own size, 11 by 8.
    EXPECT_EQ(screen.Find("banner")->Rect().sizeDelta, sprites.at("Kit/title_en")->size);
    // No picture for the language leaves the sprite as it was.
    EXPECT_EQ(screen.Find("flag")->GetComponent<SpriteRenderer>()->sprite, nullptr);

    // A label follows a new key after that frame, with no further call.
    auto* body = screen.Find("body")->GetComponent<LocalizeLabel>();
    // Changing the sub-key leaves the shown text alone for now: it still reads "More" until the
    // next frame looks up "gift_body" without a suffix.
    body->SetKeySub("");
    EXPECT_EQ(screen.Find("body")->GetComponent<Label>()->Text(), "More");
    Frames(1);
    EXPECT_EQ(screen.Find("body")->GetComponent<Label>()->Text(), "Open it");

    // Chinese: its own picture for the sprite.
    LocalizeUtil::SetLang(LocalizeUtil::Lang::Zh_hant);
    // A second copy is made after the language change; nothing here checks that the first copy
    // follows it.
    Node& again = Instantiate("Test/Gift");
    Frames(1);
    EXPECT_EQ(again.Find("title")->GetComponent<Label>()->Text(), "禮物");
    EXPECT_EQ(again.Find("flag")->GetComponent<SpriteRenderer>()->sprite, sprites.at("Kit/title_zh_hant"));
    EXPECT_EQ(again.Find("flag")->GetComponent<SpriteRenderer>()->sortingOrder, 3);
}

TEST_F(LocalizeAndFittersTest, AComponentWithNothingToLocaliseSaysSo) {
    Node& node = Node::Create("Bare");
    // The node has no Label to write to, so the first frame raises one fault, which must name the
    // node.
    node.AddComponent<LocalizeLabel>().SetKey("gift_title");
    Frames(1);
    // Taken out of the fixture's list, or TearDown would fail the test for a fault it expects.
    const auto faults = TakeFaults();
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_NE(faults[0].find("Bare"), std::string::npos) << faults[0];

    WriteContent("Templates/Test/NoKey.xml", R"(<localize-text/>)");
    Instantiate("Test/NoKey");
    Frames(1);
    EXPECT_FALSE(TakeFaults().empty());  // the missing key attribute, and the empty key's lookup
}

TEST_F(LocalizeAndFittersTest, FittersWaitForTheRootThenFitOnce) {
    WriteContent("Templates/Test/Fitted.xml", R"(<node>
        <main-camera name="camera"/>
        <fitted-canvas name="canvas" order="-200">
          <content-area name="content"/>
          <safe-area name="safe"/>
        </fitted-canvas>
      </node>)");
    Node& scene = Instantiate("Test/Fitted");
    // There is no root yet, so even several frames must leave the reference resolution at zero.
    Frames(3);
    // Nothing is fitted before the root is there and ready.
    EXPECT_EQ(scene.Find("canvas")->GetComponent<CanvasScaleInitializer>()->referenceResolution, glm::vec2(0));

    struct Case {
        const char* what;
        DeviceScreen device;
        float cameraSize;
        float match;
        glm::vec2 safeSize;
        glm::vec2 safePlace;
    };
    // The canvas is designed for 1280 by 720. At 2048 by 1536 it matches the width: 2048 / 1280 =
    // 1.6, and 1536 / 1.6 = 960 high. At 2400 by 1080 it matches the height: 1080 / 720 = 1.5, and
    // 2400 / 1.5 = 1600 wide. The camera size is half the canvas height, 480 and 360. In the first
    // case the expected area leaves 100 on either side (100 + 1080 + 100 = 1280) and 20 at the
    // bottom (20 + 700 = 720).
    const Case cases[] = {
        {"16:9, a notch of 100 on the left, the bottom at 60",
         {1920, 1080, {100, 60, 1720, 1020}},
         360,
         1,
         {1080, 700},
         {100, 20}},
        {"4:3: the camera shows the whole height, the canvas matches the width",
         {2048, 1536, {0, 0, 2048, 1536}},
         480,
         0,
         {1280, 960},
         {0, 0}},
        {"20:9, the bottom at 0", {2400, 1080, {0, 0, 2400, 1080}}, 360, 1, {1600, 720}, {0, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Each device starts without the scene and root of the one before, since the fitters fit
        // once.
        Engine::Instance().Reset({});
        GameManager::ResetForTesting();
        StartRoot(each.device);
        Node& fitted = Instantiate("Test/Fitted");
        Frames(1);
        EXPECT_EQ(fitted.Find("camera")->GetComponent<Camera>()->size, each.cameraSize);
        Node& canvas = *fitted.Find("canvas");
        EXPECT_EQ(canvas.GetComponent<CanvasScaleInitializer>()->referenceResolution, glm::vec2(1280, 720));
        EXPECT_EQ(canvas.GetComponent<CanvasScaleInitializer>()->matchWidthOrHeight, each.match);
        // The content area keeps the design size on every device here; the safe area is the one
        // that varies.
        EXPECT_EQ(canvas.Find("content")->Rect().sizeDelta, glm::vec2(1280, 720));
        const UiRect& safe = canvas.Find("safe")->Rect();
        EXPECT_EQ(safe.sizeDelta, each.safeSize);
        EXPECT_EQ(safe.anchoredPosition, each.safePlace);
        // With pivot and anchors at zero, the position checked above is the offset between the
        // lower left corners.
        EXPECT_EQ(safe.pivot, glm::vec2(0));
        EXPECT_EQ(safe.anchorMin, glm::vec2(0));
        EXPECT_EQ(safe.anchorMax, glm::vec2(0));
    }
}

TEST_F(LocalizeAndFittersTest, DebugOnlyUiShowsInADebugPackageAlone) {
    WriteContent("Templates/Test/Debug.xml", R"(<node><debug-only name="panel"/></node>)");
    for (const bool debug : {false, true}) {
        Engine::Instance().Reset({});
        GameManager::ResetForTesting();
        // Written before the root is made, so that its start-up reads this pass's value; the
        // second pass overwrites the first.
        WriteContent("Settings/packageSetting.json", debug ? R"({"debug": true})" : R"({"debug": false})");
        GameManager::InstantiateRootTemplate();
        Node& screen = Instantiate("Test/Debug");
        Frames(1);
        EXPECT_EQ(screen.Find("panel")->ActiveSelf(), debug) << debug;
    }
}

TEST_F(LocalizeAndFittersTest, ItemIconsByTypeWithEventPointsFollowingThePage) {
    for (const char* address : {"Icons/coin", "Icons/event_point", "Icons/collab_point", "Icons/ticket"}) {
        // The sprites are all blank, which is enough because the checks compare pointers and not
        // contents.
        sprites[address] = std::make_shared<Sprite>();
    }
    // Type 7 has two rows on purpose, to show which one wins, and type 1 has an empty thumb to
    // show the fallback.
    WriteContent(std::string(CommonSpriteSettingsScript::ADDRESS), R"({"rows": [
        {"spriteType": 1, "sprite": "Icons/coin", "thumb": ""},
        {"spriteType": 6, "sprite": "Icons/event_point", "thumb": "Icons/collab_point"},
        {"spriteType": 7, "sprite": "Icons/ticket", "thumb": "Icons/coin"},
        {"spriteType": 7, "sprite": "Icons/event_point", "thumb": ""}]})");
    WriteContent(std::string(VelmorMissionSpriteSettingsScript::ADDRESS),
                 R"({"rows": [{"minigameType": 2, "sprite": "Icons/coin"}]})");
    GameManager::InstantiateRootTemplate();
    const CommonSpriteSettingsScript& icons = *GameManager::Instance()->commonSpriteSettings();
    const VelmorMissionSpriteSettingsScript& velmor = *GameManager::Instance()->velmorSpriteSettings();

    EXPECT_EQ(icons.GetSprite(ItemType::Coin, false), sprites.at("Icons/coin"));
    EXPECT_EQ(icons.GetSprite(ItemType::Coin, true), sprites.at("Icons/coin"));             // no thumb: the icon
    EXPECT_EQ(icons.GetSprite(ItemType::Gacha_Ticket, false), sprites.at("Icons/ticket"));  // the first row
    EXPECT_EQ(icons.GetSprite(ItemType::Gacha_Ticket, true), sprites.at("Icons/coin"));
    // A type without a row gives null and raises no fault, as an untaken fault would fail the
    // test.
    EXPECT_EQ(icons.GetSprite(ItemType::Stamina, false), nullptr);

    // Event points: the page decides, whatever the caller asks.
    struct Case {
        std::optional<std::string> page;
        bool asked;
        const char* icon;
    };
    // Each case asks for the opposite of what it expects, so the caller's flag cannot explain a
    // pass. "VelmorPage" asks for no thumb and gets it; "ThemeEventPage" asks for the thumb and
    // gets the plain icon.
    const Case cases[] = {
        {std::nullopt, true, "Icons/event_point"},
        {"ThemeEventPage", true, "Icons/event_point"},
        {"VelmorPage", false, "Icons/collab_point"},
        {"VelmorShopPage", false, "Icons/collab_point"},
    };
    for (const Case& each : cases) {
        CommonSpriteSettingsScript::SetCurrentPageNameProvider([&each] { return each.page; });
        EXPECT_EQ(icons.GetSprite(ItemType::EventPoint, each.asked), sprites.at(each.icon)) << each.page.value_or("-");
    }
    // The provider is static and refers to a loop variable, so it is replaced before the case
    // table goes out of scope.
    CommonSpriteSettingsScript::SetCurrentPageNameProvider({});

    EXPECT_EQ(velmor.GetSprite(2), sprites.at("Icons/coin"));
    EXPECT_EQ(velmor.GetSprite(3), nullptr);
}

}  // namespace
}  // namespace Vesk
