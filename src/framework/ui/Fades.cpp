/*
 * Builds tweens that read their start through a getter and write each step through a setter. Both
 * lambdas test a Ref to the target, so once it is gone they read zero and write nothing.
 */
#include "framework/ui/Fades.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Vesk {

Colour WithOpacity(Colour colour, float opacity) {
    // Clamped first, so an overshooting value cannot wrap the 8-bit channel; 0.5 gives 127.5,
    // which rounds to 128.
    colour.a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0F, 1.0F) * 255.0F));
    return colour;
}

float OpacityOf(const Graphic& graphic) {
    return static_cast<float>(graphic.colour.a) / 255.0F;
}

Tween FadeGraphic(Graphic& graphic, float to, double seconds) {
    const Ref<Graphic> ref(graphic);
    return Tween::To(
        graphic, [ref] { return ref ? OpacityOf(*ref) : 0.0F; },
        [ref](float alpha) {
            if (ref) {
                // The colour is read afresh at each step, so a tint changed during the fade is
                // kept.
                ref->colour = WithOpacity(ref->colour, alpha);
            }
        },
        to, seconds);
}

Tween FadeGroup(CanvasGroup& group, float to, double seconds) {
    const Ref<CanvasGroup> ref(group);
    return Tween::To(
        group, [ref] { return ref ? ref->alpha : 0.0F; },
        [ref](float alpha) {
            if (ref) {
                // Stored as given, without the clamp and rounding a graphic's alpha gets.
                ref->alpha = alpha;
            }
        },
        to, seconds);
}

Tween MoveAnchored(Node& node, glm::vec2 to, double seconds) {
    const Ref<Node> ref(node);
    return Tween::To(
        node, [ref] { return ref ? ref->Rect().anchoredPosition : glm::vec2(0.0F); },
        [ref](glm::vec2 at) {
            if (ref) {
                ref->Rect().anchoredPosition = at;
            }
        },
        to, seconds);
}

}  // namespace Vesk
