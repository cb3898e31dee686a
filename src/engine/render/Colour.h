#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vesk {

/// A colour with straight (not premultiplied) alpha, eight bits a channel. Laid out as the renderer's vertices hold it.
struct Colour {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    static constexpr Colour White() { return {255, 255, 255, 255}; }
    static constexpr Colour Black() { return {0, 0, 0, 255}; }
    static constexpr Colour Clear() { return {0, 0, 0, 0}; }

    /// "#RRGGBB" or "#RRGGBBAA" (the hash may be left out); nothing for any other text.
    static std::optional<Colour> FromHex(std::string_view text);
    /// A hex colour as above, or one of the common colour names ("red", "white", "yellow", ...).
    static std::optional<Colour> FromName(std::string_view text);

    /// Each channel multiplied, as a tint multiplies a sprite.
    Colour operator*(Colour other) const;
    Colour WithAlpha(float alpha) const;

    bool operator==(const Colour&) const = default;
};

}  // namespace Vesk
