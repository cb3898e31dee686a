/*
 * Turns SDL's events into the engine's `InputEvent`, one `Translate` call at a time; `Next` takes
 * the oldest from the queue. Mouse, wheel and touch positions all pass through `FromWindowPoint`,
 * so they depend on the viewport and pixel ratio last given to `SetViewport`. Two things are
 * remembered between events: which pointer id each finger now down has, and whether the app is
 * minimised. One SDL event may give no engine event, one or two, and kinds without a case are
 * dropped.
 */
#include "engine/platform/EventTranslator.h"

#include <SDL.h>

namespace Vesk {
namespace {

// SDL's masks cover the left and right key of each pair, so either one, or both together, sets the
// same single bit.
std::uint32_t Modifiers(Uint16 held) {
    std::uint32_t modifiers = 0;
    if ((held & KMOD_SHIFT) != 0) {
        modifiers |= KeyModifiers::SHIFT;
    }
    if ((held & KMOD_CTRL) != 0) {
        modifiers |= KeyModifiers::CONTROL;
    }
    if ((held & KMOD_ALT) != 0) {
        modifiers |= KeyModifiers::ALT;
    }
    if ((held & KMOD_GUI) != 0) {
        modifiers |= KeyModifiers::COMMAND;
    }
    return modifiers;
}

}  // namespace

// `Translate` passes SDL's key numbers on without a table, so the engine's constants must equal
// them. A mismatch stops the build here.
static_assert(KeyCode::ESCAPE == SDLK_ESCAPE && KeyCode::RETURN == SDLK_RETURN &&
              KeyCode::BACKSPACE == SDLK_BACKSPACE && KeyCode::TAB == SDLK_TAB && KeyCode::SPACE == SDLK_SPACE &&
              KeyCode::DELETE == SDLK_DELETE && KeyCode::RIGHT == SDLK_RIGHT && KeyCode::LEFT == SDLK_LEFT &&
              KeyCode::DOWN == SDLK_DOWN && KeyCode::UP == SDLK_UP && KeyCode::HOME == SDLK_HOME &&
              KeyCode::END == SDLK_END && KeyCode::KEYPAD_ENTER == SDLK_KP_ENTER);

void EventTranslator::SetViewport(const Viewport& viewport, float pixelsPerPoint) {
    _viewport = viewport;
    // The ratio is also divided by for touches, so zero or less falls back to 1.
    _pixelsPerPoint = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
}

// Window points become output pixels first, then units. At a ratio of 2, the point (100, 50) is
// the pixel (200, 100), which the viewport converts.
glm::vec2 EventTranslator::FromWindowPoint(float x, float y) const {
    return _viewport.ToUnits({x * _pixelsPerPoint, y * _pixelsPerPoint});
}

// Gives a finger the same id from its down to its up. Only a down may create one; for other events
// an unknown finger gives -1. Ids start at 1 because the mouse is 0.
int EventTranslator::TouchPointer(std::int64_t finger, bool create) {
    if (const auto found = _touches.find(finger); found != _touches.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    // The smallest id from 1 up that no touch in progress has.
    int id = 1;
    // Each clash raises the id and starts the search again, since a touch already passed may hold
    // the new number. With 1 and 3 in use, 1 clashes once and 2 is taken.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [other, otherId] : _touches) {
            if (otherId == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    _touches.emplace(finger, id);
    return id;
}

// The queue must not be empty when this is called.
InputEvent EventTranslator::Next() {
    InputEvent event = std::move(_queue.front());
    _queue.pop_front();
    return event;
}

void EventTranslator::Translate(const SDL_Event& sdl) {
    InputEvent event;
    // SDL counts in milliseconds: 1500 becomes 1.5 seconds.
    event.time = static_cast<double>(sdl.common.timestamp) / 1000.0;
    switch (sdl.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as touches; their mouse copies would press twice.
            if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT) {
                return;
            }
            event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            event.pointerId = 0;
            event.position = FromWindowPoint(static_cast<float>(sdl.button.x), static_cast<float>(sdl.button.y));
            Push(std::move(event));
            return;
        case SDL_MOUSEMOTION:
            if (sdl.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            event.type = InputEventType::PointerMove;
            event.pointerId = 0;
            event.position = FromWindowPoint(static_cast<float>(sdl.motion.x), static_cast<float>(sdl.motion.y));
            Push(std::move(event));
            return;
        case SDL_MOUSEWHEEL: {
            if (sdl.wheel.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 turns
            // them back, so 1.5 becomes -1.5.
            const float flip = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            event.type = InputEventType::Wheel;
            event.pointerId = 0;
            event.wheel = {sdl.wheel.preciseX * flip, sdl.wheel.preciseY * flip};
            event.position =
                FromWindowPoint(static_cast<float>(sdl.wheel.mouseX), static_cast<float>(sdl.wheel.mouseY));
            Push(std::move(event));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = TouchPointer(sdl.tfinger.fingerId, sdl.type == SDL_FINGERDOWN);
            if (id < 0) {
                return;  // a touch that began before we were listening
            }
            event.type = sdl.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                         : sdl.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                    : InputEventType::PointerMove;
            event.pointerId = id;
            // Touch positions run from 0 to 1 across the window.
            const glm::vec2 points = _viewport.outputSize / _pixelsPerPoint;
            // With an output 1920 pixels wide and a ratio of 2, the window is 960 points wide; a
            // touch at 0.25 is point 240, which `FromWindowPoint` makes pixel 480.
            event.position = FromWindowPoint(sdl.tfinger.x * points.x, sdl.tfinger.y * points.y);
            // Forgotten only after its id has been read, so the up event still carries it; the
            // next finger down may then get the same id.
            if (sdl.type == SDL_FINGERUP) {
                _touches.erase(sdl.tfinger.fingerId);
            }
            Push(std::move(event));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.type = sdl.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            event.key = sdl.key.keysym.sym;
            event.modifiers = Modifiers(sdl.key.keysym.mod);
            event.repeat = sdl.key.repeat != 0;
            // Copied, not moved, because a released Escape or Back key sends the same event a
            // second time with only its type changed.
            Push(event);
            if (sdl.type == SDL_KEYUP && (sdl.key.keysym.sym == SDLK_ESCAPE || sdl.key.keysym.sym == SDLK_AC_BACK)) {
                event.type = InputEventType::Back;
                Push(std::move(event));
            }
            return;
        case SDL_TEXTINPUT:
            event.type = InputEventType::TextInput;
            event.text = sdl.text.text;
            Push(std::move(event));
            return;
        case SDL_TEXTEDITING:
            event.type = InputEventType::TextComposition;
            event.text = sdl.edit.text;
            event.compositionCursor = sdl.edit.start;
            event.compositionLength = sdl.edit.length;
            Push(std::move(event));
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            SetMinimised(true, std::move(event));
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetMinimised(false, std::move(event));
            return;
        case SDL_WINDOWEVENT:
            switch (sdl.window.event) {
                // Not "hidden": a new window on X11 is hidden and shown once as it is mapped.
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetMinimised(true, std::move(event));
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetMinimised(false, std::move(event));
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    event.type = InputEventType::Resized;
                    // Taken from the stored viewport and not from SDL's event, so `SetViewport`
                    // must have been given the new size before this event is translated.
                    event.size = {static_cast<int>(_viewport.outputSize.x), static_cast<int>(_viewport.outputSize.y)};
                    Push(std::move(event));
                    return;
                default:
                    return;
            }
        case SDL_QUIT:
            // A pause is always followed by its resume, even on the way out.
            SetMinimised(false, event);
            event.type = InputEventType::Quit;
            Push(std::move(event));
            return;
        default:
            return;
    }
}

// Several SDL events can tell of one change, such as "restored" followed by "shown". Only a real
// change of state is passed on, so Minimise and Restore strictly alternate, beginning with the
// opposite of the state held at the start.
void EventTranslator::SetMinimised(bool minimised, InputEvent event) {
    if (_minimised == minimised) {
        return;
    }
    _minimised = minimised;
    event.type = minimised ? InputEventType::Minimise : InputEventType::Restore;
    Push(std::move(event));
}

}  // namespace Vesk
