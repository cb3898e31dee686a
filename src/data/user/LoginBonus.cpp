/*
 * Decides which login-bonus schedules are running and whether the next day of one can be received,
 * and records receipts. Both public checks pass their schedule's id, group and start to
 * CanReceive, which weighs them against the progress held per schedule id in loginBonusStatusList.
 * AddReceivedLoginBonus moves that progress on without checking, so whether a day is due has to be
 * settled before it is called.
 */
#include "data/user/LoginBonus.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/master/ShopTables.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

int32_t BonusDays(int32_t group) {
    const auto rows = LoginBonusDataHolder::Instance().FindAll();
    return static_cast<int32_t>(
        std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row->group == group; }));
}

/// Each schedule turns at the time of day of its start, in UTC: the next turn after the last receipt.
bool CanReceive(const UserData& userData, int32_t scheduleId, int32_t group, Timestamp start, int64_t now) {
    const auto found = userData.loginBonusStatusList.find(scheduleId);
    // Without progress no day has been received yet, so neither the day count nor the turn is
    // looked at.
    if (found == userData.loginBonusStatusList.end()) {
        return true;
    }
    const LoginBonusInfo& info = *found->second;
    // With 7 days in the group, 6 received gives 7 < 7 and the check goes on, while 7 received
    // gives 7 < 8 and ends it.
    if (BonusDays(group) < info.receivedDay.value() + 1) {
        return false;  // every day of the group has been received
    }
    // The receipt's own calendar date would be a day off in some hours when it was recorded in a local offset.
    const DateParts received = info.lastReceivedTime.UtcParts();
    const DateParts turn = start.UtcParts();
    // With a turn at 04:00, a receipt on the 5th at 03:00 gives a reset on the 5th at 04:00. A
    // receipt on the 5th at exactly 04:00 already belongs to the new day, so the >= below moves
    // the reset to the 6th.
    Timestamp reset =
        Timestamp::FromDate(received.year, received.month, received.day, turn.hour, turn.minute, turn.second, 0, 0);
    if (info.lastReceivedTime >= reset) {
        reset = reset.AddDays(1);
    }
    Log::Debug(fmt::format("LoginBonus id:{0} start:{1} now:{2} reset:{3} lastReceived:{4}", scheduleId,
                           start.ToIso8601(), Timestamp::FromUnixMilliseconds(now).ToIso8601(), reset.ToIso8601(),
                           info.lastReceivedTime.ToIso8601()));
    return reset.ToUnixMilliseconds() <= now;
}

}  // namespace

std::vector<Api::UsersShowApiRes::LoginBonusSchedule> GetLoginBonusList(const UserData& userData, int64_t now) {
    std::vector<Api::UsersShowApiRes::LoginBonusSchedule> running;
    std::ranges::copy_if(userData.loginBonusList, std::back_inserter(running),
                         [now](const auto& schedule) { return schedule.startTime <= now && now <= schedule.endTime; });
    return running;
}

bool CanReceiveLoginBonus(const UserData& userData, const Api::UsersShowApiRes::LoginBonusSchedule& loginBonus,
                          int64_t now) {
    return CanReceive(userData, loginBonus.id, loginBonus.groupId,
                      Timestamp::FromUnixMilliseconds(loginBonus.startTime), now);
}

bool CanReceiveLoginBonusJson(const UserData& userData, const LoginBonusSchedule& loginBonus, int64_t now) {
    return CanReceive(userData, loginBonus.id, loginBonus.group_id, loginBonus.start_time, now);
}

void AddReceivedLoginBonus(UserData& userData, int32_t scheduleId, Timestamp now) {
    // Indexing inserts an empty pointer for a new schedule, which the else branch must fill
    // because CanReceive dereferences what it finds. A held entry is changed in place, so
    // listeners on receivedDay stay attached.
    auto& entry = userData.loginBonusStatusList[scheduleId];
    if (entry) {
        entry->lastReceivedTime = now;
        entry->receivedDay.SetValue(entry->receivedDay.value() + 1);
    } else {
        entry = std::make_shared<LoginBonusInfo>(now, 1);
    }
}

int32_t GetLoginBonusLastReceivedIndex(const UserData& userData, int32_t scheduleId) {
    const auto found = userData.loginBonusStatusList.find(scheduleId);
    return found == userData.loginBonusStatusList.end() ? 0 : found->second->receivedDay.value();
}

}  // namespace Vesk::UserDataLogic
