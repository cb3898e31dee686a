#pragma once

#include <memory>

#include "core/Lifetime.h"

namespace Vesk {

/// A weak handle to a node or component. It tests empty from the moment its target is destroyed (at the end of the
/// frame in which `Destroy` was called, or at once for a destroy-now), however many `Keep`s still hold the object.
///
/// Hold a `Ref` across frames, never a raw pointer. Where a destroyed component's fields must stay readable (a closed
/// popup's result, a projectile's target), take `Keep()` while it is alive and read the fields through that.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a Ref is often reset to nothing.

    /// From a node or component (both are owned through shared pointers and carry a Lifetime).
    Ref(T* object)  // NOLINT(google-explicit-constructor): taking a handle to `this` or a found child is the common
                    // case.
    {
        if (object != nullptr) {
            _object = std::static_pointer_cast<T>(object->shared_from_this());
            _life = object->LifeToken();
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT(google-explicit-constructor)

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _object(other._object), _life(other._life) {}  // NOLINT(google-explicit-constructor)

    /// The target, or null once it has been destroyed.
    T* Get() const { return _life.expired() ? nullptr : _object.lock().get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !_life.expired() && !_object.expired(); }

    /// Keeps the object's memory (not its place in the tree) for as long as the result lives.
    std::shared_ptr<T> Keep() const { return _life.expired() ? nullptr : _object.lock(); }

    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    std::weak_ptr<T> _object;
    Lifetime::Token _life;
};

}  // namespace Vesk
