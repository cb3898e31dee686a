/*
 * Turns raw pointer, wheel, key and app events into calls on the components of the node tree.
 * HandleEvent is the way in: pointer events raycast the scene, and the hit node's chain of parents
 * is searched for the nearest node that handles each kind of call. Each pointer id has a record
 * that carries a gesture from press through moves to release, while text and keys go to the one
 * focused component. All of it lives in a single process-wide state that Reset replaces. Handlers
 * run in the middle of these steps and may destroy nodes or call back into Input, so flags are set
 * before calls and nodes are held as Ref.
 */
#include "engine/input/Pointer.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <vector>

#include <SDL.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/SceneDrawing.h"

namespace Vesk {
namespace {

struct State {
    // Keyed by pointer id. Id 0 is the mouse, whose record stays between presses to carry its
    // hover; a touch's record is erased when its finger lifts.
    std::map<int, std::shared_ptr<PointerEvent>> pointers;
    Ref<Component> focus;
    // Frame number of the latest Back event. BackPressed compares it for equality, so it needs no
    // clearing when the frame ends.
    int64_t backFrame = -1;
    Signal<> back;
    Signal<bool> paused;
    // Makes Minimise and Restore act once per pair: a repeat of either finds the flag already set
    // that way and does nothing.
    bool minimised = false;
    // The last text set through Input, used for reading when SDL's video is not running or its
    // clipboard has no text.
    std::string clipboard;
};

State& Get() {
    static State state;
    return state;
}

/// Every live, enabled component of `node` that handles `H`.
template <class H>
std::vector<std::pair<Ref<Component>, H*>> HandlersOn(const Node& node) {
    // The result is a copy of the list, so a handler that adds or removes components does not
    // disturb the loop that is calling it.
    std::vector<std::pair<Ref<Component>, H*>> found;
    if (!node.ActiveInHierarchy()) {
        return found;
    }
    for (const auto& component : node.Components()) {
        if (auto* handler = dynamic_cast<H*>(component.get()); handler != nullptr && component->IsEnabled()) {
            found.emplace_back(component.get(), handler);
        }
    }
    return found;
}

/// The nearest node from `node` up that handles `H`.
template <class H>
Node* HandlerNode(Node* node) {
    for (Node* each = node; each != nullptr; each = each->Parent()) {
        // A node whose handlers are all disabled counts as having none, so the search goes on
        // upwards: a press on a disabled button can be taken by a panel around it.
        if (!HandlersOn<H>(*each).empty()) {
            return each;
        }
    }
    return nullptr;
}

/// Calls `H` on the node's handlers; a handler destroyed by an earlier one of the same call is skipped.
template <class H, class Call>
void Send(const Ref<Node>& target, Call call) {
    if (Node* node = target.Get()) {
        for (auto& [component, handler] : HandlersOn<H>(*node)) {
            if (component) {
                call(*handler);
            }
        }
    }
}

std::vector<Node*> Chain(Node* node) {
    std::vector<Node*> chain;
    for (Node* each = node; each != nullptr; each = each->Parent()) {
        chain.push_back(each);
    }
    return chain;
}

/// Exits from what the pointer left and enters into what it came over, along both chains of parents.
void UpdateHover(PointerEvent& event, Node* now) {
    // Parents shared by both chains hear nothing. Moving from Panel/A to Panel/B sends an exit to
    // A and an enter to B, but none to Panel. A null node gives an empty chain, so leaving
    // everything exits the whole old chain.
    Node* before = event.hoverNode.Get();
    if (before == now) {
        return;
    }
    const auto oldChain = Chain(before);
    const auto newChain = Chain(now);
    const std::vector<Ref<Node>> leaving = [&] {
        std::vector<Ref<Node>> nodes;
        for (Node* each : oldChain) {
            if (std::ranges::find(newChain, each) == newChain.end()) {
                nodes.emplace_back(each);
            }
        }
        return nodes;
    }();
    std::vector<Ref<Node>> entering;
    // Enters run from the outermost node inwards, whereas exits run from the innermost outwards,
    // so a parent is entered before its child and left after it.
    for (auto each : std::ranges::reverse_view(newChain)) {
        if (std::ranges::find(oldChain, each) == oldChain.end()) {
            entering.emplace_back(each);
        }
    }
    // Stored before any call goes out, so a handler that causes another hover update compares
    // against the new node and does not repeat these exits.
    event.hoverNode = now;
    for (const Ref<Node>& node : leaving) {
        Send<IPointerExitHandler>(node, [&](IPointerExitHandler& handler) { handler.OnPointerExit(event); });
    }
    for (const Ref<Node>& node : entering) {
        Send<IPointerEnterHandler>(node, [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(event); });
    }
}

// Makes the record at first sight of an id, since a mouse moves and scrolls before it is ever
// pressed. Callers copy the pointer to hold the record while handlers run.
std::shared_ptr<PointerEvent>& PointerFor(int id) {
    auto& pointer = Get().pointers[id];
    if (!pointer) {
        pointer = std::make_shared<PointerEvent>();
        pointer->pointerId = id;
    }
    return pointer;
}

// The flag drops before the call, so a nested end finds no drag and OnEndDrag goes out once. If
// the drag's owner has been destroyed, nobody is told and only the flag is cleared.
void EndDrag(PointerEvent& event) {
    if (event.dragging && event.dragOwner) {
        event.dragging = false;
        Send<IEndDragHandler>(event.dragOwner, [&](IEndDragHandler& handler) { handler.OnEndDrag(event); });
    }
    event.dragging = false;
}

/// Ends a press whose release will never come (the app went away, or the platform lost the release): what was
/// pressed rises and a drag ends, with no click.
void AbandonPress(const std::shared_ptr<PointerEvent>& keep) {
    PointerEvent& event = *keep;
    if (!event.pressed) {
        return;
    }
    // Cleared ahead of the calls, so abandoning the same press again from within a handler returns
    // at once.
    event.pressed = false;
    event.eligibleForClick = false;
    Send<IPointerUpHandler>(event.pressNode, [&](IPointerUpHandler& handler) { handler.OnPointerUp(event); });
    EndDrag(event);
    event.pressNode.Reset();
    event.clickNode.Reset();
    event.dragOwner.Reset();
}

// Gathers the pressed records first, because the handlers called while abandoning may change the
// map that is being walked.
void AbandonAllPresses() {
    std::vector<std::shared_ptr<PointerEvent>> pressed;
    for (const auto& [id, pointer] : Get().pointers) {
        if (pointer->pressed) {
            pressed.push_back(pointer);
        }
    }
    for (const auto& pointer : pressed) {
        AbandonPress(pointer);
    }
}

// Starts a press and settles who will take part in it. The nodes for press, click and drag are
// searched for separately and may differ: on a button inside a scrolling list, the button can own
// the click while the list owns the drag.
void PointerDown(const InputEvent& input) {
    if (const auto found = Get().pointers.find(input.pointerId); found != Get().pointers.end()) {
        const auto previous = found->second;
        AbandonPress(previous);
    }
    // A new press gets a new record, so a handler that kept the last one keeps it as it ended.
    auto& slot = Get().pointers[input.pointerId];
    auto previous = slot;
    slot = std::make_shared<PointerEvent>();
    PointerEvent& event = *slot;
    event.pointerId = input.pointerId;
    // The hover carries over to the new record, so a mouse already over a button does not enter it
    // again when it presses.
    if (previous) {
        event.hoverNode = previous->hoverNode;
    }
    event.position = event.pressPosition = input.position;
    event.pressTime = Time::RealTime();
    event.pressed = true;
    event.eligibleForClick = true;
    Node* hit = SceneDrawing::Raycast(input.position);
    event.hit = hit;
    UpdateHover(event, hit);

    // Focus goes with the press: to a text receiver under the pointer, else nowhere.
    Node* receiver = HandlerNode<ITextReceiver>(hit);
    // This only takes focus away, and keeps it when the press lands on the focused component's own
    // node. Gaining focus is left to whoever calls Input::SetFocus.
    if (Component* focused = Get().focus.Get();
        focused != nullptr && (receiver == nullptr || &focused->GetNode() != receiver)) {
        Input::SetFocus(nullptr);
    }

    Node* pressNode = HandlerNode<IPointerDownHandler>(hit);
    Node* clickNode = HandlerNode<IPointerClickHandler>(hit);
    // With no press handler in the chain, the click node stands in, so that a node handling only
    // release and click still gets its OnPointerUp.
    event.pressNode = pressNode != nullptr ? pressNode : clickNode;
    event.clickNode = clickNode;
    event.dragOwner = HandlerNode<IDragHandler>(hit);
    const std::shared_ptr<PointerEvent> keep = slot;
    Send<IPointerDownHandler>(event.pressNode, [&](IPointerDownHandler& handler) { handler.OnPointerDown(event); });
}

// Without a press, or with no drag handler under it, a move only updates position and hover.
// Otherwise it may begin a drag, and the move that begins one also delivers the first OnDrag.
void PointerMove(const InputEvent& input) {
    const std::shared_ptr<PointerEvent> keep = PointerFor(input.pointerId);
    PointerEvent& event = *keep;
    event.delta = input.position - event.position;
    event.position = input.position;
    Node* hit = SceneDrawing::Raycast(input.position);
    event.hit = hit;
    UpdateHover(event, hit);
    if (!event.pressed || !event.dragOwner) {
        return;
    }
    if (!event.dragging) {
        const glm::vec2 moved = event.position - event.pressPosition;
        // Distance is measured from the press point, not the last move, so slow drifting adds up.
        // Both sides are squared: were the threshold 10, a move of (6, 8) gives 36 + 64 = 100,
        // which is not below 100, and the drag begins.
        if (moved.x * moved.x + moved.y * moved.y < Input::DRAG_THRESHOLD * Input::DRAG_THRESHOLD) {
            return;
        }
        // Set before OnBeginDrag, so a handler refuses the drag by having the flag false when it
        // returns. The click is lost either way, even if the drag is refused.
        event.dragging = true;
        event.eligibleForClick = false;
        // Whatever took the press but not the drag lets go: a button under a list rises again.
        if (event.pressNode && event.pressNode != event.dragOwner) {
            Send<IPointerUpHandler>(event.pressNode, [&](IPointerUpHandler& handler) { handler.OnPointerUp(event); });
            // Forgotten here so that the final release does not send this node a second
            // OnPointerUp. A press node that also owns the drag is kept and hears the release as
            // usual.
            event.pressNode.Reset();
        }
        Send<IBeginDragHandler>(event.dragOwner, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(event); });
        if (!event.dragging || !event.dragOwner) {
            event.CancelDrag();  // refused: no drag follows this press
            return;
        }
    }
    Send<IDragHandler>(event.dragOwner, [&](IDragHandler& handler) {
        // Checked for each handler, since an earlier one on the same node may have cancelled the
        // drag.
        if (event.dragging) {
            handler.OnDrag(event);
        }
    });
}

void PointerUp(const InputEvent& input) {
    const auto found = Get().pointers.find(input.pointerId);
    if (found == Get().pointers.end()) {
        return;
    }
    if (!found->second->pressed) {
        // The press was let go already; a touch still ends with its finger.
        if (input.pointerId != 0) {
            const std::shared_ptr<PointerEvent> keep = found->second;
            UpdateHover(*keep, nullptr);
            Get().pointers.erase(input.pointerId);
        }
        return;
    }
    const std::shared_ptr<PointerEvent> keep = found->second;
    PointerEvent& event = *keep;
    event.delta = input.position - event.position;
    event.position = input.position;
    Node* hit = SceneDrawing::Raycast(input.position);
    event.hit = hit;
    // Cleared before the handlers run, so Input::PointerState already gives null for this pointer
    // inside OnPointerUp and OnPointerClick.
    event.pressed = false;
    Send<IPointerUpHandler>(event.pressNode, [&](IPointerUpHandler& handler) { handler.OnPointerUp(event); });
    // The release need not hit the same node as the press, only lead up to the same click node:
    // pressing a button's icon and releasing on its label still clicks. A drag that began has
    // already cleared the eligibility.
    if (event.eligibleForClick && event.clickNode && HandlerNode<IPointerClickHandler>(hit) == event.clickNode.Get()) {
        Send<IPointerClickHandler>(event.clickNode,
                                   [&](IPointerClickHandler& handler) { handler.OnPointerClick(event); });
    }
    EndDrag(event);
    event.pressNode.Reset();
    event.clickNode.Reset();
    event.dragOwner.Reset();
    event.eligibleForClick = false;
    // A touch ends with its finger: it leaves what it was over. The mouse stays where it is.
    if (input.pointerId != 0) {
        UpdateHover(event, nullptr);
        Get().pointers.erase(input.pointerId);
    }
}

void Wheel(const InputEvent& input) {
    const std::shared_ptr<PointerEvent> keep = PointerFor(input.pointerId);
    PointerEvent& event = *keep;
    // The scroll amount is set for the length of this call only, so later events on the same
    // record do not carry an old wheel turn.
    event.scroll = input.wheel;
    Node* hit = SceneDrawing::Raycast(input.position);
    Send<IScrollHandler>(Ref<Node>(HandlerNode<IScrollHandler>(hit)),
                         [&](IScrollHandler& handler) { handler.OnScroll(event); });
    event.scroll = glm::vec2(0.0F);
}

// A focused component that is inactive or disabled keeps its focus but receives nothing, so typing
// is dropped until it is active again.
ITextReceiver* Receiver() {
    Component* focused = Get().focus.Get();
    return focused != nullptr && focused->IsActiveAndEnabled() ? dynamic_cast<ITextReceiver*>(focused) : nullptr;
}

}  // namespace

