#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/render/Colour.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Vesk {

/// What a canvas draws: a graphic builds its mesh in its node's own space, over its rectangle, each frame it is
/// drawn; the canvas places it on the screen and multiplies in the alpha of the groups above it.
///
/// A graphic with `raycastTarget` catches pointers over its rectangle whatever its alpha (an image of alpha 0 is the
/// usual invisible touch catcher), unless a `RaycastFilter` on its node or above says the point is not its.
/// `meshModifier`, when set, rewrites the mesh after it is built and before it is placed (fills, effects).
class Graphic : public Component {
public:
    Colour colour = Colour::White();
    bool raycastTarget = true;
    MeshModifier meshModifier;

    /// Appends the mesh in the node's space over `rect`. `rasterScale` is output pixels per unit.
    virtual void Populate(Mesh& mesh, const Rect& rect, float rasterScale) = 0;
    /// The mesh over `rect`, as the drawing walk asks for it each frame. By default it is made afresh in `scratch`;
    /// a graphic that can tell cheaply that nothing it shows changed returns the one it keeps, valid until its next
    /// call.
    virtual const Mesh& CurrentMesh(Mesh& scratch, const Rect& rect, float rasterScale);
    virtual TextureId TextureOf() const { return NO_TEXTURE; }
    /// The size the graphic would like, for layout; (-1, -1) for none.
    virtual glm::vec2 PreferredSize() { return {-1.0F, -1.0F}; }
};

/// Decides, for a point on the screen, whether the graphics of its node and below may take it. The tutorial
/// highlight's mask uses one to let touches through its hole and nowhere else.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const = 0;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };

/// A sprite (or, without one, a plain colour) over the node's rectangle.
class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    /// For `Filled`: how much shows. The cut crops the texture, never squeezes it; a sprite with borders is filled
    /// as a sliced image.
    Fill fill;
    /// For `Simple` and `Filled`: keep the sprite's shape, centred in the rectangle.
    bool preserveAspect = false;
    bool flipX = false;
    bool flipY = false;

    /// Sets the sprite by address (see UiContext::FindSprite); an empty address clears it.
    void SetSprite(std::string_view address);
    /// Makes the node's rectangle the sprite's own size.
    void SetNativeSize();

    void Populate(Mesh& mesh, const Rect& rect, float rasterScale) override;
    /// Kept from the last call while the rectangle and every field the mesh is made from are the same.
    const Mesh& CurrentMesh(Mesh& scratch, const Rect& rect, float rasterScale) override;
    TextureId TextureOf() const override { return sprite ? sprite->TextureIdOrNone() : NO_TEXTURE; }
    glm::vec2 PreferredSize() override;

private:
    /// What the kept mesh was made from: the sprite's shape rather than the handle, so that it never outlives it.
    struct MeshInputs {
        Rect rect;
        Colour colour;
        bool hasSprite = false;
        glm::vec2 uvMin{0.0F};
        glm::vec2 uvMax{0.0F};
        glm::vec2 size{0.0F};
        SliceBorders slice;
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        float fillAmount = 0.0F;
        bool fillReverse = false;
        bool preserveAspect = false;
        bool flipX = false;
        bool flipY = false;

        bool operator==(const MeshInputs&) const = default;
    };
    MeshInputs InputsFor(const Rect& rect) const;

    Mesh _mesh;
    MeshInputs _meshInputs;
    bool _meshKept = false;
};

/// Cuts what its node's subtree draws to the node's rectangle (its screen bounding box), and lets pointers reach
/// that subtree only inside it. The node's own graphic, if any, shows unless `showGraphic` is false.
class Mask : public Component {
public:
    bool showGraphic = true;
};

}  // namespace Vesk
