/*
 * Counts game events into the collaboration's missions and answers what screens ask about them.
 * The event functions pass a mission type and an amount to AddMissionProgress, which edits the
 * user's velmorMissionInfo in place, queues notices and then raises the signal. Master rows supply
 * the clear counts and the chains, while the user's entry holds the row id reached, the progress
 * and canReceive. Whether a mission is running, waiting or received is read from those three
 * together. After a reward is received, RefreshMissionList moves the entry to its next row.
 */
#include "data/user/VelmorMissionDataLogic.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "data/api/KeptRecords.h"
#include "data/master/ItemCountData.h"
#include "data/master/RowOrder.h"
#include "data/master/StageTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"

namespace Vesk::VelmorMissionDataLogic {

namespace {

// GetDisplayMissionList and CanReceiveRewardMissionCount see only the types listed here, so a new
// enum value has to be added here too. The values jump from 7 to 10, so counting from first to
// last would not do instead.
constexpr VelmorMissionType ALL_TYPES[] = {
    VelmorMissionType::LOGIN_COUNT,
    VelmorMissionType::COIN_RUSH_PLAY_COUNT,
    VelmorMissionType::NORMAL_STAGE_CLEAR_COUNT,
    VelmorMissionType::HARD_STAGE_CLEAR_COUNT,
    VelmorMissionType::EX_STAGE_CLEAR_COUNT,
    VelmorMissionType::ENEMY_DESTROY_COUNT,
    VelmorMissionType::RANKING_BATTLE_PLAY_COUNT,
    VelmorMissionType::COIN_BANK_GET_COUNT,
    VelmorMissionType::STAMINA_HEAL_COUNT,
    VelmorMissionType::TOWER_LEVEL_UP_COUNT,
    VelmorMissionType::DAILY_SHOP_BUY_COUNT,
    VelmorMissionType::TOWER_RARITY_UP_COUNT,
    VelmorMissionType::GACHA_PULL_COUNT,
};

// The pointer leads into the vector itself, so adding, removing or sorting entries makes it stale.
// With duplicate ids the first entry wins; an id that is not held gives nullptr.
template <class Missions>
auto* FindMission(Missions& missions, int32_t missionId) {
    const auto found = std::find_if(missions.begin(), missions.end(),
                                    [&](const Api::VelmorMission& each) { return each.velmorMissionId == missionId; });
    return found == missions.end() ? nullptr : &*found;
}

VelmorMissionRow FindRow(int32_t missionId) {
    return VelmorMissionDataHolder::Instance().Find(missionId, nullptr);
}

}  // namespace

void AddLoginMissionProgress(UserData& user) {
    AddMissionProgress(user, VelmorMissionType::LOGIN_COUNT, 1, true);
}

void AddStageClearMissionProgress(UserData& user, int32_t stageId, bool ex, int32_t count) {
    // The flag alone decides an EX clear; stageId is not looked up in that case.
    if (ex) {
        AddMissionProgress(user, VelmorMissionType::EX_STAGE_CLEAR_COUNT, count, false);
        return;
    }
    const auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    // An unknown stage counts for nothing, and as AddMissionProgress is not reached, the signal is
    // not raised either.
    if (stage == nullptr) {
        return;
    }
    switch (stage->Difficulty()) {
        case StageData::StageDifficulty::NORMAL:
            AddMissionProgress(user, VelmorMissionType::NORMAL_STAGE_CLEAR_COUNT, count, false);
            return;
        case StageData::StageDifficulty::HARD:
            AddMissionProgress(user, VelmorMissionType::HARD_STAGE_CLEAR_COUNT, count, false);
            return;
    }
}

void AddRankingStagePlayCountMissionProgress(UserData& user) {
    AddMissionProgress(user, VelmorMissionType::RANKING_BATTLE_PLAY_COUNT, 1, true);
}

void AddCoinRushClearMissionProgress(UserData& user, int32_t /*stageId*/, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::COIN_RUSH_PLAY_COUNT, count, false);
}

void AddEnemyDestroyMissionProgress(UserData& user, int32_t count) {
    // A count of 0 passed on would still queue a notice for a running mission and raise the
    // signal.
    if (count == 0) {
        return;
    }
    AddMissionProgress(user, VelmorMissionType::ENEMY_DESTROY_COUNT, count, false);
}

void AddCoinBankGetMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::COIN_BANK_GET_COUNT, count, true);
}

void AddStaminaHealMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::STAMINA_HEAL_COUNT, count, true);
}

void AddTowerLevelUpMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::TOWER_LEVEL_UP_COUNT, count, true);
}

void AddDailyShopByMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::DAILY_SHOP_BUY_COUNT, count, true);
}

void AddTowerRarityUpMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::TOWER_RARITY_UP_COUNT, count, true);
}

void AddGachaPullMissionProgress(UserData& user, int32_t count) {
    AddMissionProgress(user, VelmorMissionType::GACHA_PULL_COUNT, count, true);
}

// Example with a clear count of 10: progress 8 plus 5 gives 13, sets canReceive and queues a
// notice. A further 4 gives 17 without a notice, because the reward is already waiting. Once that
// reward is received and the chain has no next row, neither branch applies and the progress stays
// at 17.
void AddMissionProgress(UserData& userData, VelmorMissionType missionType, int32_t count, bool showAnnouncement) {
    const int64_t now = Clock::NowUnixMilliseconds();
    if (!TutorialManager::HasFinishedTutorial(userData) || UserDataLogic::GetHeldVelmorData(userData, now) == nullptr) {
        return;
    }

    std::vector<int32_t> moved;
    // These rows depend on the shop window, a separate test from the one above. If it finds no
    // collaboration the loop is empty, yet the signal is still raised.
    for (Api::VelmorMission* mission : GetMissionProgressList(userData, missionType)) {
        const auto row = FindRow(mission->velmorMissionId);
        if (mission->canReceive) {
            // Cleared and waiting: the surplus carries into the next mission of the chain.
            mission->progress += count;
        } else if (mission->progress < row->clear_count) {
            mission->progress += count;
            moved.push_back(row->id);
            mission->canReceive = mission->progress >= row->clear_count;
        }
        // Otherwise the chain has ended and its last reward was received.
    }

    // Notices are queued even when showAnnouncement is false; this call then just does not show
    // them.
    for (const int32_t id : moved) {
        MissionAnnouncementQueue::AddDisplayMission(id, true);
    }
    if (showAnnouncement) {
        MissionAnnouncementQueue::ShowMissionAnnouncement();
    }
    // Raised last, so that listeners read the new progress and canReceive.
    OnAddMissionProgress.Invoke(missionType);
}

std::vector<VelmorMissionRow> GetMissionDataList() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return {};
    }
    return GetMissionDataList(*user, Clock::UtcNow());
}

std::vector<VelmorMissionRow> GetMissionDataList(VelmorMissionType type) {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return {};
    }
    return GetMissionDataList(*user, Clock::UtcNow(), type);
}

std::vector<VelmorMissionRow> GetMissionDataList(const UserData& userData, const Timestamp& now) {
    const auto held = UserDataLogic::GetHeldVelmorShopData(userData, now.ToUnixMilliseconds());
    if (held == nullptr) {
        return {};
    }
    auto rows = VelmorMissionDataHolder::Instance().FindAll();
    std::erase_if(rows, [&](const VelmorMissionRow& row) { return row->velmor_id != held->velmorId; });
    return rows;
}

std::vector<VelmorMissionRow> GetMissionDataList(const UserData& userData, const Timestamp& now,
                                                 VelmorMissionType type) {
    auto rows = GetMissionDataList(userData, now);
    std::erase_if(rows, [&](const VelmorMissionRow& row) { return row->type != static_cast<int32_t>(type); });
    return rows;
}

// Walks the master rows rather than the user's list, so entries belonging to another collaboration
// are passed over.
std::vector<Api::VelmorMission*> GetMissionProgressList(UserData& userData, VelmorMissionType missionType) {
    std::vector<Api::VelmorMission*> missions;
    for (const auto& row : GetMissionDataList(userData, Clock::UtcNow(), missionType)) {
        if (Api::VelmorMission* mission = FindMission(userData.velmorMissionInfo, row->id)) {
            missions.push_back(mission);
        }
    }
    return missions;
}

std::vector<Api::VelmorMission>& GetMissionProgressList(UserData& userData) {
    return userData.velmorMissionInfo;
}

// An id the user does not hold reads as 0. That includes earlier rows of a chain, since
// RefreshMissionList overwrites the entry's id when it moves on.
int32_t GetMissionProgress(const UserData& userData, int32_t missionId) {
    const auto* mission = FindMission(userData.velmorMissionInfo, missionId);
    return mission == nullptr ? 0 : mission->progress;
}

Api::VelmorMission* GetMissionInfo(UserData& userData, int32_t missionId) {
    return FindMission(userData.velmorMissionInfo, missionId);
}

