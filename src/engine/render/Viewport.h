#pragma once

#include <glm/vec2.hpp>

namespace Vesk {

/// Where the game's fixed screen lies in an output of any size.
///
/// Game units: one unit is one pixel of a 1280 x 720 screen, the origin is the screen's centre and y points up. The
/// output is in pixels from its top left, y down. The screen is scaled to fit the output whole and centred in it; what
/// is left over on two sides is the letterbox.
struct Viewport {
    static constexpr float WIDTH = 1280.0f;
    static constexpr float HEIGHT = 720.0f;

    float scale = 1.0f;                   ///< output pixels per game unit
    glm::vec2 offset{0.0f, 0.0f};         ///< top-left corner of the screen in the output, in pixels
    glm::vec2 outputSize{WIDTH, HEIGHT};  ///< the whole output, letterbox included, in pixels

    /// The fit of the game's screen into an output of this many pixels.
    static Viewport Fit(float outputWidth, float outputHeight);

    glm::vec2 ToPixels(glm::vec2 units) const {
        return {offset.x + (units.x + WIDTH * 0.5f) * scale, offset.y + (HEIGHT * 0.5f - units.y) * scale};
    }
    glm::vec2 ToUnits(glm::vec2 pixels) const {
        return {(pixels.x - offset.x) / scale - WIDTH * 0.5f, HEIGHT * 0.5f - (pixels.y - offset.y) / scale};
    }

    bool operator==(const Viewport&) const = default;
};

}  // namespace Vesk
