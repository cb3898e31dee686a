/*
 * Runs the talk popups frame by frame on node trees built by hand, with no templates needed. The
 * fixture registers a builder under the popup's address and loads a talk of three pages; the tests
 * then tap, skip and wait, while a helper records each message text and the lowest picture opacity
 * on the way. Music is checked through the list of sound calls. Further cases cover the points
 * where the typewriter may cut a text, and the simpler talk popup with a blinking marker.
 */
#include <algorithm>

#include "data/master/TalkAndHelpTables.h"
#include "framework/popup/PopupFixture.h"
#include "framework/story/StoryPresenter.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/talk/Typewriter.h"

namespace Vesk::Testing {
namespace {

// Builds the tree that the script's fields point into. The tap area covers the whole screen and
// the skip button is added after it, since a tap at the button has to reach skip and not turn the
// page. The pictures are no raycast targets, so they take no taps from either.
Node& MakeTalk() {
    Node& root = Node::Create("CharaTalkPopup");
    root.Rect();
    root.AddComponent<PopupScript>();
    auto& talk = root.AddComponent<CharaTalkPopupScript>();
    auto& background = PopupTest::MakeRect(root, "Background", {0, 0}, {1280, 720}).AddComponent<Image>();
    background.raycastTarget = false;
    talk._backgroundImage = background;
    Node& contents = PopupTest::MakeRect(root, "Contents", {0, 0}, {1280, 720});
    talk._contentsParent = contents.AddComponent<CanvasGroup>();
    Node& talkContents = PopupTest::MakeRect(contents, "TalkContents", {0, 0}, {1280, 720});
    talk._talkContents = talkContents.AddComponent<CanvasGroup>();
    auto& picture = PopupTest::MakeRect(talkContents, "Picture", {0, 80}, {960, 400}).AddComponent<Image>();
    picture.raycastTarget = false;
    talk._talkImage = picture;
    Node& nameFrame = PopupTest::MakeRect(talkContents, "NameFrame", {-400, -160}, {240, 48});
    talk._charaNameFrame = nameFrame.AddComponent<CanvasGroup>();
    talk._charaName = PopupTest::MakeLabel(nameFrame, "Name");
    talk._message = PopupTest::MakeLabel(talkContents, "Message", {0, -240});
    auto& marker = PopupTest::MakeRect(talkContents, "TapToNext", {560, -300}, {40, 40}).AddComponent<Image>();
    marker.raycastTarget = false;
    talk._tapToNextImage = marker;
    auto& tapArea = PopupTest::MakeButton(root, "TapArea", {0, 0}, {1280, 720});
    // Clear, so it hides nothing, yet still there to be tapped.
    tapArea.GetComponent<Image>()->colour = Colour::Clear();
    tapArea.onClick.AddListener(talk, &CharaTalkPopupScript::OnTapped);
    auto& skip = PopupTest::MakeButton(root, "Skip", {560, 300}, {160, 64});
    skip.onClick.AddListener(talk, &CharaTalkPopupScript::OnSkipButtonClicked);
    return root;
}

class TalkTest : public PopupTest {
public:
    void SetUp() override {
        PopupTest::SetUp();
        builders["Popup/CharaTalkPopup"] = []() -> Node& { return MakeTalk(); };
        // An empty sprite is enough, as the tests look at opacity and position and never at
        // pixels.
        CharaTalkPopupScript::TalkSprite() = [](int) { return std::shared_ptr<const Sprite>(); };
        // The rows stand in the order 1, 3, 2, so the pages come out right only if they are sorted
        // by group_order. Pages one and two share picture 10 and page three has 11, which decides
        // whether the picture fades. Page two has talk_chara 0, meaning no speaker.
        ASSERT_TRUE(TalkDataHolder::Instance().Load(R"({"rows":[
            {"id": 1, "enabled": true, "group_no": 5, "group_order": 1, "talk_chara": 1, "bg_image": 10},
            {"id": 3, "enabled": true, "group_no": 5, "group_order": 3, "talk_chara": 1, "bg_image": 11},
            {"id": 2, "enabled": true, "group_no": 5, "group_order": 2, "talk_chara": 0, "bg_image": 10}]})"));
        texts = {{"talk_1", "Hi <color=#FF0000>there</color>, friend"},
                 {"talk_2", "Second page"},
                 {"talk_3", "Third page"},
                 {"talk_chara_name_1", "Pom"}};
    }
    void TearDown() override {
        CharaTalkPopupScript::TalkSprite() = nullptr;
        PopupTest::TearDown();
    }
    // Takes the bottom of the stack, so it still finds the talk while a skip confirmation lies on
    // top. The stack must not be empty.
    CharaTalkPopupScript& Talk() { return *popups->Stack()[0]->popup->GetComponent<CharaTalkPopupScript>(); }
    /// Runs frames and keeps every text the message showed.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Talk() would index an empty stack once the popup has closed; with this check a test
            // can go on watching past the end.
            if (popups->GetPopupCount() > 0) {
                shown.push_back(Talk()._message->Text());
                // Keeps the minimum, so a fade that begins and ends within one call is still seen.
                // A test that wants a fresh reading sets the field back to 1 first.
                lowestPictureAlpha = std::min(lowestPictureAlpha, Talk()._talkContents->alpha);
            }
        }
    }
    // Has to match where MakeTalk puts the skip button.
    static constexpr glm::vec2 SKIP_AT{560, 300};
    std::vector<std::string> shown;
    float lowestPictureAlpha = 1.0F;
};

