/*
 * Pins down the arithmetic of timestamps and the replaceable clock. A timestamp pairs an instant
 * in Unix milliseconds with an offset in minutes: the offset changes the calendar parts and the
 * written text, while comparisons look at the instant alone. Clock sources are installed through
 * returned guard objects, so scopes decide which source answers and when the previous one returns.
 */
#include <gtest/gtest.h>

#include "core/Time.h"

namespace Vesk {
namespace {

TEST(Time, CalendarPartsAreReadInTheTimestampsOwnOffset) {
    struct Case {
        int64_t unixMilliseconds;
        int32_t offset;
        DateParts parts;
    };
    // Weekdays count from Sunday as 0, so 1970-01-01, a Thursday, is 4; days of the year count
    // from 1, so 29 February is 31 + 29 = 60. The instant -1 must round towards the past, to
    // 23:59:59.999 of the day before; truncation towards zero would land in 1970.
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0, 4, 1}},
        {-1, 0, {1969, 12, 31, 23, 59, 59, 999, 3, 365}},
        {951782400000, 0, {2000, 2, 29, 0, 0, 0, 0, 2, 60}},
        // 2026-12-31 20:00 UTC is already the next year in Tokyo, and still the old one in New York.
        {1798747200000, 9 * 60, {2027, 1, 1, 5, 0, 0, 0, 5, 1}},
        {1798747200000, -5 * 60, {2026, 12, 31, 15, 0, 0, 0, 4, 365}},
        {Timestamp::MinValue().unixMilliseconds, 0, {1, 1, 1, 0, 0, 0, 0, 1, 1}},
    };
    for (const auto& each : cases) {
        const DateParts got = Timestamp::FromUnixMilliseconds(each.unixMilliseconds, each.offset).Parts();
        const auto& want = each.parts;
        EXPECT_EQ(std::tie(got.year, got.month, got.day, got.hour, got.minute, got.second, got.millisecond,
                           got.dayOfWeek, got.dayOfYear),
                  std::tie(want.year, want.month, want.day, want.hour, want.minute, want.second, want.millisecond,
                           want.dayOfWeek, want.dayOfYear))
            << each.unixMilliseconds << " @" << each.offset;
        // Going back needs the same offset that produced the parts, or the instant would shift by
        // it.
        const Timestamp rebuilt = Timestamp::FromDate(got.year, got.month, got.day, got.hour, got.minute, got.second,
                                                      got.millisecond, each.offset);
        EXPECT_EQ(rebuilt.unixMilliseconds, each.unixMilliseconds);
    }
}

TEST(Time, EqualityComparesTheInstantOnly) {
    const Timestamp utc = Timestamp::FromDate(2026, 3, 1, 0, 0);
    const Timestamp tokyo = utc.ToOffset(540);
    EXPECT_EQ(utc, tokyo);
    EXPECT_LT(utc, tokyo.AddMilliseconds(1));
    EXPECT_NE(utc.Parts().hour, tokyo.Parts().hour);
    // The LL suffix widens the product to 64 bits; in 32 bits it would overflow.
    EXPECT_LT(Timestamp::MinValue(), Timestamp::FromUnixMilliseconds(INT32_MIN * 1000LL));
}

TEST(Time, ArithmeticCarriesOverCalendarBoundaries) {
    const Timestamp start = Timestamp::FromDate(2024, 1, 31, 23, 30, 0, 0, 60);
    // 23:30 plus 45 minutes is 00:15 on 1 February, read at the start's own offset of +01:00.
    EXPECT_EQ(start.AddSeconds(45 * 60).Parts().day, 1);
    EXPECT_EQ(start.AddSeconds(45 * 60).Parts().month, 2);
    EXPECT_EQ(start.AddDays(-31).Parts().year, 2023);
    // 0.0004 s is 0.4 ms, less than the millisecond resolution, and vanishes; 1.5 s gives exactly
    // 1500 ms.
    EXPECT_EQ(start.AddSeconds(0.0004).unixMilliseconds, start.unixMilliseconds);
    EXPECT_EQ(start.AddSeconds(1.5).unixMilliseconds, start.unixMilliseconds + 1500);
    EXPECT_EQ(start.AddHours(-1).Parts().hour, 22);
    // Out-of-range parts carry over: month 13 is January 2025, and its day 0 is the day before the
    // first.
    EXPECT_EQ(Timestamp::FromDate(2024, 13, 0), Timestamp::FromDate(2024, 12, 31));
}

