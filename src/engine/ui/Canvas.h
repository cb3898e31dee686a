#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/render/Geometry.h"

namespace Vesk {

/// Canvases: the screen-space roots of the UI.
///
/// A node with a `Canvas` and every node below it lays out by UI rectangles. A canvas always covers the 1280 x 720
/// screen, centred on the origin, wherever its node stands; a canvas inside another one is a rectangle of its parent
/// that may draw at an order of its own (`overrideSorting`). Everything a canvas holds is drawn at the canvas's
/// sorting layer and order, in hierarchy order, between the world sprites and the other canvases of those keys.
class Canvas : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    /// For a canvas inside another: draw at this canvas's own layer and order instead of the parent canvas's.
    bool overrideSorting = false;

    /// The rectangle every screen canvas has, in screen units.
    static constexpr Rect SCREEN{-640.0F, -360.0F, 1280.0F, 720.0F};

    /// The canvas that draws `node`: the nearest one above it (itself included) that is a screen canvas or overrides
    /// its sorting. Null outside every canvas.
    static Canvas* SortingCanvasOf(const Node& node);

protected:
    void OnCreate() override;
};

/// Alpha, interactability and raycast blocking for a subtree. Groups multiply down the tree (alpha) and combine
/// (a subtree is interactable only while every group above says so), unless `ignoreParentGroups`.
class CanvasGroup : public Component {
public:
    float alpha = 1.0F;
    bool interactable = true;
    /// False lets touches pass through every graphic of the subtree.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The alpha a node is drawn with: the product of the groups above it.
    static float AlphaOf(const Node& node);
    /// Whether a control on `node` may react: every enabled group above it is interactable.
    static bool IsInteractable(const Node& node);
};

/// The rectangle arithmetic of the UI, matching `Node`'s: sizes from the parent's size and the anchors, each node's
/// own space having its pivot at the origin.
namespace UiLayout {
/// The node's rectangle size (0 for a node without a rectangle); a screen canvas is 1280 x 720.
glm::vec2 RectSize(const Node& node);
/// The node's rectangle in its own space.
Rect LocalRect(const Node& node);
/// Where the node's origin stands in its parent's space.
glm::vec2 LocalPlace(const Node& node);
/// The node's own space to screen units (for a node in a canvas) or world units.
Affine ToWorld(const Node& node);
/// The node's own transform placed at `place`: position, rotation, scale.
Affine LocalAffine(const Node& node, glm::vec2 place);
/// The screen-space bounding box of the node's rectangle.
Rect WorldRect(const Node& node);
/// A screen point in the node's own space.
glm::vec2 ScreenToLocal(const Node& node, glm::vec2 point);
/// The point that `map` takes to `point`; the origin for a map that flattens.
glm::vec2 InverseApply(const Affine& map, glm::vec2 point);
/// Sets a rectangle's size along its anchors so that it comes out `size` (what layout and fitters do).
void SetSize(Node& node, glm::vec2 size);
}  // namespace UiLayout

}  // namespace Vesk
