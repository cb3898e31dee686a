#pragma once

// Lays a UI rectangle over the whole of its parent's, the way every overlay, popup frame and button face is placed.

#include <glm/vec2.hpp>

#include "engine/Node.h"

namespace Vesk {

/// Anchors the node's rectangle to its parent's corners, centred, `inset` smaller in all (half of it on each side).
inline void StretchOverParent(Node& node, glm::vec2 inset = {0.0F, 0.0F}) {
    UiRect& rect = node.Rect();
    rect.anchorMin = {0.0F, 0.0F};
    rect.anchorMax = {1.0F, 1.0F};
    rect.anchoredPosition = {0.0F, 0.0F};
    rect.sizeDelta = -inset;
}

}  // namespace Vesk
