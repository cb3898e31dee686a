#pragma once

// Which stages the player may enter, and the clear records: ranks 1 to 3, ex levels, challenge-mode flags and the
// daily plays of limited stages. Stage rows and their navigation are the stage table's.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Time.h"
#include "data/Constants.h"

namespace Vesk {
class UserData;
struct StageData;
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// The rank in the clear records, 0 when the stage was never cleared.
int32_t GetStageClearRank(const UserData& user, int32_t stageId);
/// The rank of a won battle from the hit points left: 3 at full, 1 below three quarters, else 2.
int32_t GetStageClearRank(int32_t clearShield, int32_t maxShield);
bool HasClearedCoinRushStage(const UserData& user, int32_t stageId);
bool HasClearedStage(const UserData& user, int32_t stageId);
bool IsUnlockedStage(const UserData& user, int32_t stageId, Constants::ChallengeMode challengeModeType);

std::shared_ptr<const StageData> GetHardModeUnlockConditionStage();
bool HasUnlockedHardMode(const UserData& user);
std::shared_ptr<const StageData> GetExStageUnlockConditionStage();
bool HasUnlockedExStageMode(const UserData& user);
bool IsExStageExistsStage(const UserData& user, int32_t stageId);
bool CanChallengeExStage(const UserData& user, int32_t stageId);
bool IsUnlockedSkipStage(const UserData& user, int32_t stageId);
bool CanChallengeChallengeModeStage(const UserData& userData, int32_t stageid);

int32_t GetExStageClearedLevel(const UserData& user, int32_t stageId);
bool HasClearedExStageLevel(const UserData& user, int32_t stageId, int32_t ex);
/// Raises the stored ex level to `exLevel`; never lowers it.
void UpdateExStageClearState(UserData& userData, int32_t stageId, int32_t exLevel);

/// Flag `mode` (0 `ALL` to 4 `BRNT`, that is challenge mode - 1) of the stage. A stage without an entry gets one with
/// all five flags false.
bool HasChallengeStageCleared(UserData& userData, int32_t stageId, int32_t mode);
/// Sets the flag of `challengeMode` (its index is the mode - 1); `OFF` changes nothing.
void UpdateChallengeStageClearState(UserData& userData, int32_t stageId, Constants::ChallengeMode challengeMode);

int32_t Count3StarStageClearRanksExceptTutorialStage(const UserData& user);
/// The first stage of the last normal world that is unlocked (and whose first-show story, if any, is complete),
/// walking the worlds in id order; none when the very first fails.
std::shared_ptr<const StageData> GetLastUnlockedWorldFirstStage(const UserData& user, int32_t difficulty);

std::shared_ptr<const StageData> GetCoinRushFirstUnlockConditionStage();
bool HasUnlockedCoinRushMode(const UserData& user);
std::vector<int32_t> GetCoinRushUnlockConditionStageIds();

/// Plays left today of a daily-limited stage; -1 when the stage has no limit.
int32_t GetRemainingStageChallangeCount(const UserData& user, int32_t stageId, Timestamp time);
/// Counts plays of a hard stage in the game day of `time`; normal stages are not counted.
void AddStageChallangeCountIfNeeded(UserData& user, int32_t stageId, int32_t addCount, Timestamp time);

}  // namespace Vesk::UserDataLogic