TEST(Time, Iso8601WritesAndReads) {
    struct Case {
        const char* text;
        std::optional<int64_t> unixMilliseconds;
        int32_t offset;
        const char* written;
    };
    // Writing normalises: a missing offset becomes Z, and a fraction is cut to milliseconds and
    // written with three digits. In the third case 00:30:00.5 at -01:30 is 02:00:00.5 UTC.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0, "1970-01-01T00:00:00Z"},
        {"2026-04-01T09:30:00+09:00", 1775003400000, 540, "2026-04-01T09:30:00+09:00"},
        {"2026-04-01T00:30:00.5-0130", 1775008800500, -90, "2026-04-01T00:30:00.500-01:30"},
        {"2026-04-01 00:30:00.1234567", 1775003400123, 0, "2026-04-01T00:30:00.123Z"},
        {"2026-04-01T00:30", 1775003400000, 0, "2026-04-01T00:30:00Z"},
        {"2026-04-01", 1775001600000, 0, "2026-04-01T00:00:00Z"},
        {"0001-01-01T00:00:00", Timestamp::MinValue().unixMilliseconds, 0, "0001-01-01T00:00:00Z"},
        {"2026-02-29T00:00:00Z", std::nullopt, 0, ""},
        {"2026-04-01T24:00:00Z", std::nullopt, 0, ""},
        {"2026-04-01T00:00:00+", std::nullopt, 0, ""},
        {"2026-04-01T00:00:00Zjunk", std::nullopt, 0, ""},
        {"26-04-01", std::nullopt, 0, ""},
        {"", std::nullopt, 0, ""},
    };
    for (const auto& each : cases) {
        const auto parsed = Timestamp::ParseIso8601(each.text);
        // Has to be an ASSERT: it guarantees that the expected value exists before it is
        // dereferenced below.
        ASSERT_EQ(parsed.has_value(), each.unixMilliseconds.has_value()) << each.text;
        if (parsed) {
            EXPECT_EQ(parsed->unixMilliseconds, *each.unixMilliseconds) << each.text;
            EXPECT_EQ(parsed->offsetMinutes, each.offset) << each.text;
            EXPECT_EQ(parsed->ToIso8601(), each.written) << each.text;
        }
    }
}

TEST(Time, InstalledSourcesNestAndRestoreInTurn) {
    const int64_t before = Clock::NowUnixMilliseconds();
    {
        int64_t now = 1000;
        // The source holds now by reference, so assigning to it moves the clock without a new
        // install.
        const auto outer = Clock::Set([&now] { return now; }, 540);
        EXPECT_EQ(Clock::Now(), Timestamp::FromUnixMilliseconds(1000));
        EXPECT_EQ(Clock::Now().offsetMinutes, 540);
        EXPECT_EQ(Timestamp::FromUnixMilliseconds(0).ToLocal().offsetMinutes, 540);
        EXPECT_EQ(Clock::UtcNow().offsetMinutes, 0);
        now = 2000;
        EXPECT_EQ(Clock::NowUnixMilliseconds(), 2000);
        {
            const auto inner = Clock::SetFixed(5);
            EXPECT_EQ(Clock::UtcNow().unixMilliseconds, 5);
        }
        EXPECT_EQ(Clock::NowUnixMilliseconds(), 2000);
        auto moved = Clock::SetFixed(7);
        {
            // The move hands over the duty to restore: the clock returns to 2000 when taken ends,
            // and the emptied guard must not restore again later.
            const auto taken = std::move(moved);
            EXPECT_EQ(Clock::NowUnixMilliseconds(), 7);
        }
        EXPECT_EQ(Clock::NowUnixMilliseconds(), 2000);
    }
    EXPECT_GE(Clock::NowUnixMilliseconds(), before);
    const double real = Clock::RealSeconds();
    const auto fixed = Clock::SetFixed(0);
    // Real seconds keep running although the clock is fixed at 0.
    EXPECT_GE(Clock::RealSeconds(), real);
}

}  // namespace
}  // namespace Vesk
