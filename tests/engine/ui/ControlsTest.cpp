#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/support/TestFonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiFixture.h"

namespace Vesk {
namespace {

using Testing::UiTest;

class Controls : public UiTest {};

TEST_F(Controls, ButtonsClickOnlyWhileThemselvesAndTheirGroupsAreInteractable) {
    Node& canvas = MakeCanvas();
    Node& panel = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    Node& node = MakeRect(panel, "Ok", {0, 0}, {200, 60});
    node.AddComponent<Image>();
    auto& button = node.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener(button, [&] { ++clicks; });

    Press({0, 0});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_LT(button.DrawScale(), 1.0F);  // it sinks while held
    Release({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());

    auto& group = panel.AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.DrawTint(), Selectable::DISABLED_TINT);  // greyed by its group
    group.interactable = true;
    button.interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button.DrawTint(), Colour::White());

    // A button whose sprites show its states is left as it is drawn, yet still refuses taps while disabled.
    button.drawStates = false;
    button.interactable = false;
    EXPECT_EQ(button.DrawTint(), Colour::White());
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    button.interactable = true;
    Press({0, 0});
    EXPECT_EQ(button.DrawScale(), 1.0F);
    Release({0, 0});
    EXPECT_EQ(clicks, 3);
}

TEST_F(Controls, AToggleGroupTellsTheLeftToggleBeforeTheChosenOne) {
    Node& canvas = MakeCanvas();
    Node& bar = MakeRect(canvas, "Tabs", {0, 0}, {600, 80});
    auto& group = bar.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Node& tab = MakeRect(bar, ("Tab" + std::to_string(i)).c_str(), {-200.0F + 200.0F * i, 0}, {180, 80});
        tab.AddComponent<Image>();
        Node& mark = MakeRect(tab, "On", {0, 0}, {10, 10});
        auto& toggle = tab.AddComponent<Toggle>();
        toggle.checkmark = &mark;
        toggle.SetIsOn(i == 0, false);
        toggle.SetGroup(&group);
        toggle.onValueChanged.AddListener(
            toggle, [&, i](bool on) { _trace.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(&toggle);
    }
    Tap({200, 0});
    EXPECT_EQ(_trace, (std::vector<std::string>{"0 off", "2 on"}));
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    EXPECT_FALSE(toggles[0]->checkmark->ActiveSelf());
    EXPECT_TRUE(toggles[2]->checkmark->ActiveSelf());
    _trace.clear();

    // The chosen one stays on when tapped again, unless the group lets all be off.
    Tap({200, 0});
    EXPECT_TRUE(_trace.empty());
    group.allowSwitchOff = true;
    Tap({200, 0});
    EXPECT_EQ(_trace, (std::vector<std::string>{"2 off"}));
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}

class Scrolling : public UiTest {
protected:
    ScrollView& MakeList() {
        Node& canvas = MakeCanvas();
        Node& view = MakeRect(canvas, "View", {0, 0}, {300, 200});
        view.AddComponent<Image>();
        view.AddComponent<Mask>();
        Node& content = Node::Create("Content", &view);
        UiRect& rect = content.Rect();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5F, 1.0F};
        rect.sizeDelta = {300, 1000};
        auto& list = view.AddComponent<ScrollView>();
        list.content = &content;
        list.horizontal = false;
        return list;
    }
    /// A quick upward flick over a few frames of 1/60 s, then `frames` frames on their own.
    std::vector<float> Glide(ScrollView& list, int frames) {
        std::vector<float> path;
        Push(InputEventType::PointerDown, {0, 0});
        Frames(1, 1.0 / 60);
        for (int i = 1; i <= 4; ++i) {
            Push(InputEventType::PointerMove, {0, 20.0F * i});
            Frames(1, 1.0 / 60);
        }
        Push(InputEventType::PointerUp, {0, 80});
        Frames(1, 1.0 / 60);
        for (int i = 0; i < frames; ++i) {
            Frames(1, 1.0 / 60);
            path.push_back(list.content->Rect().anchoredPosition.y);
        }
        return path;
    }
};

TEST_F(Scrolling, AFlickGlidesOnSlowsDownAndRepeatsExactly) {
    ScrollView& list = MakeList();
    const std::vector<float> first = Glide(list, 60);
    // It moved on after the release, each step shorter than the one before, and came to rest inside its bounds.
    EXPECT_GT(first[0], 80.0F);
    EXPECT_GT(first[10] - first[9], first[40] - first[39]);
    EXPECT_GT(first.back(), first[0]);
    EXPECT_LE(first.back(), 800.0F);

    // The same frames give the same glide, to the bit.
    list.content->Rect().anchoredPosition = {0, 0};
    list.StopMovement();
    const std::vector<float> second = Glide(list, 60);
    EXPECT_EQ(first, second);
}

TEST_F(Scrolling, EdgesSpringBackAndTheWheelScrolls) {
    ScrollView& list = MakeList();
    // Pulled down past its top: it follows the finger less than all the way, then springs back.
    Press({0, 0});
    Move({0, -50});
    Move({0, -150});
    const float pulled = list.content->Rect().anchoredPosition.y;
    EXPECT_LT(pulled, 0.0F);
    EXPECT_GT(pulled, -150.0F);
    Release({0, -150});
    Frames(120, 1.0 / 60);
    EXPECT_NEAR(list.content->Rect().anchoredPosition.y, 0.0F, 0.5F);

    // One notch towards the player moves the content up by the sensitivity; the bottom edge holds it.
    InputEvent wheel;
    wheel.type = InputEventType::Wheel;
    wheel.wheel = {0, -1};
    Engine::Instance().PushInput(wheel);
    Frames(1);
    EXPECT_NEAR(list.content->Rect().anchoredPosition.y, list.scrollSensitivity, 0.5F);
    wheel.wheel = {0, -100};
    Engine::Instance().PushInput(wheel);
    Frames(1);
    EXPECT_FLOAT_EQ(list.content->Rect().anchoredPosition.y, 800.0F);
    EXPECT_FLOAT_EQ(list.NormalizedPosition().y, 0.0F);
}

class TextField : public UiTest {
protected:
    TextInput& MakeField() {
        Node& canvas = MakeCanvas();
        Node& field = MakeRect(canvas, "Field", {0, 0}, {400, 60});
        field.AddComponent<Image>();
        Node& text = MakeRect(field, "Text", {0, 0}, {380, 60});
        auto& label = text.AddComponent<Label>();
        label.style.fonts = Testing::KitChain("ja");
        Node& hint = MakeRect(field, "Hint", {0, 0}, {380, 60});
        auto& input = field.AddComponent<TextInput>();
        input.textLabel = &label;
        input.placeholder = &hint;
        return input;
    }
    static void Send(InputEventType type, std::string text = {}, std::int32_t key = 0, std::uint32_t modifiers = 0) {
        InputEvent event;
        event.type = type;
        event.text = std::move(text);
        event.key = key;
        event.modifiers = modifiers;
        Engine::Instance().PushInput(event);
        Frames(1);
    }
};

TEST_F(TextField, TypesComposesAndEditsPlainText) {
    TextInput& input = MakeField();
    std::vector<std::string> changes;
    input.onValueChanged.AddListener(input, [&](const std::string& text) { changes.push_back(text); });
    Send(InputEventType::TextInput, "x");
    EXPECT_EQ(input.Text(), "");  // nothing takes text until the field is pressed
    EXPECT_TRUE(input.placeholder->ActiveSelf());

    Tap({0, 0});
    ASSERT_TRUE(input.IsFocused());
    Send(InputEventType::TextInput, "<b>ab");
    EXPECT_EQ(input.Text(), "<b>ab");
    EXPECT_TRUE(input.textLabel->style.plain);  // shown as typed, never as tags
    EXPECT_FALSE(input.placeholder->ActiveSelf());

    // The input method composes at the caret; only the commit enters the text.
    Send(InputEventType::KeyDown, {}, KeyCode::LEFT);
    Send(InputEventType::TextComposition, "に");
    EXPECT_EQ(input.Shown(), "<b>aにb");
    EXPECT_EQ(input.Text(), "<b>ab");
    Send(InputEventType::KeyDown, {}, KeyCode::BACKSPACE);  // the input method's own while it composes
    EXPECT_EQ(input.Text(), "<b>ab");
    Send(InputEventType::TextComposition, "");
    Send(InputEventType::TextInput, "日本");
    EXPECT_EQ(input.Text(), "<b>a日本b");
    EXPECT_EQ(input.Caret(), 6U);

    // Selection, copy, cut and paste.
    Send(InputEventType::KeyDown, {}, KeyCode::LEFT, KeyModifiers::SHIFT);
    Send(InputEventType::KeyDown, {}, KeyCode::LEFT, KeyModifiers::SHIFT);
    EXPECT_EQ(input.SelectedText(), "日本");
    Send(InputEventType::KeyDown, {}, 'x', KeyModifiers::CONTROL);
    EXPECT_EQ(input.Text(), "<b>ab");
    Send(InputEventType::KeyDown, {}, KeyCode::END);
    Send(InputEventType::KeyDown, {}, 'v', KeyModifiers::CONTROL);
    EXPECT_EQ(input.Text(), "<b>ab日本");
    Send(InputEventType::KeyDown, {}, KeyCode::HOME);
    Send(InputEventType::KeyDown, {}, KeyCode::DELETE);
    EXPECT_EQ(input.Text(), "b>ab日本");

    // The limit holds for typed and pasted text alike.
    input.characterLimit = 8;
    Send(InputEventType::KeyDown, {}, 'v', KeyModifiers::CONTROL);
    EXPECT_EQ(input.Text(), "日本b>ab日本");
    Send(InputEventType::TextInput, "z");
    EXPECT_EQ(input.Text(), "日本b>ab日本");
    EXPECT_EQ(changes.back(), "日本b>ab日本");

    // A press elsewhere takes the keyboard away.
    Tap({500, 300});
    EXPECT_FALSE(input.IsFocused());
}

}  // namespace
}  // namespace Vesk
