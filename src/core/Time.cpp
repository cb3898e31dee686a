/*
 * Turns instants into calendar dates and ISO 8601 text and back, and supplies the process's
 * current time. Calendar work goes through a day count: FromDate adds up days and milliseconds,
 * and PartsOf splits them again. Clock readings use the newest entry in a mutex-guarded list of
 * installed sources, or the system clock when the list is empty. Set adds an entry and the
 * Override it returns takes that entry out, so the guard must be kept as long as the source is
 * wanted.
 */
#include "core/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Vesk {
namespace {

// Division that rounds down, where C++ rounds toward zero: -1 ms over a day gives -1, not 0, so
// times before 1970 fall in the right day. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int64_t RoundToMilliseconds(double milliseconds) {
    return static_cast<int64_t>(std::llround(milliseconds));
}

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int64_t year, int32_t month) {
    static constexpr int32_t DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

DateParts PartsOf(int64_t localMilliseconds) {
    DateParts parts;
    const int64_t days = FloorDiv(localMilliseconds, Timestamp::MS_PER_DAY);
    // Floored days keep this within 0 to 86399999 even before 1970: -1 gives day -1 and 86399999,
    // read as 1969-12-31 23:59:59.999.
    const int64_t inDay = localMilliseconds - days * Timestamp::MS_PER_DAY;
    CivilFromDays(days, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int32_t>(inDay / Timestamp::MS_PER_HOUR);
    parts.minute = static_cast<int32_t>(inDay / Timestamp::MS_PER_MINUTE % 60);
    parts.second = static_cast<int32_t>(inDay / Timestamp::MS_PER_SECOND % 60);
    parts.millisecond = static_cast<int32_t>(inDay % 1000);
    // 1970-01-01 was a Thursday.
    parts.dayOfWeek = static_cast<int32_t>(((days % 7) + 7 + 4) % 7);
    parts.dayOfYear = static_cast<int32_t>(days - DaysFromCivil(parts.year, 1, 1) + 1);
    return parts;
}

struct Source {
    int64_t serial = 0;
    std::function<int64_t()> now;
    int32_t offsetMinutes = 0;
};

struct ClockState {
    std::mutex mutex;
    std::vector<std::shared_ptr<const Source>> installed;
    int64_t nextSerial = 1;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Hands out a shared pointer so that the lock is released before the source is called, and the
// source stays alive even if its Override ends on another thread meanwhile. Null means the system
// clock.
std::shared_ptr<const Source> CurrentSource() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.installed.empty() ? nullptr : state.installed.back();
}

int64_t SystemNowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset in force at the given instant, not today's, so daylight saving follows the date. An
// instant the system cannot convert gets 0, which is UTC.
int32_t SystemOffsetMinutes(int64_t unixMilliseconds) {
    const auto seconds = static_cast<std::time_t>(FloorDiv(unixMilliseconds, 1000));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

const auto START = std::chrono::steady_clock::now();

// Reads exactly `count` digits.
bool ReadDigits(std::string_view text, size_t& at, size_t count, int32_t& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Accept(std::string_view text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

// The count runs from 0000-03-01 and is shifted at the end to start at 1970-01-01. For that date:
// year 1969, era 4, year of era 369, day of year 306, so 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day) {
    // Counts in eras of 400 years that begin on the first of March, so the leap day ends a year.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Months number from March as 0, and (153 * m + 2) / 5 gives the days before month m: 0, 31,
    // 61, 92 and so on.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

Timestamp Timestamp::FromDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                              int32_t millisecond, int32_t offset) {
    const int64_t monthIndex = static_cast<int64_t>(month) - 1;
    // Floor division carries months downward as well: month 0 has index -1, so the year drops by
    // one and the month becomes 12.
    const int64_t fullYear = year + FloorDiv(monthIndex, 12);
    const auto normalMonth = static_cast<int32_t>(monthIndex - FloorDiv(monthIndex, 12) * 12 + 1);
    const int64_t days = DaysFromCivil(fullYear, normalMonth, 1) + day - 1;
    const int64_t local =
        days * MS_PER_DAY + hour * MS_PER_HOUR + minute * MS_PER_MINUTE + second * MS_PER_SECOND + millisecond;
    // Local time less the offset is the instant: 09:30 at +540 minutes is 00:30 UTC.
    return {local - offset * MS_PER_MINUTE, offset};
}

Timestamp Timestamp::AddSeconds(double seconds) const {
    return AddMilliseconds(RoundToMilliseconds(seconds * 1000.0));
}

Timestamp Timestamp::AddHours(double hours) const {
    return AddMilliseconds(RoundToMilliseconds(hours * 3600000.0));
}

// A day is a fixed 24 hours and the offset is kept, so a daylight-saving change does not alter the
// result.
Timestamp Timestamp::AddDays(double days) const {
    return AddMilliseconds(RoundToMilliseconds(days * 86400000.0));
}

Timestamp Timestamp::ToLocal() const {
    const auto source = CurrentSource();
    return {unixMilliseconds, source ? source->offsetMinutes : SystemOffsetMinutes(unixMilliseconds)};
}

DateParts Timestamp::Parts() const {
    return PartsOf(unixMilliseconds + offsetMinutes * MS_PER_MINUTE);
}

DateParts Timestamp::UtcParts() const {
    return PartsOf(unixMilliseconds);
}

std::string Timestamp::ToIso8601() const {
    const DateParts parts = Parts();
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", parts.year, parts.month, parts.day,
                                   parts.hour, parts.minute, parts.second);
    if (parts.millisecond != 0) {
        text += fmt::format(".{:03}", parts.millisecond);
    }
    if (offsetMinutes == 0) {
        text += 'Z';
    } else {
        // The sign is written apart from the size, as dividing -90 directly would give -1 and -30;
        // this way it reads -01:30.
        const int32_t size = std::abs(offsetMinutes);
        text += fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', size / 60, size % 60);
    }
    return text;
}

std::optional<Timestamp> Timestamp::ParseIso8601(std::string_view text) {
    size_t at = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    if (!ReadDigits(text, at, 4, year) || !Accept(text, at, '-') || !ReadDigits(text, at, 2, month) ||
        !Accept(text, at, '-') || !ReadDigits(text, at, 2, day)) {
        return std::nullopt;
    }
    // FromDate would carry 30 February into March, so the parser has to refuse it here. The month
    // is tested first because DaysInMonth uses it as an index.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    if (Accept(text, at, 'T') || Accept(text, at, 't') || Accept(text, at, ' ')) {
        if (!ReadDigits(text, at, 2, hour) || !Accept(text, at, ':') || !ReadDigits(text, at, 2, minute)) {
            return std::nullopt;
        }
        if (Accept(text, at, ':')) {
            if (!ReadDigits(text, at, 2, second)) {
                return std::nullopt;
            }
            if (Accept(text, at, '.') || Accept(text, at, ',')) {
                // Digits beyond the millisecond are read and dropped.
                int32_t scale = 100;
                size_t digits = 0;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    // scale runs 100, 10, 1, then 0: ".5" gives 500 and ".1234" gives 123.
                    millisecond += (text[at] - '0') * scale;
                    scale /= 10;
                    ++at;
                    ++digits;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
            }
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
    }
    int32_t offset = 0;
    if (Accept(text, at, 'Z') || Accept(text, at, 'z')) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool negative = text[at] == '-';
        ++at;
        int32_t offsetHours = 0;
        int32_t offsetMinutesPart = 0;
        if (!ReadDigits(text, at, 2, offsetHours)) {
            return std::nullopt;
        }
        // The minutes follow a colon, or come straight after the hours.
        if (Accept(text, at, ':') || at < text.size()) {
            // "+09" skips this and keeps zero minutes, while "+09:" and "+091" fail for want of
            // two digits.
            if (!ReadDigits(text, at, 2, offsetMinutesPart)) {
                return std::nullopt;
            }
        }
        if (offsetHours > 14 || offsetMinutesPart > 59) {
            return std::nullopt;
        }
        offset = (offsetHours * 60 + offsetMinutesPart) * (negative ? -1 : 1);
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return FromDate(year, month, day, hour, minute, second, millisecond, offset);
}

// The moved-from guard is left with 0, a serial that Set does not issue, so just one guard removes
// the entry.
Clock::Override::Override(Override&& other) noexcept : _serial(std::exchange(other._serial, 0)) {}

Clock::Override::~Override() {
    if (_serial == 0) {
        return;
    }
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    // Removes by serial instead of popping the last entry, so guards may end in any order: if an
    // older one ends first, the newer source stays in force.
    std::erase_if(state.installed, [this](const auto& source) { return source->serial == _serial; });
}

int64_t Clock::NowUnixMilliseconds() {
    const auto source = CurrentSource();
    return source ? source->now() : SystemNowMilliseconds();
}

Timestamp Clock::Now() {
    // One source supplies both time and offset, so a change on another thread cannot mix two
    // sources.
    const auto source = CurrentSource();
    if (source) {
        return {source->now(), source->offsetMinutes};
    }
    const int64_t now = SystemNowMilliseconds();
    return {now, SystemOffsetMinutes(now)};
}

Timestamp Clock::UtcNow() {
    return {NowUnixMilliseconds(), 0};
}

double Clock::RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - START).count();
}

// The function runs on whichever thread asks for the time, outside the lock, so it must cope with
// concurrent calls if several threads read the clock.
Clock::Override Clock::Set(std::function<int64_t()> unixMilliseconds, int32_t offsetMinutes) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    const int64_t serial = state.nextSerial++;
    state.installed.push_back(std::make_shared<const Source>(serial, std::move(unixMilliseconds), offsetMinutes));
    return {serial};
}

Clock::Override Clock::SetFixed(int64_t unixMilliseconds, int32_t offsetMinutes) {
    return Set([unixMilliseconds] { return unixMilliseconds; }, offsetMinutes);
}

}  // namespace Vesk
