#pragma once

// The base of the app's own wait objects: a wait object that runs its own routine on a host component and settles
// once, in success with a result or in failure. The routine starts inside the constructor and runs at once up to
// its first wait; it ends with its host, and a wait object whose host is gone before it settled stays Running.
// A routine waits on it by `co_await`ing it (it is polled once a frame). Hold it by shared_ptr (MakeYield) or in the
// waiting routine's frame.

#include <exception>
#include <memory>
#include <utility>

#include "core/Yield.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Vesk {

template <class T>
class BaseYield : public IBaseYield<T> {
public:
    using ResultType = T;
    ~BaseYield() override = default;
    BaseYield(const BaseYield&) = delete;
    BaseYield& operator=(const BaseYield&) = delete;

    YieldState currentState() const override { return _state; }
    T GetResult() const override { return _result; }
    bool keepWaiting() const { return _keepWaiting; }
    bool KeepWaiting() const { return _keepWaiting; }

protected:
    BaseYield() = default;

    /// Starts the concrete object's routine on `host`. Called by MakeYield once the object is whole; the routine
    /// holds a share of the object, so it never outlives what it works on.
    static void Begin(Component& host, std::shared_ptr<BaseYield> self) {
        BaseYield& yield = *self;
        yield._handle = host.StartRoutine(Hold(std::move(self)));
    }

    virtual Routine<> RunRoutine() = 0;

    void SetSuccess(T result) {
        _result = std::move(result);
        _state = YieldState::Success;
        _keepWaiting = false;
    }
    void SetFailure(std::exception_ptr /*exception*/) {
        _state = YieldState::Failure;
        _keepWaiting = false;
    }

    template <class Y, class... Args>
    friend std::shared_ptr<Y> MakeYield(Component& host, Args&&... args);

private:
    static Routine<> Hold(std::shared_ptr<BaseYield> self) { co_await self->RunRoutine(); }

    YieldState _state = YieldState::Running;
    T _result{};
    bool _keepWaiting = true;
    RoutineHandle _handle;
};

/// Makes a wait object and starts its routine on `host` straight away. The routine's first step runs before this
/// returns.
template <class Y, class... Args>
std::shared_ptr<Y> MakeYield(Component& host, Args&&... args) {
    auto yield = std::make_shared<Y>(std::forward<Args>(args)...);
    BaseYield<typename Y::ResultType>::Begin(host, yield);
    return yield;
}

}  // namespace Vesk
