#pragma once

// The shared buttons and press handling: a button that only the first finger presses, a button that greys itself
// while it cannot be pressed, a tab bar, a press-and-hold button that repeats or reports a long press, a long press
// told apart from a click, and a pair of bobbing arrows. All of them run in the engine's pointer callbacks and frame
// pass, on the main thread; the tweens and listeners they make end with them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"

namespace Vesk {

class Image;
class Label;

/// Pointers the shared buttons answer: the mouse and the first finger. Further fingers are ignored.
bool IsFirstPointer(const PointerEvent& event);

/// A button that ignores every finger but the first.
class UiButtonScript : public Button {
public:
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
};

/// Lays a black 40 % copy of the button's background over it while the button cannot be pressed.
class PositiveButtonScript : public Component {
public:
    static constexpr const char* OVERLAY_NAME = "UninteractableGrayClearImage";
    Ref<Image> _parent;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Selectable> _buttonComponent;
    Ref<Image> _uninteractableGrayClearImage;
};

/// Makes a grey overlay of `image`'s sprite, stretched over `image`, as the last child of `parent`.
Image& MakeGreyOverlay(Image& image, Node& parent);

/// A bar of tabs, each with a look for on and one for off.
class TabScript : public Component {
public:
    struct TabButton {
        std::string text;
        std::string localizeKey;  // wins over `text` when not empty
        Ref<Selectable> onButton;
        Ref<Selectable> offButton;
        Ref<Label> onLabel;
        Ref<Label> offLabel;
        bool isHide = false;
    };
    std::vector<TabButton> _TabButtons;
    Signal<int> onSelectedEvent;

    int selectedIndex() const { return _selectedIndex; }
    /// Stores the index, raises the event (also for the index already chosen), then refreshes.
    void selectedIndex(int value);
    void OnSelectIndex(int index) { selectedIndex(index); }
    void Refresh(int index);
    void SetEnabled(int index, bool enabled);
    void HideTab(int index);

protected:
    void OnStart() override;

private:
    int _selectedIndex = 0;
    bool _hasInited = false;
    bool _indexSet = false;
};

/// A press-and-hold button. Repeat mode (`onRepeatAction`): the action runs at the press, 0.8 s later, then every
/// 0.1 s while held. Long-press mode (`onPointerUp` set): `onPointerDown` runs once the press has lasted 0.5 s, and
/// `onPointerUp` at the release whether or not it did. A release after a long press still clicks.
class LongTapButton : public UiButtonScript {
public:
    static constexpr float _repeatTime = 0.8F;
    static constexpr float _repeatMaxTime = 0.1F;
    static constexpr float _oneActionTime = 0.5F;

    std::function<void()> onRepeatAction;
    std::function<void(PointerEvent&)> onPointerDown;
    std::function<void(PointerEvent&)> onPointerUp;

    PointerEvent* PointerEventData() const { return _pointer.get(); }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    /// It acts as it is pressed, with no listener on its click.
    bool HasAction() const override { return onRepeatAction != nullptr || UiButtonScript::HasAction(); }

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    void Forget();

    std::shared_ptr<PointerEvent> _pointer;
    float _timer = 0.0F;
    int _repeatCount = 0;
    int _count = 0;
};

/// Tells a long press from a click, on unscaled time.
class LongPressAndClickEvent : public Component,
                               public IPointerDownHandler,
                               public IPointerUpHandler,
                               public IPointerClickHandler {
public:
    float longPressTime = 0.8F;
    Signal<> onPressEvent;
    Signal<> onClickEvent;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

    /// For event triggers set up on a template: start timing; and stop, raising a click when a press was timed.
    void OnPointerDownTrigger(PointerEvent& event);
    void OnPointerUpTrigger(PointerEvent& event);

protected:
    void OnFrame() override;

private:
    double _pressStartTime = -1.0;
    // The press being timed: a drag that begins from it (whoever takes the drag) stops the timing.
    std::shared_ptr<PointerEvent> _press;
};

/// The previous and next arrows, bobbing sideways for ever.
class PrevNextArrowButtonsScript : public Component {
public:
    Ref<Button> nextArrowButton;
    Ref<Button> prevArrowButton;

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Tween _nextSeq;
    Tween _prevSeq;
};

}  // namespace Vesk