TEST_F(TalkTest, TypesInRealTimeATagInOneStepAndATapCompletesThePage) {
    Time::SetTimeScale(0.0F);  // the talk types on real time
    auto done = Run(popups->ShowTalkPopup(5, ISoundManager::Bgm::Main, false));
    Watch(25);
    const std::string full = texts["talk_1"];
    ASSERT_FALSE(shown.empty());
    const std::string partial = shown.back();
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), full.size());
    // What is shown partway is a plain prefix of the source text, tags included, so the two can be
    // compared byte by byte.
    EXPECT_EQ(full.substr(0, partial.size()), partial);
    EXPECT_EQ(Talk()._charaName->Text(), "Pom");

    Tap({0, 0});  // completes the page at the typewriter's next step
    Watch(3);
    EXPECT_EQ(Talk()._message->Text(), full);
    EXPECT_EQ(Talk()._message->colour.a, 255);  // shown in full after the fade that cleared it
    Watch(10);
    // The first tap only completes the page. Ten more frames without a tap show that the talk does
    // not turn the page by itself.
    EXPECT_EQ(Talk().CurrentPage(), 0);
    Tap({0, 0});  // goes on
    Watch(100);
    EXPECT_EQ(Talk().CurrentPage(), 1);
    EXPECT_EQ(Talk()._message->Text(), "Second page");
    EXPECT_FALSE(Talk()._charaNameFrame->GetNode().ActiveSelf());  // page two has no speaker

    for (const std::string& text : shown) {
        // A tag cut in the middle would leave the counts unequal: "Hi <color" has one opening
        // bracket and no closing one, while "Hi <color=#FF0000>" has one of each.
        EXPECT_EQ(std::count(text.begin(), text.end(), '<'), std::count(text.begin(), text.end(), '>')) << text;
    }
    EXPECT_EQ(sound.calls.front(), "reset Talk");
    EXPECT_EQ(sound.calls[1], "play Talk");
    // Page two is showing and page three is still to come, so the routine must be running.
    EXPECT_FALSE(*done);
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1.0F);
}

TEST_F(TalkTest, ASkipAsksFirstAndOnceConfirmedEndsWithoutFurtherPages) {
    auto done = Run(popups->ShowTalkPopup(5, ISoundManager::Bgm::Main, true));
    Watch(150);  // the slide in, then page one typed out
    EXPECT_EQ(Talk().CurrentPage(), 0);
    EXPECT_FLOAT_EQ(Talk()._contentsParent->alpha, 1.0F);

    Tap(SKIP_AT);
    Frames(20);
    ASSERT_EQ(popups->GetPopupCount(), 2);
    Tap(CANCEL_AT);  // cancelled: the talk goes on where it was
    Frames(10);
    EXPECT_EQ(popups->GetPopupCount(), 1);
    EXPECT_EQ(Talk().CurrentPage(), 0);

    Tap(SKIP_AT);
    Frames(20);
    Tap(OK_AT);
    Tap({0, 0});  // a tap during the end effect: the talk still ends and closes once
    Watch(100);
    EXPECT_TRUE(*done);
    EXPECT_EQ(popups->GetPopupCount(), 0);
    // Watch has kept the texts shown after the skip too, so a third page that flashed up while the
    // talk was closing would be found here.
    EXPECT_EQ(std::ranges::find(shown, "Third page"), shown.end());
    // The extra tap must not end the talk a second time, which would start the music twice.
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "play Main"), 1);
}

TEST_F(TalkTest, AStoryTalkSlidesInAndCallsBackOnceItHasClosed) {
    PopupStoryPresenter presenter(nullptr);
    bool closed = false;
    // The presenter takes the music as a plain number, hence the cast.
    presenter.ShowTalk(5, static_cast<int32_t>(ISoundManager::Bgm::Main), [&closed] { closed = true; });
    Frames(3);
    ASSERT_EQ(popups->GetPopupCount(), 1);
    // The resting place is x = 0, so a positive value this early means the slide from the right is
    // still under way.
    EXPECT_GT(Talk()._backgroundImage->GetNode().Rect().anchoredPosition.x, 0.0F);  // sliding in
    Watch(150);
    Tap(SKIP_AT);
    Frames(20);
    Tap(OK_AT);
    Watch(100);
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(std::count(sound.calls.begin(), sound.calls.end(), "play Main"), 1);
}

