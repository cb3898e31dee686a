// The login bonus. No table holds its dates, so each bonus group gets a schedule of its own, starting at the change
// of game day and beginning again, under a fresh id, once every day of it has been received and the next day has
// come. A received day's reward comes by mail.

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
        if (current != nullptr && !(usedUp && NextDayHasCome(user, *current, now))) {
            schedules.push_back(*current);
            continue;
        }
        if (current != nullptr) {
            user.loginBonusStatusList.erase(current->id);
        }
        schedules.push_back({.endTime = Timestamp::MaxValue().ToUnixMilliseconds(),
                             .groupId = group,
                             .id = context.state.nextScheduleId++,
                             .startTime = Schedules::GameDayStart(context.now).ToUnixMilliseconds()});
    }
    user.loginBonusList = std::move(schedules);
}

}  // namespace Vesk::Server
