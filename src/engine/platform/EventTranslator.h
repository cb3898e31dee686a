#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/platform/InputEvent.h"
#include "engine/render/Viewport.h"

union SDL_Event;

namespace Vesk {

/// Turns SDL's events into `InputEvent`s in game units. Apart from the window so that it can be fed events in tests.
///
/// It keeps what the translation needs: the viewport, the ratio of pixels to window points, the touches in progress
/// and whether the window is minimised, so that minimise and restore always pair up.
class EventTranslator {
public:
    /// How the game's screen lies in the output, and the output's pixels per window point (1, or more on a
    /// high-density screen).
    void SetViewport(const Viewport& viewport, float pixelsPerPoint);

    /// Adds what one SDL event means to the queue (nothing, one event or several).
    void Translate(const SDL_Event& event);
    bool HasEvent() const { return !_queue.empty(); }
    InputEvent Next();

    bool IsMinimised() const { return _minimised; }

private:
    void Push(InputEvent event) { _queue.push_back(std::move(event)); }
    /// Pushes Minimise or Restore when the state changes, so the two always alternate.
    void SetMinimised(bool minimised, InputEvent event);
    glm::vec2 FromWindowPoint(float x, float y) const;
    int TouchPointer(std::int64_t finger, bool create);

    Viewport _viewport;
    float _pixelsPerPoint = 1.0f;
    std::deque<InputEvent> _queue;
    std::unordered_map<std::int64_t, int> _touches;
    bool _minimised = false;
};

}  // namespace Vesk
