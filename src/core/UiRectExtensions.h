#pragma once

// The anchor presets of UI rectangles. The operations on rectangles come with the engine; the table is here so that
// layout data can name a preset without it.

#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

namespace Vesk::UiRectExtensions {

enum class AnchorLayout : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

enum class Anchor : int32_t {
    Min = 0,
    Max = 1,
};

/// Layout to {Min, Max} anchor points, x from the left and y from the bottom, 0 to 1; Min and Max are equal in
/// every row. Built once, on first use.
const std::map<AnchorLayout, std::map<Anchor, glm::vec2>>& PresetAnchorDict();

}  // namespace Vesk::UiRectExtensions
