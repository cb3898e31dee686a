#include "engine/ui/SceneDrawing.h"
#include "framework/popup/CanvasOrders.h"
#include "framework/popup/PopupFixture.h"

namespace Vesk::Testing {
namespace {

/// A scene canvas with two buttons that count their clicks.
class BlockerTest : public PopupTest {
public:
    void SetUp() override {
        PopupTest::SetUp();
        Node& canvas = MakeCanvas("Scene", -200);
        auto& left = MakeButton(canvas, "Left", {0, 0}, {100, 100});
        auto& right = MakeButton(canvas, "Right", {300, 0}, {100, 100});
        left.onClick.AddListener(left, [this] { ++leftClicks; });
        right.onClick.AddListener(right, [this] { ++rightClicks; });
    }
    int leftClicks = 0;
    int rightClicks = 0;
};

TEST_F(BlockerTest, KeysSwallowTouchesUntilTheLastIsReleasedAndOnlyWaitKeysDim) {
    const BlockKey a = std::string("a");
    const BlockKey b = static_cast<const void*>(host);
    blockers->ShowBlocker(a, true);
    blockers->ShowBlocker(b, false);
    blockers->ShowBlocker(b, true);  // held once, with the flag it was first shown with
    EXPECT_EQ(blockers->GetKeyCount(), 2);
    EXPECT_TRUE(blockers->IsWaitShown());
    Tap({0, 0});
    EXPECT_EQ(leftClicks, 0);

    EXPECT_TRUE(blockers->HideBlocker(a));
    EXPECT_FALSE(blockers->IsWaitShown());  // b asked for no indicator
    EXPECT_EQ(blockers->_blockerImage->colour, Colour::Clear());
    Tap({0, 0});
    EXPECT_EQ(leftClicks, 0);  // still swallowed while b is held

    EXPECT_TRUE(blockers->HideBlocker(b));
    EXPECT_FALSE(blockers->HideBlocker(b));
    Tap({0, 0});
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(BlockerTest, BlackOutHoldsTheManagerAsAKeyAndRefusesTheStateItIsIn) {
    auto closed = Run(blockers->BlackOut(true));
    EXPECT_TRUE(blockers->IsShowBlackOut());
    EXPECT_EQ(blockers->GetKeyCount(), 1);
    Frames(40);  // 0.8 s
    EXPECT_TRUE(*closed);
    EXPECT_EQ(blockers->_blackoutImage->transform.scale, glm::vec2(0.0F));

    auto again = Run(blockers->BlackOut(true));  // already black: only logs
    EXPECT_TRUE(*again);
    EXPECT_EQ(blockers->GetKeyCount(), 1);

    blockers->ForceClear();  // drops the keys, leaves the black-out
    EXPECT_EQ(blockers->GetKeyCount(), 0);
    EXPECT_TRUE(blockers->IsShowBlackOut());
    blockers->ShowBlocker(static_cast<const void*>(blockers), false);

    auto opened = Run(blockers->BlackOut(false));
    Frames(40);
    EXPECT_TRUE(*opened);
    EXPECT_FALSE(blockers->IsShowBlackOut());
    EXPECT_EQ(blockers->GetKeyCount(), 0);
    EXPECT_EQ(blockers->_blackoutImage->transform.scale, glm::vec2(3.0F));

    blockers->BlackOutImmediate(true);
    EXPECT_TRUE(blockers->IsShowBlackOut());
    EXPECT_EQ(blockers->GetKeyCount(), 1);
    blockers->BlackOutImmediate(false);
    EXPECT_FALSE(blockers->IsShowBlackOut());
    EXPECT_EQ(blockers->GetKeyCount(), 0);
}

TEST_F(BlockerTest, TheHighlightLetsTouchesThroughItsHoleAndNowhereElse) {
    struct Case {
        HighlightType type;
        glm::vec2 tap;
        bool reachesLeft;
    };
    const Case cases[] = {
        {HighlightType::RECTANGLE, {0, 0}, true},
        {HighlightType::RECTANGLE, {45, 45}, true},
        {HighlightType::RECTANGLE, {49, 49}, false},  // in the box's corner, past its rounding
        {HighlightType::CIRCLE, {0, 0}, true},
        {HighlightType::CIRCLE, {45, 45}, false},  // inside the box, outside the round hole
    };
    for (const Case& each : cases) {
        leftClicks = 0;
        rightClicks = 0;
        blockers->ShowHighlight(each.type, {0, 0}, {100, 100}, false, false);
        Tap(each.tap);
        Tap({300, 0});
        EXPECT_EQ(leftClicks, each.reachesLeft ? 1 : 0) << static_cast<int>(each.type) << " " << each.tap.x;
        EXPECT_EQ(rightClicks, 0);
    }
    blockers->HideHighlight();
    Tap({300, 0});
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(BlockerTest, TheHighlightLiesInFrontOfPopupsOrBehindThem) {
    HighlightManager& highlight = *blockers->_highlightManager;
    blockers->ShowHighlight(HighlightType::RECTANGLE, {0, 0}, {10, 10}, false, true);
    EXPECT_EQ(highlight.GetCanvas()->sortingOrder, CanvasOrders::HIGHLIGHT_IN_FRONT);
    EXPECT_TRUE(blockers->IsHighlightShowInFrontOfPopups());
    blockers->HideHighlight();
    EXPECT_FALSE(blockers->IsHighlightShowInFrontOfPopups());
    EXPECT_FALSE(blockers->IsHighlightShow());
    blockers->ShowHighlight(HighlightType::CIRCLE, {20, 30}, {10, 10}, true, false);
    EXPECT_EQ(highlight.GetCanvas()->sortingOrder, CanvasOrders::HIGHLIGHT_BEHIND_POPUPS);
    EXPECT_EQ(highlight._circleTarget->Rect().anchoredPosition, glm::vec2(20, 30));
    EXPECT_TRUE(highlight._circleTarget->ActiveSelf());
    EXPECT_FALSE(highlight._rectTarget->ActiveSelf());
}

TEST_F(BlockerTest, ABalloonOpensTowardsTheCentreAndGoesWhenHidden) {
    struct Case {
        float x;
        glm::vec2 pivot;
    };
    for (const Case& each : {Case{0.0F, {1.0F, 0.5F}}, Case{200.0F, {1.0F, 0.5F}}, Case{-1.0F, {0.0F, 0.5F}}}) {
        Node& node = Node::Create("Balloon");
        node.Rect();
        auto& content = node.AddComponent<BalloonTipContent>();
        const Ref<BalloonTipContent> shown(content);
        balloons->Show(content, {each.x, 0.0F, 0.0F});
        EXPECT_TRUE(balloons->IsShow());
        EXPECT_EQ(node.Rect().pivot, each.pivot);
        balloons->HideBallonTip();
        EXPECT_FALSE(balloons->IsShow());
        Frames(1);
        EXPECT_FALSE(shown);  // the manager owned it and destroyed it
    }
}

}  // namespace
}  // namespace Vesk::Testing
