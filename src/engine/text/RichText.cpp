/*
 * Turns a string with inline tags into a flat list of characters, each carrying its complete
 * style, its step and its byte offset in the source. `ParseRichText` walks the bytes once: at a
 * `<` it offers the bracketed part to `ApplyTag`, which changes the running `StyleState`, and
 * anything not accepted as a tag is decoded as ordinary text. Malformed input therefore never
 * fails; it shows up as literal characters or replacement characters.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace Vesk {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// One character of UTF-8 from `at`, which moves past it. A broken sequence gives one replacement character per byte
// that cannot start one.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    // Needs `at` to be inside the text. The lead byte gives the length and the top bits: 0xC3 0xA9
    // has length 2 and starts at 3, then (3 << 6) | 0x29 makes 0xE9.
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A continuation byte on its own, or a lead no sequence has.
        ++at;
        return REPLACEMENT;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        // Only the lead is skipped when the sequence is cut short, so the bytes after it are read
        // afresh and a good character among them survives.
        ++at;
        return REPLACEMENT;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return REPLACEMENT;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length, indexed by length. 0xC0 0x80 decodes to 0, below
    // 0x80, and is refused as overlong; surrogates and values past 0x10FFFF are refused too. `at`
    // has moved on by then, so the whole sequence gives one replacement.
    static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    at += static_cast<std::size_t>(length);
    if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return value;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Taking the byte as unsigned matters: `tolower` is undefined for the negative values a signed
    // char would pass.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string_view Unquote(std::string_view value) {
    // The length check keeps a lone quote from counting as both ends, which would make `size() -
    // 2` wrap round.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<float> ParseNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number, so "12px" is refused. Written as a negation, the
    // comparison turns away NaN along with negative values.
    if (problem != std::errc() || end != text.data() + text.size() || !(value >= 0.0f)) {
        return std::nullopt;
    }
    return value;
}

// The styles in force, each kind its own stack so tags of different kinds may cross.
struct StyleState {
    std::vector<Colour> colours;
    std::vector<std::pair<float, std::optional<float>>> sizes;  // scale, or absolute size
    int bold = 0;
    int italic = 0;

    // Only the innermost colour and size count, so nested sizes replace each other and do not
    // multiply: 50% inside 50% is still 0.5.
    CharStyle Current() const {
        CharStyle style;
        if (!colours.empty()) {
            style.colour = colours.back();
        }
        if (!sizes.empty()) {
            style.sizeScale = sizes.back().first;
            style.size = sizes.back().second;
        }
        style.bold = bold > 0;
        style.italic = italic > 0;
        return style;
    }
};

enum class TagResult { NotATag, Style, LineBreak };

// Applies the tag between the angle brackets to the styles, or tells that it is none the text knows.
TagResult ApplyTag(std::string_view inside, StyleState& state) {
    // Names must match exactly apart from case, so "< b>" with its space is not a tag.
    const std::string tag = Lower(inside);
    if (tag == "b") {
        ++state.bold;
        return TagResult::Style;
    }
    if (tag == "i") {
        ++state.italic;
        return TagResult::Style;
    }
    if (tag == "/b") {
        // Held at 0, since a stray closing tag would otherwise cancel the next opening one.
        state.bold = std::max(0, state.bold - 1);
        return TagResult::Style;
    }
    if (tag == "/i") {
        state.italic = std::max(0, state.italic - 1);
        return TagResult::Style;
    }
    if (tag == "br" || tag == "br/" || tag == "br /") {
        return TagResult::LineBreak;
    }
    if (tag == "/color") {
        // A closing tag with nothing open is still swallowed as a tag and changes nothing.
        if (!state.colours.empty()) {
            state.colours.pop_back();
        }
        return TagResult::Style;
    }
    if (tag == "/size") {
        if (!state.sizes.empty()) {
            state.sizes.pop_back();
        }
        return TagResult::Style;
    }
    const std::size_t equals = inside.find('=');
    if (equals == std::string_view::npos) {
        return TagResult::NotATag;
    }
    const std::string name = Lower(inside.substr(0, equals));
    // Taken from the original text, not the lowered copy, so the value keeps its case.
    const std::string_view value = Unquote(inside.substr(equals + 1));
    if (name == "color" || name == "colour") {
        const auto colour = Colour::FromName(value);
        if (!colour) {
            return TagResult::NotATag;
        }
        state.colours.push_back(*colour);
        return TagResult::Style;
    }
    if (name == "size") {
        if (!value.empty() && value.back() == '%') {
            const auto percent = ParseNumber(value.substr(0, value.size() - 1));
            if (!percent) {
                return TagResult::NotATag;
            }
            // "150%" is stored as scale 1.5 with no absolute size, while "24" below is stored as
            // scale 1 with size 24.
            state.sizes.emplace_back(*percent / 100.0f, std::nullopt);
            return TagResult::Style;
        }
        const auto absolute = ParseNumber(value);
        if (!absolute) {
            return TagResult::NotATag;
        }
        state.sizes.emplace_back(1.0f, *absolute);
        return TagResult::Style;
    }
    return TagResult::NotATag;
}

}  // namespace

StyledText ParseRichText(std::string_view text, bool plain) {
    StyledText result;
    // Enough for any input, as each entry uses up at least one byte.
    result.chars.reserve(text.size());
    StyleState state;
    // Steps count tags as well as characters: "<b>A</b>" gives A step 1 and byte offset 3, and a
    // `stepCount` of 3.
    std::uint32_t step = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        if (!plain && text[at] == '<') {
            const std::size_t close = text.find('>', at + 1);
            // A tag never holds another opening bracket: "a < b <b>" reads the second one.
            const std::size_t nextOpen = text.find('<', at + 1);
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                const TagResult tag = ApplyTag(text.substr(at + 1, close - at - 1), state);
                if (tag != TagResult::NotATag) {
                    if (tag == TagResult::LineBreak) {
                        // The break takes the styles in force, like any other character, and
                        // shares its step with the tag that made it.
                        result.chars.push_back({U'\n', state.Current(), step, static_cast<std::uint32_t>(start)});
                    }
                    ++step;
                    at = close + 1;
                    continue;
                }
            }
        }
        // Reached also by a `<` that opens no known tag; it is kept as text, and the rest of the
        // would-be tag follows character by character.
        char32_t character = DecodeUtf8(text, at);
        if (character == U'\r') {
            // "\r\n" is one line break, and so is a lone "\r".
            if (at < text.size() && text[at] == '\n') {
                // Both bytes become one entry and one step, with the offset of the "\r". This
                // holds for plain text too.
                ++at;
            }
            character = U'\n';
        }
        result.chars.push_back({character, state.Current(), step, static_cast<std::uint32_t>(start)});
        ++step;
    }
    result.stepCount = step;
    return result;
}

}  // namespace Vesk
