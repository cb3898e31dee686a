/*
 * Checks the tutorial handler and the two popups it opens, one typing out system messages and one
 * paging through help texts with pictures. The fixture installs a user whose tutorial phase the
 * handler follows, loads the message and help rows, and registers builders for popup trees made by
 * hand. Each test sets the phase before the handler exists and then runs frames so that it can
 * start. The popup tests open their window through the handler and expect the phase to have moved
 * on once it has closed.
 */
#include "data/master/TalkAndHelpTables.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupFixture.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/tutorial/TutorialHandlerScript.h"

namespace Vesk::Testing {
namespace {

// Reads back phase 0 and drops whatever is written or sent, so the phase changes in these tests
// are not reported anywhere.
class NoReport : public ITutorialProgressReport {
public:
    int32_t ReadReportedPhase() override { return 0; }
    void WriteReportedPhase(int32_t /*phase*/) override {}
    void SendTutorialProgressEvent(TutorialPhase /*phase*/) override {}
};

// The tap area covers the screen, not just the message box, so a tap anywhere turns the page. The
// marker is no raycast target and leaves taps at its place to the area.
Node& MakeSystemWindow() {
    Node& root = Node::Create("SystemMessageWindow");
    root.Rect();
    root.AddComponent<PopupScript>();
    auto& window = root.AddComponent<SystemMessageWindowScript>();
    Node& box = PopupTest::MakeRect(root, "Window", {0, -220}, {1000, 200});
    window._messageWindow = box.AddComponent<CanvasGroup>();
    window._message = PopupTest::MakeLabel(box, "Message");
    auto& marker = PopupTest::MakeRect(box, "TapToNext", {460, -70}, {40, 40}).AddComponent<Image>();
    marker.raycastTarget = false;
    window._tapToNextImage = marker;
    auto& tap = PopupTest::MakeButton(root, "TapArea", {0, 0}, {1280, 720});
    tap.onClick.AddListener(window, &SystemMessageWindowScript::OnTapped);
    return root;
}

// Used both to place the buttons and to tap them. The arrows' parent sits at (0, 0), so the same
// numbers hold as local positions and as tap positions.
constexpr glm::vec2 PREV_AT{-400, 0};
constexpr glm::vec2 NEXT_AT{400, 0};
constexpr glm::vec2 PROCEED_AT{0, -250};

Node& MakeHelp() {
    Node& root = Node::Create("HelpPopup");
    root.Rect();
    auto& popup = root.AddComponent<PopupScript>();
    auto& help = root.AddComponent<HelpImageAndTextPopupScript>();
    help._userHelpImage = PopupTest::MakeRect(root, "Picture", {0, 80}, {600, 300}).AddComponent<Image>();
    help._message = PopupTest::MakeLabel(root, "Message", {0, -140});
    Node& arrowsNode = PopupTest::MakeRect(root, "Arrows", {0, 0}, {1000, 100});
    auto& arrows = arrowsNode.AddComponent<PrevNextArrowButtonsScript>();
    auto& prev = PopupTest::MakeButton(arrowsNode, "Prev", PREV_AT, {56, 72});
    auto& next = PopupTest::MakeButton(arrowsNode, "Next", NEXT_AT, {56, 72});
    PopupTest::MakeRect(prev.GetNode(), "Arrow", {0, 0}, {40, 52});
    PopupTest::MakeRect(next.GetNode(), "Arrow", {0, 0}, {40, 52});
    arrows.prevArrowButton = prev;
    arrows.nextArrowButton = next;
    help.prevNextArrowButtons = arrows;
    auto& proceed = PopupTest::MakeButton(root, "Proceed", PROCEED_AT);
    help._proceedButtonLabel = PopupTest::MakeLabel(proceed.GetNode(), "Label");
    prev.onClick.AddListener(help, &HelpImageAndTextPopupScript::OnPrevButtonClicked);
    next.onClick.AddListener(help, &HelpImageAndTextPopupScript::OnNextButtonClicked);
    // Proceed and the next arrow share one handler. On the last page that handler closes the
    // popup, and as the arrow is hidden there, only Proceed can reach it.
    proceed.onClick.AddListener(help, &HelpImageAndTextPopupScript::OnNextButtonClicked);
    // The back key goes to the script, which turns back a page or stays on the first one, so it
    // does not close the popup.
    popup.onBackKey.AddListener(help, &HelpImageAndTextPopupScript::OnBack);
    return root;
}

class TutorialTest : public PopupTest {
public:
    void SetUp() override {
        PopupTest::SetUp();
        builders["Popup/SystemMessageWindow"] = []() -> Node& { return MakeSystemWindow(); };
        builders["Popup/HelpImageAndTextPopup"] = []() -> Node& { return MakeHelp(); };
        // Installed before any phase is set, so no phase change in a test can meet another
        // reporter.
        TutorialManager::SetProgressReport(std::make_shared<NoReport>());
        user = std::make_shared<UserData>();
        UserData::Load(user);
        // The rows of group 57 stand in the order 3, 1, 2, so the pages read First, Second, Third
        // only if sorted by id. Row 9 belongs to group 58 and must not turn up among them.
        ASSERT_TRUE(SystemMsgDataHolder::Instance().Load(R"({"rows":[
            {"id": 3, "enabled": true, "group_id": 57}, {"id": 1, "enabled": true, "group_id": 57},
            {"id": 2, "enabled": true, "group_id": 57}, {"id": 9, "enabled": true, "group_id": 58}]})"));
        ASSERT_TRUE(UserHelpDataHolder::Instance().Load(R"({"rows":[
            {"id": 11, "enabled": true, "group_id": 2, "help_image": 1},
            {"id": 12, "enabled": true, "group_id": 2, "help_image": 2}]})"));
        texts = {{"system_msg_content_1", "First"},
                 {"system_msg_content_2", "Second"},
                 {"system_msg_content_3", "Third"},
                 {"user_help_11", "Help one"},
                 {"user_help_12", "Help two"},
                 {"common_next", "Next"},
                 {"ui_common_ok", "OK"}};
        SetHelpSprites();
    }
    void TearDown() override {
        UserData::ResetInstance();
        TutorialManager::SetProgressReport(nullptr);
        HelpImageAndTextPopupScript::HelpSprite() = &UiResourceUtil::GetUserHelpSprite;
        PopupTest::TearDown();
    }
    void SetHelpSprites() {
        // Whatever name is asked for, an empty sprite comes back, so no lookup fails for want of
        // an atlas.
        UiContext::SetSpriteResolver([](std::string_view) { return std::make_shared<const Sprite>(); });
        // These popups stand on no root, so their pictures cannot come from the atlases the root loads.
        HelpImageAndTextPopupScript::HelpSprite() = [](int) { return std::make_shared<const Sprite>(); };
    }
    // Sets the callback before any frame runs, because the handler reports the opening phase when
    // it starts. The callback writes to the caller's vector by reference, so that vector has to
    // live as long as the handler can still call it.
    TutorialHandlerScript& MakeHandler(std::vector<TutorialPhase>& heard) {
        Node& screen = Node::Create("Screen");
        auto& handler = screen.AddComponent<TutorialHandlerScript>();
        handler.OnEnterTutorialPhase = [&heard](TutorialPhase phase) { heard.push_back(phase); };
        return handler;
    }
    // The same object that UserData holds: setting the phase here is what the handler hears, and
    // the phase it advances to can be read back here.
    std::shared_ptr<UserData> user;
};

