#include <gtest/gtest.h>

#include "core/Utf8.h"

namespace Vesk {
namespace {

TEST(Utf8, LengthsCountUtf16Units) {
    const std::pair<std::string, size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"é", 1},
        {"日本語", 3},
        {"\xF0\x9F\x98\x80", 2},
        {"a\xF0\x9F\x98\x80"
         "b",
         4},
        {"\xFF\xFE", 2},  // each stray byte reads as one replacement character
    };
    for (const auto& [text, units] : cases) {
        EXPECT_EQ(Utf8::Utf16Length(text), units) << text;
    }
}

TEST(Utf8, SubstringsNeverCutACharacter) {
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "b日c";  // units: a 0, emoji 1-2, b 3, 日 4, c 5
    const struct {
        size_t start;
        size_t length;
        std::string_view expected;
    } cases[] = {
        {0, 1, "a"},
        {0, 2, "a"},  // the emoji's second half lies outside
        {0, 3, "a\xF0\x9F\x98\x80"},
        {1, 2, "\xF0\x9F\x98\x80"},
        {2, 2, "b"},  // starting inside the emoji skips it
        {3, std::string_view::npos, "b日c"},
        {4, 1, "日"},
        {6, 5, ""},
        {100, 1, ""},
        {0, 0, ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Utf8::Utf16Substring(text, each.start, each.length), each.expected)
            << each.start << "+" << each.length;
    }
    EXPECT_EQ(Utf8::Utf16Substring(text, 0), text);
}

TEST(Utf8, DecodesAndEncodesEveryPlane) {
    for (const char32_t character : {U'A', U'\u00E9', U'\u65E5', U'\U0001F600', U'\U0010FFFF'}) {
        std::string text;
        Utf8::Append(text, character);
        const auto step = Utf8::Decode(text, 0);
        EXPECT_TRUE(step.valid);
        EXPECT_EQ(step.character, character);
        EXPECT_EQ(step.length, text.size());
    }
    EXPECT_FALSE(Utf8::Decode("\xF4\x90\x80\x80", 0).valid);  // beyond U+10FFFF
    EXPECT_EQ(Utf8::Sanitize("ok\xE3\x81"), "ok\xEF\xBF\xBD");
}

}  // namespace
}  // namespace Vesk
