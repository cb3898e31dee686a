#pragma once

// Templates of the Binder (Template.h).

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Vesk {

template <class T>
void Binder::Child(std::string_view name, Ref<T>& into) {
    Node* node = NodeNamed(name, true);
    if (node == nullptr) {
        return;
    }
    if constexpr (std::is_same_v<T, Node>) {
        into = node;
    } else {
        T* component = node->GetComponent<T>();
        if (component == nullptr) {
            MissingComponent(name, typeid(T).name());
            return;
        }
        into = component;
    }
}

template <class T>
void Binder::Optional(std::string_view name, Ref<T>& into) {
    Node* node = NodeNamed(name, false);
    if (node == nullptr) {
        return;
    }
    if constexpr (std::is_same_v<T, Node>) {
        into = node;
    } else {
        T* component = node->GetComponent<T>();
        if (component == nullptr) {
            MissingComponent(name, typeid(T).name());
            return;
        }
        into = component;
    }
}

template <class S>
void Binder::Handler(std::string_view name, void (S::*method)()) {
    // The handler holds the script weakly: a tap that reaches it after its end does nothing.
    const Ref<S> script(&dynamic_cast<S&>(_script));
    Handler(name, std::function<void()>([script, method] {
                if (S* each = script.Get()) {
                    (each->*method)();
                }
            }));
}

template <class S>
void Binder::Routine(std::string_view name, Vesk::Routine<> (S::*method)()) {
    const Ref<S> script(&dynamic_cast<S&>(_script));
    auto running = std::make_shared<RoutineHandle>();
    Handler(name, std::function<void()>([script, method, running] {
                S* each = script.Get();
                if (each == nullptr || running->IsRunning()) {
                    return;
                }
                *running = each->StartRoutine((each->*method)());
            }));
}

}  // namespace Vesk
