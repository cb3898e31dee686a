// Missions: the four lists and receiving one mission's reward. Progress is counted by the game's own counting
// rules wherever the server applies the action that counts (battles, towers, ...), on the lists kept here.

#include <algorithm>

#include "data/api/MissionApi.h"
#include "data/master/MissionTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"

namespace Vesk::Server {

namespace {

using MissionDataLogic::MissionCategory;

/// Listed now, or listed before and finished.
bool Known(RequestContext& context, int32_t missionId) {
    const auto& finished = context.state.finishedMissions;
    return MissionDataLogic::GetMissionInfo(*context.user, missionId) != nullptr ||
           std::ranges::find(finished, missionId) != finished.end();
}

/// The daily missions and the first mission of each normal chain, for every row not listed yet; while a theme
/// event is held, its daily missions and the first of its chains too. An ended edition's missions are cleared with
/// it.
void ListOpenMissions(RequestContext& context) {
    UserData& user = *context.user;
    const bool eventHeld = UserDataLogic::GetHeldEventData(user, context.now.ToUnixMilliseconds()) != nullptr;
    for (const auto& row : MissionDataHolder::Instance().FindAll()) {
        const auto category = static_cast<MissionCategory>(row->category);
        const bool daily = category == MissionCategory::Daily || (eventHeld && category == MissionCategory::EventDaily);
        const bool chainStart =
            row->required_mission_id == 0 &&
            (category == MissionCategory::Normal || (eventHeld && category == MissionCategory::EventNormal));
        const bool open = daily || chainStart;
        if (open && !Known(context, row->id)) {
            MissionDataLogic::GetMissionList(user, category).push_back({.id = row->id});
        }
    }
}

/// The crowns the player holds: one for each stage with an extra level cleared. The game never counts them, so the
/// crown missions take this number wherever the server hands them over; a mission listed later in the chain starts
/// from the crowns already held.
int32_t CrownCount(const UserData& user) {
    return static_cast<int32_t>(std::count_if(user.clearExStages.begin(), user.clearExStages.end(),
                                              [](const auto& stage) { return stage.second > 0; }));
}

bool IsCrownMission(int32_t missionId) {
    const auto row = MissionDataHolder::Instance().Find(missionId, nullptr);
    return row != nullptr && row->type == static_cast<int32_t>(MissionDataLogic::MissionType::EX_CROWN);
}

void CountCrowns(UserData& user, std::vector<Api::Mission>& missions) {
    const int32_t crowns = CrownCount(user);
    for (auto& mission : missions) {
        if (!mission.received && IsCrownMission(mission.id)) {
            mission.progress = crowns;
        }
    }
}

void CountCrowns(UserData& user) {
    for (auto* list :
         {&user.missionInfo, &user.dailyMissionInfo, &user.eventNormalMissionInfo, &user.eventDailyMissionInfo}) {
        CountCrowns(user, *list);
    }
}

void SortMissions(std::vector<Api::Mission>& missions) {
    // Ids are unique within a list, so this order is total and needs no stable sort.
    std::ranges::sort(missions, [](const Api::Mission& a, const Api::Mission& b) {
        return a.received != b.received ? !a.received : a.id < b.id;
    });
}

Api::MissionShowApiRes MissionShow(RequestContext& context, const Api::MissionShowApiReq&) {
    UserData& user = *context.user;
    MissionDataLogic::CheckDateChange(user);
    ListOpenMissions(context);
    CountCrowns(user);
    Api::MissionShowApiRes answer;
    answer.normal = user.missionInfo;
    answer.daily = user.dailyMissionInfo;
    answer.eventMission.normal = user.eventNormalMissionInfo;
    answer.eventMission.daily = user.eventDailyMissionInfo;
    return answer;
}

/// Marks the mission as the client does, hands over the missions that follow it in its chain, and pays the reward:
/// what fits the holding limits directly, the rest by mail.
Api::MissionReceiveApiRes MissionReceive(RequestContext& context, const Api::MissionReceiveApiReq& request) {
    UserData& user = *context.user;
    MissionDataLogic::CheckDateChange(user);
    CountCrowns(user);
    const auto row = MissionDataHolder::Instance().Find(request.missionId, nullptr);
    Require(row != nullptr, "no such mission");
    Api::Mission* mission = MissionDataLogic::GetMissionInfo(user, request.missionId);
    Require(mission != nullptr, "the mission is not listed");
    Require(!mission->received, "the mission's reward has been received");
    Require(mission->progress >= row->target_number, "the mission is not cleared");

    Api::MissionReceiveApiRes answer;
    for (const auto& next : MissionDataHolder::Instance().FindAll()) {
        if (next->required_mission_id == row->id && !Known(context, next->id)) {
            answer.nextMissions.push_back({.id = next->id});
        }
    }
    CountCrowns(user, answer.nextMissions);
    const auto category = static_cast<MissionCategory>(row->category);
    auto& list = MissionDataLogic::GetMissionList(user, category);
    if ((category == MissionCategory::Normal || category == MissionCategory::EventNormal) &&
        !answer.nextMissions.empty()) {
        std::erase_if(list, [&](const Api::Mission& each) { return each.id == row->id; });
        context.state.finishedMissions.push_back(row->id);
    } else {
        mission->received = true;
    }
    for (const auto& next : answer.nextMissions) {
        const auto nextRow = MissionDataHolder::Instance().Find(next.id, nullptr);
        auto& nextList = MissionDataLogic::GetMissionList(user, static_cast<MissionCategory>(nextRow->category));
        nextList.push_back(next);
        SortMissions(nextList);
    }

    const auto rewards = MissionDataLogic::MissionToRewardData(*row);
    std::vector<ItemCountData> overLimit;
    for (const auto& reward : rewards) {
        if (UserDataLogic::WillOverUpperLimitIfAddItem(user, reward, context.now)) {
            overLimit.push_back(reward);
        }
    }
    MissionDataLogic::ReceiveMissionReward(user, {row->id}, rewards, context.now);
    for (const auto& reward : overLimit) {
        Mail::Deliver(context, Mail::Kind::MissionReward, reward, context.now.ToUnixMilliseconds());
    }
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::MissionShowApiReq>(&MissionShow);
    Register<Api::MissionReceiveApiReq>(&MissionReceive);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
