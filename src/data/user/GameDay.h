#pragma once

// The game day: it changes every day at the hour of the setting "change_date_hour", in UTC, and every daily reset of
// the game compares a stored stamp with now by game day. A stamp never set (Timestamp::MinValue) lies in an earlier
// game day than any set time; the comparison never overflows on it.

#include <cstdint>

#include "core/Time.h"

namespace Vesk::UserDataLogic {

/// 1 when `time1` lies in a later game day than `time2`, 0 in the same one, -1 in an earlier one.
int32_t CompareDateWithAppDateSwitchTime(Timestamp time1, Timestamp time2);
/// The next change of game day after `now` (an instant in UTC).
Timestamp GetChangeDateTimeOffset(Timestamp now);
/// The number of the game day of `time` at change hour `hour`: whole days since 1970-01-01 of `time` less `hour`.
int64_t GameDayNumber(Timestamp time, int32_t hour);

}  // namespace Vesk::UserDataLogic
