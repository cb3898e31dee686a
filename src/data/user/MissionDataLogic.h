#pragma once

// The rules on the player's four mission lists (daily, normal, event daily, event normal).
//
// Guarantees: the server is the authority and sends the lists; these rules count progress locally between two
// fetches, only for missions the server sent, and never lower it except at the daily reset, which happens at the
// first check of a new game day. Before the tutorial ends only the clear-rank type counts and no toast is asked for.
// Missions that moved are queued in `MissionAnnouncementQueue`. Every rule works on the user state it is given; "now"
// comes from the clock. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Time.h"

namespace Vesk {

class UserData;
struct MissionData;
class ItemCountData;
namespace Api {
struct Mission;
}

namespace MissionDataLogic {

enum class MissionCategory : int32_t {
    Daily = 1,
    EventDaily = 2,
    Normal = 8,
    EventNormal = 9,
};

enum class MissionType : int32_t {
    STAGE_CLEAR_COUNT = 1,
    HARD_STAGE_CLEAR_COUNT = 2,
    RANKING_STAGE_PLAY_COUNT = 3,
    TOWER_LEVELUP_COUNT = 5,
    WATCH_AD_COUNT = 6,
    COIN_RUSH_CLEAR_COUNT = 7,
    EVENT_STAGE_CLEAR_COUNT = 20,
    TOWER_GET_COUNT = 50,
    TOWER_AWAKE_COUNT = 51,
    STAGE_CREAR_RESULT_COUNT = 52,
    WORLD_CLEAR = 53,
    ALBUM_COMPLETE_COUNT = 54,
    BEGINNER = 55,
    EX_CROWN = 56,
    EVENT_POINT_GET_COUNT = 90,
};

using MissionRow = std::shared_ptr<const MissionData>;

// Counting, one operation per kind of game event.
void AddStageClearMissionProgress(UserData& user, int32_t stageId, int32_t count);
void AddRankingStagePlayCountMissionProgress(UserData& user);
void AddCoinRushClearMissionProgress(UserData& user, int32_t stageId, int32_t count);
void AddTowerLevelupCountMissionProgress(UserData& user);
void AddWatchAdCountMissionProgress(UserData& user);
void AddTowerGetCountMissionProgress(UserData& user);
void AddTowerAwakeCountMissionProgress(UserData& user);
void AddStageClearResultCountMissionProgress(UserData& user, int32_t count);
void AddWorldClearMissionProgress(UserData& user, int32_t stageId);
void AddAlbumComepleteCountMissionProgress(UserData& user);
void AddEventPointGetCountMissionProgress(UserData& user, int32_t count);
void AddBeginnerMissionProgress(UserData& user, int32_t stageId);
/// Adds `count` to every sent, unfinished mission of the type whose row's `param` is 0 or equals `param`.
void AddMissionProgress(UserData& userData, MissionType missionType, int32_t count, bool showAnnouncement,
                        int32_t param);

// Queries. The daily check runs first wherever a daily list is read.
/// Resets the two daily lists when now lies in a later game day than the last check, then stamps the check.
void CheckDateChange(UserData& userData);
int32_t GetMissionProgress(UserData& userData, int32_t missionId);
bool IsClearedMission(UserData& userData, int32_t missionId);
bool IsReceivedRewardMission(UserData& userData, int32_t missionId);
bool IsNotReceiveClearedMission(UserData& userData, int32_t missionId);
bool IsOpendMission(UserData& userData, int32_t missionId);
bool IsLockBeginnerMission(UserData& userData, int32_t missionId);
/// The first mission with that id in the daily, event daily, normal and event normal lists; nullptr when none. The
/// pointer is valid until the lists change.
Api::Mission* GetMissionInfo(UserData& userData, int32_t missionId);
void AddReceivedRewardMissions(UserData& userData, const std::vector<int32_t>& missionIds);
/// The rows a mission tab shows, in display order.
std::vector<MissionRow> GetDisplayMission(UserData& userData, MissionCategory category);
int32_t CanReceiveRewardMissionCount(UserData& userData, MissionCategory category);
int32_t ReceivedRewardMissionCount(UserData& userData, MissionCategory category);

// The lists.
std::vector<Api::Mission>& GetMissionList(UserData& userData, MissionCategory category);
std::vector<Api::Mission>& GetDailyMissionList(UserData& userData);
std::vector<Api::Mission>& GetNormalMissionList(UserData& userData);
std::vector<Api::Mission>& GetEventDailyMissionList(UserData& userData);
std::vector<Api::Mission>& GetEventNormalMissionList(UserData& userData);
void SetDailyMissionList(UserData& userData, const std::vector<Api::Mission>& missions);
void SetNormalMissionList(UserData& userData, const std::vector<Api::Mission>& missions);
void SetEventDailyMissionList(UserData& userData, const std::vector<Api::Mission>& missions);
void SetEventNormalMissionList(UserData& userData, const std::vector<Api::Mission>& missions);

// Rewards.
/// The row's rewards in the order jewel, coin, xp, stamina, ticket, item; amounts of 0 or less are left out.
std::vector<ItemCountData> MissionToRewardData(const MissionData& row);
/// Adds each reward that stays within its holding limit; the server mails the others.
void ReceiveMissionReward(UserData& userData, const std::vector<int32_t>& missionIds,
                          const std::vector<ItemCountData>& missionRewardDataArray, const Timestamp& now);

}  // namespace MissionDataLogic

}  // namespace Vesk
