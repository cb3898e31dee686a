/*
 * Checks how marked-up text becomes a flat list of styled characters. The first test compares the
 * characters left after tags are read, together with the step count; the second looks at the style
 * each character carries. Both go through ParseRichText and use one helper to turn its result back
 * into a comparable string.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace Vesk {
namespace {

std::u32string Characters(const StyledText& text) {
    std::u32string characters;
    for (const StyledChar& each : text.chars) {
        characters += each.character;
    }
    return characters;
}

TEST(RichText, ReadsTagsNestedUnclosedUnknownAndPlain) {
    struct Case {
        const char* source;
        bool plain;
        std::u32string shown;
        std::uint32_t steps;
    };
    // A step is one shown character or one accepted tag: "ab<color=red>c</color>d" has 4
    // characters and 2 tags, so 6. A rejected tag counts letter by letter, while a dropped lone
    // close still costs one: 16 + 1 + 1 = 18 for the bad colour. A CR LF pair is one step, and an
    // invalid byte becomes U+FFFD.
    const Case cases[] = {
        {"ab<color=red>c</color>d", false, U"abcd", 6},
        {"<b><i>x</i></b>", false, U"x", 5},
        {"<size=50%>half", false, U"half", 5},                           // unclosed lasts to the end
        {"<wave>hi</wave>", false, U"<wave>hi</wave>", 15},              // unknown tags are text
        {"<color=nocolour>x</color>", false, U"<color=nocolour>x", 18},  // a bad value too; the lone close is dropped
        {"a < b <b>c", false, U"a < b c", 8},
        {"</b>x", false, U"x", 2},
        {"one<br>two\r\nthree", false, U"one\ntwo\nthree", 13},
        {"<b>typed</b>", true, U"<b>typed</b>", 12},
        {"日本<color=#FF0000>語</color>", false, U"日本語", 5},
        {"\xff"
         "a",
         false, U"\uFFFDa", 2},
    };
    for (const Case& each : cases) {
        const StyledText text = ParseRichText(each.source, each.plain);
        EXPECT_EQ(Characters(text), each.shown) << each.source;
        EXPECT_EQ(text.stepCount, each.steps) << each.source;
    }
}

TEST(RichText, StylesNestAndCloseByKind) {
    const StyledText text =
        ParseRichText("<color=#102030>a<color=#FFFFFF80>b</color>c</color>d<size=150%>e<size=20>f</size>g<b><i>h</b>i");
    // Fatal on mismatch, because the checks below index chars up to 8.
    ASSERT_EQ(Characters(text), U"abcdefghi");
    const auto& chars = text.chars;
    EXPECT_EQ(chars[0].style.colour, (Colour{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_EQ(chars[1].style.colour, (Colour{0xFF, 0xFF, 0xFF, 0x80}));
    EXPECT_EQ(chars[2].style.colour, (Colour{0x10, 0x20, 0x30, 0xFF}));
    EXPECT_FALSE(chars[3].style.colour.has_value());
    EXPECT_FLOAT_EQ(chars[4].style.sizeScale, 1.5f);
    // An absolute size inside a percentage applies to "f" alone; closing it brings the 150% back
    // for "g" and leaves no absolute size behind.
    EXPECT_EQ(chars[5].style.size, 20.0f);
    EXPECT_FLOAT_EQ(chars[6].style.sizeScale, 1.5f);
    EXPECT_FALSE(chars[6].style.size.has_value());
    EXPECT_TRUE(chars[7].style.bold && chars[7].style.italic);
    EXPECT_TRUE(!chars[8].style.bold && chars[8].style.italic);  // tags of different kinds may cross
    // Steps: a tag is one, so "d" (after 4 tags and 3 characters) is step 7.
    EXPECT_EQ(chars[3].step, 7u);
}

}  // namespace
}  // namespace Vesk
