#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/render/Colour.h"
#include "engine/render/Sprite.h"

namespace Vesk {

/// The world: sprites standing in world units (one unit a screen pixel, origin at the screen's centre, y up), seen
/// through the main camera, and the 2D colliders that take pointers.
///
/// World sprites sort with the canvases by sorting layer, then order, then z (smaller is nearer), then hierarchy; the
/// sprites below a sorting group sort as one unit at the group's place. Colliders lie under all UI: a pointer reaches
/// one only where no UI graphic takes it, and they answer whatever the time scale is.

/// A sprite placed at its node, by the sprite's pivot, scaled and rotated with the node.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Colour colour = Colour::White();
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;

    /// Sets the sprite by address; an empty address clears it.
    void SetSprite(std::string_view address);
};

/// Draws every world sprite below its node as one unit: at the group's own layer and order, with the z and place in
/// the tree of the group's node, so no part of it can pass in front of a canvas or sprite drawn above that place.
/// Inside the unit the sprites sort among themselves by their own layer, order, z and hierarchy. A group below
/// another is part of the outer one's unit. An animation keeps its parts in one unit this way.
class SortingGroup : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
};

/// The world's view. The main camera (the first active one) decides what part of the world the screen shows:
/// its node's position is the screen's centre, and `size` world units fill the screen's half height.
class Camera : public Component {
public:
    float size = 360.0F;

    /// The first active, enabled camera of the loaded scenes; null when there is none (the world is then seen as
    /// it stands, the origin at the screen's centre).
    static Camera* Main();

    glm::vec2 WorldToScreen(glm::vec2 world) const;
    glm::vec2 ScreenToWorld(glm::vec2 screen) const;
    /// The map from world units to screen units.
    static glm::vec2 MainWorldToScreen(glm::vec2 world);
    static glm::vec2 MainScreenToWorld(glm::vec2 screen);
    float Zoom() const { return size > 0.0F ? 360.0F / size : 1.0F; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class ColliderShape { Box, Circle };

/// A shape in the node's own space that takes pointers for the components of its node.
class Collider2D : public Component {
public:
    ColliderShape shape = ColliderShape::Box;
    glm::vec2 offset{0.0F};
    glm::vec2 size{100.0F};  ///< box
    float radius = 50.0F;    ///< circle

    /// Whether a world point lies inside.
    bool OverlapPoint(glm::vec2 world) const;
};

/// Active nodes of the loaded scenes whose tag is `tag`, in creation order (parents first).
std::vector<class Node*> FindNodesWithTag(std::string_view tag);

}  // namespace Vesk
