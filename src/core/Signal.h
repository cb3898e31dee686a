#pragma once

#include <algorithm>
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "core/Lifetime.h"

namespace Vesk {

/// An event with any number of listeners, called in the order they were added.
///
/// Every listener has a receiver and ends with it. During a notification a listener may add or remove listeners, raise
/// the signal again or destroy it; one added meanwhile first hears the next notification. Listeners belong to the
/// signal itself: a copy starts with none, and assigning to a signal keeps its own.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal& /*other*/) {}
    Signal& operator=(const Signal& /*other*/) { return *this; }
    ~Signal() { RemoveAllListeners(); }

    void AddListener(const Lifetime& receiver, std::function<void(Args...)> listener) {
        Add(receiver, {}, std::move(listener));
    }

    template <class Receiver, class Operation>
        requires std::is_member_function_pointer_v<Operation>
    void AddListener(Receiver& receiver, Operation operation) {
        Add(receiver, operation, [&receiver, operation](Args... args) { (receiver.*operation)(args...); });
    }

    template <class Operation>
    void RemoveListener(const Lifetime& receiver, Operation operation) {
        RemoveIf([&](const Listener& listener) {
            const auto* added = std::any_cast<Operation>(&listener.operation);
            return listener.receiver == &receiver && added != nullptr && *added == operation;
        });
    }

    void RemoveListeners(const Lifetime& receiver) {
        RemoveIf([&](const Listener& listener) { return listener.receiver == &receiver; });
    }

    void RemoveAllListeners() {
        RemoveIf([](const Listener&) { return true; });
    }

    bool HasListeners() const {
        return std::any_of(_listeners.begin(), _listeners.end(),
                           [](const auto& each) { return !each->life.expired(); });
    }

    void Invoke(Args... args) const {
        const auto snapshot = _listeners;
        for (const auto& listener : snapshot) {
            if (!listener->life.expired()) {
                listener->call(args...);
            }
        }
    }

private:
    struct Listener {
        const Lifetime* receiver = nullptr;
        Lifetime::Token life;
        std::any operation;
        std::function<void(Args...)> call;
    };

    void Add(const Lifetime& receiver, std::any operation, std::function<void(Args...)> call) {
        RemoveIf([](const Listener& listener) { return listener.life.expired(); });
        _listeners.push_back(
            std::make_shared<Listener>(&receiver, receiver.LifeToken(), std::move(operation), std::move(call)));
    }

    template <class Predicate>
    void RemoveIf(Predicate matches) {
        std::erase_if(_listeners, [&](const auto& listener) {
            if (!matches(*listener)) {
                return false;
            }
            listener->life.reset();  // A notification in progress skips it too.
            return true;
        });
    }

    std::vector<std::shared_ptr<Listener>> _listeners;
};

}  // namespace Vesk
