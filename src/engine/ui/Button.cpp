/*
 * Handles pointer events for pressable controls, and keeps at most one toggle of a group on.
 * Selectable tracks the press and the pointer's place, from which the drawing tint is worked out,
 * and Button and Toggle add what a click does. Toggle and ToggleGroup reach into each other's
 * private state: the toggle joins and leaves the group's list, and the group turns the others off.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace Vesk {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::IsInteractable(GetNode());
}

Colour Selectable::DrawTint() const {
    if (!drawStates) {
        return Colour::White();
    }
    if (!IsInteractable()) {
        return DISABLED_TINT;
    }
    return IsPressed() ? PRESSED_TINT : Colour::White();
}

void Selectable::OnPointerDown(PointerEvent& /*event*/) {
    _pressed = true;
    _inside = true;
}

void Selectable::OnPointerUp(PointerEvent& /*event*/) {
    _pressed = false;
}

void Selectable::OnPointerEnter(PointerEvent& /*event*/) {
    _inside = true;
}

// The press itself is kept, so sliding back onto the control shows it pressed again.
void Selectable::OnPointerExit(PointerEvent& /*event*/) {
    _inside = false;
}

// Forgets a press under way, so the control does not look pressed when it is enabled again.
void Selectable::OnDisable() {
    _pressed = false;
    _inside = false;
}

void Button::OnPointerClick(PointerEvent& /*event*/) {
    if (IsInteractable() && IsActiveAndEnabled()) {
        onClick.Invoke();
    }
}

void Toggle::OnCreate() {
    Show();
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

void Toggle::Show() {
    if (Node* mark = checkmark.Get()) {
        mark->SetActive(_isOn);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) {
        // Drops references to destroyed toggles along the way.
        std::erase_if(old->_toggles, [this](const Ref<Toggle>& each) { return !each || each.Get() == this; });
    }
    _group = group;
    if (group != nullptr) {
        group->_toggles.emplace_back(this);
        // A toggle that joins while on wins over the one already on, and no listener is told.
        if (_isOn) {
            group->TurnOthersOff(*this, false);
        }
    }
}

void Toggle::SetIsOn(bool isOn, bool notify) {
    if (_isOn == isOn) {
        return;
    }
    ToggleGroup* group = _group.Get();
    if (!isOn && group != nullptr && !group->allowSwitchOff && group->ActiveToggle() == this) {
        return;  // the group keeps one on
    }
    if (isOn && group != nullptr) {
        group->TurnOthersOff(*this, notify);  // the one that was on hears of it first
    }
    _isOn = isOn;
    Show();
    if (notify) {
        onValueChanged.Invoke(isOn);
    }
}

void Toggle::OnPointerClick(PointerEvent& /*event*/) {
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    SetIsOn(!_isOn);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& each : _toggles) {
        if (each && each->IsOn()) {
            return each.Get();
        }
    }
    return nullptr;
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> toggles;
    for (const Ref<Toggle>& each : _toggles) {
        if (each) {
            toggles.push_back(each.Get());
        }
    }
    return toggles;
}

void ToggleGroup::TurnOthersOff(Toggle& chosen, bool notify) {
    for (Toggle* each : Toggles()) {
        if (each != &chosen && each->_isOn) {
            // Set directly because SetIsOn would refuse to turn off the group's only active
            // toggle. The loop runs over a copy of the list, so listeners may change the group.
            each->_isOn = false;
            each->Show();
            if (notify) {
                each->onValueChanged.Invoke(false);
            }
        }
    }
}

}  // namespace Vesk
