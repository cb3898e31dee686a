/*
 * Counts progress on the four mission lists in the user state and answers what is cleared,
 * received, open or shown. Game events come in through the small `Add...Progress` functions, which
 * choose a mission type and pass on to `AddMissionProgress`; that matches master rows to the
 * missions the server sent and queues those that moved. Master rows hold targets and conditions,
 * the lists hold progress and received flags, and the two are joined by mission id.
 * `CheckDateChange` has to run before daily progress is read or raised, because it clears the
 * previous game day's values.
 */
#include "data/user/MissionDataLogic.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/master/ItemCountData.h"
#include "data/master/MissionTables.h"
#include "data/master/RowOrder.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/StageProgress.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"

namespace Vesk::MissionDataLogic {

namespace {

bool IsDailyCategory(int32_t category) {
    return category == static_cast<int32_t>(MissionCategory::Daily) ||
           category == static_cast<int32_t>(MissionCategory::EventDaily);
}

// Guards `GetMissionList`, which falls back to the normal list for a value outside the enum.
// Without this check a row of an unknown category would be looked up among the normal missions.
bool IsKnownCategory(int32_t category) {
    switch (static_cast<MissionCategory>(category)) {
        case MissionCategory::Daily:
        case MissionCategory::EventDaily:
        case MissionCategory::Normal:
        case MissionCategory::EventNormal:
            return true;
    }
    return false;
}

// The pointer leads into the list itself, so writes through it change the user state, and it
// dangles once the list is replaced or grows.
Api::Mission* FindIn(std::vector<Api::Mission>& list, int32_t missionId) {
    const auto found = std::ranges::find_if(list, [&](const Api::Mission& each) { return each.id == missionId; });
    return found == list.end() ? nullptr : &*found;
}

// The mission of a row in the list of the row's own category, the daily check first for the daily categories. None
// for an id without a row or a row of no known category.
Api::Mission* FindInOwnCategory(UserData& userData, const MissionData& row) {
    if (!IsKnownCategory(row.category)) {
        return nullptr;
    }
    if (IsDailyCategory(row.category)) {
        CheckDateChange(userData);
    }
    return FindIn(GetMissionList(userData, static_cast<MissionCategory>(row.category)), row.id);
}

MissionRow FindRow(int32_t missionId) {
    return MissionDataHolder::Instance().Find(missionId, nullptr);
}

// The order in which a count looks for a row's mission.
std::array<std::vector<Api::Mission>*, 4> CountingLists(UserData& userData) {
    return {&userData.dailyMissionInfo, &userData.missionInfo, &userData.eventDailyMissionInfo,
            &userData.eventNormalMissionInfo};
}

// Entries stay in the list and only their values are cleared, because being in the list is what
// marks a mission as sent by the server.
void ResetDailyList(std::vector<Api::Mission>& list) {
    for (auto& mission : list) {
        mission.progress = 0;
        mission.received = false;
    }
}

}  // namespace

// A stage id without a row counts nothing. One clear can feed two types: a normal stage with
// `event_point` 5 and `count` 3 adds 3 to the normal stage missions and 3 to the event stage
// missions.
void AddStageClearMissionProgress(UserData& user, int32_t stageId, int32_t count) {
    const auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    if (stage == nullptr) {
        return;
    }
    // A normal or hard stage counts as such even when it also gives event points.
    switch (stage->Difficulty()) {
        case StageData::StageDifficulty::NORMAL:
            AddMissionProgress(user, MissionType::STAGE_CLEAR_COUNT, count, false, 0);
            break;
        case StageData::StageDifficulty::HARD:
            AddMissionProgress(user, MissionType::HARD_STAGE_CLEAR_COUNT, count, false, 0);
            break;
    }
    // The event's stages are of normal or hard difficulty too; one that gives event points is also an event stage
    // cleared, or the event's stage missions could never be earned.
    if (stage->event_point >= 1) {
        AddMissionProgress(user, MissionType::EVENT_STAGE_CLEAR_COUNT, count, false, 0);
    }
}

void AddRankingStagePlayCountMissionProgress(UserData& user) {
    AddMissionProgress(user, MissionType::RANKING_STAGE_PLAY_COUNT, 1, false, 0);
}

void AddCoinRushClearMissionProgress(UserData& user, int32_t /*stageId*/, int32_t count) {
    AddMissionProgress(user, MissionType::COIN_RUSH_CLEAR_COUNT, count, false, 0);
}

void AddTowerLevelupCountMissionProgress(UserData& user) {
    AddMissionProgress(user, MissionType::TOWER_LEVELUP_COUNT, 1, true, 0);
}

void AddWatchAdCountMissionProgress(UserData& user) {
    AddMissionProgress(user, MissionType::WATCH_AD_COUNT, 1, true, 0);
}

// Passing false still queues the missions that moved; it only leaves out the request for the
// toast, so the entries wait in the queue.
void AddTowerGetCountMissionProgress(UserData& user) {
    AddMissionProgress(user, MissionType::TOWER_GET_COUNT, 1, false, 0);
}

void AddTowerAwakeCountMissionProgress(UserData& user) {
    AddMissionProgress(user, MissionType::TOWER_AWAKE_COUNT, 1, true, 0);
}

// The one type that `AddMissionProgress` also counts before the tutorial is finished.
void AddStageClearResultCountMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, MissionType::STAGE_CREAR_RESULT_COUNT, count, false, 0);
}