TEST_F(TutorialTest, TheHandlerHearsTheOpeningPhaseOnceAndEachLaterOne) {
    user->tutorialPhase.SetValue(TutorialPhase::_57_GUIDE_TOWER_PROPERTY_1);
    std::vector<TutorialPhase> heard;
    MakeHandler(heard);
    Frames(5);
    // Five frames have run, yet the phase is there once: it is reported on starting and on a
    // change, not on each frame.
    EXPECT_EQ(heard, std::vector<TutorialPhase>{TutorialPhase::_57_GUIDE_TOWER_PROPERTY_1});
    user->tutorialPhase.SetValue(TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2);
    Frames(5);
    EXPECT_EQ(heard.back(), TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2);
    EXPECT_EQ(heard.size(), 2U);
}

TEST_F(TutorialTest, AHandlerStartedBeforeItsScreenSetTheCallbackSaysSo) {
    user->tutorialPhase.SetValue(TutorialPhase::_57_GUIDE_TOWER_PROPERTY_1);
    auto& handler = Node::Create("Screen").AddComponent<TutorialHandlerScript>();
    Frames(2);
    // The handler started with no callback to tell, which is recorded as one fault. Taking the
    // faults here also accounts for it, as it is expected.
    EXPECT_EQ(TakeFaults().size(), 1U);
    std::vector<TutorialPhase> heard;
    handler.OnEnterTutorialPhase = [&heard](TutorialPhase phase) { heard.push_back(phase); };
    Frames(2);
    EXPECT_TRUE(heard.empty());  // the opening phase was missed
}

