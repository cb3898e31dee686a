#pragma once

// The tutorial's pointing hand: it rests on its start point for a second, glides to its end point over a second,
// rests there a second, and starts again, until whoever made it destroys it. It runs on real time, so it keeps
// pointing while the battle stands still.

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace Vesk {

class TutorialHandScript : public Component {
public:
    static constexpr double _FROM_WAIT_TIME = 1.0;
    static constexpr double _DRAG_TIME = 1.0;
    static constexpr double _TO_WAIT_TIME = 1.0;

    /// Stores both points (world positions) and starts the loop.
    void Init(glm::vec2 from, glm::vec2 to);
    glm::vec2 From() const { return _from; }
    glm::vec2 To() const { return _to; }

private:
    Routine<> Loop();
    void Place(glm::vec2 at);

    glm::vec2 _from{0.0F};
    glm::vec2 _to{0.0F};
    RoutineHandle _loop;
};

}  // namespace Vesk
