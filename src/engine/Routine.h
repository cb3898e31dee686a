#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>

namespace Vesk {

/// Routines are C++20 coroutines that the engine resumes inside the frame.
///
/// A `Routine<T>` is lazy: nothing runs until it is started on a component (`Component::StartRoutine`) or awaited by
/// another routine. Starting runs it at once up to its first wait; awaiting runs it inline and gives its result.
/// A started routine belongs to its host component and ends when the host is destroyed or its node deactivated: the
/// frame is destroyed then, so every destructor in it runs (clean-up is a scope guard). A routine stopped from inside
/// its own step finishes that step, and its frame is freed later. An exception that escapes a started routine ends
/// it and is reported as a fault; one that escapes an awaited routine reaches the awaiting one.
///
/// Rules that keep routines safe: parameters are taken by value (a reference parameter may dangle by the next frame);
/// a lambda that captures is never itself a coroutine (its captures die with the lambda object); a routine that is
/// made and dropped is a compile error.
///
/// What a routine can wait on (each is `co_await`ed):
/// - `NextFrame()`: resumes in the next frame's routine pass.
/// - `NextFixedStep()`: resumes in the next fixed step, after the `OnFixedStep` callbacks.
/// - `WaitSeconds(s)`: game seconds (scaled time); `WaitRealSeconds(s)`: real seconds, also while the time scale is 0.
/// - `WaitUntil(condition)` / `WaitWhile(condition)`: the condition is tested once a frame, first at once.
/// - a wait object: anything with `bool KeepWaiting() const`, tested once a frame, first at once; taken by
///   `std::shared_ptr` or by reference to an object that lives in the awaiting routine's frame.
/// - a tween (`Tween`): until it completes or is killed.
/// - another routine: until it ends; gives its result.
template <class T = void>
class [[nodiscard]] Routine;

/// A started routine, seen from outside. Weak: it never keeps the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    /// Ends the routine (at once, or after its current step when called from inside it).
    void Stop();

private:
    friend class Component;
    friend class RoutineScheduler;
    std::weak_ptr<struct RoutineState> _state;
};

/// Awaitables.
struct NextFrame {};
struct NextFixedStep {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

template <class W>
concept WaitObject = requires(const W& wait) {
    { wait.KeepWaiting() } -> std::convertible_to<bool>;
};

}  // namespace Vesk

#include "engine/Routine.inl"  // IWYU pragma: keep
