/*
 * Feeds finger input to buttons, tabs, hold-and-click components and a count selector built by
 * hand, and checks what comes out. Input goes in through Tap, Press, Move and Release, time passes
 * in Frames, and results are read from listeners that count or record calls, from `sound.calls`
 * and from node state. The timing notes put a frame at 0.02 s, so frame counts are picked to fall
 * on one side of a hold threshold. The count selector has its own fixture, which sets the limits
 * and runs one frame before a test touches it.
 */
#include "framework/popup/PopupFixture.h"
#include "framework/ui/ButtonSePlayScript.h"
#include "framework/ui/PurchaseCountSelectArea.h"

namespace Vesk::Testing {
namespace {

using ButtonsTest = PopupTest;

TEST_F(ButtonsTest, OnlyTheFirstFingerPressesAButton) {
    Node& canvas = MakeCanvas();
    auto& button = MakeButton(canvas, "Button", {0, 0});
    int clicks = 0;
    button.onClick.AddListener(button, [&clicks] { ++clicks; });
    Tap({0, 0}, 2);  // a second finger
    EXPECT_EQ(clicks, 0);
    // Finger ids 0 and 1 both press: one click from each tap makes 2, while id 2 above left the
    // count at 0.
    Tap({0, 0}, 1);
    Tap({0, 0}, 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, AButtonSoundPlaysOnEachClickOnly) {
    Node& canvas = MakeCanvas();
    auto& button = MakeButton(canvas, "Button", {0, 0});
    // FindSe gives an optional and matches whole names, so the dereference relies on a name it
    // knows; the shorter "Gacha" gives nothing.
    button.GetNode().AddComponent<ButtonSePlayScript>()._sound = *ButtonSePlayScript::FindSe("Gacha_Open");
    EXPECT_FALSE(ButtonSePlayScript::FindSe("Gacha").has_value());
    Tap({0, 0}, 2);  // ignored by the button, so silent
    Tap({0, 0});
    button.interactable = false;
    Tap({0, 0});
    EXPECT_EQ(sound.calls, std::vector<std::string>{"se Gacha_Open"});
}

TEST_F(ButtonsTest, APositiveButtonGreysItselfOnceWhileItCannotBePressed) {
    Node& canvas = MakeCanvas();
    auto& button = MakeButton(canvas, "Button", {0, 0});
    auto& positive = button.GetNode().AddComponent<PositiveButtonScript>();
    positive._parent = button.GetComponent<Image>();
    // No overlay exists while the button can be pressed; it is made once a frame finds the button
    // disabled.
    Frames(1);
    EXPECT_EQ(button.GetNode().FindDeep(PositiveButtonScript::OVERLAY_NAME), nullptr);
    button.interactable = false;
    Frames(1);
    Node* overlay = button.GetNode().FindDeep(PositiveButtonScript::OVERLAY_NAME);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(overlay->GetComponent<Image>()->colour, (Colour{0, 0, 0, 102}));
    // Enabling again hides the overlay without removing it, so the pointer fetched above stays
    // valid. A second disabling shows the same node; a new one would raise the child count to 2.
    button.interactable = true;
    Frames(1);
    EXPECT_FALSE(overlay->ActiveSelf());
    button.interactable = false;
    Frames(1);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(button.GetNode().ChildCount(), 1U);  // made only once
}

TEST_F(ButtonsTest, TabsShowOneLookEachRaiseTheirEventAgainAndHideOnlyInTheirTemplateState) {
    Node& canvas = MakeCanvas();
    auto& tabs = canvas.AddComponent<TabScript>();
    for (int i = 0; i < 3; ++i) {
        TabScript::TabButton tab;
        tab.text = "tab" + std::to_string(i);
        tab.onButton = MakeButton(canvas, "On", {i * 200.0F, 0}, {196, 110});
        tab.offButton = MakeButton(canvas, "Off", {i * 200.0F, 0}, {196, 110});
        tab.onLabel = MakeLabel(tab.onButton->GetNode(), "Label");
        tab.offLabel = MakeLabel(tab.offButton->GetNode(), "Label");
        tabs._TabButtons.push_back(tab);
    }
    // The key wins over the tab's own text: tab 2 was given "tab2" but shows the table's entry.
    // Both are set before the first frame.
    texts["tab_key"] = "From the table";
    tabs._TabButtons[2].localizeKey = "tab_key";
    std::vector<int> heard;
    tabs.onSelectedEvent.AddListener(tabs, [&heard](int index) { heard.push_back(index); });

    tabs.HideTab(2);  // in its template state both looks are up: it goes, and nothing follows it to move
    EXPECT_TRUE(tabs._TabButtons[2].isHide);
    Frames(1);  // the first frame chooses tab 0
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_TRUE(tabs._TabButtons[0].onButton->GetNode().ActiveSelf());
    EXPECT_FALSE(tabs._TabButtons[1].onButton->GetNode().ActiveSelf());
    EXPECT_TRUE(tabs._TabButtons[1].offButton->GetNode().ActiveSelf());
    EXPECT_FALSE(tabs._TabButtons[2].offButton->GetNode().ActiveSelf());
    EXPECT_EQ(tabs._TabButtons[2].offLabel->Text(), "From the table");

    tabs.HideTab(1);  // neither chosen nor in its template state: nothing
    EXPECT_FALSE(tabs._TabButtons[1].isHide);
    // Choosing the tab that is already chosen raises the event again, so a listener must not take
    // it for a change.
    tabs.OnSelectIndex(0);
    EXPECT_EQ(heard, (std::vector<int>{0, 0}));

    tabs.SetEnabled(1, false);
    EXPECT_FALSE(tabs._TabButtons[1].offButton->interactable);
    EXPECT_NE(canvas.Find(PositiveButtonScript::OVERLAY_NAME), nullptr);
}

TEST_F(ButtonsTest, HidingATabMovesTheLaterOnesLeftByItsWidth) {
    Node& canvas = MakeCanvas();
    auto& tabs = canvas.AddComponent<TabScript>();
    for (int i = 0; i < 3; ++i) {
        TabScript::TabButton tab;
        tab.onButton = MakeButton(canvas, "On", {i * 200.0F, 0}, {196, 110});
        tab.offButton = MakeButton(canvas, "Off", {i * 200.0F, 0}, {196, 110});
        tabs._TabButtons.push_back(tab);
    }
    // No frame has run, so the tabs still have both looks up and HideTab acts. The shift is the
    // width of 196, not the 200 spacing: tab 1 goes from 200 to 4 and tab 2 from 400 to 204.
    tabs.HideTab(0);
    EXPECT_EQ(tabs._TabButtons[1].onButton->GetNode().Rect().anchoredPosition.x, 4.0F);
    EXPECT_EQ(tabs._TabButtons[2].offButton->GetNode().Rect().anchoredPosition.x, 204.0F);
    tabs.HideTab(0);  // a second time: nothing more moves
    EXPECT_EQ(tabs._TabButtons[1].onButton->GetNode().Rect().anchoredPosition.x, 4.0F);
}

TEST_F(ButtonsTest, ALongTapReportsItsHoldOnceAndTheReleaseStillClicks) {
    Node& canvas = MakeCanvas();
    auto& button = MakeButton<LongTapButton>(canvas, "Icon", {0, 0});
    std::vector<std::string> heard;
    // This callback waits for the hold, not the touch: nothing is heard at 0.4 s and "long" has
    // come by 0.6 s.
    button.onPointerDown = [&heard](PointerEvent&) { heard.emplace_back("long"); };
    button.onPointerUp = [&heard](PointerEvent&) { heard.emplace_back("up"); };
    button.onClick.AddListener(button, [&heard] { heard.emplace_back("click"); });

    Press({0, 0});
    Frames(20);  // 0.4 s: not yet
    EXPECT_TRUE(heard.empty());
    Frames(10);
    EXPECT_EQ(heard, std::vector<std::string>{"long"});
    Frames(30);
    Release({0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"long", "up", "click"}));

    heard.clear();
    // Switching off ends the hold early: up runs without a click, and the kept pointer event is
    // dropped.
    Press({0, 0});
    button.GetNode().SetActive(false);  // disabled while held: the release is carried out
    EXPECT_EQ(heard, std::vector<std::string>{"up"});
    EXPECT_EQ(button.PointerEventData(), nullptr);
}

TEST_F(ButtonsTest, ALongPressAndAClickAreToldApart) {
    Node& canvas = MakeCanvas();
    Node& icon = MakeRect(canvas, "Icon", {0, 0}, {100, 100});
    icon.AddComponent<Image>();
    auto& press = icon.AddComponent<LongPressAndClickEvent>();
    int presses = 0;
    int clicks = 0;
    press.onPressEvent.AddListener(press, [&presses] { ++presses; });
    press.onClickEvent.AddListener(press, [&clicks] { ++clicks; });

    Press({0, 0});
    Frames(45);  // 0.9 s
    Release({0, 0});
    EXPECT_EQ(presses, 1);

    presses = 0;
    clicks = 0;
    Press({0, 0});
    Frames(14);  // 0.3 s
    Release({0, 0});
    // One more second passes after the release, so a hold timer left running would show up as a
    // press.
    Frames(50);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(clicks, 1);

    clicks = 0;
    Press({0, 0});
    Move({40, 0});
    Move({80, 0});
    // The finger rests a full second, longer than the 0.9 s that counted as a press above, yet
    // having moved away it gives neither event.
    Frames(50);
    Release({80, 0});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(clicks, 0);
}

/// The count selector as its template lays it out: minus and plus either side of the count, min and max beyond.
class CountSelectorTest : public ButtonsTest {
public:
    void SetUp() override {
        ButtonsTest::SetUp();
        Node& canvas = MakeCanvas();
        Node& node = MakeRect(canvas, "Count", {0, 0}, {600, 64});
        area = &node.AddComponent<PurchaseCountSelectArea>();
        area->_decreaseButton = MakeButton<LongTapButton>(node, "Minus", MINUS, {72, 64});
        area->_increaseButton = MakeButton<LongTapButton>(node, "Plus", PLUS, {72, 64});
        area->_minButton = MakeButton(node, "Min", MIN, {72, 64});
        area->_maxButton = MakeButton(node, "Max", MAX, {72, 64});
        area->_countText = MakeLabel(node, "Text");
        area->Init([this](int count) { changes.push_back(count); });
        area->SetLowerLimit(1);
        area->SetUperLimit(10);
        area->SetMinMaxButton(true);
        Frames(1);  // its first frame wires the buttons
    }
    // The tests tap at these same points, so moving a button here moves its taps too.
    static constexpr glm::vec2 MINUS{-100, 0};
    static constexpr glm::vec2 PLUS{100, 0};
    static constexpr glm::vec2 MIN{-200, 0};
    static constexpr glm::vec2 MAX{200, 0};
    PurchaseCountSelectArea* area = nullptr;
    std::vector<int> changes;
};

TEST_F(CountSelectorTest, HoldingPlusRepeatsAndStopsAtTheLimit) {
    EXPECT_EQ(area->Count(), 1);
    EXPECT_TRUE(changes.empty());  // Init does not call back
    EXPECT_FALSE(area->_decreaseButton->GetNode().ActiveSelf());
    EXPECT_FALSE(area->_minButton->GetNode().ActiveSelf());

    Press(PLUS);  // +1 at once
    EXPECT_EQ(area->Count(), 2);
    // The press gave 2; repeats near 0.8, 0.9 and 1.0 s give 3, 4 and 5, and the 51 frames up to
    // the last of these checks are 1.02 s.
    Frames(39);  // 0.8 s held: the first repeat comes just after
    EXPECT_EQ(area->Count(), 2);
    Frames(2);
    EXPECT_EQ(area->Count(), 3);
    Frames(10);  // then one every 0.1 s
    EXPECT_EQ(area->Count(), 5);
    // Two seconds would allow about twenty more steps; the limit holds the count at 10 and hides
    // plus and max while the finger is still down.
    Frames(100);
    EXPECT_EQ(area->Count(), 10);
    EXPECT_FALSE(area->_increaseButton->GetNode().ActiveSelf());
    EXPECT_FALSE(area->_maxButton->GetNode().ActiveSelf());
    Release(PLUS);
    EXPECT_EQ(changes.back(), 10);
    EXPECT_EQ(sound.calls.back(), "se Ok");

    Tap(MINUS);
    EXPECT_EQ(area->Count(), 9);
    EXPECT_EQ(sound.calls.back(), "se Cancel");
    Tap(MIN);
    EXPECT_EQ(area->Count(), 1);
    EXPECT_EQ(changes.back(), 1);
}

TEST_F(CountSelectorTest, MaxAimsAtTheBestCountWithinTheLimits) {
    for (const auto& [best, expected] : {std::pair{4, 4}, std::pair{0, 1}, std::pair{30, 10}}) {
        // Starting from 1 keeps the max button reachable, as it is hidden at the upper limit. Best
        // counts outside 1 to 10 are clamped: 0 gives 1 and 30 gives 10.
        area->SetCount(1);
        area->SetUpperBest(best);
        Tap(MAX);
        EXPECT_EQ(area->Count(), expected) << best;
        EXPECT_EQ(changes.back(), expected);
    }
}

}  // namespace
}  // namespace Vesk::Testing
