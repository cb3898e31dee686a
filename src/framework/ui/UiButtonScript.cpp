/*
 * Filters pointer events down to the first pointer for the shared buttons, and builds press
 * timing, greying, tabs and arrow motion on top. LongTapButton and LongPressAndClickEvent both
 * keep the pointer event of the press and measure its length in their frame pass, so a press lives
 * from the down event until a release, a disable or a drag clears it, as each class decides.
 * PositiveButtonScript and TabScript share MakeGreyOverlay to show that something cannot be
 * pressed. The arrows run on endless tweens that their owner kills.
 */
#include "framework/ui/UiButtonScript.h"

#include <glm/geometric.hpp>

#include "data/master/MasterText.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/ui/StretchOverParent.h"

namespace Vesk {

namespace {
/// The mouse is pointer 0 and touches count from 1, so the first finger is 1.
constexpr int FIRST_TOUCH = 1;

Tween MoveAnchoredBy(Node& node, glm::vec2 by, double seconds) {
    Ref<Node> ref(node);
    // The end is fixed from the position at this moment, so the node must already be in its place
    // when the tween is made. The callbacks hold a Ref and do nothing once the node is gone.
    const glm::vec2 from = node.Rect().anchoredPosition;
    return Tween::To(
               node, [ref] { return ref ? ref->Rect().anchoredPosition : glm::vec2(0.0F); },
               [ref](glm::vec2 at) {
                   if (ref) {
                       ref->Rect().anchoredPosition = at;
                   }
               },
               from + by, seconds)
        .SetEase(Ease::InOutSine);
}
}  // namespace

bool IsFirstPointer(const PointerEvent& event) {
    // Ids 0 and 1 pass; a second finger, with id 2, does not.
    return event.pointerId <= FIRST_TOUCH;
}

// --- UiButtonScript ----------------------------------------------------------------------------------------------

void UiButtonScript::OnPointerDown(PointerEvent& event) {
    if (IsFirstPointer(event)) {
        Button::OnPointerDown(event);
    }
}

void UiButtonScript::OnPointerUp(PointerEvent& event) {
    if (IsFirstPointer(event)) {
        Button::OnPointerUp(event);
    }
}

void UiButtonScript::OnPointerClick(PointerEvent& event) {
    if (IsFirstPointer(event)) {
        Button::OnPointerClick(event);
    }
}

// --- PositiveButtonScript ----------------------------------------------------------------------------------------

Image& MakeGreyOverlay(Image& image, Node& parent) {
    // The overlay is created under the image and stretched there, and moved to another parent only
    // afterwards, so that it takes the image's size and not that of the new parent.
    Node& node = Node::Create(PositiveButtonScript::OVERLAY_NAME, &image.GetNode());
    StretchOverParent(node);
    node.transform.scale = {1.0F, 1.0F};
    auto& overlay = node.AddComponent<Image>();
    overlay.sprite = image.sprite;
    overlay.type = ImageType::Sliced;
    // An alpha of 102 out of 255 is 40 %.
    overlay.colour = Colour{0, 0, 0, 102};
    // The overlay lies on top, so it must not catch the pointer in place of what it covers.
    overlay.raycastTarget = false;
    if (&parent != &image.GetNode()) {
        node.SetParent(&parent, true);
    }
    node.SetAsLastSibling();
    return overlay;
}

void PositiveButtonScript::OnStart() {
    _buttonComponent = GetComponent<Selectable>();
}

void PositiveButtonScript::OnFrame() {
    const Selectable* button = _buttonComponent.Get();
    if (button == nullptr) {
        return;
    }
    // The state is read anew in every frame, so whoever changes it need not tell this component.
    if (button->IsInteractable()) {
        if (Image* overlay = _uninteractableGrayClearImage.Get()) {
            overlay->GetNode().SetActive(false);
        }
        return;
    }
    // The overlay is made the first time the button cannot be pressed, then kept and switched on
    // and off. Without a `_parent` image none is made.
    if (!_uninteractableGrayClearImage) {
        if (Image* parent = _parent.Get()) {
            _uninteractableGrayClearImage = MakeGreyOverlay(*parent, parent->GetNode());
        }
    }
    if (Image* overlay = _uninteractableGrayClearImage.Get()) {
        overlay->GetNode().SetActive(true);
    }
}

// --- TabScript ---------------------------------------------------------------------------------------------------

void TabScript::OnStart() {
    // An index chosen before the start is kept; choosing 0 here would replace it and raise the
    // event again.
    if (!_indexSet) {
        selectedIndex(0);
    }
}

void TabScript::selectedIndex(int value) {
    _indexSet = true;
    _selectedIndex = value;
    // Listeners run before the refresh, so a text or hidden flag they change on a tab shows at
    // once.
    onSelectedEvent.Invoke(value);
    Refresh(value);
}

void TabScript::Refresh(int index) {
    FrameworkDebug::Log("タブリフレッシュ:selected index={0}", index);
    for (size_t i = 0; i < _TabButtons.size(); ++i) {
        TabButton& tab = _TabButtons[i];
        const std::string text = tab.localizeKey.empty() ? tab.text : MasterText::Get(tab.localizeKey);
        for (const Ref<Label>& label : {tab.onLabel, tab.offLabel}) {
            if (Label* each = label.Get()) {
                each->SetText(text);
            }
        }
        // The index is not checked against the range: one that matches no tab, such as -1, leaves
        // every tab in its off look.
        const bool selected = static_cast<int>(i) == index;
        if (Selectable* on = tab.onButton.Get()) {
            on->GetNode().SetActive(selected && !tab.isHide);
        }
        if (Selectable* off = tab.offButton.Get()) {
            off->GetNode().SetActive(!selected && !tab.isHide);
        }
    }
    _hasInited = true;
}

void TabScript::SetEnabled(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(_TabButtons.size())) {
        return;
    }
    Selectable* off = _TabButtons[static_cast<size_t>(index)].offButton.Get();
    if (off == nullptr) {
        return;
    }
    off->interactable = enabled;
    Node* parent = off->GetNode().Parent();
    if (enabled) {
        // Undo a greying: no caller asks for it, but a tab that is enabled again must not stay grey.
        if (parent != nullptr) {
            // SetEnabled puts the overlay beside the off button, under the same parent, so it is
            // found there by its name.
            for (const auto& child : parent->Children()) {
                if (child->Name() == PositiveButtonScript::OVERLAY_NAME) {
                    Destroy(*child);
                }
            }
        }
        return;
    }
    if (auto* image = off->GetComponent<Image>(); image != nullptr && parent != nullptr) {
        MakeGreyOverlay(*image, *parent);
    }
}

