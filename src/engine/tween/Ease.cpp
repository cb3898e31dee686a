/*
 * Turns a tween's progress, 0 to 1, into an eased progress, and finds an ease by its name.
 * Evaluate clamps the progress once and then picks one formula, so the helpers above it can rely
 * on that range. The power, bounce and flash families share helpers, while the others are written
 * out in the switch. Nothing here keeps state, so the same input gives the same result whatever
 * order the calls come in.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/Tween.h"

namespace Vesk {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158F;

// Multiplies in a loop, so a negative base keeps its proper sign: OutBack passes t - 1 and needs
// its cube to be negative. A power of 0 gives 1.
float Power(float t, int power) {
    float result = 1.0F;
    for (int i = 0; i < power; ++i) {
        result *= t;
    }
    return result;
}

float InPower(float t, int power) {
    return Power(t, power);
}
float OutPower(float t, int power) {
    return 1.0F - Power(1.0F - t, power);
}
// The two halves meet at 0.5. With power 2, t = 0.5 gives 2 * 0.25 = 0.5 from the first formula
// and 1 - 1 / 2 = 0.5 from the second. The factor 2^(power - 1) is what makes them meet for other
// powers too.
float InOutPower(float t, int power) {
    return t < 0.5F ? Power(2.0F, power - 1) * Power(t, power) : 1.0F - Power(-2.0F * t + 2.0F, power) / 2.0F;
}

// Four arcs of one parabola, each moved sideways and up. N is D squared, so the first arc reaches
// 1 exactly at t = 1 / D. The second starts there at 0.25 + 0.75 = 1, dips to 0.75 and climbs back
// to 1. Changing N, D or one of the offsets alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float N = 7.5625F;
    constexpr float D = 2.75F;
    if (t < 1.0F / D) {
        return N * t * t;
    }
    if (t < 2.0F / D) {
        t -= 1.5F / D;
        return N * t * t + 0.75F;
    }
    if (t < 2.5F / D) {
        t -= 2.25F / D;
        return N * t * t + 0.9375F;
    }
    t -= 2.625F / D;
    return N * t * t + 0.984375F;
}

/// Three strokes, to the end, back to the start and to the end again, each eased by `shape`.
float FlashStrokes(float t, float (*shape)(float)) {
    // At t = 1 the stroke index would be 3 with nothing left over, and the result would fall back
    // to the start value, so the end is answered here.
    if (t >= 1.0F) {
        return 1.0F;
    }
    const float stroke = t * 3.0F;
    const int index = static_cast<int>(stroke);
    const float eased = shape(stroke - static_cast<float>(index));
    // The middle stroke runs backwards. With a linear shape, t = 0.4 is stroke 1.2, so index 1 and
    // 1 - 0.2 = 0.8.
    return index == 1 ? 1.0F - eased : eased;
}

// The names ParseEase accepts, searched from front to back. The array size is written out, so a
// new ease needs the count raised along with its entry, and a case in Evaluate.
constexpr std::array<std::pair<std::string_view, Ease>, 35> NAMES{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce}, {"Flash", Ease::Flash},
    {"InFlash", Ease::InFlash},         {"OutFlash", Ease::OutFlash},
    {"InOutFlash", Ease::InOutFlash},
}};

}  // namespace

// The input is clamped but the result is not: the Back and Elastic eases leave the range 0 to 1 on
// purpose, so callers must cope with values beyond either end.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0F - std::cos(t * PI / 2.0F);
        case Ease::OutSine:
            return std::sin(t * PI / 2.0F);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.0F) / 2.0F;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // The power alone gives 2^-10, about 0.001, at t = 0, which would show as a small jump
            // at the start. The clamp makes the exact comparison with 0 dependable.
            return t == 0.0F ? 0.0F : std::pow(2.0F, 10.0F * t - 10.0F);
        case Ease::OutExpo:
            return t == 1.0F ? 1.0F : 1.0F - std::pow(2.0F, -10.0F * t);
        case Ease::InOutExpo:
            if (t == 0.0F || t == 1.0F) {
                return t;
            }
            return t < 0.5F ? std::pow(2.0F, 20.0F * t - 10.0F) / 2.0F
                            : (2.0F - std::pow(2.0F, -20.0F * t + 10.0F)) / 2.0F;
        case Ease::InCirc:
            // The square root needs t no greater than 1, which the clamp ensures.
            return 1.0F - std::sqrt(1.0F - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0F - (t - 1.0F) * (t - 1.0F));
        case Ease::InOutCirc:
            return t < 0.5F ? (1.0F - std::sqrt(1.0F - 4.0F * t * t)) / 2.0F
                            : (std::sqrt(1.0F - (-2.0F * t + 2.0F) * (-2.0F * t + 2.0F)) + 1.0F) / 2.0F;
        case Ease::InBack:
            // Below zero until t is about 0.63, with its lowest point near -0.1 at t = 0.42. At t
            // = 1 the two terms leave exactly BACK + 1 - BACK = 1.
            return (BACK + 1.0F) * t * t * t - BACK * t * t;
        case Ease::OutBack:
            return 1.0F + (BACK + 1.0F) * Power(t - 1.0F, 3) + BACK * Power(t - 1.0F, 2);
        case Ease::InOutBack: {
            constexpr float C = BACK * 1.525F;
            return t < 0.5F ? (4.0F * t * t * ((C + 1.0F) * 2.0F * t - C)) / 2.0F
                            : (Power(2.0F * t - 2.0F, 2) * ((C + 1.0F) * (t * 2.0F - 2.0F) + C) + 2.0F) / 2.0F;
        }
        case Ease::InElastic:
            if (t == 0.0F || t == 1.0F) {
                return t;
            }
            // The sine completes one swing every 0.3 of t while the power grows to 1. The ends are
            // handled above because the formula is only close to 0 at t = 0.
            return -std::pow(2.0F, 10.0F * t - 10.0F) * std::sin((t * 10.0F - 10.75F) * (2.0F * PI / 3.0F));
        case Ease::OutElastic:
            if (t == 0.0F || t == 1.0F) {
                return t;
            }
            return std::pow(2.0F, -10.0F * t) * std::sin((t * 10.0F - 0.75F) * (2.0F * PI / 3.0F)) + 1.0F;
        case Ease::InOutElastic: {
            if (t == 0.0F || t == 1.0F) {
                return t;
            }
            constexpr float C = 2.0F * PI / 4.5F;
            // At t = 0.5 the sine's angle is -1.125 * C, a quarter turn back, so its value is -1
            // and both formulas give 0.5.
            return t < 0.5F ? -(std::pow(2.0F, 20.0F * t - 10.0F) * std::sin((20.0F * t - 11.125F) * C)) / 2.0F
                            : (std::pow(2.0F, -20.0F * t + 10.0F) * std::sin((20.0F * t - 11.125F) * C)) / 2.0F + 1.0F;
        }
        case Ease::InBounce:
            return 1.0F - OutBounce(1.0F - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a whole bounce squeezed to half its time and height. At t = 0.25 the
            // first half takes OutBounce(0.5) = 0.765625 and returns 0.234375 / 2, about 0.117.
            return t < 0.5F ? (1.0F - OutBounce(1.0F - 2.0F * t)) / 2.0F : (1.0F + OutBounce(2.0F * t - 1.0F)) / 2.0F;
        case Ease::Flash:
            return FlashStrokes(t, [](float x) { return x; });
        case Ease::InFlash:
            return FlashStrokes(t, [](float x) { return x * x; });
        case Ease::OutFlash:
            return FlashStrokes(t, [](float x) { return 1.0F - (1.0F - x) * (1.0F - x); });
        case Ease::InOutFlash:
            return FlashStrokes(t, [](float x) { return InOutPower(x, 2); });
    }
    // Reached only by a value that has no case above, which then moves linearly.
    return t;
}

// The match is exact, letter case included. On an unknown name `ease` is left as it was, so a
// caller can put its default there first.
bool ParseEase(std::string_view name, Ease& ease) {
    for (const auto& [each, value] : NAMES) {
        if (each == name) {
            ease = value;
            return true;
        }
    }
    return false;
}

}  // namespace Vesk