void Input::HandleEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown:
            PointerDown(event);
            break;
        case InputEventType::PointerMove:
            PointerMove(event);
            break;
        case InputEventType::PointerUp:
            PointerUp(event);
            break;
        case InputEventType::Wheel:
            Wheel(event);
            break;
        case InputEventType::Back:
            // Recorded before the signal fires, so a listener that asks BackPressed gets true.
            Get().backFrame = Time::FrameCount();
            Get().back.Invoke();
            break;
        case InputEventType::TextInput:
            if (ITextReceiver* receiver = Receiver()) {
                receiver->OnTextInput(event.text);
            }
            break;
        case InputEventType::TextComposition:
            if (ITextReceiver* receiver = Receiver()) {
                receiver->OnComposition(event.text, event.compositionCursor, event.compositionLength);
            }
            break;
        case InputEventType::KeyDown:
            if (ITextReceiver* receiver = Receiver()) {
                receiver->OnKey(event.key, event.modifiers);
            }
            break;
        case InputEventType::Minimise:
            if (!Get().minimised) {
                Get().minimised = true;
                // The engine pauses itself, so no game code has to remember to: game time stops and nothing is
                // drawn until the matching restore.
                Engine::Instance().SetPaused(true);
                // Listeners hear first, so that one can cancel a drag that must not end as a drop; what is still
                // pressed afterwards is let go with no click.
                Get().paused.Invoke(true);
                AbandonAllPresses();
            }
            break;
        case InputEventType::Restore:
            // A Restore with no Minimise before it is ignored, so it cannot resume an engine
            // paused for another reason. On a real one the engine is running again before
            // listeners hear.
            if (Get().minimised) {
                Get().minimised = false;
                Engine::Instance().SetPaused(false);
                Get().paused.Invoke(false);
            }
            break;
        default:
            break;
    }
}

