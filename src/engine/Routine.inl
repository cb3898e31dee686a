#pragma once

// The coroutine machinery behind Routine.h. A started routine is a chain of frames: the routine that was started and
// the routines it awaits, innermost last. The chain shares one RoutineState, which the engine's scheduler polls; the
// innermost frame records what it waits on there, and the engine resumes that frame when the wait is over.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Vesk {

class Component;

/// What a suspended routine waits on.
enum class RoutineWait : uint8_t { None, Frame, FixedStep, GameSeconds, RealSeconds, Poll };

/// The bookkeeping of one started routine. Small on purpose: a battle may run hundreds of them.
struct RoutineState {
    std::coroutine_handle<> top;      // the routine that was started; its frame owns the frames it awaits
    std::coroutine_handle<> current;  // the innermost frame, which the next resume continues
    Component* host = nullptr;        // null once the routine has ended
    int64_t since = 0;                // the frame or fixed step in which the wait began
    double until = 0.0;               // for timed waits
    const void* pollObject = nullptr;
    bool (*keepWaiting)(const void*) = nullptr;
    std::shared_ptr<const void> pollKeep;  // keeps a shared wait object alive while it is waited on
    RoutineWait wait = RoutineWait::None;
    bool running = false;  // inside a resume: a stop then only marks it
    bool stopped = false;
};

namespace Detail {

/// Records a wait on the state; defined beside the scheduler, where the clock is.
void SuspendRoutine(RoutineState& state, std::coroutine_handle<> frame, RoutineWait wait, double seconds);
void SuspendOnPoll(RoutineState& state, std::coroutine_handle<> frame, const void* object,
                   bool (*keepWaiting)(const void*), std::shared_ptr<const void> keep);

struct TimedAwaiter {
    RoutineState* state;
    RoutineWait wait;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> frame) const { SuspendRoutine(*state, frame, wait, seconds); }
    void await_resume() const noexcept {}
};

/// A condition or wait object: tested at once, then once a frame.
struct PollAwaiter {
    RoutineState* state;
    const void* object;
    bool (*keepWaiting)(const void*);
    std::shared_ptr<const void> keep;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> frame) {
        if (!state->stopped && !keepWaiting(object)) {
            return false;
        }
        SuspendOnPoll(*state, frame, object, keepWaiting, std::move(keep));
        return true;
    }
    void await_resume() const noexcept {}
};

template <class T>
struct RoutinePromise;

struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting routine, resumed when this one ends
    std::exception_ptr error;

    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> frame) const noexcept {
            const std::coroutine_handle<> next = frame.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    TimedAwaiter await_transform(NextFrame /*wait*/) const { return {state, RoutineWait::Frame, 0.0}; }
    TimedAwaiter await_transform(NextFixedStep /*wait*/) const { return {state, RoutineWait::FixedStep, 0.0}; }
    TimedAwaiter await_transform(WaitSeconds wait) const { return {state, RoutineWait::GameSeconds, wait.seconds}; }
    TimedAwaiter await_transform(WaitRealSeconds wait) const { return {state, RoutineWait::RealSeconds, wait.seconds}; }
    // The condition lives in the awaiting frame for as long as the co_await expression, which spans the wait.
    PollAwaiter await_transform(const WaitUntil& wait) const {
        return {state, &wait.condition,
                [](const void* condition) { return !(*static_cast<const std::function<bool()>*>(condition))(); },
                nullptr};
    }
    PollAwaiter await_transform(const WaitWhile& wait) const {
        return {state, &wait.condition,
                [](const void* condition) { return (*static_cast<const std::function<bool()>*>(condition))(); },
                nullptr};
    }
    template <WaitObject W>
    PollAwaiter await_transform(const W& wait) const {
        return {state, &wait,
                [](const void* object) { return static_cast<bool>(static_cast<const W*>(object)->KeepWaiting()); },
                nullptr};
    }
    template <WaitObject W>
    PollAwaiter await_transform(std::shared_ptr<W> wait) const {
        const void* object = wait.get();
        return {state, object,
                [](const void* each) { return static_cast<bool>(static_cast<const W*>(each)->KeepWaiting()); },
                std::move(wait)};
    }
    template <class U>
    auto await_transform(Routine<U>&& routine) const;
    template <class U>
    auto await_transform(Routine<U>& routine) const;
};

template <class T>
struct RoutinePromise : RoutinePromiseBase {
    std::optional<T> value;
    Routine<T> get_return_object();
    template <class V>
        requires std::is_convertible_v<V&&, T>
    void return_value(V&& result) {
        value.emplace(std::forward<V>(result));
    }
};

template <>
struct RoutinePromise<void> : RoutinePromiseBase {
    Routine<void> get_return_object();
    void return_void() const noexcept {}
};

template <class T>
struct RoutineAwaiter;

}  // namespace Detail

template <class T>
class [[nodiscard]] Routine {
public:
    using promise_type = Detail::RoutinePromise<T>;

    /// An empty routine: awaiting it ends at once (a `Routine<T>` with a result then throws).
    Routine() = default;
    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool IsEmpty() const { return !_frame; }

private:
    friend struct Detail::RoutinePromise<T>;
    friend struct Detail::RoutineAwaiter<T>;
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> frame) : _frame(frame) {}
    void Release() {
        if (_frame) {
            std::exchange(_frame, {}).destroy();
        }
    }

    std::coroutine_handle<promise_type> _frame;
};

namespace Detail {

template <class T>
Routine<T> RoutinePromise<T>::get_return_object() {
    return Routine<T>(std::coroutine_handle<RoutinePromise<T>>::from_promise(*this));
}

inline Routine<void> RoutinePromise<void>::get_return_object() {
    return Routine<void>(std::coroutine_handle<RoutinePromise<void>>::from_promise(*this));
}

/// Runs an awaited routine inline, inside the awaiting one's chain, and gives its result or its exception.
template <class T>
struct RoutineAwaiter {
    RoutineState* state;
    Routine<T>* routine;

    bool await_ready() const noexcept { return !routine->_frame || routine->_frame.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) const {
        if (state->stopped) {
            state->current = awaiting;
            state->wait = RoutineWait::None;
            return std::noop_coroutine();
        }
        auto& promise = routine->_frame.promise();
        promise.state = state;
        promise.continuation = awaiting;
        state->current = routine->_frame;
        return routine->_frame;
    }
    T await_resume() const {
        if (!routine->_frame) {
            if constexpr (std::is_void_v<T>) {
                return;
            } else {
                throw std::logic_error("awaited an empty routine");
            }
        }
        auto& promise = routine->_frame.promise();
        if (promise.error) {
            std::rethrow_exception(promise.error);
        }
        if constexpr (!std::is_void_v<T>) {
            if (!promise.value) {
                throw std::logic_error("awaited a routine that did not finish");
            }
            return std::move(*promise.value);
        }
    }
};

template <class U>
auto RoutinePromiseBase::await_transform(Routine<U>&& routine) const {
    return RoutineAwaiter<U>{state, &routine};
}
template <class U>
auto RoutinePromiseBase::await_transform(Routine<U>& routine) const {
    return RoutineAwaiter<U>{state, &routine};
}

}  // namespace Detail

}  // namespace Vesk