TEST_F(TalkTest, AScenePagesThroughAndSwitchesPictureOnlyWhenItChanges) {
    auto done = Run(popups->ShowTalkPopup(5, std::nullopt, false));
    // Page two has page one's picture, so only its message fades; page three cross-fades the picture too.
    const bool crossFades[] = {false, false, true};
    for (int page = 0; page < 3; ++page) {
        // Reset for each page, or the fade into one page would count for the next. The tap at the
        // end of a pass starts the change that the following pass watches, so crossFades[2] is the
        // change from page two to page three.
        lowestPictureAlpha = 1.0F;
        Watch(150);
        EXPECT_EQ(lowestPictureAlpha < 1.0F, crossFades[page]) << page;
        EXPECT_EQ(Talk().CurrentPage(), page);
        EXPECT_EQ(Talk()._message->Text(), texts["talk_" + std::to_string(page + 1)]);
        // After 150 frames the page is fully typed, so one tap goes on; the tap on the last page
        // ends the talk.
        Tap({0, 0});
    }
    Watch(120);
    EXPECT_TRUE(*done);
    // Without music to return to, the talk music stays on.
    std::vector<std::string> music;
    std::ranges::copy_if(sound.calls, std::back_inserter(music),
                         [](const std::string& call) { return call.starts_with("play"); });
    EXPECT_EQ(music, std::vector<std::string>{"play Talk"});
}

TEST(TypewriterSteps, NeverCutACharacterOrATag) {
    const std::string text = "あ<b>い</b>u";
    // Steps are byte offsets at which the text may be cut. Each kana takes three bytes in UTF-8,
    // so the stops are 3 after the first, 6 after the opening tag, 9 after the second, 13 after
    // the four-byte closing tag and 14 after the u.
    const std::vector<size_t> steps = Typewriter::Steps(text);
    // The tag is a step of its own, whole: "あ<b>" follows "あ".
    const std::vector<size_t> expected{0, 3, 6, 9, 13, 14};
    EXPECT_EQ(steps, expected);
}

}  // namespace
}  // namespace Vesk::Testing

namespace Vesk::Testing {
namespace {

Node& MakeSimpleTalk() {
    Node& root = Node::Create("TalkPopup");
    root.Rect();
    root.AddComponent<PopupScript>();
    auto& talk = root.AddComponent<TalkPopupScript>();
    auto& next = PopupTest::MakeRect(root, "Next", {560, -300}, {40, 40}).AddComponent<Image>();
    next.raycastTarget = false;
    talk._nextImage = next;
    auto& screen = PopupTest::MakeButton(root, "Screen", {0, 0}, {1280, 720});
    screen.onClick.AddListener(talk, &TalkPopupScript::OnScreenClick);
    auto& skip = PopupTest::MakeButton(root, "Skip", {560, 300}, {160, 64});
    skip.onClick.AddListener(talk, &TalkPopupScript::OnSkip);
    return root;
}

using SimpleTalkTest = PopupTest;

// The popups are built here and passed in directly, so no builder is registered. The first is
// closed by a tap on the screen, the second through skip and its confirmation.
TEST_F(SimpleTalkTest, ItsMarkerBlinksAndATapOrAConfirmedSkipClosesIt) {
    Node& first = MakeSimpleTalk();
    first.GetComponent<TalkPopupScript>()->Init(3);
    auto tapped = Run(popups->ShowPopup(first.GetComponent<PopupScript>()));
    Frames(20);
    Node& marker = first.GetComponent<TalkPopupScript>()->_nextImage->GetNode();
    // Whether the marker is on at this frame is left open; the test remembers the state and asks
    // only that it changes.
    const bool shownAt = marker.ActiveSelf();
    Frames(25);  // half a second later it has switched
    EXPECT_NE(marker.ActiveSelf(), shownAt);
    Tap({0, 0});
    Frames(10);
    EXPECT_TRUE(*tapped);

    Node& second = MakeSimpleTalk();
    auto skipped = Run(popups->ShowPopup(second.GetComponent<PopupScript>()));
    Frames(20);
    Tap({560, 300});
    Frames(20);
    // Skip does not close the talk by itself: the confirmation lies on top of it, and both are
    // gone only after OK.
    ASSERT_EQ(popups->GetPopupCount(), 2);
    EXPECT_EQ(popups->Top()->popup->GetComponent<ConfirmPopupScript>()->_note->Text(),
              "スキップしてもよろしいですか？");
    Tap(OK_AT);
    Frames(20);
    EXPECT_TRUE(*skipped);
    EXPECT_EQ(popups->GetPopupCount(), 0);
}

}  // namespace
}  // namespace Vesk::Testing