bool IsClearedMission(const UserData& userData, int32_t missionId) {
    const auto row = FindRow(missionId);
    return row != nullptr && GetMissionProgress(userData, missionId) >= row->clear_count;
}

bool IsNotReceiveClearedMission(const UserData& userData, int32_t missionId) {
    const auto* mission = FindMission(userData.velmorMissionInfo, missionId);
    return mission != nullptr && mission->canReceive;
}

// Both tests are needed, because canReceive is also false while a mission is running. With a clear
// count of 10, progress 6 fails the cleared test, while progress 12 with canReceive false means
// the reward was received.
bool IsReceivedRewardMission(const UserData& userData, int32_t missionId) {
    const auto* mission = FindMission(userData.velmorMissionInfo, missionId);
    return mission != nullptr && IsClearedMission(userData, missionId) && !mission->canReceive;
}

Api::VelmorMission* GetNextMission(UserData& userData, VelmorMissionType missionType) {
    for (const auto& row : VelmorMissionDataHolder::Instance().FindByType(static_cast<int32_t>(missionType))) {
        Api::VelmorMission* mission = FindMission(userData.velmorMissionInfo, row->id);
        if (mission != nullptr && mission->progress < row->clear_count) {
            return mission;
        }
    }
    return nullptr;
}

VelmorMissionRow GetDisplayMission(const UserData& userData, int32_t missionType) {
    const auto& missions = userData.velmorMissionInfo;
    const auto found =
        std::ranges::find_if(missions, [&](const Api::VelmorMission& each) { return each.type == missionType; });
    return found == missions.end() ? nullptr : FindRow(found->velmorMissionId);
}

std::vector<VelmorMissionRow> GetDisplayMissionList(const UserData& userData) {
    std::vector<VelmorMissionRow> rows;
    for (const VelmorMissionType type : ALL_TYPES) {
        if (auto row = GetDisplayMission(userData, static_cast<int32_t>(type))) {
            rows.push_back(std::move(row));
        }
    }
    // Waiting rewards first, then missions still running, then chains that have ended.
    const auto key = [&](const VelmorMissionRow& row) {
        // Since false sorts before true, a waiting reward gives (false, false), a running mission
        // (false, true) and a received one (true, false). The id settles the order within a group.
        return std::make_tuple(IsReceivedRewardMission(userData, row->id), !IsClearedMission(userData, row->id),
                               row->id);
    };
    std::ranges::sort(rows, [&](const VelmorMissionRow& a, const VelmorMissionRow& b) { return key(a) < key(b); });
    return rows;
}

// Works on the display list, so each type adds at most 1.
int32_t CanReceiveRewardMissionCount(const UserData& userData) {
    const auto rows = GetDisplayMissionList(userData);
    return static_cast<int32_t>(std::count_if(rows.begin(), rows.end(), [&](const VelmorMissionRow& row) {
        return IsNotReceiveClearedMission(userData, row->id);
    }));
}

std::vector<ItemCountData> MissionToRewardData(const VelmorMissionData& row) {
    if (row.reward_mission_point <= 0) {
        return {};
    }
    // Filed by its own id, which is the kind: an id of 0 names no item.
    const auto kind = ItemType::VelmorMissionPoint;
    return {ItemCountData(kind, static_cast<int32_t>(kind), row.reward_mission_point)};
}

// Takes each id as received without testing canReceive, so callers must pass only missions whose
// reward was given. Example: progress 13 on a row of 10 moves to a next row of 20 and keeps
// running from 13; a next row of 12 would be receivable at once. The final sort moves entries, so
// mission pointers must not be kept across this call.
void RefreshMissionList(UserData& userData, const std::vector<int32_t>& missionIds, const Timestamp& /*now*/) {
    auto& missions = userData.velmorMissionInfo;
    for (const int32_t id : missionIds) {
        Api::VelmorMission* mission = FindMission(missions, id);
        if (mission == nullptr) {
            continue;
        }
        // NextMission is asked only for an id that has a row; an id without one is treated as the
        // end of a chain.
        const auto next = FindRow(id) == nullptr ? nullptr : VelmorMissionDataHolder::Instance().NextMission(id);
        if (next != nullptr) {
            mission->velmorMissionId = next->id;
            mission->canReceive = mission->progress >= next->clear_count;
        } else {
            // The chain has ended: the mission stays on its last row, cleared and received.
            mission->canReceive = false;
        }
    }
    // By type, keeping the present order among missions of one type.
    StableSortBy(missions, [](const Api::VelmorMission& mission) { return mission.type; });
}

}  // namespace Vesk::VelmorMissionDataLogic
