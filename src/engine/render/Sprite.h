#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/IRenderer.h"
#include "engine/render/Texture.h"

namespace Vesk {

/// Borders of a sliced image that keep their size when it is stretched, in units.
struct SliceBorders {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool IsEmpty() const { return left <= 0.0f && top <= 0.0f && right <= 0.0f && bottom <= 0.0f; }
    bool operator==(const SliceBorders&) const = default;
};

/// A picture on a texture page. A copy is cheap and keeps its page alive.
///
/// `uvMin` is the texture coordinate of the picture's top-left corner and `uvMax` of its bottom-right corner. `size`
/// is how large it is drawn at scale 1, in units; `pivot` is the point it is placed by, from 0 to 1 from its bottom
/// left; `slice` marks the borders that a sliced image keeps at their size.
struct Sprite {
    std::shared_ptr<Texture> page;
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    glm::vec2 size{0.0f, 0.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    SliceBorders slice;

    TextureId TextureIdOrNone() const { return page ? page->Id() : NO_TEXTURE; }
};

}  // namespace Vesk
