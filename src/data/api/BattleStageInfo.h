#pragma once

// The run record of one battle. The stage popup creates it when the player starts a battle, the session state
// carries it across the scene change, the battle fills in how the battle ended, and the battle services send it
// at the start and at the end. It is a plain value; the end services change its endTime and, for a coin rush,
// its coin.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Record.h"
#include "data/api/BattleApi.h"

namespace Vesk::NetworkService::BattleApiService {

struct BattleStageInfo {
    int64_t startTime = 0;  // Unix ms of the moment the player started the battle
    int32_t stageId = 0;
    int32_t shieldPoint = 0;         // the base's hit points left at the end
    int32_t killScore = 0;           // enemies destroyed
    int32_t coin = 0;                // coins collected in a coin rush; raised by its bonuses after a win
    std::vector<int32_t> senninIds;  // the types of the boons chosen during the battle
    // One entry per tower of the selected formation, in slot order.
    std::vector<Api::TowerForBattleEnd> formation;
    int64_t endTime = 0;
    std::vector<int32_t> campaignScheduleIds;  // the campaign schedules running at the start
    VESK_FIELDS(startTime, stageId, shieldPoint, killScore, coin, senninIds, formation, endTime, campaignScheduleIds)

    // For debug logs: the stage, the times, the result and one line per formation entry.
    std::string ToString() const;
};

}  // namespace Vesk::NetworkService::BattleApiService

namespace Vesk {
using NetworkService::BattleApiService::BattleStageInfo;
}
