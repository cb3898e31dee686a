#pragma once

#include <cstdint>

namespace Vesk {

/// One battle's reward as shown to the player (the server's record of the same name is `Api::BattleReward`).
struct BattleReward {
    int32_t stageId = 0;
    int32_t xp = 0;
    int32_t coin = 0;
    int32_t staminaCost = 0;
    int32_t jewel = 0;    // jewels for a perfect clear
    int32_t exJewel = 0;  // extra jewels
    int32_t medal = 0;    // tower medals won
    int32_t eventPoint = 0;

    bool operator==(const BattleReward&) const = default;
};

}  // namespace Vesk
