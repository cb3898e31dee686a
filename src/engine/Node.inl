#pragma once

// Templates of Node.h, included at its end. Component may still be incomplete here (Component.h includes Node.h),
// so nothing below touches a component but through a dependent type or an out-of-line function.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Vesk {

namespace Detail {
/// Whether a component still belongs to its node (a destroyed one stays listed until the frame ends). Out of line,
/// since Component may not be complete where these templates are read.
bool IsLiveComponent(const Component* component);

/// A small number for each component class, given when the class is first added to a node; 0 is none.
std::uint32_t NextComponentClassId();
template <class T>
std::uint32_t ComponentClassId() {
    static const std::uint32_t id = NextComponentClassId();
    return id;
}
std::uint32_t ComponentClassIdOf(const Component* component);
/// The same, read in place: the drawing walk and layout ask it of every node in every frame. A template, so that
/// Component need only be complete where it is used.
template <class C>
std::uint32_t ClassIdOf(const C* component) {
    return component->_classId;
}

/// `dynamic_cast<T*>` of a component, remembered for each component class: for one concrete class the cast always
/// gives the same offset, or nothing, and the drawing walk and layout ask the same few questions of every node in
/// every frame, where a failing `dynamic_cast` compares type names.
template <class T>
T* CastComponent(Component* component) {
    constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MIN;
    constexpr std::ptrdiff_t NOT_A_T = PTRDIFF_MAX;
    const std::uint32_t id = ClassIdOf(component);
    if (id == 0) {
        return dynamic_cast<T*>(component);
    }
    // Components live on the engine's thread alone. Never freed: nodes may still be released as the process exits.
    static auto* const offsets = new std::vector<std::ptrdiff_t>();
    if (id >= offsets->size()) {
        offsets->resize(id + 1, UNKNOWN);
    }
    std::ptrdiff_t& offset = (*offsets)[id];
    if (offset == UNKNOWN) {
        T* cast = dynamic_cast<T*>(component);
        offset = cast == nullptr ? NOT_A_T : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component);
        return cast;
    }
    return offset == NOT_A_T ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}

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
    constexpr unsigned CALLBACKS =
        VESK_DETAIL_OVERRIDES(OnCreate, Detail::ON_CREATE) | VESK_DETAIL_OVERRIDES(OnStart, Detail::ON_START) |
        VESK_DETAIL_OVERRIDES(OnEnable, Detail::ON_ENABLE) | VESK_DETAIL_OVERRIDES(OnDisable, Detail::ON_DISABLE) |
        VESK_DETAIL_OVERRIDES(OnFixedStep, Detail::ON_FIXED_STEP) | VESK_DETAIL_OVERRIDES(OnFrame, Detail::ON_FRAME) |
        VESK_DETAIL_OVERRIDES(OnAfterFrame, Detail::ON_AFTER_FRAME) |
        VESK_DETAIL_OVERRIDES(OnDestroy, Detail::ON_DESTROY);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(component, CALLBACKS, Detail::ComponentClassId<T>());
    return result;
}

#undef VESK_DETAIL_OVERRIDES

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* found = Detail::CastComponent<T>(component.get());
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
        if (auto* each = Detail::CastComponent<T>(component.get());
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
