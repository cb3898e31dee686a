#pragma once

// The fades and slides the framework's popups and overlays share. Each tween holds its target weakly and ends with it.

#include <glm/vec2.hpp>

#include "engine/Tween.h"
#include "engine/render/Colour.h"

namespace Vesk {

class Graphic;
class CanvasGroup;
class Node;

/// The colour with its alpha set to `opacity` (0 to 1), whatever it was.
Colour WithOpacity(Colour colour, float opacity);
/// A graphic's alpha, 0 to 1.
float OpacityOf(const Graphic& graphic);

Tween FadeGraphic(Graphic& graphic, float to, double seconds);
Tween FadeGroup(CanvasGroup& group, float to, double seconds);
/// Moves a UI node's anchored position.
Tween MoveAnchored(Node& node, glm::vec2 to, double seconds);

}  // namespace Vesk
