/*
 * Drives coroutines over frames. Start runs a routine's first step at once; later steps come from
 * RunFrame or RunFixedStep, once the wait that SuspendRoutine or SuspendOnPoll stored in its
 * RoutineState is over. The world's list shares ownership of the states, while a handle holds only
 * a weak pointer. An ended routine goes through Finish, which leaves a dead entry behind, and
 * Compact erases such entries once no walk is under way.
 */
#include <exception>
#include <string>

#include "core/Fault.h"
#include "engine/Routine.h"
#include "engine/scene/World.h"

namespace Vesk {

namespace Detail {

void SuspendRoutine(RoutineState& state, std::coroutine_handle<> frame, RoutineWait wait, double seconds) {
    const World& world = World::Get();
    state.current = frame;
    // A routine stopped during its own step may still reach an await. It then gets no wait, and
    // Resume finishes it as soon as control returns there.
    state.wait = state.stopped ? RoutineWait::None : wait;
    state.pollObject = nullptr;
    state.keepWaiting = nullptr;
    state.pollKeep.reset();
    // Steps and frames are counted apart, so the mark comes from the counter its walk compares
    // with. It keeps a routine from resuming in the very step or frame in which it suspended.
    state.since = wait == RoutineWait::FixedStep ? world.fixedStepCount : world.frameCount;
    if (wait == RoutineWait::GameSeconds) {
        state.until = world.gameTime + seconds;
    } else if (wait == RoutineWait::RealSeconds) {
        state.until = world.realTime + seconds;
    }
}

void SuspendOnPoll(RoutineState& state, std::coroutine_handle<> frame, const void* object,
                   bool (*keepWaiting)(const void*), std::shared_ptr<const void> keep) {
    state.current = frame;
    state.wait = state.stopped ? RoutineWait::None : RoutineWait::Poll;
    state.since = World::Get().frameCount;
    state.pollObject = object;
    state.keepWaiting = keepWaiting;
    state.pollKeep = std::move(keep);
}

}  // namespace Detail

namespace {

// Time comparisons forgive the rounding of summed frame times.
constexpr double TIME_EPSILON = 1e-9;

std::string HostName(const Component* host) {
    return host != nullptr ? "'" + host->GetNode().Name() + "'" : std::string("a destroyed component");
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    const auto state = _state.lock();
    return state != nullptr && RoutineScheduler::IsRunning(*state);
}

void RoutineHandle::Stop() {
    if (const auto state = _state.lock()) {
        RoutineScheduler::Stop(*state);
    }
}

// A routine stopped within its own step reads as not running at once, though its frame lives until
// that step suspends or ends.
bool RoutineScheduler::IsRunning(const RoutineState& state) {
    return state.host != nullptr && !state.stopped;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine<> routine) {
    // Taking the frame empties the routine object; from here on Finish is what destroys the frame.
    const auto frame = std::exchange(routine._frame, {});
    if (!frame) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->top = frame;
    state->current = frame;
    state->host = &host;
    frame.promise().state = state.get();
    ++host._routineCount;
    World::Get().routines._routines.push_back(state);
    RoutineHandle handle;
    handle._state = state;
    Resume(state);
    return handle;
}

// The state is taken by value because a step that starts another routine can grow the list and
// move the slot it was passed from.
void RoutineScheduler::Resume(std::shared_ptr<RoutineState> state) {
    if (state->host == nullptr || state->running) {
        return;
    }
    // The host's memory and the state outlive this step, even if the step destroys the host or stops itself.
    const auto keepHost = state->host->shared_from_this();
    state->running = true;
    state->wait = RoutineWait::None;
    state->current.resume();
    state->running = false;
    // The state stores the outermost frame without its promise type, so the typed handle is
    // rebuilt to reach the error. That must happen before Finish, which destroys the promise with
    // the frame.
    const auto top = std::coroutine_handle<Routine<>::promise_type>::from_address(state->top.address());
    if (top.done()) {
        if (const std::exception_ptr error = top.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                ReportFault("a routine on " + HostName(state->host) + " threw: " + exception.what());
            } catch (...) {
                ReportFault("a routine on " + HostName(state->host) + " threw");
            }
        }
        Finish(*state);
    } else if (state->stopped) {
        Finish(*state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    // Clearing the host first makes a second call return early, even one made by a destructor that
    // runs during the destroy below.
    Component* host = std::exchange(state.host, nullptr);
    if (host == nullptr) {
        return;
    }
    --host->_routineCount;
    state.stopped = true;
    state.wait = RoutineWait::None;
    state.pollKeep.reset();
    state.current = {};
    World::Get().routines._holes = true;
    // Destroying the outermost frame destroys the routines it awaits with it, so every destructor runs.
    if (const auto top = std::exchange(state.top, {})) {
        top.destroy();
    }
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.host == nullptr) {
        return;
    }
    state.stopped = true;
    // A coroutine may be destroyed only while suspended, so a routine that stops itself is just
    // marked here and Resume finishes it after the step.
    if (!state.running) {
        Finish(state);
    }
}

void RoutineScheduler::StopAll(Component& host) {
    if (host._routineCount == 0) {
        return;
    }
    auto& routines = World::Get().routines._routines;
    for (size_t i = 0; i < routines.size() && host._routineCount > 0; ++i) {
        RoutineState* state = routines[i].get();
        if (state->host == &host) {
            Stop(*state);
        }
    }
}

void RoutineScheduler::RunFixedStep() {
    const int64_t step = World::Get().fixedStepCount;
    ++_walking;
    // Routines started during the walk are appended past this count and wait for a later walk.
    // Indexing, unlike an iterator, survives the list growing.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* state = _routines[i].get();
        if (state->host != nullptr && !state->running && state->wait == RoutineWait::FixedStep && step > state->since) {
            Resume(_routines[i]);
        }
    }
    --_walking;
    Compact();
}

void RoutineScheduler::RunFrame() {
    const World& world = World::Get();
    ++_walking;
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* state = _routines[i].get();
        // For a fixed-step wait `since` counts steps, not frames, but the switch below never makes
        // such a wait ready.
        if (state->host == nullptr || state->running || world.frameCount <= state->since) {
            continue;
        }
        bool ready = false;
        switch (state->wait) {
            case RoutineWait::Frame:
                ready = true;
                break;
            case RoutineWait::GameSeconds:
                // Ten frames of 0.1 sum to 0.9999999999999999, which without the margin would miss
                // a deadline of 1.0 and cost one more frame.
                ready = world.gameTime + TIME_EPSILON >= state->until;
                break;
            case RoutineWait::RealSeconds:
                ready = world.realTime + TIME_EPSILON >= state->until;
                break;
            case RoutineWait::Poll:
                try {
                    ready = !state->keepWaiting(state->pollObject);
                } catch (const std::exception& exception) {
                    ReportFault("a wait of a routine on " + HostName(state->host) + " threw: " + exception.what());
                    // The routine is suspended here, so Stop finishes it at once, and `ready` is
                    // still false, so it is not resumed.
                    Stop(*state);
                } catch (...) {
                    ReportFault("a wait of a routine on " + HostName(state->host) + " threw");
                    Stop(*state);
                }
                break;
            case RoutineWait::None:
            case RoutineWait::FixedStep:
                break;
        }
        if (ready) {
            Resume(_routines[i]);
        }
    }
    --_walking;
    Compact();
}

void RoutineScheduler::Compact() {
    if (_walking > 0 || !_holes) {
        return;
    }
    std::erase_if(_routines, [](const auto& state) { return state->host == nullptr; });
    _holes = false;
}

void RoutineScheduler::Clear() {
    // The size is read on each pass, so a routine started by a destructor during the clearing is
    // finished too.
    for (size_t i = 0; i < _routines.size(); ++i) {
        Finish(*_routines[i]);
    }
    _routines.clear();
    _holes = false;
}

}  // namespace Vesk
