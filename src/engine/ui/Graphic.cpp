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
    const float scale = std::min(rect.width / size.x, rect.height / size.y);
    const glm::vec2 fitted = size * scale;
    return {rect.x + (rect.width - fitted.x) * 0.5F, rect.y + (rect.height - fitted.y) * 0.5F, fitted.x, fitted.y};
}

}  // namespace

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
