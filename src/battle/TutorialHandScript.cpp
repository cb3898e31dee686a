/*
 * Moves the node with one endless coroutine, which Init restarts and which sets each position
 * through Place.
 */
#include "battle/TutorialHandScript.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"

namespace Vesk {

VESK_SCRIPT(TutorialHandScript);

void TutorialHandScript::Init(glm::vec2 from, glm::vec2 to) {
    _from = from;
    _to = to;
    // Without this, a second Init would leave two loops moving the node.
    _loop.Stop();
    _loop = StartRoutine(Loop());
}

void TutorialHandScript::Place(glm::vec2 at) {
    GetNode().transform.position = {at, 0.0F};
}

Routine<> TutorialHandScript::Loop() {
    while (true) {
        Place(_from);
        co_await WaitRealSeconds{_FROM_WAIT_TIME};
        const double start = Time::RealTime();
        while (true) {
            // At 0.25 s t is 0.25; a late frame at 1.3 s is clamped to 1, which ends the glide.
            const auto t = static_cast<float>(std::clamp((Time::RealTime() - start) / _DRAG_TIME, 0.0, 1.0));
            Place(_from + (_to - _from) * t);
            if (t >= 1.0F) {
                break;
            }
            co_await NextFrame();
        }
        Place(_to);
        co_await WaitRealSeconds{_TO_WAIT_TIME};
    }
}

}  // namespace Vesk
