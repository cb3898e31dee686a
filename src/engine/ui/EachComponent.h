#pragma once

#include <cstddef>

#include "engine/Node.h"

namespace Vesk {

/// Calls `visit(T&)` for each live component of `node` that is a T, in order, without building a list as
/// `GetComponents` does: for the drawing and layout walks, which ask this of every node in every frame. By index,
/// with the count read each time, since a visit may add a component to the node.
template <class T, class Visit>
void EachComponent(const Node& node, Visit&& visit) {
    for (std::size_t at = 0; at < node.Components().size(); ++at) {
        Component* component = node.Components()[at].get();
        if (auto* each = Detail::CastComponent<T>(component); each != nullptr && Detail::IsLiveComponent(component)) {
            visit(*each);
        }
    }
}

}  // namespace Vesk
