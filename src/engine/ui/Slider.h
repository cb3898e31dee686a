#pragma once

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/input/Pointer.h"

namespace Vesk {

class Image;
class Node;

/// A horizontal slider over its own rectangle, holding a value from 0 to 1. A press sets the value at the pointer,
/// and a drag that begins on it follows the pointer until it ends. Its child "fill" (a filled image) shows the value
/// as its fill amount, and its child "handle" stands at the value along the width; both are optional.
class Slider : public Component,
               public IPointerDownHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    bool interactable = true;
    /// Raised when the player moves the value; `SetValue` raises it only when asked.
    Signal<float> onValueChanged;

    float Value() const { return _value; }
    /// Sets the value, clamped to 0 to 1; `notify` raises `onValueChanged` when it changes.
    void SetValue(float value, bool notify = false);

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnCreate() override;

private:
    void SetFromScreen(glm::vec2 screen);
    void Show();

    float _value = 0.0F;
    Ref<Image> _fill;
    Ref<Node> _handle;
};

}  // namespace Vesk