// The stage id travels as `param`: a row with `param` 10 moves only for stage 10, a row with
// `param` 0 for any stage.
void AddWorldClearMissionProgress(UserData& user, int32_t stageId) {
    AddMissionProgress(user, MissionType::WORLD_CLEAR, 1, false, stageId);
}

void AddAlbumComepleteCountMissionProgress(UserData& user) {
    AddMissionProgress(user, MissionType::ALBUM_COMPLETE_COUNT, 1, true, 0);
}

void AddEventPointGetCountMissionProgress(UserData& user, int32_t count) {
    // A count of 0 would leave progress unchanged but still list the missions as moved and ask for
    // the toast.
    if (count == 0) {
        return;
    }
    AddMissionProgress(user, MissionType::EVENT_POINT_GET_COUNT, count, true, 0);
}

void AddBeginnerMissionProgress(UserData& user, int32_t stageId) {
    AddMissionProgress(user, MissionType::BEGINNER, 1, false, stageId);
}

void AddMissionProgress(UserData& userData, MissionType missionType, int32_t count, bool showAnnouncement,
                        int32_t param) {
    // During the tutorial only the clear rank counts, and quietly.
    const bool tutorialDone = TutorialManager::HasFinishedTutorial(userData);
    if (!tutorialDone && missionType != MissionType::STAGE_CREAR_RESULT_COUNT) {
        return;
    }
    // Must come before the counting. Otherwise the first count of a new game day would be added to
    // the old progress and wiped by the next check, and missions finished the day before would be
    // skipped as complete.
    CheckDateChange(userData);

    std::vector<int32_t> moved;
    const auto lists = CountingLists(userData);
    for (const auto& row : MissionDataHolder::Instance().FindAll()) {
        if (row->type != static_cast<int32_t>(missionType)) {
            continue;
        }
        Api::Mission* mission = nullptr;
        for (auto* list : lists) {
            mission = FindIn(*list, row->id);
            if (mission != nullptr) {
                break;
            }
        }
        // A row is passed over when the server did not send its mission, when it asks for another
        // `param`, or when its target is already reached. Callers that pass 0 therefore move only
        // rows whose own `param` is 0.
        if (mission == nullptr || (row->param != 0 && row->param != param) || mission->progress >= row->target_number) {
            continue;
        }
        // Progress is not capped at the target. With a target of 10 and progress 8, a count of 5
        // gives 13, and later calls skip the mission because 13 is at least 10.
        mission->progress += count;
        moved.push_back(row->id);
    }

    // The progress made during the tutorial is kept; just the queueing and the toast are left out.
    if (!tutorialDone) {
        return;
    }
    // The queue refuses an id it already holds, so a mission that moves several times before the
    // toast takes it is announced once.
    for (const int32_t id : moved) {
        MissionAnnouncementQueue::AddDisplayMission(id, false);
    }
    // The request goes out even when this call moved nothing.
    if (showAnnouncement) {
        MissionAnnouncementQueue::ShowMissionAnnouncement();
    }
}

void CheckDateChange(UserData& userData) {
    const Timestamp now = Clock::UtcNow();
    if (UserDataLogic::CompareDateWithAppDateSwitchTime(now, userData.lastDailyMissionGetTime) == 1) {
        ResetDailyList(userData.dailyMissionInfo);
        ResetDailyList(userData.eventDailyMissionInfo);
    }
    // Stamped on every call, not just after a reset. If the old time stayed, each further check
    // that day would clear the lists again and lose what had been counted since.
    userData.lastDailyMissionGetTime = now;
}

// A result of 0 can mean no progress yet, an id without a row, or a mission the server did not
// send.
int32_t GetMissionProgress(UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    if (row == nullptr) {
        return 0;
    }
    const Api::Mission* mission = FindInOwnCategory(userData, *row);
    return mission == nullptr ? 0 : mission->progress;
}

// Compares progress alone, whether or not the reward was taken. A mission that was not sent has
// progress 0 and so counts as cleared only if its target is 0 or less.
bool IsClearedMission(UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    return row != nullptr && GetMissionProgress(userData, missionId) >= row->target_number;
}

