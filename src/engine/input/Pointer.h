#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "core/Signal.h"
#include "engine/Ref.h"

namespace Vesk {

class Node;
class Component;
struct InputEvent;

/// Pointer input for the scene: the input pass of each frame takes the window's events and hands them to the
/// components under the pointer, found by the same walk that draws, front-most first.
///
/// A press goes to the nearest node, from the hit one up, with a component that takes presses; its release goes to
/// that same node wherever the pointer is then. A click is a release over the node that would take the click, with
/// no drag in between. A drag begins once the pointer has moved `DRAG_THRESHOLD` units from where it went down; it
/// goes to the nearest node that takes drags, which keeps it to its end. The owner may refuse it in `OnBeginDrag` or
/// give it up at any time (`dragging = false` or `CancelDrag`); a drag that begins also gets its first `OnDrag` at
/// once. Mouse and touch are one pointer kind, told apart by id (the mouse is 0).

/// One pointer's press, from its down to its up. Handlers may keep it (`shared_from_this`) to read it later.
struct PointerEvent : std::enable_shared_from_this<PointerEvent> {
    int pointerId = 0;
    glm::vec2 position{0.0F};       ///< screen units
    glm::vec2 pressPosition{0.0F};  ///< where it went down
    glm::vec2 delta{0.0F};          ///< since the last event of this pointer
    glm::vec2 scroll{0.0F};         ///< the wheel, in notches
    double pressTime = 0.0;         ///< real seconds
    bool pressed = false;
    /// True from the drag's beginning; a handler clears it to refuse or end the drag.
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<Node> hit;        ///< what is under the pointer now
    Ref<Node> pressNode;  ///< what took the press
    Ref<Node> clickNode;  ///< what would take a click
    Ref<Node> dragOwner;  ///< what takes the drag; cleared to cancel it
    Ref<Node> hoverNode;  ///< what the pointer is over, for enter and exit

    /// Gives up the drag: the owner hears no more of it and no drag follows until the next press.
    void CancelDrag() {
        dragging = false;
        dragOwner.Reset();
    }
};

// The handlers, implemented by components beside `Component`.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEvent& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEvent& event) = 0;
};

/// What takes the keyboard while focused: typed text, the input method's composition, and keys.
class ITextReceiver {
public:
    virtual ~ITextReceiver() = default;
    virtual void OnTextInput(const std::string& text) = 0;
    virtual void OnComposition(const std::string& text, int cursor, int length) = 0;
    virtual void OnKey(std::int32_t key, std::uint32_t modifiers) = 0;
    virtual void OnFocusLost() = 0;
};

namespace Input {

inline constexpr float DRAG_THRESHOLD = 10.0F;

/// The engine's input pass: one window event.
void HandleEvent(const InputEvent& event);

/// Whether the back key (Escape, released) came in this frame's input pass.
bool BackPressed();
/// Raised for each back key, in the input pass.
Signal<>& BackKey();
/// Raised with true when the app is minimised and with false when it is restored; always in pairs. The engine is
/// paused (`Engine::SetPaused`) before the listeners hear of it.
Signal<bool>& Paused();

/// The press of a pointer in progress, or null.
std::shared_ptr<PointerEvent> PointerState(int pointerId);
/// How many pointers are down now. Inside a click or a release, the pointer being released no longer counts.
int PressedPointerCount();

/// The keyboard's receiver (a component that is an `ITextReceiver`); a press anywhere else takes the focus away.
void SetFocus(Component* receiver);
Component* Focused();

/// Shared text: the system clipboard where there is one, else the process's own.
void SetClipboardText(const std::string& text);
std::string ClipboardText();

/// Forgets every pointer, the focus and the back key (tests start from here).
void Reset();

}  // namespace Input

}  // namespace Vesk
