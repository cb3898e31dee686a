/*
 * Renders a battle's run record as text for logs.
 */
#include "data/api/BattleStageInfo.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Vesk::NetworkService::BattleApiService {

std::string BattleStageInfo::ToString() const {
    // Leaves out killScore and campaignScheduleIds; senninIds 3 and 5 print as [3,5], none as [].
    std::string text = fmt::format("stageId:{}, startTime:{}, shieldPoint:{}, coin:{}, senninIds:[{}], endTime:{}",
                                   stageId, startTime, shieldPoint, coin, fmt::join(senninIds, ","), endTime);
    for (const auto& tower : formation) {
        // The line break comes first, so an empty formation leaves one line.
        text += fmt::format("\n towerId:{}, level:{}, rarity:{}, skil:{}, powerUp:{}", tower.towerId, tower.level,
                            tower.rarity, tower.skil, tower.powerUp);
    }
    return text;
}

}  // namespace Vesk::NetworkService::BattleApiService
