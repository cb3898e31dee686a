#pragma once

// Clean-up that must run however a scope ends: a return, an exception, or a routine's frame destroyed with its host.

#include <functional>
#include <utility>

namespace Vesk {

/// Runs its action once, when it goes out of scope; an empty action does nothing.
class ScopeGuard {
public:
    explicit ScopeGuard(std::function<void()> action) : _action(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (_action) {
            _action();
        }
    }

private:
    std::function<void()> _action;
};

/// Holds a flag up for one scope: true from its making, false again when it goes.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagScope() { _flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& _flag;
};

}  // namespace Vesk