bool IsReceivedRewardMission(UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    if (row == nullptr) {
        return false;
    }
    const Api::Mission* mission = FindInOwnCategory(userData, *row);
    return mission != nullptr && mission->received;
}

// Looks through all four lists by way of `GetMissionInfo`, where `IsReceivedRewardMission` looks
// only in the list of the row's own category.
bool IsNotReceiveClearedMission(UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    const Api::Mission* mission = GetMissionInfo(userData, missionId);
    return row != nullptr && mission != nullptr && mission->progress >= row->target_number && !mission->received;
}

bool IsOpendMission(UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    if (row == nullptr) {
        return false;
    }
    // A required id of 0 means no condition. Only the directly required mission is tested, not the
    // one before it, and its reward need not have been received. If that mission is a daily one,
    // the daily reset closes this mission again.
    return row->required_mission_id == 0 || IsClearedMission(userData, row->required_mission_id);
}

// For beginner rows `param` is a stage id, and the mission stays locked until the stage with the
// id just below it is cleared: `param` 5 waits for stage 4. Limited rows and rows of other types
// are not locked by this rule.
bool IsLockBeginnerMission(UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    return row != nullptr && row->type == static_cast<int32_t>(MissionType::BEGINNER) && !row->is_limited &&
           !UserDataLogic::HasClearedStage(userData, row->param - 1);
}

Api::Mission* GetMissionInfo(UserData& userData, int32_t missionId) {
    CheckDateChange(userData);
    for (auto* list : {&userData.dailyMissionInfo, &userData.eventDailyMissionInfo, &userData.missionInfo,
                       &userData.eventNormalMissionInfo}) {
        if (Api::Mission* found = FindIn(*list, missionId)) {
            return found;
        }
    }
    return nullptr;
}

// Only sets the flags; the rewards themselves are added by `ReceiveMissionReward`. Ids found in no
// list are skipped, and marking a mission twice changes nothing.
void AddReceivedRewardMissions(UserData& userData, const std::vector<int32_t>& missionIds) {
    for (const int32_t id : missionIds) {
        if (Api::Mission* mission = GetMissionInfo(userData, id)) {
            mission->received = true;
        }
    }
}

std::vector<MissionRow> GetDisplayMission(UserData& userData, MissionCategory category) {
    const Timestamp now = Clock::UtcNow();

    // The tab's rows: higher labels first, ascending id within a label.
    std::vector<MissionRow> rows;
    for (auto& row : MissionDataHolder::Instance().FindAll()) {
        if (row->category == static_cast<int32_t>(category)) {
            rows.push_back(std::move(row));
        }
    }
    // The sort has to be stable, since the order within a label is simply the order in which the
    // rows were collected. Ids 1, 2 and 3 with labels 2, 5 and 2 come out as 2, 1, 3.
    StableSortBy(rows, [](const MissionData& row) { return row.category_label_id; }, std::ranges::greater{});
    if (!UserDataLogic::HasUnlockedExStageMode(userData)) {
        std::erase_if(rows,
                      [](const MissionRow& row) { return row->type == static_cast<int32_t>(MissionType::EX_CROWN); });
    }

    // The missions the server sent for the tab; event tabs only while their event is held.
    std::vector<Api::Mission> noMissions;
    // Starts at the empty list, so an event tab whose event is not held keeps it and the last
    // filter removes all of its rows.
    std::vector<Api::Mission>* sent = &noMissions;
    const auto heldEvent = UserDataLogic::GetHeldEventData(userData, now.ToUnixMilliseconds());
    switch (category) {
        case MissionCategory::Daily:
            CheckDateChange(userData);
            sent = &userData.dailyMissionInfo;
            break;
        case MissionCategory::EventDaily:
            CheckDateChange(userData);
            if (heldEvent != nullptr) {
                sent = &userData.eventDailyMissionInfo;
            }
            break;
        case MissionCategory::Normal:
            sent = &userData.missionInfo;
            break;
        case MissionCategory::EventNormal:
            if (heldEvent != nullptr) {
                sent = &userData.eventNormalMissionInfo;
                const auto eventType = EventTypeHolder::Instance().Find(heldEvent->eventTypeId, nullptr);
                // Limited rows need an event type that says it has them; a missing event type row
                // is treated as having none.
                if (eventType == nullptr || !eventType->has_limited_mission) {
                    std::erase_if(rows, [](const MissionRow& row) { return row->is_limited; });
                }
            }
            break;
    }

    // Joins rows and sent missions: a master row the server sent no mission for is not shown.
    std::erase_if(rows, [&](const MissionRow& row) { return FindIn(*sent, row->id) == nullptr; });
    return rows;
}