void TabScript::HideTab(int index) {
    if (index < 0 || index >= static_cast<int>(_TabButtons.size())) {
        return;
    }
    TabButton& tab = _TabButtons[static_cast<size_t>(index)];
    Selectable* on = tab.onButton.Get();
    // Only a tab whose on button is active gets hidden. This also makes a second call for the same
    // tab return here, before the later tabs are shifted again.
    if (on == nullptr || !on->GetNode().ActiveSelf()) {
        return;
    }
    // The width is read while the button is still active, before the tab is switched off.
    const float width = UiLayout::RectSize(on->GetNode()).x;
    on->GetNode().SetActive(false);
    if (Selectable* off = tab.offButton.Get()) {
        off->GetNode().SetActive(false);
    }
    tab.isHide = true;
    // Closes the gap by moving both looks of each later tab: with a width of 120, a tab at x = 360
    // goes to 240.
    for (size_t i = static_cast<size_t>(index) + 1; i < _TabButtons.size(); ++i) {
        for (const Ref<Selectable>& each : {_TabButtons[i].onButton, _TabButtons[i].offButton}) {
            if (Selectable* button = each.Get()) {
                button->GetNode().Rect().anchoredPosition.x -= width;
            }
        }
    }
}

// --- LongTapButton -----------------------------------------------------------------------------------------------

void LongTapButton::OnPointerDown(PointerEvent& event) {
    if (!IsFirstPointer(event)) {
        return;
    }
    // Holding the event keeps it alive for the frame pass, and a non-null pointer is what marks
    // the button as held.
    _pointer = event.shared_from_this();
    UiButtonScript::OnPointerDown(event);
    // The counters are reset before the first action, so each press starts its own timing.
    _timer = 0.0F;
    _repeatCount = 0;
    _count = 0;
    if (onRepeatAction) {
        onRepeatAction();
    }
}

void LongTapButton::OnFrame() {
    if (!_pointer) {
        return;
    }
    if (onRepeatAction) {
        _timer += static_cast<float>(Time::DeltaTime());
        // The first repeat waits for the long delay and later ones for the short. The delay is
        // subtracted, not zeroed, so the excess carries over: a timer at 0.85 runs the action and
        // goes on from 0.05. At most one repeat runs per frame.
        if (_repeatCount == 0 && _timer > _repeatTime) {
            onRepeatAction();
            ++_repeatCount;
            _timer -= _repeatTime;
        } else if (_repeatCount > 0 && _timer > _repeatMaxTime) {
            onRepeatAction();
            _timer -= _repeatMaxTime;
        }
    }
    if (onPointerUp) {
        // In repeat mode the timer has already advanced above; adding the frame time again would
        // count it twice.
        if (!onRepeatAction) {
            _timer += static_cast<float>(Time::DeltaTime());
        }
        if (_timer > _oneActionTime && _count == 0) {
            // The pointer is checked again because the repeat action above may have ended the
            // press, for instance by disabling this button.
            if (onPointerDown && _pointer) {
                onPointerDown(*_pointer);
            }
            // Marks the long press as reported, so it is reported once per press.
            _count = 1;
        }
    }
}

