#include "framework/IBlockerManager.h"
#include "framework/popup/PopupFixture.h"

namespace Vesk::Testing {
namespace {

using PopupManagerTest = PopupTest;

CanvasGroup& AreaOf(PopupCanvas& canvas) {
    return *canvas.GetContentArea();
}

TEST_F(PopupManagerTest, StackedPopupsDrawAtTensAndOnlyTheTopTakesInput) {
    auto [firstRoutine, first] = popups->ShowConfirmPopup("first", "OK", "Cancel", false);
    auto firstKept = first.Keep();
    // Lazy: nothing is pushed before the routine runs.
    EXPECT_EQ(popups->GetPopupCount(), 0);
    auto firstDone = Run(std::move(firstRoutine));
    Frames(20);  // past the 0.2 s opening
    ASSERT_EQ(popups->GetPopupCount(), 1);
    PopupCanvas& bottom = *popups->Stack()[0];
    EXPECT_EQ(bottom.GetCanvas()->sortingOrder, 10);
    EXPECT_TRUE(AreaOf(bottom).interactable);

    auto [secondRoutine, second] = popups->ShowConfirmPopup("second", "OK", "Cancel", true);
    auto secondKept = second.Keep();
    auto secondDone = Run(std::move(secondRoutine));
    Frames(20);
    ASSERT_EQ(popups->GetPopupCount(), 2);
    PopupCanvas& top = *popups->Stack()[1];
    EXPECT_EQ(top.GetCanvas()->sortingOrder, 20);
    EXPECT_FALSE(AreaOf(bottom).interactable);
    EXPECT_TRUE(AreaOf(top).interactable);
    // The pink OK shows instead of the normal one.
    EXPECT_TRUE(second->_okButtonPink->GetNode().ActiveSelf());
    EXPECT_FALSE(second->_okButtonNormal->GetNode().ActiveSelf());

    // The tap lands on the top popup only, though the one below has its OK at the same place.
    Tap(OK_AT);
    Frames(10);
    EXPECT_TRUE(*secondDone);
    EXPECT_TRUE(secondKept->result);
    EXPECT_FALSE(*firstDone);
    EXPECT_EQ(popups->GetPopupCount(), 1);
    EXPECT_TRUE(AreaOf(bottom).interactable);

    Tap(CANCEL_AT);
    Frames(10);
    EXPECT_TRUE(*firstDone);
    EXPECT_FALSE(firstKept->result);
    EXPECT_EQ(popups->GetPopupCount(), 0);
}

TEST_F(PopupManagerTest, APopupPushedWhileTheOneBelowOpensKeepsThatOneInert) {
    auto a = Run(popups->ShowMessagePopup("a", "text", "OK"));
    auto b = Run(popups->ShowMessagePopup("b", "text", "OK"));
    Frames(20);
    ASSERT_EQ(popups->GetPopupCount(), 2);
    EXPECT_FALSE(popups->Stack()[0]->GetContentArea()->interactable);
    EXPECT_TRUE(popups->Stack()[1]->GetContentArea()->interactable);
}

TEST_F(PopupManagerTest, WithoutContentRootTheWaitEndsInTheFrameOfTheClose) {
    Node& node = Node::Create("Bare");
    node.Rect();
    auto& popup = node.AddComponent<PopupScript>();
    popup.isBgBlockerEnabled = false;
    popup.Close();  // before it is shown: nothing
    auto done = Run(popups->ShowPopup(popup));
    Frames(1);
    ASSERT_EQ(popups->GetPopupCount(), 1);
    EXPECT_EQ(popups->Top()->blocker->colour, Colour::Clear());
    EXPECT_TRUE(popups->Top()->GetContentArea()->interactable);
    popup.Close();
    // The wait ends in the frame's routine pass; its caller resumes at its next check, no later than the next frame.
    Frames(2);
    EXPECT_TRUE(*done);
    EXPECT_EQ(popups->GetPopupCount(), 0);
}

TEST_F(PopupManagerTest, ClosingAPopupNotOnTopOnlyLogsAndForceClearEmptiesTheStackAtOnce) {
    auto [lowRoutine, low] = popups->ShowConfirmPopup("low", "OK", "Cancel", false);
    auto lowDone = Run(std::move(lowRoutine));
    Frames(20);
    auto highDone = Run(popups->ShowMessagePopup("high", "text", "OK"));
    auto thirdDone = Run(popups->ShowMessagePopup("third", "text", "OK"));
    Frames(20);
    ASSERT_EQ(popups->GetPopupCount(), 3);

    low->OnOkClick();  // the caller's routine ends, but the canvas stays
    Frames(10);
    EXPECT_TRUE(*lowDone);
    EXPECT_EQ(popups->GetPopupCount(), 3);

    popups->ForceClear();
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_FALSE(low);
    Frames(5);
    EXPECT_FALSE(*highDone);  // the waits of destroyed popups never end
    EXPECT_FALSE(*thirdDone);
}

TEST_F(PopupManagerTest, APopupWhoseCallerHasGoneStillLeavesTheScreenOnceClosed) {
    // The caller ends while its popup is open (its object is destroyed, in a scene that stays); the player then closes
    // it.
    {
        Node& caller = Node::Create("Caller");
        auto [routine, confirm] = popups->ShowConfirmPopup("sure?", "OK", "Cancel", false);
        (void)caller.AddComponent<RoutineHost>().StartRoutine(std::move(routine));
        Frames(20);
        ASSERT_EQ(popups->GetPopupCount(), 1);
        Destroy(caller);
        Frames(1);
        Tap(OK_AT);
        Frames(10);
        EXPECT_EQ(popups->GetPopupCount(), 0);
        EXPECT_FALSE(confirm);
    }
    // The popup has closed, and its caller goes before it came back for it.
    {
        Node& caller = Node::Create("Caller");
        Node& node = Node::Create("Bare");
        node.Rect();
        auto& popup = node.AddComponent<PopupScript>();
        (void)caller.AddComponent<RoutineHost>().StartRoutine(popups->ShowPopup(popup));
        Frames(1);
        ASSERT_EQ(popups->GetPopupCount(), 1);
        popup.Close();
        Frames(1);
        DestroyNow(caller);
        Frames(2);
        EXPECT_EQ(popups->GetPopupCount(), 0);
    }
}

TEST_F(PopupManagerTest, APopupWhoseCallerGoesWithItsSceneGoesTooWhereverItLies) {
    // The manager and the root's own caller stay across scenes; the screen is the scene's.
    KeepAcrossScenes(popups->GetNode());
    KeepAcrossScenes(host->GetNode());
    Node& screen = Node::Create("Screen");
    auto& screenHost = screen.AddComponent<RoutineHost>();
    auto [lowRoutine, low] = popups->ShowMessagePopupForCustom("low", "the screen's", "OK");
    (void)screenHost.StartRoutine(std::move(lowRoutine));
    Frames(20);
    auto [rootRoutine, root] = popups->ShowConfirmPopup("the root's", "OK", "Cancel", false);
    auto rootDone = Run(std::move(rootRoutine));
    Frames(20);
    // Still opening when the scene is left.
    auto [topRoutine, top] = popups->ShowMessagePopupForCustom("top", "the screen's", "OK");
    (void)screenHost.StartRoutine(std::move(topRoutine));
    Frames(2);
    ASSERT_EQ(popups->GetPopupCount(), 3);

    Engine::Instance().LoadScene("Next");
    Frames(1);
    ASSERT_EQ(popups->GetPopupCount(), 1);
    PopupCanvas& left = *popups->Stack()[0];
    EXPECT_EQ(left.popup.Get(), root->GetComponent<PopupScript>());
    EXPECT_EQ(left.GetCanvas()->sortingOrder, 10);
    EXPECT_TRUE(AreaOf(left).interactable);
    Frames(1);
    EXPECT_FALSE(low);
    EXPECT_FALSE(top);

    // A popup shown next lies above the one that stayed, and they close in turn.
    auto [nextRoutine, next] = popups->ShowMessagePopupForCustom("next", "text", "OK");
    auto nextDone = Run(std::move(nextRoutine));
    Frames(20);
    ASSERT_EQ(popups->GetPopupCount(), 2);
    EXPECT_EQ(popups->Stack()[1]->GetCanvas()->sortingOrder, 20);
    next->GetComponent<PopupScript>()->Close();
    Frames(10);
    EXPECT_TRUE(*nextDone);
    root->GetComponent<PopupScript>()->Close();
    Frames(10);
    EXPECT_TRUE(*rootDone);
    EXPECT_EQ(popups->GetPopupCount(), 0);
}

/// The scene's own back action, and the back key through the real input pass.
class BackKeyTest : public PopupManagerTest {
public:
    void SetUp() override {
        PopupManagerTest::SetUp();
        handler = &Node::Create("Scene").AddComponent<BackKeyHandler>();
        handler->onBackKey.AddListener(*handler, [this] { ++sceneBacks; });
    }
    static void Back() {
        Push(InputEventType::Back, {0, 0});
        Frames(1);
    }
    Ref<ConfirmPopupScript> OpenConfirm(std::shared_ptr<bool>& done) {
        auto [routine, confirm] = popups->ShowConfirmPopup("sure?", "OK", "Cancel", false);
        done = Run(std::move(routine));
        Frames(20);
        return confirm;
    }
    BackKeyHandler* handler = nullptr;
    int sceneBacks = 0;
};

TEST_F(BackKeyTest, GoesToTheTopPopupElseToTheScene) {
    Back();
    EXPECT_EQ(sceneBacks, 1);

    std::shared_ptr<bool> done;
    Ref<ConfirmPopupScript> confirm = OpenConfirm(done);
    auto kept = confirm.Keep();
    Back();
    Frames(10);
    EXPECT_EQ(sceneBacks, 1);
    EXPECT_TRUE(*done);
    EXPECT_FALSE(kept->result);
}

TEST_F(BackKeyTest, IgnoredWhileABlockKeyIsHeldOrTheKeyIsOff) {
    blockers->ShowBlocker(std::string("request"), false);
    Back();
    EXPECT_EQ(sceneBacks, 0);
    blockers->HideBlocker(std::string("request"));

    popups->SetAndroidBackEnabled(false);
    Back();
    EXPECT_EQ(sceneBacks, 0);
    popups->SetAndroidBackEnabled(true);
    Back();
    EXPECT_EQ(sceneBacks, 1);
}

TEST_F(BackKeyTest, AHighlightGatesItByWhereItLies) {
    // No popup and any highlight: ignored.
    blockers->ShowHighlight(HighlightType::RECTANGLE, {0, 0}, {100, 100}, false, false);
    Back();
    EXPECT_EQ(sceneBacks, 0);

    // A highlight behind the popups lets the popup hear it.
    std::shared_ptr<bool> done;
    OpenConfirm(done);
    Back();
    Frames(10);
    EXPECT_TRUE(*done);

    // One in front of the popups keeps it from them.
    blockers->ShowHighlight(HighlightType::RECTANGLE, {0, 0}, {100, 100}, false, true);
    OpenConfirm(done);
    Back();
    Frames(10);
    EXPECT_FALSE(*done);
    EXPECT_EQ(popups->GetPopupCount(), 1);
    EXPECT_EQ(sceneBacks, 0);
}

TEST_F(BackKeyTest, ABackImageActsAsTheKeyThroughTheSameGates) {
    builders["Popup/ConfirmPopup"] = []() -> Node& {
        Node& node = MakeConfirm();
        Node& close = MakeRect(node.Child(0), "Close", {300, 180}, {64, 64});
        close.AddComponent<Image>();
        node.GetComponent<PopupScript>()->onBackKeyImage = close;
        return node;
    };
    std::shared_ptr<bool> done;
    OpenConfirm(done);
    blockers->ShowHighlight(HighlightType::RECTANGLE, {0, 0}, {10, 10}, false, true);
    Tap({300, 180});  // the highlight in front covers the image and keeps the key from the popup
    Frames(10);
    EXPECT_FALSE(*done);
    blockers->HideHighlight();
    Tap({300, 180});
    Frames(10);
    EXPECT_TRUE(*done);
    EXPECT_EQ(sound.calls.back(), "se Cancel");
}

TEST_F(PopupManagerTest, JewelShortLeadsToTheShopOnlyOnOk) {
    builders["Shop/JewelShopPopup"] = []() -> Node& { return MakeMessage(); };
    auto cancelled = Run(popups->ShowJewelShortPopup());
    Frames(20);
    Tap(CANCEL_AT);
    Frames(10);
    EXPECT_TRUE(*cancelled);
    EXPECT_EQ(popups->GetPopupCount(), 0);

    auto confirmed = Run(popups->ShowJewelShortPopup());
    Frames(20);
    Tap(OK_AT);
    Frames(20);
    EXPECT_FALSE(*confirmed);
    ASSERT_EQ(popups->GetPopupCount(), 1);  // the shop
    Tap({0, -100});
    Frames(10);
    EXPECT_TRUE(*confirmed);
}

class CountingToast : public MissionAnnouncementBase {
public:
    int shown = 0;
    void DisplayMissionProgressAnnouncement() override {
        ++shown;
        GetNode().SetActive(true);
    }
};

TEST_F(PopupManagerTest, TheMissionToastIsNotRestartedWhilePlaying) {
    CountingToast* toast = nullptr;
    builders["Common/MissionAnnouncement"] = [&toast]() -> Node& {
        Node& node = Node::Create("Toast");
        toast = &node.AddComponent<CountingToast>();
        return node;
    };
    popups->ShowMissionAnnouncement();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->shown, 1);
    popups->ShowMissionAnnouncement();
    EXPECT_EQ(toast->shown, 1);
    toast->GetNode().SetActive(false);  // its queue ran out
    popups->ShowMissionAnnouncement();
    EXPECT_EQ(toast->shown, 2);
}

}  // namespace
}  // namespace Vesk::Testing
