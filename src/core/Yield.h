#pragma once

// The state of the game's own wait objects. A wait object starts Running and settles once, on Success or Failure;
// a settled one never runs again. Its result is T's default until it succeeds, and stays so after a failure.

#include <cstdint>

namespace Vesk {

enum class YieldState : int32_t {
    Running = 0,
    Success = 1,
    Failure = 2,
};

template <class T>
class IBaseYield {
public:
    virtual ~IBaseYield() = default;
    virtual YieldState currentState() const = 0;
    virtual T GetResult() const = 0;
};

}  // namespace Vesk
