/*
 * Pins down the exact text produced by composite patterns, number formats and date formats. Most
 * tests walk a table of input and expected text through one call and stream the input into the
 * failure message, so a broken row can be found without line numbers. Format::String splits a
 * pattern into items and accepts the same format text after the colon that Format::Number and
 * Format::Date take directly, so some cases go through both doors. Malformed patterns must still
 * return text, and the Faults helper counts the reports they cause.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "core/Fault.h"
#include "core/Format.h"

namespace Vesk {
namespace {

// Collects reported faults for as long as the object lives. The callback holds this, so a copied
// or moved Faults would still write to the old object. The list is declared before the capture so
// that it is built first and destroyed last.
struct Faults {
    std::vector<std::string> seen;
    FaultCapture capture{[this](const std::string& fault) { seen.push_back(fault); }};
};

TEST(Format, CompositeItems) {
    Faults faults;
    EXPECT_EQ(Format::String("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Format::String("{1}{0}{1}", "a", "b"), "bab");
    // Doubled braces are literal text and use up no argument, so {{0}} prints {0} while the later
    // {0} prints 5.
    EXPECT_EQ(Format::String("{{0}} is {0}", 5), "{0} is 5");
    EXPECT_EQ(Format::String("}}{{", 5), "}{");
    EXPECT_EQ(Format::String("x{0}", 7, "surplus", 1.5), "x7");
    EXPECT_EQ(Format::String("<color=red>{0}</color>{1}", -3, "G"), "<color=red>-3</color>G");
    // A positive width pads on the left and a negative one on the right: 12 in a width of 4 gets
    // two spaces either way.
    EXPECT_EQ(Format::String("[{0,4}|{0,-4}]", 12), "[  12|12  ]");
    EXPECT_EQ(Format::String("{0:N0} coins", 1234567), "1,234,567 coins");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this fails if integers are ever
    // routed through floating point.
    EXPECT_EQ(Format::String("{0} {1} {2}", true, 0.1f, int64_t{9007199254740993}), "True 0.1 9007199254740993");
    EXPECT_EQ(Format::String("no items"), "no items");
    EXPECT_TRUE(faults.seen.empty());
}

TEST(Format, ABrokenPatternIsReportedNotACrash) {
    // Text that cannot be resolved stays in the output as written, while valid items around it are
    // still filled: with one argument, "{1} and {0}" becomes "{1} and a".
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"{1} and {0}", "{1} and a"},       {"{0", "{0"},   {"open { brace", "open { brace"},
        {"close } brace", "close } brace"}, {"{x}", "{x}"}, {"{0:N0", "{0:N0"},
    };
    for (const auto& each : cases) {
        // A fresh collector per row keeps the count of one fault tied to that row's pattern.
        Faults faults;
        EXPECT_EQ(Format::String(each.pattern, "a"), each.text) << each.pattern;
        EXPECT_EQ(faults.seen.size(), 1u) << each.pattern;
    }
}

TEST(Format, StandardNumericFormats) {
    // Ties round away from zero, so 0.5 gives 1 and -1234.5 gives -1,235. Rounding follows the
    // decimal digits, not the binary value: 2.675 is stored slightly below that number, yet must
    // give 2.68. A carry can add a digit group (999.96 becomes 1,000.0), and a result that rounds
    // to zero loses its minus sign.
    const struct {
        double value;
        const char* format;
        const char* text;
    } doubles[] = {
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N0", "-1,235"},
        {0.5, "N0", "1"},
        {-0.4, "N0", "0"},
        {1234.5, "N2", "1,234.50"},
        {999.96, "N1", "1,000.0"},
        {12.34, "F1", "12.3"},
        {12.35, "F1", "12.4"},
        {2.675, "F2", "2.68"},
        {0.05, "F1", "0.1"},
        {-0.04, "F1", "0.0"},
        {7, "F1", "7.0"},
        {1e21, "F0", "1000000000000000000000"},
        {std::numbers::pi, "F", "3.14"},
        {0.1, "G", "0.1"},
    };
    for (const auto& each : doubles) {
        EXPECT_EQ(Format::Number(each.value, each.format), each.text) << each.value << " " << each.format;
    }
    // The number after D or X is a minimum count of digits, and the sign is not counted: -7 with
    // D3 is -007, while 1234 with D2 stays whole. INT64_MIN is listed because its magnitude does
    // not fit in int64_t, so plain negation would overflow.
    const struct {
        int64_t value;
        const char* format;
        const char* text;
    } integers[] = {
        {5, "D1", "5"},          {5, "D2", "05"},
        {5, "D3", "005"},        {1234, "D2", "1234"},
        {-7, "D3", "-007"},      {0, "N0", "0"},
        {-1000, "N0", "-1,000"}, {INT64_MIN, "N0", "-9,223,372,036,854,775,808"},
        {255, "X2", "FF"},       {255, "x4", "00ff"},
        {42, "F1", "42.0"},
    };
    for (const auto& each : integers) {
        EXPECT_EQ(Format::Number(each.value, each.format), each.text) << each.value << " " << each.format;
    }
    // The largest uint64_t would print as -1 if it passed through a signed 64-bit integer.
    EXPECT_EQ(Format::Number(uint64_t{18446744073709551615ULL}, "N0"), "18,446,744,073,709,551,615");
    EXPECT_EQ(Format::Number(uint32_t{4000000000U}, "N0"), "4,000,000,000");
    EXPECT_EQ(Format::Number(int16_t{-300}, "D4"), "-0300");
    EXPECT_EQ(Format::Number(0.15f, "F1"), "0.2");
}

TEST(Format, CustomNumericPatterns) {
    const struct {
        double value;
        // A 0 prints a digit even when there is none, and # leaves it out, so 0.5 with "#.#" is
        // ".5" and 0 is empty. Digits fill the pattern from the right around literal characters: 9
        // in "0:00" is "0:09". A percent sign multiplies by 100, and a comma after the last digit
        // place divides by 1000, so 1234567 becomes 1,235. Semicolons separate the forms for
        // positive, negative and zero; the negative form supplies its own sign, which is why -7
        // gives "(7)".
        const char* format;
        const char* text;
    } cases[] = {
        {0.5, "#.#", ".5"},
        {2, "#.#", "2"},
        {0, "#.#", ""},
        {1.25, "#.#", "1.3"},
        {-0.5, "#.#", "-.5"},
        {5, "0", "5"},
        {5.5, "0", "6"},
        {5, "00", "05"},
        {123, "00", "123"},
        {0, "#0", "0"},
        {42, "#0", "42"},
        {1234567, "#,0", "1,234,567"},
        {0, "#,0", "0"},
        {-1234, "#,0", "-1,234"},
        {9, "0:00", "0:09"},
        {123456789, "000-000-000", "123-456-789"},
        {1234, "000-000-000", "000-001-234"},
        {0.256, "0%", "26%"},
        {1234567, "#,##0,", "1,235"},
        {3, "0.00", "3.00"},
        {3.1, "0.0#", "3.1"},
        {std::numbers::pi, "0.0#", "3.14"},
        {7, "'#'0", "#7"},
        {7, "\\#0", "#7"},
        {-7, "0;(0)", "(7)"},
        {0, "0;(0);zero", "zero"},
        {7, "0;(0);zero", "7"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Format::Number(each.value, each.format), each.text) << each.value << " " << each.format;
    }
    EXPECT_EQ(Format::String("{0:#,0}", int64_t{-9876543210}), "-9,876,543,210");
    EXPECT_EQ(Format::String("{0:0}:{1:00}:{2:00}", 27, 5, 9), "27:05:09");
    // 0.25 is exact in binary, so this is a true tie; rounding to even would give 0.2.
    EXPECT_EQ(Format::String("{0:F1}", 0.25), "0.3");
}

TEST(Format, PlainFloatsAreTheirShortestText) {
    // Doubles switch to exponent form at 1E+15 and below 0.0001, with at least two exponent
    // digits. 0.30000000000000004 needs all 17 digits to read back as the same value.
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.1, "0.1"},
        {1.5, "1.5"},
        {100, "100"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-7, "-2.5E-07"},
        {0, "0"},
        {0.30000000000000004, "0.30000000000000004"},
        {123456.789, "123456.789"},
    };
    for (const auto& each : doubles) {
        EXPECT_EQ(Format::String("{0}", each.value), each.text) << each.text;
    }
    // Floats must be shortened at their own precision, since 0.1f widened to double would print
    // 0.10000000149011612. They also switch to exponent form earlier, at 1E+07.
    EXPECT_EQ(Format::String("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format::String("{0}", 1e7f), "1E+07");
    EXPECT_EQ(Format::String("{0}", 1234567.0f), "1234567");
    EXPECT_EQ(Format::String("{0}", 16777216.0f), "1.6777216E+07");
}

TEST(Format, DatePatterns) {
    // A Saturday afternoon, read in Tokyo.
    const Timestamp time = Timestamp::FromDate(2026, 3, 7, 15, 5, 9, 42, 540);
    // A lone letter names a standard pattern, so "%d" is needed to ask for just the day number.
    // Quotes and backslashes keep letters literal, and the offset of 540 minutes prints as +9, +09
    // or +09:00 depending on the number of z letters.
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"M/dd H:mm", "3/07 15:05"},
        {"MM/dd HH:mm", "03/07 15:05"},
        {"yyyy/MM/dd HH:mm", "2026/03/07 15:05"},
        {"M/d/yyyy h:mm:ss tt", "3/7/2026 3:05:09 PM"},
        {"'at' h:mm tt 'on' MMMM d", "at 3:05 PM on March 7"},
        {"ddd dddd MMM", "Sat Saturday Mar"},
        {"yy y g", "26 26 A.D."},
        {"HH:mm:ss.fff zzz", "15:05:09.042 +09:00"},
        {"ss.FF z zz", "09.04 +9 +09"},
        {R"(\d\a\y d)", "day 7"},
        {"%d", "7"},
        {"%h", "3"},
        {"hh", "03"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Format::Date(time, each.pattern), each.text) << each.pattern;
    }
    // Hour 0 and hour 12 both print as 12 on the 12-hour clock, and only the AM or PM mark tells
    // them apart. The offset is -300 minutes, and the local hour is what gets printed.
    const Timestamp midnight = Timestamp::FromDate(2026, 12, 21, 0, 0, 0, 0, -300);
    EXPECT_EQ(Format::Date(midnight, "h:mm tt"), "12:00 AM");
    EXPECT_EQ(Format::Date(midnight, "HH:mm"), "00:00");
    EXPECT_EQ(Format::Date(midnight.AddHours(12), "h tt t"), "12 PM P");
}

TEST(Format, StandardDatePatternsByCulture) {
    const Timestamp time = Timestamp::FromDate(2026, 12, 21, 15, 5, 0, 0, 0);
    // The same letter expands differently by culture; a call without a culture must give the
    // invariant column.
    const struct {
        const char* pattern;
        const char* enUs;
        const char* invariant;
    } cases[] = {
        {"d", "12/21/2026", "12/21/2026"},
        {"t", "3:05 PM", "15:05"},
        {"T", "3:05:00 PM", "15:05:00"},
        {"M", "December 21", "December 21"},
        {"G", "12/21/2026 3:05:00 PM", "12/21/2026 15:05:00"},
        {"D", "Monday, December 21, 2026", "Monday, 21 December 2026"},
        {"s", "2026-12-21T15:05:00", "2026-12-21T15:05:00"},
        {"y", "December 2026", "2026 December"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Format::Date(time, each.pattern, Format::DateCulture::EnUs), each.enUs) << each.pattern;
        EXPECT_EQ(Format::Date(time, each.pattern), each.invariant) << each.pattern;
    }
    const std::string english = "at " + Format::Date(time, Format::EN_US_SHORT_TIME_PATTERN) + " on " +
                                Format::Date(time, Format::EN_US_MONTH_DAY_PATTERN);
    EXPECT_EQ(english, "at 3:05 PM on December 21");
    // The time at +09:00 reads 00:05 on December 22, so "u" has to convert back to UTC before
    // printing.
    EXPECT_EQ(Format::Date(time.ToOffset(9 * 60), "u"), "2026-12-21 15:05:00Z");
    // Only the first colon in an item ends the index; the one in HH:mm belongs to the date
    // pattern. Adding 1.5 days is 36 hours, from 15:05 on the 21st to 03:05 on the 23rd.
    EXPECT_EQ(Format::String("{0:MM/dd HH:mm}～{1:MM/dd HH:mm}", time, time.AddDays(1.5)), "12/21 15:05～12/23 03:05");
    Faults faults;
    // An unknown single letter falls back to the text of "G" and reports one fault.
    EXPECT_EQ(Format::Date(time, "Q"), "12/21/2026 15:05:00");
    EXPECT_EQ(faults.seen.size(), 1u);
}

}  // namespace
}  // namespace Vesk
