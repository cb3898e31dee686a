/*
 * Runs tweens: a Tween is a handle on a shared State, and a running list holds the states to be
 * stepped. The factories list a state as soon as they make it, and the setters then fill it in
 * before it begins. Each StepTweens pass advances the positions and calls Render, which works out
 * the loop and the time within it, and RenderLoopTime then sets a value or renders a sequence's
 * children. Inserting a tween into a sequence marks it nested, which takes it off the list and
 * leaves its timing to the sequence. Finished and killed states leave the list at the end of a
 * pass.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene/World.h"

namespace Vesk {

// Value reads and writes through get and set, Sequence drives its children, Interval only takes up
// time, and Callback fires once as it begins.
enum class TweenKind : uint8_t { Value, Sequence, Interval, Callback };

/// A tween is a pure function of its own time, so a sequence may run it forwards, backwards or again; only its
/// start value (read once, when it first runs) and which callbacks have fired are remembered.
struct Tween::State {
    TweenKind kind = TweenKind::Value;
    Lifetime::Token target;
    Lifetime::Token owner;
    // These flags tell a tween that was given no target or owner from one whose target or owner
    // has gone.
    bool hasTarget = false;
    bool hasOwner = false;

    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
    // An end value, or an offset from the start when `relative` is set. Begin works out `start`
    // and `end` from it once, so a later change to it has no effect on a tween that has begun.
    glm::vec3 to{0.0F};
    glm::vec3 from{0.0F};
    glm::vec3 start{0.0F};
    glm::vec3 end{0.0F};
    bool fromSet = false;
    bool relative = false;

    double duration = 0.0;  // of one loop; for a sequence, the span of its children
    // Waited out once, before the first loop, and not between loops.
    double delay = 0.0;
    // Negative means endless.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool gameTime = false;

    std::function<void()> callback;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;

    struct Child {
        double at = 0.0;
        std::shared_ptr<State> tween;
    };
    std::vector<Child> children;
    // Where the last Append put its tween, which is where Join puts the next one.
    double lastAppendAt = 0.0;

    double position = 0.0;  // own time since it began, its delay included
    // The loop shown last. Render compares it with the new one to notice that a sequence has
    // crossed into another loop.
    int lastLoop = 0;
    bool begun = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool nested = false;  // driven by a sequence
    bool fresh = true;    // not yet seen by a tween pass: its first pass shows it at time 0
    bool listed = false;  // in the running list
};

namespace {

using TweenState = Tween::State;

// The list is allocated once and not freed, so it can still be reached while static objects are
// being destroyed.
std::vector<std::shared_ptr<TweenState>>& Running() {
    static auto* const running = new std::vector<std::shared_ptr<TweenState>>();
    return *running;
}

// An exception from a callback is reported and goes no further, so one bad listener does not stop
// the other tweens of the pass.
void Notify(const std::function<void()>& callback, const char* what) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& error) {
        ReportFault(std::string("a tween's ") + what + " threw: " + error.what());
    } catch (...) {
        ReportFault(std::string("a tween's ") + what + " threw");
    }
}

bool TargetGone(const TweenState& state) {
    return (state.hasTarget && state.target.expired()) || (state.hasOwner && state.owner.expired());
}

double OneLoop(const TweenState& state) {
    return state.duration;
}

// The time a tween takes up in a sequence. A delay of 0.5 and three loops of 2 seconds give 6.5.
// An endless tween counts as one loop, so that the sequence's length stays finite.
double Span(const TweenState& state) {
    const int loops = state.loops < 0 ? 1 : state.loops;
    return state.delay + OneLoop(state) * loops;
}

void Begin(TweenState& state) {
    state.begun = true;
    if (state.kind == TweenKind::Value && !TargetGone(state)) {
        // The start is read here, after the delay, and not when the tween is made, so it picks up
        // whatever earlier tweens left behind. A relative tween from 3 with `to` 2 ends at 5.
        state.start = state.fromSet ? state.from : state.get();
        state.end = state.relative ? state.start + state.to : state.to;
    } else if (state.kind == TweenKind::Callback) {
        Notify(state.callback, "callback");
    }
}

/// Back to before it began, for a sequence that plays its children again: values keep their start, callbacks and
/// completions fire again.
void Rewind(TweenState& state) {
    state.completed = false;
    // Without this a nested sequence would take its next first loop for a loop change and finish
    // an old loop again.
    state.lastLoop = 0;
    if (state.kind == TweenKind::Callback) {
        state.begun = false;
    }
    for (auto& child : state.children) {
        Rewind(*child.tween);
    }
}

// Declared early because Render and RenderChild reach each other through RenderLoopTime.
bool Render(TweenState& state, double time);

// A child that has completed is still rendered, since the sequence may run back into it. The
// `completed` flag only keeps OnComplete from firing on every later pass. A child whose target has
// gone is skipped and its siblings go on.
void RenderChild(TweenState& child, double time) {
    if (child.killed || TargetGone(child)) {
        return;
    }
    if (Render(child, time) && !child.completed) {
        child.completed = true;
        Notify(child.onComplete, "OnComplete");
    }
}

/// Shows the tween at `time` within one loop (0 to its duration), in the loop `loop`.
void RenderLoopTime(TweenState& state, double time, int loop) {
    const double length = OneLoop(state);
    if (state.kind == TweenKind::Value) {
        if (TargetGone(state)) {
            return;
        }
        // A tween without length goes straight to its end value, which also avoids dividing by
        // zero.
        const float progress = length > 0.0 ? static_cast<float>(time / length) : 1.0F;
        const float eased = Evaluate(state.ease, progress);
        glm::vec3 value = state.start + (state.end - state.start) * eased;
        // Each loop starts where the one before ended. From 0 to 10 with a linear ease, halfway
        // through loop 2 gives 5 + 20 = 25.
        if (state.loopType == LoopType::Incremental) {
            value += (state.end - state.start) * static_cast<float>(loop);
        }
        state.set(value);
    } else if (state.kind == TweenKind::Sequence) {
        // A sequence's ease bends the time its children see. With a length of 4 and InQuad, time 2
        // is progress 0.5, eased to 0.25, so the children are shown at time 1.
        const double eased =
            length > 0.0 ? length * static_cast<double>(Evaluate(state.ease, static_cast<float>(time / length))) : 0.0;
        // Children run in the order they were inserted, so when two set the same property in one
        // pass the later one wins. The index and the copied pointer stay valid if a callback
        // inserts another child and the vector grows.
        for (size_t i = 0; i < state.children.size(); ++i) {
            const auto child = state.children[i].tween;
            // The child gets time counted from its own start. At sequence time 1 a child placed at
            // 1.5 gets -0.5, which Render takes as not yet begun.
            RenderChild(*child, eased - state.children[i].at);
        }
    }
}

/// Shows the tween at its own `time` (its delay included); true once it has reached its end.
bool Render(TweenState& state, double time) {
    if (state.killed) {
        return true;
    }
    if (time < state.delay) {
        if (state.begun && state.kind != TweenKind::Callback) {
            RenderLoopTime(state, 0.0, 0);  // a sequence took it back before its start
        }
        return false;
    }
    if (!state.begun) {
        Begin(state);
    }
    const double length = OneLoop(state);
    const double local = time - state.delay;
    int loop = 0;
    double within = 0.0;
    bool ended = false;
    // Without a length there are no loops to count, so the tween ends on its first showing, even
    // an endless one. A sequence holding only callbacks still fires them this way.
    if (length <= 0.0) {
        ended = true;
    } else if (state.loops >= 0 && local >= length * state.loops) {
        // The end belongs to the last loop. With three loops of 2 seconds, time 6 would otherwise
        // count as loop 3 at 0 and show the start value, so it is held at loop 2, time 2.
        ended = true;
        loop = std::max(state.loops - 1, 0);
        within = length;
    } else {
        // With loops of 2 seconds, a local time of 5 is loop 2 at time 1.
        loop = static_cast<int>(std::floor(local / length));
        within = local - length * loop;
    }
    const bool yoyo = state.loopType == LoopType::Yoyo;
    if (loop != state.lastLoop && state.kind == TweenKind::Sequence) {
        // Leaving a loop: finish it (its last callbacks fire), then let the next one play its children again.
        RenderLoopTime(state, yoyo && state.lastLoop % 2 == 1 ? 0.0 : length, state.lastLoop);
        if (!yoyo) {
            for (auto& child : state.children) {
                Rewind(*child.tween);
            }
        } else {
            // Turning round does not rewind the children: their OnComplete can fire again, but
            // callbacks that have fired stay fired.
            for (auto& child : state.children) {
                child.tween->completed = false;
            }
        }
    }
    state.lastLoop = loop;
    // Odd yoyo loops are mirrored: 0.5 into a loop of 2 seconds is shown as 1.5. A yoyo with two
    // loops therefore ends at its start value.
    RenderLoopTime(state, yoyo && loop % 2 == 1 ? length - within : within, loop);
    Notify(state.onUpdate, "OnUpdate");
    return ended;
}

// Only sets flags and fires nothing. Callers that want OnKill heard call it themselves.
void KillTree(TweenState& state) {
    state.killed = true;
    for (auto& child : state.children) {
        KillTree(*child.tween);
    }
}

// The flag keeps a state from being listed twice, as when OnComplete restarts a tween that is
// still in the list. A second entry would advance it twice per pass.
void List(const std::shared_ptr<TweenState>& state) {
    if (!state->listed) {
        state->listed = true;
        Running().push_back(state);
    }
}

// Even a tween meant for a sequence is listed at first. Once it is inserted, the next pass skips
// it and drops it.
std::shared_ptr<TweenState> Make(TweenKind kind) {
    auto state = std::make_shared<TweenState>();
    state->kind = kind;
    List(state);
    return state;
}

// `completed` is set before the callbacks, so a Kill or Complete called from OnComplete does
// nothing, while a Restart clears the flag and the tween plays on. OnKill also follows an ordinary
// completion.
void Finish(TweenState& state) {
    state.completed = true;
    Notify(state.onComplete, "OnComplete");
    Notify(state.onKill, "OnKill");
}

// Two tokens match when neither orders before the other, meaning they share one owner. The expiry
// test keeps a dead token from matching.
bool SameLifetime(const Lifetime::Token& a, const Lifetime::Token& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

namespace Detail {

void StepTweens() {
    auto& running = Running();
    // The count is taken first, so tweens started by callbacks in this pass wait for the next one.
    // Going by index, with a copied pointer, survives the list growing meanwhile.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        const auto state = running[i];
        if (state->killed || state->completed || state->nested) {
            continue;
        }
        if (TargetGone(*state)) {
            KillTree(*state);  // silently: the target is gone, so nothing of it may be touched
            continue;
        }
        // Comes after the target check, so a paused tween is still dropped when its target goes.
        if (state->paused) {
            continue;
        }
        // Adding the frame's time at once would skip the start: with a frame of 0.1 seconds, a
        // tween of 0.1 seconds would be over on its first showing.
        if (state->fresh) {
            state->fresh = false;
        } else {
            state->position += state->gameTime ? Time::DeltaTime() : Time::UnscaledDeltaTime();
        }
        // A callback inside Render may have killed or completed the tween already, and finishing
        // it again would fire its callbacks twice.
        if (Render(*state, state->position) && !state->killed && !state->completed) {
            Finish(*state);
        }
    }
    // Removal waits until the loop is over so that the indices hold. A tween restarted from its
    // own OnComplete is no longer completed and stays. Clearing `listed` lets a later Restart add
    // the others back.
    std::erase_if(running, [](const auto& state) {
        const bool done = state->killed || state->completed || state->nested;
        if (done) {
            state->listed = false;
        }
        return done;
    });
}

// Fires no callbacks. Handles that are still held read as inactive, and Restart refuses them.
void ClearTweens() {
    auto& running = Running();
    for (const auto& state : running) {
        KillTree(*state);
        state->listed = false;
    }
    running.clear();
}

}  // namespace Detail

// Single numbers travel in x of a vec3, so the rest of the code deals with one value type.
Tween Tween::To(const Lifetime& target, std::function<float()> get, std::function<void(float)> set, float to,
                double duration) {
    return To(
        target, [get = std::move(get)] { return glm::vec3(get(), 0.0F, 0.0F); },
        [set = std::move(set)](glm::vec3 value) { set(value.x); }, glm::vec3(to, 0.0F, 0.0F), duration);
}

Tween Tween::To(const Lifetime& target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                glm::vec2 to, double duration) {
    return To(
        target, [get = std::move(get)] { return glm::vec3(get(), 0.0F); },
        [set = std::move(set)](glm::vec3 value) { set({value.x, value.y}); }, glm::vec3(to, 0.0F), duration);
}

Tween Tween::To(const Lifetime& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                glm::vec3 to, double duration) {
    Tween tween;
    tween._state = Make(TweenKind::Value);
    tween._state->target = target.LifeToken();
    tween._state->hasTarget = true;
    tween._state->get = std::move(get);
    tween._state->set = std::move(set);
    tween._state->to = to;
    tween._state->duration = std::max(duration, 0.0);
    return tween;
}

Tween Tween::Sequence() {
    Tween tween;
    tween._state = Make(TweenKind::Sequence);
    // The usual default, OutQuad, would bend the timing of every child.
    tween._state->ease = Ease::Linear;
    return tween;
}

// A node with a UI rectangle stands where its rectangle says, so moving it moves the rectangle.
Tween Tween::Move(Node& node, glm::vec3 to, double duration) {
    // The plain pointer is used only by get and set, which are called after TargetGone has checked
    // the node's lifetime.
    Node* target = &node;
    return To(
        node,
        [target] {
            // The rectangle is looked up on each call, so one added after the tween was made is
            // still followed. Depth stays in the transform in both cases.
            return target->rect ? glm::vec3(target->rect->anchoredPosition, target->transform.position.z)
                                : target->transform.position;
        },
        [target](glm::vec3 value) {
            if (target->rect) {
                target->rect->anchoredPosition = {value.x, value.y};
                target->transform.position.z = value.z;
            } else {
                target->transform.position = value;
            }
        },
        to, duration);
}

Tween Tween::MoveBy(Node& node, glm::vec3 by, double duration) {
    Tween tween = Move(node, by, duration);
    tween.SetRelative();
    return tween;
}

Tween Tween::Scale(Node& node, glm::vec2 to, double duration) {
    Node* target = &node;
    return To(
        node, [target] { return target->transform.scale; },
        [target](glm::vec2 value) { target->transform.scale = value; }, to, duration);
}

// The angle is treated as a plain number, so going from 350 to 10 turns back through 340 degrees
// and does not take the short way.
Tween Tween::Rotate(Node& node, float toDegrees, double duration) {
    Node* target = &node;
    return To(
        node, [target] { return target->transform.rotation; },
        [target](float value) { target->transform.rotation = value; }, toDegrees, duration);
}

Tween Tween::Delay(double seconds) {
    Tween tween;
    tween._state = Make(TweenKind::Interval);
    tween._state->duration = std::max(seconds, 0.0);
    return tween;
}

Tween Tween::Call(std::function<void()> callback) {
    Tween tween;
    tween._state = Make(TweenKind::Callback);
    tween._state->callback = std::move(callback);
    return tween;
}

Tween& Tween::SetEase(Ease ease) {
    if (_state) {
        _state->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    if (_state) {
        _state->delay = std::max(seconds, 0.0);
    }
    return *this;
}

// A count of 0 shows the end value and finishes as soon as the delay is over.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_state) {
        _state->loops = loops < 0 ? -1 : loops;
        _state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (_state) {
        _state->relative = relative;
    }
    return *this;
}

// Fills all three components, so a tween of a point starts with the same number on each axis. The
// getter is then not called.
Tween& Tween::From(float from) {
    if (_state) {
        _state->from = glm::vec3(from);
        _state->fromSet = true;
    }
    return *this;
}

Tween& Tween::SetGameTime(bool gameTime) {
    if (_state) {
        _state->gameTime = gameTime;
    }
    return *this;
}

// A second lifetime besides the target: the tween stops when either has gone, and KillAll finds it
// by either.
Tween& Tween::SetOwner(const Lifetime& owner) {
    if (_state) {
        _state->owner = owner.LifeToken();
        _state->hasOwner = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_state) {
        _state->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (_state) {
        _state->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (_state) {
        _state->onKill = std::move(callback);
    }
    return *this;
}

// The child's span is measured now, so its delay, loops and duration must be set before it is
// inserted. A child of 2.5 seconds placed at 1 stretches the sequence to at least 3.5. If the
// insertion is refused, the child keeps running by itself.
Tween& Tween::Insert(double atSeconds, Tween tween) {
    if (!_state || !tween._state || _state->kind != TweenKind::Sequence || tween._state == _state) {
        return *this;
    }
    tween._state->nested = true;
    const double at = std::max(atSeconds, 0.0);
    _state->duration = std::max(_state->duration, at + Span(*tween._state));
    _state->children.push_back({at, std::move(tween._state)});
    return *this;
}

Tween& Tween::Append(Tween tween) {
    if (_state) {
        // Noted before Insert makes the sequence longer. After appending 1 second and then 2
        // seconds it is 1, so a Join starts together with the second tween.
        _state->lastAppendAt = _state->duration;
        Insert(_state->lastAppendAt, std::move(tween));
    }
    return *this;
}

Tween& Tween::Join(Tween tween) {
    if (_state) {
        Insert(_state->lastAppendAt, std::move(tween));
    }
    return *this;
}

Tween& Tween::AppendInterval(double seconds) {
    return Append(Delay(seconds));
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
    return Append(Call(std::move(callback)));
}

void Tween::Pause() {
    if (_state) {
        _state->paused = true;
    }
}

void Tween::Play() {
    if (_state) {
        _state->paused = false;
    }
}

// Brings back a completed tween but not a killed one. Values go back to the start they first read,
// without reading it again.
void Tween::Restart() {
    if (!_state || _state->killed || _state->nested) {
        return;
    }
    Rewind(*_state);
    _state->position = 0.0;
    _state->paused = false;
    _state->fresh = true;
    List(_state);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) {
        return;
    }
    if (complete) {
        Complete();
    }
    if (_state->killed) {
        return;
    }
    // When Complete has just finished the tween, OnKill has already been called.
    const bool notify = !_state->completed;
    KillTree(*_state);
    if (notify) {
        Notify(_state->onKill, "OnKill");
    }
}

void Tween::Complete() {
    if (!IsActive() || _state->nested) {
        return;
    }
    if (TargetGone(*_state)) {
        KillTree(*_state);
        return;
    }
    if (_state->loops < 0) {
        // Endless: end where the loop under way ends.
        if (!_state->begun) {
            // The tween may still be in its delay, with its start not yet read, and rendering
            // needs both ends.
            Begin(*_state);
        }
        const bool backwards = _state->loopType == LoopType::Yoyo && _state->lastLoop % 2 == 1;
        RenderLoopTime(*_state, backwards ? 0.0 : OneLoop(*_state), _state->lastLoop);
        Notify(_state->onUpdate, "OnUpdate");
    } else {
        // Jumps past the delay and all loops, so Render takes its ending branch and shows the
        // final value.
        _state->position = Span(*_state);
        Render(*_state, _state->position);
    }
    if (!_state->killed) {
        Finish(*_state);
    }
}

bool Tween::IsActive() const {
    return _state && !_state->killed && !_state->completed;
}

bool Tween::IsPlaying() const {
    return IsActive() && !_state->paused;
}

// Leaves the delay out, unlike Span: three loops of 2 seconds give 6 whatever the delay.
double Tween::Duration(bool withLoops) const {
    if (!_state) {
        return 0.0;
    }
    if (!withLoops) {
        return OneLoop(*_state);
    }
    return _state->loops < 0 ? std::numeric_limits<double>::infinity() : OneLoop(*_state) * _state->loops;
}

int Tween::KillAll(const Lifetime& target, bool complete) {
    const Lifetime::Token token = target.LifeToken();
    // Killing runs callbacks, which may start tweens: work on a copy of the list.
    const auto running = Running();
    int killed = 0;
    for (const auto& state : running) {
        // A nested tween is left to its sequence, which is itself matched through the owner set on
        // it.
        if (state->killed || state->completed || state->nested) {
            continue;
        }
        if ((state->hasTarget && SameLifetime(state->target, token)) ||
            (state->hasOwner && SameLifetime(state->owner, token))) {
            Tween tween;
            tween._state = state;
            tween.Kill(complete);
            ++killed;
        }
    }
    return killed;
}

}  // namespace Vesk
