#pragma once

// The client-side bonuses of a won coin rush. The server is told the raw coins; the user state receives them boosted
// by the coin campaigns and then by the monthly pass.

#include <memory>
#include <vector>

#include "core/Time.h"

namespace Vesk {

class UserData;
struct CampaignData;

namespace NetworkService::BattleApiService {
struct BattleStageInfo;
}

namespace NetworkService::CoinRushApiService {

using BattleApiService::BattleStageInfo;

/// Raises the record's `coin` by each coin campaign of the list (type 30, item 2, amount bonus) in turn, so that two
/// campaigns compound; other rows are ignored.
BattleStageInfo& AppledCampaign(BattleStageInfo& battleStageInfo,
                                const std::vector<std::shared_ptr<const CampaignData>>& campaignDatas);
/// Doubles the record's `coin` while the user's monthly pass is active at `now`.
BattleStageInfo& AppledMontlyPass(UserData& userData, BattleStageInfo& battleStageInfo, const Timestamp& now);
/// The same on the installed user state.
BattleStageInfo& AppledMontlyPass(BattleStageInfo& battleStageInfo, const Timestamp& now);

}  // namespace NetworkService::CoinRushApiService

}  // namespace Vesk
