#pragma once

// What every server service operation gives back: the routine that makes the call, and its outcome.
//
// An operation stores its arguments in a new routine and returns it without running any of it; the caller awaits the
// routine or starts it on one of its components. A routine runs once. Its outcome starts Running and settles exactly
// once: Success after the accepted answer has been applied to the user state, Failure before the network-error screen
// opens (that screen ends at the title scene, so a routine that failed never ends on its own; a caller that must
// react to the failure watches the outcome, not the routine's end). A call whose host is destroyed first stays
// Running. Operations that hand back a result enqueue it, at most once, just before Success; an empty queue after the
// routine is no result.
//
// The outcome is shared: the routine and the caller each hold it, so it outlives whichever ends first. The network
// manager handed to an operation is the root's, which lives for the whole process. Main thread only.

#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/ObservableProperty.h"
#include "core/Yield.h"
#include "engine/Routine.h"

namespace Vesk::NetworkService {

class ApiOutcome {
public:
    YieldState currentState() const { return _state; }
    bool IsRunning() const { return _state == YieldState::Running; }
    bool IsSuccess() const { return _state == YieldState::Success; }
    bool IsFailure() const { return _state == YieldState::Failure; }
    /// A routine waits on the outcome until it settles.
    bool KeepWaiting() const { return _state == YieldState::Running; }

    /// The success flag that callers may watch: true from the start, false once the call has failed.
    BoolProperty success{true};

    /// Settling is the service routine's; a settled outcome keeps its first state.
    void SetSuccess() { Settle(YieldState::Success); }
    void SetFailure() { Settle(YieldState::Failure); }

private:
    void Settle(YieldState state) {
        if (_state != YieldState::Running) {
            return;
        }
        _state = state;
        success.SetValue(state == YieldState::Success);
    }

    YieldState _state = YieldState::Running;
};

/// An outcome that carries the call's result queue.
template <class T>
class ApiResult : public ApiOutcome {
public:
    std::deque<T> queue;

    /// The first queued result, none when the queue is empty.
    std::optional<T> Front() const { return queue.empty() ? std::nullopt : std::optional<T>(queue.front()); }
};

template <class T = void>
struct ApiCall {
    using Outcome = std::conditional_t<std::is_void_v<T>, ApiOutcome, ApiResult<T>>;

    Routine<> routine;
    std::shared_ptr<Outcome> result;

    /// A new call: an outcome, and the routine that the factory builds on it.
    template <class MakeRoutine>
    static ApiCall Make(MakeRoutine&& makeRoutine) {
        auto outcome = std::make_shared<Outcome>();
        Routine<> routine = std::forward<MakeRoutine>(makeRoutine)(outcome);
        return ApiCall{std::move(routine), std::move(outcome)};
    }
};

}  // namespace Vesk::NetworkService
