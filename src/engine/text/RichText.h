#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Colour.h"

namespace Vesk {

/// Rich text: a string with inline tags, read into characters that each carry their style.
///
/// Tags: `<color=#RRGGBB>` or `<color=#RRGGBBAA>` or `<color=name>` ... `</color>`; `<size=N%>` (of the label's
/// size) or `<size=N>` (units) ... `</size>`; `<b>` ... `</b>`; `<i>` ... `</i>`; `<br>` (a line break). Tags nest;
/// one left open lasts to the end, and a closing tag with nothing open is dropped. Anything else between angle
/// brackets, or a tag with a bad value, is ordinary text. In plain mode no tag is read at all, for text a player typed.
///
/// Steps count what a typewriter shows one at a time: every character is a step and every tag is one step, so a text
/// typed out by steps never shows part of a tag, and never half of a character.

/// How one character is drawn.
struct CharStyle {
    std::optional<Colour> colour;  ///< none: the label's colour
    float sizeScale = 1.0f;        ///< of the label's size (a percentage size)
    std::optional<float> size;     ///< an absolute size in units, overriding the scale
    bool bold = false;
    bool italic = false;

    bool operator==(const CharStyle&) const = default;
};

struct StyledChar {
    char32_t character = 0;
    CharStyle style;
    /// The step at which it first shows: steps before it must have been shown (0 for the first).
    std::uint32_t step = 0;
    /// Byte offset of the character in the source text.
    std::uint32_t sourceOffset = 0;
};

struct StyledText {
    std::vector<StyledChar> chars;  ///< `<br>` and newlines appear as U+000A
    std::uint32_t stepCount = 0;    ///< the steps of the whole text, tags included
};

/// Reads `text` (UTF-8; invalid bytes become U+FFFD). With `plain`, tags are characters like any other.
StyledText ParseRichText(std::string_view text, bool plain = false);

}  // namespace Vesk
