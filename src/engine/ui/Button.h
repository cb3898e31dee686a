#pragma once

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/input/Pointer.h"
#include "engine/render/Colour.h"

namespace Vesk {

/// A control that can be pressed. It reacts only while it is interactable itself and every canvas group above it is
/// too. While pressed it sinks (its subtree drawn a little smaller, `PRESSED_SCALE`); while it may not react its
/// subtree is drawn darker (`DISABLED_TINT`). The walk that draws reads `DrawTint` and `DrawScale`.
///
/// A tint can only multiply a texture's colours, never take the colour out of them, so a control that must look
/// washed out when disabled swaps its sprite for a washed-out one (the kit's buttons do) and turns `drawStates` off,
/// so that the sprite is not also darkened and shrunk by the engine.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    static constexpr float PRESSED_SCALE = 0.95F;
    static constexpr Colour DISABLED_TINT{150, 150, 150, 255};
    static constexpr Colour PRESSED_TINT{225, 225, 225, 255};

    bool interactable = true;
    /// Whether the engine draws the pressed and disabled states over the subtree; off where the control's own look
    /// shows them.
    bool drawStates = true;

    bool IsInteractable() const;
    bool IsPressed() const { return _pressed && _inside; }
    Colour DrawTint() const;
    float DrawScale() const { return drawStates && IsPressed() && IsInteractable() ? PRESSED_SCALE : 1.0F; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    bool _pressed = false;
    bool _inside = false;
};

/// A button: a click on it while it is interactable raises `onClick`.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEvent& event) override;
    /// Whether a tap does anything: a listener on `onClick`, or what a kind of button does on its own press.
    virtual bool HasAction() const { return onClick.HasListeners(); }
};

class ToggleGroup;

/// A switch that a click turns on and off; in a group, a click only turns it on, and the group turns the one that
/// was on off first. `checkmark` is shown exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Node> checkmark;
    Signal<bool> onValueChanged;
    /// Joins the nearest toggle group above it when it is created (as a template's toggles do).
    bool joinParentGroup = false;

    bool IsOn() const { return _isOn; }
    /// Sets the state; `notify` raises `onValueChanged` when it changes.
    void SetIsOn(bool isOn, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return _group.Get(); }

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Show();
    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

/// At most one of its toggles is on (exactly one unless `allowSwitchOff`). When another is chosen, the one that was
/// on hears its change first, then the chosen one.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    Toggle* ActiveToggle() const;
    std::vector<Toggle*> Toggles() const;

private:
    friend class Toggle;
    void TurnOthersOff(Toggle& chosen, bool notify);
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace Vesk
