#pragma once

// The rules on the missions of the collaboration event.
//
// Guarantees: a user holds at most one current mission per type, a chain of consecutive rows; progress keeps counting
// after a mission is cleared and carries into the next mission of the chain when its reward is received. Counting
// happens only after the tutorial and while a collaboration is held, and raises `OnAddMissionProgress` each time it
// does. Every rule works on the user state it is given; "now" comes from the clock. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Signal.h"
#include "core/Time.h"

namespace Vesk {

class UserData;
struct VelmorMissionData;
class ItemCountData;
namespace Api {
struct VelmorMission;
}

namespace VelmorMissionDataLogic {

enum class VelmorMissionType : int32_t {
    LOGIN_COUNT = 1,
    COIN_RUSH_PLAY_COUNT = 2,
    NORMAL_STAGE_CLEAR_COUNT = 3,
    HARD_STAGE_CLEAR_COUNT = 4,
    EX_STAGE_CLEAR_COUNT = 5,
    ENEMY_DESTROY_COUNT = 6,
    RANKING_BATTLE_PLAY_COUNT = 7,
    COIN_BANK_GET_COUNT = 10,
    STAMINA_HEAL_COUNT = 11,
    TOWER_LEVEL_UP_COUNT = 12,
    DAILY_SHOP_BUY_COUNT = 13,
    TOWER_RARITY_UP_COUNT = 14,
    GACHA_PULL_COUNT = 15,
};

using VelmorMissionRow = std::shared_ptr<const VelmorMissionData>;

/// Raised after every counting call that passed the tutorial and period test, also when no mission moved.
inline Signal<VelmorMissionType> OnAddMissionProgress;

// Counting, one operation per kind of game event.
void AddLoginMissionProgress(UserData& user);
void AddStageClearMissionProgress(UserData& user, int32_t stageId, bool ex, int32_t count);
void AddRankingStagePlayCountMissionProgress(UserData& user);
void AddCoinRushClearMissionProgress(UserData& user, int32_t stageId, int32_t count);
void AddEnemyDestroyMissionProgress(UserData& user, int32_t count);
void AddCoinBankGetMissionProgress(UserData& user, int32_t count);
void AddStaminaHealMissionProgress(UserData& user, int32_t count);
void AddTowerLevelUpMissionProgress(UserData& user, int32_t count);
void AddDailyShopByMissionProgress(UserData& user, int32_t count);
void AddTowerRarityUpMissionProgress(UserData& user, int32_t count);
void AddGachaPullMissionProgress(UserData& user, int32_t count);
void AddMissionProgress(UserData& userData, VelmorMissionType missionType, int32_t count, bool showAnnouncement);

// Queries.
/// The rows of the collaboration whose shop window is open at now, in id order; empty when none is open. The
/// overloads without a user state read the installed one.
std::vector<VelmorMissionRow> GetMissionDataList();
std::vector<VelmorMissionRow> GetMissionDataList(VelmorMissionType type);
std::vector<VelmorMissionRow> GetMissionDataList(const UserData& userData, const Timestamp& now);
std::vector<VelmorMissionRow> GetMissionDataList(const UserData& userData, const Timestamp& now,
                                                 VelmorMissionType type);
/// The user's missions of that type, in row order; the pointers are valid until the list changes.
std::vector<Api::VelmorMission*> GetMissionProgressList(UserData& userData, VelmorMissionType missionType);
std::vector<Api::VelmorMission>& GetMissionProgressList(UserData& userData);
int32_t GetMissionProgress(const UserData& userData, int32_t missionId);
/// The first user mission with that id; nullptr when none.
Api::VelmorMission* GetMissionInfo(UserData& userData, int32_t missionId);
bool IsClearedMission(const UserData& userData, int32_t missionId);
bool IsNotReceiveClearedMission(const UserData& userData, int32_t missionId);
bool IsReceivedRewardMission(const UserData& userData, int32_t missionId);
/// Walking the rows of that type in id order, the first user mission still below its row's clear count.
Api::VelmorMission* GetNextMission(UserData& userData, VelmorMissionType missionType);
/// The row of the first user mission of that type; none when the user holds none.
VelmorMissionRow GetDisplayMission(const UserData& userData, int32_t missionType);
/// The current mission of each type: receivable first, then those not cleared, then those received, by id within.
std::vector<VelmorMissionRow> GetDisplayMissionList(const UserData& userData);
int32_t CanReceiveRewardMissionCount(const UserData& userData);
/// Collaboration mission points of the row; empty when it gives none.
std::vector<ItemCountData> MissionToRewardData(const VelmorMissionData& row);
/// Moves each received mission on to the next row of its chain, keeping its progress, then orders the list by type.
void RefreshMissionList(UserData& userData, const std::vector<int32_t>& missionIds, const Timestamp& now);

}  // namespace VelmorMissionDataLogic

}  // namespace Vesk
