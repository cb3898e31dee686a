/*
 * Raises the coins of a won coin rush in place and returns the same record, so the steps can be
 * chained. Order matters because campaign bonuses are rounded down: 5 coins with a 10 percent
 * campaign and then the pass give 10, while the pass first would give 11.
 */
#include "data/user/CoinRushCoinBonus.h"

#include <cmath>

#include "data/api/BattleStageInfo.h"
#include "data/master/ShopTables.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"

namespace Vesk::NetworkService::CoinRushApiService {

namespace {

constexpr int32_t COIN_BONUS_ITEM = 2;
constexpr int32_t AMOUNT_BONUS_TYPE = 1;

// All three columns must match; a coin-rush campaign for another item or bonus type is passed
// over.
bool IsCoinRushCoinCampaign(const CampaignData& row) {
    return row.campaign_type == static_cast<int32_t>(CampaignData::CampaignType::CoinRush) &&
           row.bonus_item == COIN_BONUS_ITEM && row.bonus_type == AMOUNT_BONUS_TYPE;
}

}  // namespace

BattleStageInfo& AppledCampaign(BattleStageInfo& battleStageInfo,
                                const std::vector<std::shared_ptr<const CampaignData>>& campaignDatas) {
    int32_t coin = battleStageInfo.coin;
    for (const auto& row : campaignDatas) {
        if (row != nullptr && IsCoinRushCoinCampaign(*row)) {
            // Single precision with the running total, so that two campaigns compound.
            const float bonus = std::floor(static_cast<float>(row->bonus_effect) / 100.0F * static_cast<float>(coin));
            // Two campaigns of 50 percent turn 101 coins into 151 and then 226, as each bonus is
            // floored before it is added.
            coin += static_cast<int32_t>(bonus);
        }
    }
    battleStageInfo.coin = coin;
    return battleStageInfo;
}

BattleStageInfo& AppledMontlyPass(UserData& userData, BattleStageInfo& battleStageInfo, const Timestamp& now) {
    if (UserDataLogic::IsMonthlyPassActive(userData, now.ToUnixMilliseconds())) {
        battleStageInfo.coin *= 2;
    }
    return battleStageInfo;
}

// Without an installed user state no pass can be checked, and the coins stay as they are.
BattleStageInfo& AppledMontlyPass(BattleStageInfo& battleStageInfo, const Timestamp& now) {
    const auto user = UserData::Instance();
    return user == nullptr ? battleStageInfo : AppledMontlyPass(*user, battleStageInfo, now);
}

}  // namespace Vesk::NetworkService::CoinRushApiService
