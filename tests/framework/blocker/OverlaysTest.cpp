/*
 * Plays the loading gauge, the loading tips, the touch blocker and the splash on the fixture's
 * engine and checks what they leave on screen. Nodes that need wiring stay inactive until their
 * fields are filled in, and activating them starts the behaviour under test. Time passes only
 * through Frames, at 0.02 s a frame, so the frame counts below stand for durations.
 */
#include "data/master/TalkAndHelpTables.h"
#include "framework/GameManager.h"
#include "framework/popup/PopupFixture.h"
#include "framework/popup/SplashScreenSceneScript.h"
#include "framework/ui/Widgets.h"

namespace Vesk::Testing {
namespace {

using OverlaysTest = PopupTest;

TEST_F(OverlaysTest, TheLoadingGaugeShowsThePercentAndHoldsItsFill) {
    texts["loading_now"] = "Loading";
    LoadingProgressBlockerManager& loading = LoadingProgressBlockerManager::Create(host->GetNode());
    EXPECT_FALSE(loading.IsActive());
    loading.SetActive(true);
    EXPECT_TRUE(loading.IsActive());
    EXPECT_TRUE(loading.IsGaugeShown());
    // The text repeats the number as given, while the fill stops at 1.0, so 150 reads "150%" over
    // a full gauge.
    loading.SetProgressPercent(150);
    EXPECT_EQ(loading.percentText->Text(), "150%");
    EXPECT_EQ(loading.gauge->FillAmount(), 1.0F);
    loading.SetProgressPercent(40);
    EXPECT_FLOAT_EQ(loading.gauge->FillAmount(), 0.4F);
    // The figure stands clear of the gauge's end, and outlined, so it reads over any picture behind.
    const Node& track = *loading.gauge->GetNode().Parent();
    // Left edge of the figure minus right edge of the track: an overlap would come out negative.
    EXPECT_GE(UiLayout::WorldRect(loading.percentText->GetNode()).x - UiLayout::WorldRect(track).Right(), 8.0F);
    EXPECT_GT(loading.percentText->style.outlineWidth, 0.0F);
    loading.SetTextFromKey("loading_now");
    EXPECT_EQ(loading.loadingText->Text(), "Loading");
    loading.HideProgress();
    EXPECT_FALSE(loading.IsGaugeShown());
    EXPECT_FALSE(loading.percentText->GetNode().ActiveSelf());
}

TEST_F(OverlaysTest, TipsComeFromOneGroupAndATapCyclesThem) {
    ASSERT_TRUE(TipsDataHolder::Instance().Load(R"({"rows":[
        {"id": 1, "enabled": true, "group": 7, "no": 1}, {"id": 2, "enabled": true, "group": 7, "no": 2},
        {"id": 3, "enabled": true, "group": 7, "no": 3}]})"));
    texts = {{"tips_1", "one"}, {"tips_2", "two"}, {"tips_3", "three"}};
    Node& canvas = MakeCanvas();
    Node& screen = MakeRect(canvas, "Loading", {0, 0}, {1280, 720});
    screen.SetActive(false);
    auto& tips = screen.AddComponent<LoadingTipsScript>();
    tips._messageText = MakeLabel(screen, "Tip");
    auto& touch = MakeButton<Button>(screen, "Touch", {0, 0}, {1280, 720});
    tips._screenTouch = touch;
    screen.SetActive(true);
    ASSERT_EQ(tips.Messages(), (std::vector<std::string>{"one", "two", "three"}));
    // The starting tip is read, not assumed, so the checks hold for any start. With start 2 the
    // texts run three, one, two, three.
    const int start = tips.MessageNum();
    std::vector<std::string> seen{tips._messageText->Text()};
    // As many taps as there are tips, which brings the last text back to the first one seen.
    for (int i = 0; i < 3; ++i) {
        Tap({0, 0});
        seen.push_back(tips._messageText->Text());
    }
    EXPECT_EQ(seen.front(), tips.Messages()[static_cast<size_t>(start)]);
    EXPECT_EQ(seen.back(), seen.front());  // wrapped round after the last
    EXPECT_EQ(seen[1], tips.Messages()[static_cast<size_t>((start + 1) % 3)]);
}

TEST_F(OverlaysTest, ATouchBlockerGoesAfterATenthOfASecond) {
    Node& canvas = MakeCanvas();
    Node& node = MakeRect(canvas, "TouchBlocker", {0, 0}, {1280, 720});
    node.AddComponent<Image>();
    node.AddComponent<TouchBlocker>();
    Frames(4);  // 0.08 s
    EXPECT_TRUE(node.ActiveSelf());
    // Six frames make 0.12 s, just past the tenth of a second.
    Frames(2);
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(OverlaysTest, TheSplashAsksForTheTitleOnceBothTheLogoAndTheRootAreDone) {
    Node& node = Node::Create("Splash");
    node.SetActive(false);
    auto& splash = node.AddComponent<SplashScreenSceneScript>();
    Node& logo = MakeRect(node, "Logo", {0, 0}, {100, 100});
    splash._logoImage = logo.AddComponent<Image>();
    splash._logo = {nullptr, nullptr};  // two logos
    // Stands in for loading the real root, so that a GameManager exists for the splash to wait on.
    splash._gameManagerLoader = []() -> Node& {
        Node& root = Node::Create("Root");
        root.AddComponent<GameManager>();
        return root;
    };
    node.SetActive(true);
    Frames(60);  // 1.2 s: the first logo (0.5 + 0.75 s) is not over yet
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(splash.LogoIndex(), 0);
    // 70 frames are 1.4 s, past the first logo's end at 1.25 s.
    Frames(10);
    EXPECT_EQ(splash.LogoIndex(), 1);
    EXPECT_FALSE(splash.IsFinished());
    // 140 frames are 2.8 s, and two logos of 1.25 s end at 2.5 s.
    Frames(70);  // the second logo ends, and the title is asked for at the end of that frame
    EXPECT_TRUE(GameManager::IsInitDone());
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "TitleScene");
    // The manager is reached through static calls, so its state is cleared here for the tests that
    // follow.
    GameManager::ResetForTesting();
}

}  // namespace
}  // namespace Vesk::Testing
