#pragma once

// The login bonus. Each schedule turns at the time of day of its own start (UTC), not at the game day; its schedule
// from the server includes both ends.

#include <cstdint>
#include <vector>

#include "core/Time.h"
#include "data/api/UsersShowApi.h"

namespace Vesk {
class UserData;
struct LoginBonusSchedule;
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// The schedules running at `now` (Unix milliseconds), in list order.
std::vector<Api::UsersShowApiRes::LoginBonusSchedule> GetLoginBonusList(const UserData& userData, int64_t now);
/// Whether today's bonus of the schedule can be received at `now` (Unix milliseconds).
bool CanReceiveLoginBonus(const UserData& userData, const Api::UsersShowApiRes::LoginBonusSchedule& loginBonus,
                          int64_t now);
/// The same rule for a schedule of the master table.
bool CanReceiveLoginBonusJson(const UserData& userData, const LoginBonusSchedule& loginBonus, int64_t now);
/// After login-bonus/receive: one more day received at `now`.
void AddReceivedLoginBonus(UserData& userData, int32_t scheduleId, Timestamp now);
/// The days received so far, 0 without progress.
int32_t GetLoginBonusLastReceivedIndex(const UserData& userData, int32_t scheduleId);

}  // namespace Vesk::UserDataLogic
