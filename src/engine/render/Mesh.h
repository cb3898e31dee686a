#pragma once

#include <functional>
#include <vector>

#include "engine/render/Colour.h"
#include "engine/render/Geometry.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Sprite.h"

namespace Vesk {

/// Indexed triangles in game units, before they reach the output. A component keeps its mesh and rebuilds it only
/// when what it shows changes; `Clear` keeps the storage, so rebuilding allocates nothing once warm.
///
/// The builders below append axis-aligned quads of four vertices (bottom left, bottom right, top right, top left) and
/// six indices, in the rectangle's own space; `Transform` then places them. A fill crop works on such quads.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool IsEmpty() const { return indices.empty(); }
    /// A quad from its rectangle and texture coordinates (`uvMin` at the rectangle's top left).
    void AppendQuad(const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Colour colour);
    /// Maps the positions of the vertices from `firstVertex` on.
    void Transform(const Affine& transform, std::size_t firstVertex = 0);

    bool operator==(const Mesh&) const = default;
};

/// Replaces or rewrites a mesh after it is built: the hook an effect uses to change an image's vertices.
using MeshModifier = std::function<void(Mesh&)>;

/// How an image fills its rectangle.
struct ImageLook {
    Colour tint;
    bool flipX = false;
    bool flipY = false;
};

/// The sprite's rectangle around its pivot at scale 1, as a world sprite stands.
Rect PivotRect(const Sprite& sprite);

/// The whole sprite stretched over `rect`.
void AppendSimple(Mesh& mesh, const Sprite& sprite, const Rect& rect, const ImageLook& look = {});
/// Nine quads: the corners keep their size, the edges stretch along themselves, the centre both ways. When the rect is
/// smaller than the borders, they shrink in proportion so they never cross.
void AppendSliced(Mesh& mesh, const Sprite& sprite, const Rect& rect, const ImageLook& look = {});
/// The sprite repeated at its own size from the rectangle's bottom-left corner; the last row and column are cropped.
/// With slice borders, the borders are kept as in a sliced image and the centre is tiled.
void AppendTiled(Mesh& mesh, const Sprite& sprite, const Rect& rect, const ImageLook& look = {});

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct Fill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;   ///< 0 to 1; clamped
    bool reverse = false;  ///< from the right (top) instead of the left (bottom); radial: anticlockwise
};

/// Crops a mesh of axis-aligned quads along one axis so only the first `amount` of its extent shows; each quad's
/// texture is cut where the quad is, never squeezed. Works on simple, sliced and tiled meshes alike.
void CropFill(Mesh& mesh, const Fill& fill, std::size_t firstVertex = 0);
/// The sprite over `rect`, shown as a pie swept clockwise from the top centre through `amount` of a full turn.
void AppendRadialFill(Mesh& mesh, const Sprite& sprite, const Rect& rect, const Fill& fill, const ImageLook& look = {});

}  // namespace Vesk
