#include "data/user/GameDay.h"

#include "data/user/RuleSupport.h"

namespace Vesk::UserDataLogic {

namespace {

/// Floor division that cannot overflow, whatever the dividend.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if (value % divisor < 0) {
        --quotient;
    }
    return quotient;
}

}  // namespace

int64_t GameDayNumber(Timestamp time, int32_t hour) {
    // The day of (time - hour), worked out as the day of time and then of the shift within it, so that a time at the
    // edge of the representable range (an unset time) does not overflow.
    const int64_t milliseconds = time.ToUnixMilliseconds();
    const int64_t day = FloorDivide(milliseconds, Timestamp::MS_PER_DAY);
    const int64_t withinDay = milliseconds - (milliseconds / Timestamp::MS_PER_DAY) * Timestamp::MS_PER_DAY;
    const int64_t shifted =
        (withinDay < 0 ? withinDay + Timestamp::MS_PER_DAY : withinDay) - int64_t{hour} * Timestamp::MS_PER_HOUR;
    return day + FloorDivide(shifted, Timestamp::MS_PER_DAY);
}

int32_t CompareDateWithAppDateSwitchTime(Timestamp time1, Timestamp time2) {
    const int32_t hour = Detail::SettingInt("change_date_hour");
    const int64_t day1 = GameDayNumber(time1, hour);
    const int64_t day2 = GameDayNumber(time2, hour);
    return day1 > day2 ? 1 : (day1 < day2 ? -1 : 0);
}

Timestamp GetChangeDateTimeOffset(Timestamp now) {
    const int32_t hour = Detail::SettingInt("change_date_hour");
    // Read in UTC, whatever the offset of the time given: the change hour is a UTC hour.
    const DateParts date = now.UtcParts();
    const Timestamp change = Timestamp::FromDate(date.year, date.month, date.day, hour, 0, 0, 0, 0);
    return date.hour < hour ? change : change.AddDays(1);
}

}  // namespace Vesk::UserDataLogic
