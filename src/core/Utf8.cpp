/*
 * Decodes, checks, repairs and writes UTF-8. Decode reads one character and reports how many bytes
 * it took; Sanitize and IsValid step through a text by that length, which is at least 1 before the
 * end, so their loops finish. Append is the reverse and also writes the replacement character for
 * Sanitize.
 */
#include "core/Utf8.h"

namespace Vesk::Utf8 {
namespace {

bool InRange(uint8_t byte, uint8_t low, uint8_t high) {
    return byte >= low && byte <= high;
}

}  // namespace

// The lead byte sets how many bytes follow and the range of the first of them. The bytes E3 81 82
// build up 3, then C1 hex, then U+3042.
Step Decode(std::string_view text, size_t at) {
    if (at >= text.size()) {
        return {0, 0, false};
    }
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    size_t count = 0;
    char32_t character = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        count = 1;
        character = lead & 0x1F;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        count = 2;
        character = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        count = 3;
        character = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        // A continuation byte without a lead, or a byte that well-formed text does not contain
        // (C0, C1, F5 and up).
        return {REPLACEMENT, 1, false};
    }
    for (size_t i = 1; i <= count; ++i) {
        if (at + i >= text.size()) {
            return {REPLACEMENT, i, false};
        }
        const auto next = static_cast<uint8_t>(text[at + i]);
        if (!InRange(next, i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) {
            // The length stops short of the byte that did not fit, so the caller decodes it
            // afresh: E2 82 41 gives one invalid step of 2 bytes, then "A".
            return {REPLACEMENT, i, false};
        }
        character = (character << 6) | (next & 0x3F);
    }
    return {character, count + 1, true};
}

// Expects a Unicode scalar value; surrogates and larger numbers are not tested.
void Append(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (character >> 18));
        text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Step step = Decode(text, at);
        if (step.valid) {
            out.append(text.substr(at, step.length));
        } else {
            Append(out, REPLACEMENT);
        }
        at += step.length;
    }
    return out;
}

bool IsValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Step step = Decode(text, at);
        if (!step.valid) {
            return false;
        }
        at += step.length;
    }
    return true;
}

}  // namespace Vesk::Utf8