bool Input::BackPressed() {
    return Get().backFrame == Time::FrameCount();
}
Signal<>& Input::BackKey() {
    return Get().back;
}
Signal<bool>& Input::Paused() {
    return Get().paused;
}

// Gives null for a pointer that merely hovers. A caller may hold on to the record after the
// release, because the next press makes a new one.
std::shared_ptr<PointerEvent> Input::PointerState(int pointerId) {
    const auto found = Get().pointers.find(pointerId);
    return found != Get().pointers.end() && found->second->pressed ? found->second : nullptr;
}

int Input::PressedPointerCount() {
    int count = 0;
    for (const auto& [id, pointer] : Get().pointers) {
        count += pointer->pressed ? 1 : 0;
    }
    return count;
}

void Input::SetFocus(Component* receiver) {
    State& state = Get();
    Component* old = state.focus.Get();
    if (old == receiver) {
        return;
    }
    // Changed before OnFocusLost, so the component losing focus already sees the new one through
    // Input::Focused. The new receiver gets no call from here.
    state.focus = receiver;
    if (auto* lost = dynamic_cast<ITextReceiver*>(old)) {
        lost->OnFocusLost();
    }
    // The platform's text input (and its input method) runs while something takes text.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (receiver != nullptr) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

Component* Input::Focused() {
    return Get().focus.Get();
}

void Input::SetClipboardText(const std::string& text) {
    Get().clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetClipboardText(text.c_str());
    }
}

std::string Input::ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        char* text = SDL_GetClipboardText();
        std::string result = text != nullptr ? text : "";
        // SDL allocates the text it returns and the caller must free it, which is why it is copied
        // into the string first.
        SDL_free(text);
        return result;
    }
    return Get().clipboard;
}

// Drops everything without telling anyone: no release, exit, end of drag or lost focus is sent,
// and listeners on the back and pause signals must connect again.
void Input::Reset() {
    Get() = State{};
}

}  // namespace Vesk