TEST_F(TutorialTest, AfterTheTutorialTheHandlerHearsNothing) {
    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    std::vector<TutorialPhase> heard;
    MakeHandler(heard);
    Frames(5);
    // The callback was set in time, so the silence comes from the completed phase and not from a
    // late start as in the test above.
    EXPECT_TRUE(heard.empty());
}

TEST_F(TutorialTest, TheSystemWindowTypesItsPagesInIdOrderOneTapEachThenCloses) {
    user->tutorialPhase.SetValue(TutorialPhase::_57_GUIDE_TOWER_PROPERTY_1);
    std::vector<TutorialPhase> heard;
    TutorialHandlerScript& handler = MakeHandler(heard);
    Frames(1);
    std::vector<std::string> order;
    bool finished = false;
    handler.ShowSystemMessageWindow(
        true,
        [&] {
            finished = true;
            order.emplace_back("finish");
        },
        TutorialPhase::_57_GUIDE_TOWER_PROPERTY_1);
    std::vector<std::string> pages;
    for (int page = 0; page < 3; ++page) {
        // Long enough for a page to type out in full, so the single tap that follows turns the
        // page and is not spent on completing it. The third tap starts the closing.
        Frames(60);
        auto* window = popups->Top()->popup->GetComponent<SystemMessageWindowScript>();
        pages.push_back(window->_message->Text());
        Tap({0, 0});
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"First", "Second", "Third"}));
    // Straight after the last tap the window is still fading out, so the callback must not have
    // come yet.
    EXPECT_FALSE(finished);
    Frames(30);  // the window fades out and closes; the phase advances before the callback
    EXPECT_TRUE(finished);
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_EQ(user->tutorialPhase.value(), TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2);
    Frames(2);
    // The handler that opened the window hears the phase that closing it brought about, 57 to 58.
    EXPECT_EQ(heard.back(), TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2);
}

TEST_F(TutorialTest, TheHelpPagesByArrowsTheBackKeyNeverClosesItAndOkOnTheLastPageDoes) {
    user->tutorialPhase.SetValue(TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2);
    std::vector<TutorialPhase> heard;
    TutorialHandlerScript& handler = MakeHandler(heard);
    Frames(1);
    bool finished = false;
    handler.ShowUserHelpPopup(true, [&] { finished = true; }, TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2);
    Frames(20);
    auto* help = popups->Top()->popup->GetComponent<HelpImageAndTextPopupScript>();
    auto* arrows = help->prevNextArrowButtons.Get();
    EXPECT_EQ(help->_message->Text(), "Help one");
    EXPECT_EQ(help->_proceedButtonLabel->Text(), "Next");
    // There is nothing before the first page, so its arrow is hidden; on the last page the same
    // goes for the next arrow.
    EXPECT_FALSE(arrows->prevArrowButton->GetNode().ActiveSelf());

    popups->OnBack({});  // the back key on the first page stays on it
    EXPECT_EQ(help->CurrentPage(), 0);
    EXPECT_EQ(popups->GetPopupCount(), 1);

    Tap(NEXT_AT);
    EXPECT_EQ(help->_message->Text(), "Help two");
    EXPECT_EQ(help->_proceedButtonLabel->Text(), "OK");
    EXPECT_FALSE(arrows->nextArrowButton->GetNode().ActiveSelf());
    popups->OnBack({});
    // From the second page the back key returns to the first, index 1 to 0, where a moment ago it
    // had no effect.
    EXPECT_EQ(help->CurrentPage(), 0);
    // Two taps are needed because the back key has returned to the first page: one goes on to the
    // second, where the label reads OK, and the other closes the popup.
    Tap(PROCEED_AT);
    Tap(PROCEED_AT);
    Frames(10);
    EXPECT_TRUE(finished);
    EXPECT_EQ(popups->GetPopupCount(), 0);
    // Closing the help moves the phase on by one, from 58 to 59.
    EXPECT_EQ(user->tutorialPhase.value(), TutorialPhase::_59_GUIDE_TOWER_PROPERTY_3);
}

}  // namespace
}  // namespace Vesk::Testing
