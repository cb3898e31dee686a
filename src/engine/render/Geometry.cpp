/*
 * Works out rectangle intersections, affine maps and the fit of the game's screen in the output.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Viewport.h"

namespace Vesk {

Rect Rect::Intersect(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float top = std::min(Top(), other.Top());
    // Sizes are held at zero, so rectangles that do not meet give one that `IsEmpty` reports.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

Affine Affine::Rotation(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}

Affine Affine::Compose(glm::vec2 position, float degrees, glm::vec2 scale) {
    // The rightmost map acts first: a point is scaled, then rotated, then moved, so the position
    // is neither scaled nor turned.
    return Translation(position) * Rotation(degrees) * Scaling(scale);
}

Affine Affine::operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

Viewport Viewport::Fit(float outputWidth, float outputHeight) {
    Viewport viewport;
    viewport.outputSize = {outputWidth, outputHeight};
    // The smaller ratio lets the whole screen fit, and the floor keeps the scale above zero for an
    // output of no size.
    viewport.scale = std::max(1e-6f, std::min(outputWidth / WIDTH, outputHeight / HEIGHT));
    // The space left over is split equally between both sides.
    viewport.offset = {(outputWidth - WIDTH * viewport.scale) * 0.5f, (outputHeight - HEIGHT * viewport.scale) * 0.5f};
    return viewport;
}

}  // namespace Vesk
