#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

/// A component of the owner's node, looked up on first use and kept. The handle is weak: once the component is
/// destroyed, the next `Get` looks again.
template <class T>
class LazyComponent {
public:
    T* Get(const Component& owner) {
        if (!_component) {
            _component = owner.GetComponent<T>();
        }
        return _component.Get();
    }

private:
    Ref<T> _component;
};

}  // namespace Vesk
