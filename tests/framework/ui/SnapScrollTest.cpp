/*
 * Drags a horizontal view of 400-wide pages and checks where it settles, then steps a position
 * tween by hand. A drag is a press, a run of moves and a release, followed by 40 frames for the
 * view to come to rest. Page n rests with the content at x = -400n, so the offset confirms the
 * page number. The tween test uses no view and passes its own time steps, so its values can be
 * worked out exactly.
 */
#include "framework/popup/PopupFixture.h"
#include "framework/ui/SnapScrollView.h"

namespace Vesk::Testing {
namespace {

using SnapScroll::Ease;
using SnapScroll::TweenAnchorPosition;

/// A 400-wide view of four pages, dragged by a finger through the real input pass.
class SnapScrollTest : public PopupTest {
public:
    void SetUp() override {
        PopupTest::SetUp();
        Node& canvas = MakeCanvas();
        Node& viewNode = MakeRect(canvas, "View", {0, 0}, {400, 300});
        viewNode.AddComponent<Image>();
        view = &viewNode.AddComponent<SnapScroll::SnapScrollView>();
        Node& content = Node::Create("Content", &viewNode);
        UiRect& rect = content.Rect();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0F, 1.0F};
        rect.sizeDelta = {1600, 300};
        view->content = content;
        view->vertical = false;
        // This is the last page's index, not the number of pages: 0 to 3 at 400 each fill the 1600
        // of content.
        view->MaxPage(3);
        view->PageSize(400);
        view->OnPageChanged.AddListener(*view, [this] { ++pageChanges; });
        view->SetPage(0, false);
    }
    float ContentX() const { return view->content->Rect().anchoredPosition.x; }
    /// Drags left by `distance` in steps of `step`, the last step `lastStep` long, then lets go.
    void DragLeft(float distance, float step, float lastStep) {
        glm::vec2 at{0, 0};
        Press(at);
        float moved = 0;
        // The last step is kept back so that its length decides on a flick. DragLeft(160, 20, 1)
        // moves by 20 up to 140, then by 19 to 159, then by 1.
        while (moved + lastStep < distance) {
            const float by = std::min(step, distance - lastStep - moved);
            moved += by;
            Move(at - glm::vec2(moved, 0));
        }
        Move(at - glm::vec2(distance, 0));
        Release(at - glm::vec2(distance, 0));
        Frames(40);
    }
    SnapScroll::SnapScrollView* view = nullptr;
    int pageChanges = 0;
};

TEST_F(SnapScrollTest, SetPageClampsAndAnInactiveViewIgnoresIt) {
    view->SetPage(-3, false);
    EXPECT_EQ(view->Page(), 0);
    view->SetPage(8, true);
    EXPECT_EQ(view->Page(), 3);
    Frames(40);
    EXPECT_FLOAT_EQ(ContentX(), -1200.0F);
    view->GetNode().SetActive(false);
    view->SetPage(1, false);
    EXPECT_EQ(view->Page(), 3);
}

TEST_F(SnapScrollTest, ADragTurnsThePageByHowFarItWentOrByAFlick) {
    DragLeft(160, 20, 1);  // 40 %, no flick: back to the same page
    EXPECT_EQ(view->Page(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0.0F);

    DragLeft(240, 20, 1);  // 60 %
    EXPECT_EQ(view->Page(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -400.0F);

    DragLeft(60, 20, 20);  // short, but its last step a flick
    EXPECT_EQ(view->Page(), 2);
}

TEST_F(SnapScrollTest, OnTheLastPageADragLeftStaysAndStillReportsThePage) {
    view->SetPage(3, false);
    // SetPage and the fixture may already have raised the event, so counting starts afresh here.
    pageChanges = 0;
    DragLeft(240, 20, 1);
    EXPECT_EQ(view->Page(), 3);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_FLOAT_EQ(ContentX(), -1200.0F);
}

TEST_F(SnapScrollTest, TheTweenEasesAndPingPongNeverEnds) {
    // The arguments are elapsed time, ease and duration: 0.25 of 0.5 s is half way, and 1 - 0.5^4
    // = 0.9375.
    EXPECT_FLOAT_EQ(TweenAnchorPosition::EvaluateProgress(0.25F, Ease::OutQuart, 0.5F), 0.9375F);
    EXPECT_EQ(TweenAnchorPosition::EvaluateProgress(0.0F, Ease::InExpo, 0.5F), 0.0F);
    EXPECT_EQ(TweenAnchorPosition::EvaluateProgress(0.5F, Ease::OutExpo, 0.5F), 1.0F);
    EXPECT_FLOAT_EQ(TweenAnchorPosition::EvaluateProgress(0.25F, Ease::InOutQuad, 0.5F), 0.5F);
    EXPECT_FLOAT_EQ(TweenAnchorPosition::EvaluateProgress(0.5F, Ease::InOutCirc, 1.0F), 0.5F);
    EXPECT_EQ(TweenAnchorPosition::EvaluateProgress(0.5F, static_cast<Ease>(99), 1.0F), 0.0F);

    Node& node = Node::Create("Moving");
    node.Rect();
    TweenAnchorPosition tween;
    int ends = 0;
    tween.OnMoveEnd = [&ends] { ++ends; };
    tween.Loop(SnapScroll::Loop::PingPong);
    tween.Run(node, {100, 0});
    // Five seconds cover several legs, and a turn does not count as an end.
    for (int i = 0; i < 100; ++i) {
        tween.Step(0.05F);
    }
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_EQ(ends, 0);

    tween.Loop(SnapScroll::Loop::None);
    tween.Delay(0.2F);
    // A run starts from where the node stands, so it is put back at 100 first. After the 0.2 s
    // delay, 0.25 s brings it to 6.25.
    node.Rect().anchoredPosition = {100, 0};
    tween.Run(node, {0, 0});
    tween.Step(0.1F);  // the delay is spent first
    tween.Step(0.1F);
    EXPECT_EQ(node.Rect().anchoredPosition, glm::vec2(100, 0));
    tween.Step(0.25F);
    EXPECT_FLOAT_EQ(node.Rect().anchoredPosition.x, 100.0F * (1.0F - 0.9375F));
    tween.Step(0.25F);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tween.IsRunning());
}

}  // namespace
}  // namespace Vesk::Testing
