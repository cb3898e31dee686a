/*
 * Builds the table that turns an anchor preset into its Min and Max points. A local static filled
 * by a lambda holds it, so concurrent first calls still build it once and later calls return the
 * same map.
 */
#include "core/UiRectExtensions.h"

namespace Vesk::UiRectExtensions {

const std::map<AnchorLayout, std::map<Anchor, glm::vec2>>& PresetAnchorDict() {
    static const auto table = [] {
        const std::pair<AnchorLayout, glm::vec2> points[] = {
            {AnchorLayout::TopLeft, {0.0f, 1.0f}},      {AnchorLayout::TopCenter, {0.5f, 1.0f}},
            {AnchorLayout::TopRight, {1.0f, 1.0f}},     {AnchorLayout::MiddleLeft, {0.0f, 0.5f}},
            {AnchorLayout::MiddleCenter, {0.5f, 0.5f}}, {AnchorLayout::MiddleRight, {1.0f, 0.5f}},
            {AnchorLayout::BottomLeft, {0.0f, 0.0f}},   {AnchorLayout::BottomCenter, {0.5f, 0.0f}},
            {AnchorLayout::BottomRight, {1.0f, 0.0f}},
        };
        std::map<AnchorLayout, std::map<Anchor, glm::vec2>> built;
        for (const auto& [layout, point] : points) {
            // One point serves both ends: MiddleLeft gives Min and Max (0, 0.5).
            built[layout] = {{Anchor::Min, point}, {Anchor::Max, point}};
        }
        return built;
    }();
    return table;
}

}  // namespace Vesk::UiRectExtensions
