// The login bonus. No table holds its dates, so each bonus group gets a schedule of its own: it starts at the change
// of game day and runs for twice as many game days as the group has, so a player who misses a few days can still
// collect them all. It begins again, under a fresh id, once its period is over, or once every day of it has been
// received and the next day has come. A received day's reward comes by mail.

#include <set>

#include "data/api/MissionApi.h"
#include "data/master/ShopTables.h"
#include "data/user/LoginBonus.h"
#include "data/user/UserData.h"
#include "server/Editions.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

/// How many game days a schedule runs for each day its group gives.
constexpr int32_t PERIOD_DAYS_PER_BONUS_DAY = 2;

int32_t DaysOf(int32_t group) {
    int32_t days = 0;
    for (const auto& row : LoginBonusDataHolder::Instance().FindAll()) {
        days += row->group == group ? 1 : 0;
    }
    return days;
}

/// A used-up schedule gives way once its next day has come: the game's own rule, asked as if no day had been
/// received yet.
bool NextDayHasCome(const UserData& user, const Api::UsersShowApiRes::LoginBonusSchedule& schedule, int64_t now) {
    const auto status = user.loginBonusStatusList.find(schedule.id);
    if (status == user.loginBonusStatusList.end() || !status->second) {
        return true;
    }
    UserData scratch;
    scratch.loginBonusStatusList[schedule.id] = std::make_shared<LoginBonusInfo>(status->second->lastReceivedTime, 0);
    return UserDataLogic::CanReceiveLoginBonus(scratch, schedule, now);
}

const Api::UsersShowApiRes::LoginBonusSchedule* FindSchedule(const UserData& user, int32_t id) {
    for (const auto& schedule : user.loginBonusList) {
        if (schedule.id == id) {
            return &schedule;
        }
    }
    return nullptr;
}

Api::LoginBonusReceiveApiRes LoginBonusReceive(RequestContext& context, const Api::LoginBonusReceiveApiReq& request) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    const auto* schedule = FindSchedule(user, request.loginBonusId);
    Require(schedule != nullptr, "no such login bonus");
    Require(schedule->startTime <= now && now <= schedule->endTime, "the login bonus is not running");
    Require(request.day == UserDataLogic::GetLoginBonusLastReceivedIndex(user, schedule->id) + 1,
            "not the next day of the login bonus");
    Require(UserDataLogic::CanReceiveLoginBonus(user, *schedule, now), "today's login bonus has been received");
    const auto row = LoginBonusDataHolder::Instance().GetLoginBonusData(request.day - 1, schedule->groupId);
    Require(row != nullptr, "the login bonus has no such day");
    UserDataLogic::AddReceivedLoginBonus(user, schedule->id, context.now);
    const ItemCountData reward = row->GetRewordData();
    if (reward.count > 0) {
        Mail::Deliver(context, Mail::Kind::LoginBonus, reward, now);
    }
    return {};
}

Api::LoginBonusShowApiRes LoginBonusShow(RequestContext& context, const Api::LoginBonusShowApiReq&) {
    const UserData& user = *context.user;
    Api::LoginBonusShowApiRes answer;
    for (const auto& schedule : user.loginBonusList) {
        Api::LoginBonusData shown{.id = schedule.id, .startTime = schedule.startTime, .endTime = schedule.endTime};
        if (const auto status = user.loginBonusStatusList.find(schedule.id);
            status != user.loginBonusStatusList.end() && status->second) {
            shown.lastReceiveTime = status->second->lastReceivedTime.ToUnixMilliseconds();
            shown.receivedCount = status->second->receivedDay.value();
        }
        for (int32_t day = 0;
             const auto row = LoginBonusDataHolder::Instance().GetLoginBonusData(day, schedule.groupId); ++day) {
            const ItemCountData reward = row->GetRewordData();
            shown.loginBonusItems.push_back(
                {.idx = day + 1, .itemId = Mail::MasterItemId(reward), .amount = reward.count});
        }
        answer.loginBonuses.push_back(std::move(shown));
    }
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::LoginBonusReceiveApiReq>(&LoginBonusReceive);
    Register<Api::LoginBonusShowApiReq>(&LoginBonusShow);
    return true;
}();

}  // namespace

void RollLoginBonuses(RequestContext& context) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    std::set<int32_t> groups;
    for (const auto& row : LoginBonusDataHolder::Instance().FindAll()) {
        groups.insert(row->group);
    }
    std::vector<Api::UsersShowApiRes::LoginBonusSchedule> schedules;
    for (const int32_t group : groups) {
        const Api::UsersShowApiRes::LoginBonusSchedule* current = nullptr;
        for (const auto& schedule : user.loginBonusList) {
            current = schedule.groupId == group ? &schedule : current;
        }
        const bool usedUp =
            current != nullptr && UserDataLogic::GetLoginBonusLastReceivedIndex(user, current->id) >= DaysOf(group);
        const bool over = current != nullptr && now > current->endTime;
        if (current != nullptr && !over && !(usedUp && NextDayHasCome(user, *current, now))) {
            schedules.push_back(*current);
            continue;
        }
        if (current != nullptr) {
            user.loginBonusStatusList.erase(current->id);
        }
        // The last moment of the period's last game day, which is what the popup shows as its end.
        const Timestamp start = Schedules::GameDayStart(context.now);
        const Timestamp end = start.AddDays(PERIOD_DAYS_PER_BONUS_DAY * DaysOf(group)).AddMilliseconds(-1);
        schedules.push_back({.endTime = end.ToUnixMilliseconds(),
                             .groupId = group,
                             .id = context.state.nextScheduleId++,
                             .startTime = start.ToUnixMilliseconds()});
    }
    user.loginBonusList = std::move(schedules);
}

}  // namespace Vesk::Server
