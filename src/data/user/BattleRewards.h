#pragma once

// Applying an accepted battle win or skip to a user state, and the clear-rank record it raises.

#include <cstdint>
#include <vector>

#include "data/master/BattleReward.h"

namespace Vesk {
class UserData;
namespace Api {
struct BattleWinApiRes;
struct BattleSkipApiRes;
}  // namespace Api
}  // namespace Vesk

namespace Vesk::UserDataLogic {

int32_t GetStaminaCost(int32_t stageId);
/// The reward of a won battle as the result screen shows it.
BattleReward BattleResult(const UserData& user, int32_t stageId, const Api::BattleWinApiRes& battleWinApiRes);
/// Applies a won battle: rewards, event points while an event is held at `startTime`, the stamina paid, love points
/// of the selected formation, the clear rank and the daily play count. Times in Unix milliseconds.
void AddBattleReward(UserData& user, int32_t stageId, const Api::BattleWinApiRes& result, int32_t useStamina,
                     int64_t startTime, int64_t endTime);
/// Raises the stored rank to `rank` and counts the stars gained (not on coin-rush stages); a lower rank does nothing.
void UpdateStageClearRankIfNeeded(UserData& user, int32_t stageId, int32_t rank);
/// Applies a battle/skip answer, one reward per skipped run, and returns them in order. Ex jewels are not given.
std::vector<BattleReward> AddBattleSkipReward(UserData& user, int32_t stageId,
                                              const Api::BattleSkipApiRes& battleSkipResult, int32_t useStamina,
                                              int64_t skipTime);
/// Local reward rules that the game does not use (the server computes rewards).
void AddStageClearItemRewards(UserData& userData, int32_t stageId, BattleReward& reward);
void AddStageClearEventRewards(UserData& userData, int32_t stageId, BattleReward& reward);

}  // namespace Vesk::UserDataLogic
