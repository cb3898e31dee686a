#pragma once

// Time in the game. An instant is Unix milliseconds (the server's form of every time); a Timestamp is an instant with
// the UTC offset it was observed in, whose calendar parts are read in that offset. The Clock is the one source of
// "now" in the process: tests and the server install their own and the guard puts the previous one back. The clock
// may be read from any thread; installing a source is meant for start-up and tests.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk {

/// A calendar reading of an instant in some offset.
struct DateParts {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to 31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    int32_t dayOfWeek = 4;  // 0 Sunday to 6 Saturday
    int32_t dayOfYear = 1;  // 1 to 366
};

struct Timestamp {
    static constexpr int64_t MS_PER_SECOND = 1000;
    static constexpr int64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
    static constexpr int64_t MS_PER_HOUR = 60 * MS_PER_MINUTE;
    static constexpr int64_t MS_PER_DAY = 24 * MS_PER_HOUR;

    int64_t unixMilliseconds = 0;
    int32_t offsetMinutes = 0;

    static constexpr Timestamp FromUnixMilliseconds(int64_t milliseconds, int32_t offset = 0) {
        return {milliseconds, offset};
    }
    /// The instant whose calendar reading in `offset` is the given one. Out-of-range parts carry over (month 13 is
    /// January of the next year, day 0 the last of the previous month).
    static Timestamp FromDate(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                              int32_t second = 0, int32_t millisecond = 0, int32_t offset = 0);
    /// The earliest time there is (the first of January of the year 1, UTC): what an unset time holds, long past.
    static constexpr Timestamp MinValue() { return {-62135596800000, 0}; }
    /// The last millisecond of the year 9999, UTC.
    static constexpr Timestamp MaxValue() { return {253402300799999, 0}; }

    constexpr int64_t ToUnixMilliseconds() const { return unixMilliseconds; }

    constexpr Timestamp AddMilliseconds(int64_t milliseconds) const {
        return {unixMilliseconds + milliseconds, offsetMinutes};
    }
    /// Fractions are rounded to the nearest millisecond.
    Timestamp AddSeconds(double seconds) const;
    Timestamp AddHours(double hours) const;
    Timestamp AddDays(double days) const;

    /// The same instant read in another offset.
    constexpr Timestamp ToOffset(int32_t offset) const { return {unixMilliseconds, offset}; }
    constexpr Timestamp ToUtc() const { return {unixMilliseconds, 0}; }
    /// The same instant in the offset of Clock::Now(): the machine's, or the installed source's.
    Timestamp ToLocal() const;

    /// Calendar parts in the timestamp's own offset, and in UTC.
    DateParts Parts() const;
    DateParts UtcParts() const;

    /// ISO 8601: "2026-04-01T09:30:00+09:00", with ".123" when there are milliseconds and "Z" for UTC.
    std::string ToIso8601() const;
    /// Reads "YYYY-MM-DD", optionally followed by "T" or a space and "hh:mm[:ss[.fraction]]", optionally followed by
    /// "Z" or an offset "+hh:mm", "+hhmm" or "+hh". Without an offset the time is UTC. Anything else gives nothing.
    static std::optional<Timestamp> ParseIso8601(std::string_view text);

    /// Compares the instants; the offsets play no part.
    friend constexpr bool operator==(const Timestamp& a, const Timestamp& b) {
        return a.unixMilliseconds == b.unixMilliseconds;
    }
    friend constexpr std::strong_ordering operator<=>(const Timestamp& a, const Timestamp& b) {
        return a.unixMilliseconds <=> b.unixMilliseconds;
    }
};

/// Milliseconds between two instants, b - a.
constexpr int64_t MillisecondsBetween(const Timestamp& a, const Timestamp& b) {
    return b.unixMilliseconds - a.unixMilliseconds;
}

/// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day);
void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day);

class Clock {
public:
    /// Restores the source that was installed before it when it ends.
    class [[nodiscard]] Override {
    public:
        Override(Override&& other) noexcept;
        Override& operator=(Override&&) = delete;
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;
        ~Override();

    private:
        friend class Clock;
        Override(int64_t serial) : _serial(serial) {}
        int64_t _serial = 0;
    };

    static int64_t NowUnixMilliseconds();
    /// Now, in the machine's local offset, or in the offset an installed source gives.
    static Timestamp Now();
    /// Now, in UTC.
    static Timestamp UtcNow();
    /// Monotonic seconds since the process started. Installed sources do not move it.
    static double RealSeconds();

    /// Installs a source of Unix milliseconds, and the local offset to go with it.
    static Override Set(std::function<int64_t()> unixMilliseconds, int32_t offsetMinutes = 0);
    /// A source that always gives the same time.
    static Override SetFixed(int64_t unixMilliseconds, int32_t offsetMinutes = 0);
};

}  // namespace Vesk
