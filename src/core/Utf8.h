#pragma once

// UTF-8 text as the game counts it. Texts count 16-bit units, as the server and the layout rules do: a character
// beyond the basic plane counts 2. Bytes that are not UTF-8 read as the replacement character U+FFFD, one for each
// maximal ill-formed part, as the Unicode standard recommends.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vesk::Utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

struct Step {
    char32_t character = 0;  // REPLACEMENT for bytes that are not UTF-8
    size_t length = 0;       // bytes taken, at least 1 unless at the end
    bool valid = false;
};

/// The character that begins at byte `at`.
Step Decode(std::string_view text, size_t at);
/// The text with every ill-formed part replaced by U+FFFD; well-formed text comes back as it stands.
std::string Sanitize(std::string_view text);
bool IsValid(std::string_view text);
/// Appends the character's UTF-8 form.
void Append(std::string& text, char32_t character);

}  // namespace Vesk::Utf8
