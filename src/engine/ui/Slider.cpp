/*
 * Turns a press or drag into a value from 0 to 1 through SetFromScreen and SetValue, and Show then
 * passes it to whichever of the two optional children exist.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Vesk {

void Slider::OnCreate() {
    if (Node* fill = GetNode().Find("fill")) {
        _fill = Ref<Image>(fill->GetComponent<Image>());
    }
    if (Node* handle = GetNode().Find("handle")) {
        _handle = Ref<Node>(*handle);
    }
    Show();
}

void Slider::SetValue(float value, bool notify) {
    const float clamped = std::clamp(value, 0.0F, 1.0F);
    // Compared after clamping, so dragging on beyond an end raises no further signals.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    Show();
    if (notify) {
        onValueChanged.Invoke(_value);
    }
}

void Slider::OnPointerDown(PointerEvent& event) {
    if (interactable) {
        SetFromScreen(event.position);
    }
}

void Slider::OnBeginDrag(PointerEvent& event) {
    if (!interactable) {
        // Clearing the flag turns the drag down while the slider is not interactable.
        event.dragging = false;
    }
}

void Slider::OnDrag(PointerEvent& event) {
    if (interactable) {
        SetFromScreen(event.position);
    }
}

void Slider::OnEndDrag(PointerEvent& /*event*/) {}

void Slider::SetFromScreen(glm::vec2 screen) {
    const Rect rect = UiLayout::LocalRect(GetNode());
    // The width divides below. With a left edge at -100 and a width of 200, a pointer at 50 gives
    // 0.75.
    if (rect.width <= 0.0F) {
        return;
    }
    const glm::vec2 local = UiLayout::ScreenToLocal(GetNode(), screen);
    SetValue((local.x - rect.x) / rect.width, true);
}

void Slider::Show() {
    if (Image* fill = _fill.Get()) {
        fill->fill.amount = _value;
    }
    if (Node* handle = _handle.Get()) {
        // Both anchors get the same x, so the handle moves without stretching.
        handle->Rect().anchorMin.x = _value;
        handle->Rect().anchorMax.x = _value;
    }
}

}  // namespace Vesk
