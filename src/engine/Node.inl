#pragma once

// Templates of Node.h, included at its end. Component may still be incomplete here (Component.h includes Node.h),
// so nothing below touches a component but through a dependent type or an out-of-line function.

#include <type_traits>

namespace Vesk {

namespace Detail {
/// Whether a component still belongs to its node (a destroyed one stays listed until the frame ends). Out of line,
/// since Component may not be complete where these templates are read.
bool IsLiveComponent(const Component* component);

/// The callbacks a component class overrides, as bits; the engine calls only those.
enum CallbackBit : unsigned {
    ON_CREATE = 1U << 0U,
    ON_START = 1U << 1U,
    ON_ENABLE = 1U << 2U,
    ON_DISABLE = 1U << 3U,
    ON_FIXED_STEP = 1U << 4U,
    ON_FRAME = 1U << 5U,
    ON_AFTER_FRAME = 1U << 6U,
    ON_DESTROY = 1U << 7U,
};
}  // namespace Detail

// A callback is overridden when `&T::Callback` is no longer Component's own member, or when T's override is not
// public (the expression then does not compile here, which only an override can cause: Node may name Component's).
#define VESK_DETAIL_OVERRIDES(CALLBACK, BIT)                                                           \
    ([] {                                                                                              \
        if constexpr (requires { &T::CALLBACK; }) {                                                    \
            return std::is_same_v<decltype(&T::CALLBACK), void (Component::*)()> ? 0U : unsigned{BIT}; \
        } else {                                                                                       \
            return unsigned{BIT};                                                                      \
        }                                                                                              \
    }())

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component derives from Component");
    constexpr unsigned callbacks =
        VESK_DETAIL_OVERRIDES(OnCreate, Detail::ON_CREATE) | VESK_DETAIL_OVERRIDES(OnStart, Detail::ON_START) |
        VESK_DETAIL_OVERRIDES(OnEnable, Detail::ON_ENABLE) | VESK_DETAIL_OVERRIDES(OnDisable, Detail::ON_DISABLE) |
        VESK_DETAIL_OVERRIDES(OnFixedStep, Detail::ON_FIXED_STEP) | VESK_DETAIL_OVERRIDES(OnFrame, Detail::ON_FRAME) |
        VESK_DETAIL_OVERRIDES(OnAfterFrame, Detail::ON_AFTER_FRAME) |
        VESK_DETAIL_OVERRIDES(OnDestroy, Detail::ON_DESTROY);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(component, callbacks);
    return result;
}

#undef VESK_DETAIL_OVERRIDES

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* found = dynamic_cast<T*>(component.get());
            found != nullptr && Detail::IsLiveComponent(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (auto* each = dynamic_cast<T*>(component.get());
            each != nullptr && Detail::IsLiveComponent(component.get())) {
            found.push_back(each);
        }
    }
    return found;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !_activeInHierarchy) {
        return found;
    }
    for (T* own : GetComponents<T>()) {
        found.push_back(own);
    }
    for (const auto& child : _children) {
        for (T* each : child->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(each);
        }
    }
    return found;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node != nullptr; node = node->_parent) {
        if (T* found = node->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Vesk
