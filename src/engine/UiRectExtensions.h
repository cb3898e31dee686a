#pragma once

#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/UiRectExtensions.h"
#include "engine/Node.h"

namespace Vesk {

/// What a layout group (row, column, grid) offers to those that size around it: the size its children want.
/// A component that lays out its children implements it beside `Component`.
class ILayoutSource {
public:
    virtual ~ILayoutSource() = default;
    virtual float PreferredWidth() const = 0;
    virtual float PreferredHeight() const = 0;
};

/// Helpers over UI rectangles (nodes with a `rect`), in units of their canvas, y up. Where a node has no rectangle
/// one is made with the defaults; a parent without one counts as size 0.
namespace UiRectExtensions {

// AnchorLayout, Anchor and PresetAnchorDict come from core/UiRectExtensions.h.

/// A preset's anchor point (min and max are the same point in every preset).
glm::vec2 PresetAnchor(AnchorLayout layout, Anchor which);

/// The rectangle's size, and where its pivot stands in its parent's space.
glm::vec2 GetSize(const Node& rect);
glm::vec2 GetLocalPosition(const Node& rect);

/// Anchors both at the preset's point, the pivot there too, and the anchored position at `position`.
void SetAnchor(Node& rect, AnchorLayout layout, glm::vec3 position = glm::vec3(0.0F));
/// The rectangle's centre, in its parent's space and in the world.
glm::vec2 GetCenterPosition(const Node& rect);
glm::vec2 GetCenterWorldPosition(const Node& rect);
/// Whether `ancestor` is above `rect` (a rectangle is not its own descendant).
bool CheckIsDescendant(const Node& rect, const Node& ancestor);

glm::vec2 CalcPivotTopLeftOffset(glm::vec2 size, glm::vec2 pivot);
glm::vec2 CalcAnchorTopLeftOffset(glm::vec2 parentSize, glm::vec2 anchor);
/// The rectangle's top-left corner measured from its parent's top-left corner.
glm::vec2 CalcTopLeftAnchoredPos(glm::vec2 anchoredPos, glm::vec2 size, glm::vec2 parentSize, glm::vec2 pivot,
                                 glm::vec2 anchorMin);
glm::vec2 CalcTopLeftAnchoredPos(const Node& rect);
/// The sum of the top-left positions of every node strictly between `rect` and `ancestor`.
glm::vec2 CalcTopLeftAncestorOffset(const Node& rect, const Node& ancestor);
/// The top-left corner measured from `ancestor`'s; (0, 0) and a fault when `rect` is not below it.
glm::vec2 CalcTopLeftAnchoredPosRelativeTo(const Node& rect, const Node& ancestor);
void SetAnchoredPosRelativeTo(glm::vec2 newPos, Node& rect, const Node& ancestor);
/// (left, right) and (top, bottom) in the parent's terms.
std::pair<float, float> CalcLeftAndRight(const Node& rect);
std::pair<float, float> CalcTopAndBottom(const Node& rect);
/// (top, bottom) measured in `ancestor`'s terms; (0, 0) and a fault when `rect` is not below it.
std::pair<float, float> CalcTopAndBottomRelativeTo(const Node& rect, const Node& ancestor);

/// Makes the rectangle enclose its active children (a layout group child counts with its preferred size) plus the
/// padding, keeping every child where it stands on screen. Each child's own layout runs first, so a label or image
/// with a content size fitter counts at the size of its present text or sprite.
void ResizeToContents(Node& rect, float paddingLeft = 0.0F, float paddingTop = 0.0F, float paddingRight = 0.0F,
                      float paddingBottom = 0.0F);

}  // namespace UiRectExtensions

}  // namespace Vesk
