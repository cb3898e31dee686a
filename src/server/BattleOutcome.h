#pragma once

// What the server decides of a won or skipped battle: the clear rank from the hit points left, the coins and
// experience with the campaigns the client named, the jewels of a first three-star clear and of a first clear of an
// extra level, the tower medals drawn by the stage's ratio, and the event points (with a challenge's first-clear
// reward). Applying them to the user state is the game's own rule (UserDataLogic::AddBattleReward and
// AddBattleSkipReward), exactly as the client applies the answer.

#include <cstdint>
#include <vector>

#include "data/api/BattleApi.h"

namespace Vesk {
class UserData;
struct StageData;
}  // namespace Vesk

namespace Vesk::Server::BattleOutcome {

/// The answer to a won battle, before it is applied. `rank` is the clear rank (1 to 3).
Api::BattleWinApiRes Win(const UserData& user, const StageData& stage, int32_t rank, int32_t exLevel,
                         int32_t challengeMode, const std::vector<int32_t>& campaignScheduleIds, int64_t now);

/// One skipped play: like a win that is never a first clear.
Api::SkipResult SkipRun(const UserData& user, const StageData& stage, const std::vector<int32_t>& campaignScheduleIds,
                        int64_t now);

}  // namespace Vesk::Server::BattleOutcome
