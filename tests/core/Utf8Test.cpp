/*
 * Checks that UTF-8 encoding and decoding agree for characters of one to four bytes.
 */
#include <gtest/gtest.h>

#include "core/Utf8.h"

namespace Vesk {
namespace {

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
    // E3 81 starts a three-byte character that never ends; both bytes together become one U+FFFD.
    EXPECT_EQ(Utf8::Sanitize("ok\xE3\x81"), "ok\xEF\xBF\xBD");
}

}  // namespace
}  // namespace Vesk