// Counts over the displayed rows, so a cleared mission that the tab hides is not included.
int32_t CanReceiveRewardMissionCount(UserData& userData, MissionCategory category) {
    int32_t count = 0;
    for (const auto& row : GetDisplayMission(userData, category)) {
        if (IsNotReceiveClearedMission(userData, row->id)) {
            ++count;
        }
    }
    return count;
}

// Counts over the sent list itself, so unlike `CanReceiveRewardMissionCount` it includes missions
// that the tab leaves out.
int32_t ReceivedRewardMissionCount(UserData& userData, MissionCategory category) {
    const auto& list = GetMissionList(userData, category);
    return static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [](const Api::Mission& each) { return each.received; }));
}

// Returns the list in the user state, not a copy. Normal leaves the switch and shares the final
// return with any value outside the enum.
std::vector<Api::Mission>& GetMissionList(UserData& userData, MissionCategory category) {
    switch (category) {
        case MissionCategory::Daily:
            return userData.dailyMissionInfo;
        case MissionCategory::EventDaily:
            return userData.eventDailyMissionInfo;
        case MissionCategory::EventNormal:
            return userData.eventNormalMissionInfo;
        case MissionCategory::Normal:
            break;
    }
    return userData.missionInfo;
}

std::vector<Api::Mission>& GetDailyMissionList(UserData& userData) {
    return userData.dailyMissionInfo;
}

std::vector<Api::Mission>& GetNormalMissionList(UserData& userData) {
    return userData.missionInfo;
}

std::vector<Api::Mission>& GetEventDailyMissionList(UserData& userData) {
    return userData.eventDailyMissionInfo;
}

std::vector<Api::Mission>& GetEventNormalMissionList(UserData& userData) {
    return userData.eventNormalMissionInfo;
}

// Replaces the whole list, so pointers obtained earlier from `GetMissionInfo` into it become
// invalid. `lastDailyMissionGetTime` is left alone: if it still lies in an earlier game day, the
// next `CheckDateChange` clears the progress set here.
void SetDailyMissionList(UserData& userData, const std::vector<Api::Mission>& missions) {
    userData.dailyMissionInfo = missions;
}

void SetNormalMissionList(UserData& userData, const std::vector<Api::Mission>& missions) {
    userData.missionInfo = missions;
}

void SetEventDailyMissionList(UserData& userData, const std::vector<Api::Mission>& missions) {
    userData.eventDailyMissionInfo = missions;
}

void SetEventNormalMissionList(UserData& userData, const std::vector<Api::Mission>& missions) {
    userData.eventNormalMissionInfo = missions;
}

std::vector<ItemCountData> MissionToRewardData(const MissionData& row) {
    // The first five kinds are fixed; the sixth comes from the row, whose `reward_item_id` is
    // itself read as an `ItemType` value.
    const std::array<std::pair<int32_t, int32_t>, 6> rewards = {{
        {static_cast<int32_t>(ItemType::FreeJewel), row.reward_jewel},
        {static_cast<int32_t>(ItemType::Coin), row.reward_coin},
        {static_cast<int32_t>(ItemType::Xp), row.reward_xp},
        {static_cast<int32_t>(ItemType::Stamina), row.reward_stamina},
        {static_cast<int32_t>(ItemType::Gacha_Ticket), row.reward_ticket},
        {row.reward_item_id, row.reward_item_amount},
    }};
    std::vector<ItemCountData> result;
    for (const auto& [kind, amount] : rewards) {
        if (amount <= 0) {
            continue;
        }
        // The kinds kept as unique items (and the collaboration points) are filed by their id, which for these is
        // the kind itself; id 0 would file them as an item that does not exist.
        const bool filedById = kind >= static_cast<int32_t>(ItemType::Constant_Gacha_Ticket) &&
                               kind <= static_cast<int32_t>(ItemType::BramblenutAwakeItem);
        // A row with only `reward_coin` 500 gives a single entry of kind Coin, id 0 and amount
        // 500.
        result.emplace_back(static_cast<ItemType>(kind), filedById ? kind : 0, amount);
    }
    return result;
}

// The mission ids are not used here; marking them as received is the work of
// `AddReceivedRewardMissions`.
void ReceiveMissionReward(UserData& userData, const std::vector<int32_t>& /*missionIds*/,
                          const std::vector<ItemCountData>& missionRewardDataArray, const Timestamp& now) {
    for (const auto& reward : missionRewardDataArray) {
        // Each reward is tested against the state that the earlier ones have already changed, so
        // the order of the array can decide which fit. A reward is added whole or left out, not
        // split at the limit.
        if (!UserDataLogic::WillOverUpperLimitIfAddItem(userData, reward, now)) {
            UserDataLogic::AddItem(userData, reward, now);
        }
    }
}

}  // namespace Vesk::MissionDataLogic
