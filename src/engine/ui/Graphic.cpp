/*
 * Builds the meshes that images are drawn from and keeps each until something it depends on
 * changes. `Image::CurrentMesh` gathers what `Populate` reads into a `MeshInputs` and calls
 * `Populate` again only when that differs from the kept one; a graphic without its own version
 * rebuilds into the caller's scratch mesh on each call. A new field that `Populate` reads must
 * therefore also go into `MeshInputs` and `InputsFor`, or changing it would leave the old mesh on
 * the screen.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiContext.h"

namespace Vesk {
namespace {

/// The largest rectangle of the sprite's shape centred in `rect`.
Rect FitAspect(const Rect& rect, glm::vec2 size) {
    if (size.x <= 0.0F || size.y <= 0.0F || rect.IsEmpty()) {
        return rect;
    }
    // The smaller ratio makes both sides fit: a 100 x 50 sprite in a 200 x 200 rectangle gets
    // min(2, 4) = 2, so 200 x 100, moved 50 along y to centre it.
    const float scale = std::min(rect.width / size.x, rect.height / size.y);
    const glm::vec2 fitted = size * scale;
    return {rect.x + (rect.width - fitted.x) * 0.5F, rect.y + (rect.height - fitted.y) * 0.5F, fitted.x, fitted.y};
}

}  // namespace

const Mesh& Graphic::CurrentMesh(Mesh& scratch, const Rect& rect, float rasterScale) {
    scratch.Clear();
    Populate(scratch, rect, rasterScale);
    return scratch;
}

Image::MeshInputs Image::InputsFor(const Rect& rect) const {
    MeshInputs inputs;
    inputs.rect = rect;
    inputs.colour = colour;
    if (sprite) {
        inputs.hasSprite = true;
        inputs.uvMin = sprite->uvMin;
        inputs.uvMax = sprite->uvMax;
        inputs.size = sprite->size;
        inputs.slice = sprite->slice;
    }
    inputs.type = type;
    inputs.fillMethod = fill.method;
    inputs.fillAmount = fill.amount;
    inputs.fillReverse = fill.reverse;
    inputs.preserveAspect = preserveAspect;
    inputs.flipX = flipX;
    inputs.flipY = flipY;
    return inputs;
}

const Mesh& Image::CurrentMesh(Mesh& /*scratch*/, const Rect& rect, float rasterScale) {
    // An image's mesh does not depend on the raster scale, so only its own fields and its rectangle are compared.
    MeshInputs inputs = InputsFor(rect);
    // The flag covers the first call, when `_meshInputs` holds only defaults that describe no
    // mesh. The texture isn't compared, since it is asked for separately through `TextureOf`.
    if (!_meshKept || !(inputs == _meshInputs)) {
        _mesh.Clear();
        Populate(_mesh, rect, rasterScale);
        _meshInputs = inputs;
        _meshKept = true;
    }
    return _mesh;
}

void Image::SetSprite(std::string_view address) {
    sprite = address.empty() ? nullptr : UiContext::FindSprite(address);
}

void Image::SetNativeSize() {
    if (sprite) {
        UiLayout::SetSize(GetNode(), sprite->size);
    }
}

glm::vec2 Image::PreferredSize() {
    return sprite ? sprite->size : glm::vec2(-1.0F);
}

void Image::Populate(Mesh& mesh, const Rect& rect, float /*rasterScale*/) {
    const ImageLook look{colour, flipX, flipY};
    if (!sprite) {
        // A plain colour: the whole quad, untextured.
        mesh.AppendQuad(rect, {0.0F, 0.0F}, {1.0F, 1.0F}, colour);
        if (type == ImageType::Filled) {
            CropFill(mesh, fill);
        }
        return;
    }
    // The mesh may already hold vertices, so the crop of a straight fill is told where this
    // image's own begin.
    const std::size_t first = mesh.vertices.size();
    switch (type) {
        case ImageType::Simple:
            AppendSimple(mesh, *sprite, preserveAspect ? FitAspect(rect, sprite->size) : rect, look);
            break;
        case ImageType::Sliced:
            AppendSliced(mesh, *sprite, rect, look);
            break;
        case ImageType::Tiled:
            AppendTiled(mesh, *sprite, rect, look);
            break;
        case ImageType::Filled: {
            const Rect area = preserveAspect ? FitAspect(rect, sprite->size) : rect;
            if (fill.method == FillMethod::Radial360) {
                AppendRadialFill(mesh, *sprite, area, fill, look);
            } else {
                if (sprite->slice.IsEmpty()) {
                    AppendSimple(mesh, *sprite, area, look);
                } else {
                    AppendSliced(mesh, *sprite, area, look);
                }
                CropFill(mesh, fill, first);
            }
            break;
        }
    }
}

}  // namespace Vesk