void LongTapButton::Forget() {
    _pointer.reset();
    _timer = 0.0F;
    _repeatCount = 0;
    _count = 0;
}

void LongTapButton::OnPointerUp(PointerEvent& event) {
    if (!IsFirstPointer(event)) {
        return;
    }
    UiButtonScript::OnPointerUp(event);
    // The callback runs before Forget, so PointerEventData() still returns the event inside it.
    if (onPointerUp) {
        onPointerUp(event);
    }
    Forget();
}

void LongTapButton::OnPointerClick(PointerEvent& event) {
    if (!IsFirstPointer(event)) {
        return;
    }
    UiButtonScript::OnPointerClick(event);
    Forget();
}

void LongTapButton::OnDisable() {
    // A button disabled while held finishes its press here, with the base release and the callback
    // but no click.
    if (_pointer) {
        FrameworkDebug::Log("LongTapButton#OnDisable");
        // The local copy keeps the event alive if a callback clears `_pointer`.
        const std::shared_ptr<PointerEvent> pointer = _pointer;
        UiButtonScript::OnPointerUp(*pointer);
        if (onPointerUp) {
            onPointerUp(*pointer);
        }
    }
    Forget();
    Button::OnDisable();
}

// --- LongPressAndClickEvent --------------------------------------------------------------------------------------

void LongPressAndClickEvent::OnPointerDown(PointerEvent& event) {
    FrameworkDebug::Log("press:{0},{1}", event.position.x, event.position.y);
    // A negative start time means that no press is being timed. A second press during the first
    // does not restart the clock.
    if (_pressStartTime < 0.0) {
        _pressStartTime = Time::RealTime();
        _press = event.shared_from_this();
    }
}

void LongPressAndClickEvent::OnFrame() {
    if (_pressStartTime < 0.0) {
        return;
    }
    if (_press &&
        (_press->dragging || glm::distance(_press->position, _press->pressPosition) >= Input::DRAG_THRESHOLD)) {
        _pressStartTime = -1.0;  // a drag began from the press: neither a long press nor a click
        _press.reset();
        return;
    }
    // The press is cleared before the event is raised, so it is reported once, and a later
    // OnPointerUpTrigger finds nothing to turn into a click.
    if (Time::RealTime() - _pressStartTime >= longPressTime) {
        _pressStartTime = -1.0;
        _press.reset();
        onPressEvent.Invoke();
    }
}

void LongPressAndClickEvent::OnPointerUp(PointerEvent& /*event*/) {
    // The release only stops the timing; on this path the click comes from OnPointerClick.
    _pressStartTime = -1.0;
    _press.reset();
}

void LongPressAndClickEvent::OnPointerClick(PointerEvent& /*event*/) {
    onClickEvent.Invoke();
}

void LongPressAndClickEvent::OnPointerDownTrigger(PointerEvent& event) {
    FrameworkDebug::Log("pointer down:{0},{1}", event.position.x, event.position.y);
    _pressStartTime = Time::RealTime();
    _press = event.shared_from_this();
}

void LongPressAndClickEvent::OnPointerUpTrigger(PointerEvent& event) {
    FrameworkDebug::Log("pointer up:{0},{1}", event.position.x, event.position.y);
    // With the default 0.8 s, a release after 0.3 s still finds the press timed and raises a
    // click; after a long press or a drag it finds -1 and raises none.
    if (_pressStartTime >= 0.0) {
        _pressStartTime = -1.0;
        _press.reset();
        onClickEvent.Invoke();
    }
}

// --- PrevNextArrowButtonsScript ----------------------------------------------------------------------------------

VESK_SCRIPT(PrevNextArrowButtonsScript);

void PrevNextArrowButtonsScript::Bind(Binder& bind) {
    bind.Child("prev", prevArrowButton);
    bind.Child("next", nextArrowButton);
}

void PrevNextArrowButtonsScript::OnStart() {
    auto bob = [](const Ref<Button>& button, float by) {
        Button* each = button.Get();
        if (each == nullptr || each->GetNode().ChildCount() == 0) {
            return Tween();
        }
        // The button's first child moves, not the button, so the button's own rectangle stays
        // still.
        Node& arrow = each->GetNode().Child(0);
        // The yoyo loop goes out for one second and back for one: a next arrow resting at x = 10
        // swings between 10 and 35.
        return MoveAnchoredBy(arrow, {by, 0.0F}, 1.0).SetLoops(-1, LoopType::Yoyo);
    };
    _nextSeq = bob(nextArrowButton, 25.0F);
    _prevSeq = bob(prevArrowButton, -25.0F);
}

void PrevNextArrowButtonsScript::OnDestroy() {
    // The loops have no end of their own, so they are stopped here.
    _nextSeq.Kill();
    _prevSeq.Kill();
}

}  // namespace Vesk
