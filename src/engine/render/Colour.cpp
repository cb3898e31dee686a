/*
 * Parses colours from hex or name text and does the eight-bit arithmetic for tinting and fading.
 * Text that cannot be read gives an empty optional, not a fallback colour. The name lookup hands
 * text with a leading hash on to the hex parser.
 */
#include "engine/render/Colour.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/StringExtension.h"

namespace Vesk {
namespace {

std::uint8_t Multiply(std::uint8_t left, std::uint8_t right) {
    // Adding 127 before the division rounds to the nearest value, so 255 leaves the other side as
    // it is (255 * 77 gives 77) and 128 * 128 gives 64.
    return static_cast<std::uint8_t>((left * right + 127) / 255);
}

}  // namespace

std::optional<Colour> Colour::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    // An even length also guarantees that `text[i + 1]` exists in the loop below.
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts opaque and six digits leave it so: "#FF8000" gives 255, 128, 0, 255.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = StringExtension::HexDigitValue(text[i]);
        const int low = StringExtension::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Colour> Colour::FromName(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        return FromHex(text);
    }
    static constexpr std::pair<std::string_view, Colour> NAMED[] = {
        {"black", {0, 0, 0, 255}},           {"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},         {"lime", {0, 255, 0, 255}},      {"blue", {0, 0, 255, 255}},
        {"yellow", {255, 255, 0, 255}},      {"orange", {255, 165, 0, 255}},  {"purple", {160, 32, 240, 255}},
        {"grey", {128, 128, 128, 255}},      {"gray", {128, 128, 128, 255}},  {"cyan", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},     {"brown", {165, 42, 42, 255}},   {"pink", {255, 192, 203, 255}},
        {"lightblue", {173, 216, 230, 255}}, {"darkblue", {0, 0, 139, 255}},  {"navy", {0, 0, 128, 255}},
        {"maroon", {128, 0, 0, 255}},        {"olive", {128, 128, 0, 255}},   {"teal", {0, 128, 128, 255}},
        {"silver", {192, 192, 192, 255}},    {"aqua", {0, 255, 255, 255}},    {"clear", {0, 0, 0, 0}},
    };
    // The table's names must be lower case, since the text is lowered before an exact comparison.
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [name, colour] : NAMED) {
        if (name == lower) {
            return colour;
        }
    }
    return std::nullopt;
}

Colour Colour::operator*(Colour other) const {
    return {Multiply(r, other.r), Multiply(g, other.g), Multiply(b, other.b), Multiply(a, other.a)};
}

Colour Colour::WithAlpha(float alpha) const {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    // Scales the alpha already there rather than replacing it: 200 at 0.5 gives 100, and a second
    // call at 0.5 gives 50.
    return {r, g, b, static_cast<std::uint8_t>(std::lround(a * clamped))};
}

}  // namespace Vesk
