/*
 * Works out what a won battle or one skipped play yields, without changing the user state, which
 * it only reads. Both paths begin in BaseReward: the stage's own experience and coins, medals
 * drawn on a scratch state, then the campaign bonuses. Win adds first-clear jewels and challenge
 * points by comparing the battle with the clears already recorded, so it has to run before the
 * caller records the new clear. SkipRun adds only the stage's event points.
 */
#include "server/BattleOutcome.h"

#include <algorithm>
#include <cmath>

#include "data/master/BattleReward.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"

namespace Vesk::Server::BattleOutcome {

namespace {

/// The campaign type a stage's battles run under.
CampaignData::CampaignType CampaignTypeOf(const StageData& stage) {
    const bool hard = stage.difficulty != 0;
    if (stage.IsEventStage()) {
        return hard ? CampaignData::CampaignType::EventHardBattle : CampaignData::CampaignType::EventNormalBattle;
    }
    return hard ? CampaignData::CampaignType::HardBattle : CampaignData::CampaignType::NormalBattle;
}

// How a campaign row names what it raises, and its percentage kind of bonus.
constexpr int32_t CAMPAIGN_XP = 1;
constexpr int32_t CAMPAIGN_COIN = 2;
constexpr int32_t PERCENT_BONUS = 1;

/// Raises the coins, experience or medals by each named campaign of the stage's type that is enabled now (a percentage
/// bonus, compounding as two coin-rush campaigns do).
void ApplyCampaigns(const UserData& user, const StageData& stage, const std::vector<int32_t>& scheduleIds, int64_t now,
                    Api::BattleReward& reward) {
    for (const auto& schedule : user.campaignScheduleList) {
        // A campaign counts only if the request names it and the user's own list holds it, so an
        // unknown id has no effect. The loop runs over the user's schedules, so an id named twice
        // still raises the reward once.
        if (std::ranges::find(scheduleIds, schedule.id) == scheduleIds.end() || !schedule.IsEnabled(now)) {
            continue;
        }
        const auto campaign = CampaignDataHolder::Instance().Find(schedule.campaignId, nullptr);
        if (!campaign || campaign->campaign_type != static_cast<int32_t>(CampaignTypeOf(stage)) ||
            campaign->bonus_type != PERCENT_BONUS) {
            continue;
        }
        // Any item other than coins or experience falls through to the medals. The reference
        // writes straight into the reward, so the next campaign starts from the raised amount.
        int32_t& boosted = campaign->bonus_item == CAMPAIGN_COIN ? reward.coin
                           : campaign->bonus_item == CAMPAIGN_XP ? reward.xp
                                                                 : reward.medal.amount;
        // The bonus is rounded down at each step: 15 coins with a 50 percent campaign gain 7 and
        // become 22, and a second such campaign adds 11 for 33.
        boosted += static_cast<int32_t>(
            std::floor(static_cast<float>(campaign->bonus_effect) / 100.0f * static_cast<float>(boosted)));
    }
}

/// The medals of the stage's tower, drawn by the game's own rule on a scratch state so that nothing is added yet.
Api::BattleRewardMedal DrawMedals(const StageData& stage) {
    Api::BattleRewardMedal medal;
    if (stage.tower_medal <= 0) {
        return medal;
    }
    UserData scratch;
    Vesk::BattleReward drawn;
    UserDataLogic::AddStageClearItemRewards(scratch, stage.id, drawn);
    medal.towerId = stage.tower_medal;
    medal.amount = drawn.medal;
    return medal;
}

Api::BattleReward BaseReward(const UserData& user, const StageData& stage, const std::vector<int32_t>& scheduleIds,
                             int64_t now) {
    Api::BattleReward reward;
    reward.xp = stage.xp;
    reward.coin = stage.coin;
    reward.medal = DrawMedals(stage);
    // Runs last because it raises what is already in the reward; medals drawn after it would miss
    // their bonus.
    ApplyCampaigns(user, stage, scheduleIds, now, reward);
    return reward;
}

int32_t ChallengeFirstClearPoints(const UserData& user, const StageData& stage, int32_t challengeMode) {
    // Mode 0 is a battle without a challenge. The bounds also keep the index below within the five
    // flags.
    if (challengeMode < 1 || challengeMode > 5) {
        return 0;
    }
    const auto flags = user.clearChallengeStages.find(stage.id);
    // Flags count from zero, so mode 3 reads flag 2. A stage with no entry has no challenge
    // cleared yet.
    if (flags != user.clearChallengeStages.end() && flags->second[challengeMode - 1]) {
        return 0;
    }
    const auto challenge = EventChallengeHolder::Instance().Find(stage.id, nullptr);
    return challenge ? challenge->GetReward(static_cast<Constants::ChallengeMode>(challengeMode)) : 0;
}

}  // namespace

Api::BattleWinApiRes Win(const UserData& user, const StageData& stage, int32_t rank, int32_t exLevel,
                         int32_t challengeMode, const std::vector<int32_t>& campaignScheduleIds, int64_t now) {
    Api::BattleWinApiRes answer;
    answer.clearEvaluation = rank;
    answer.battleReward = BaseReward(user, stage, campaignScheduleIds, now);
    // The recorded rank is still the one from before this battle: going from two stars to three
    // pays the jewels, a repeated three does not.
    if (rank >= 3 && UserDataLogic::GetStageClearRank(user, stage.id) < 3) {
        answer.battleReward.perfectJewel = stage.perfect_jewel;
    }
    if (exLevel > 0 && !UserDataLogic::HasClearedExStageLevel(user, stage.id, exLevel)) {
        answer.battleReward.exJewel = stage.ex_jewel;
    }
    // A negative event_point counts as zero, so it cannot eat into the challenge points: -1 with a
    // challenge reward of 30 gives 30.
    answer.eventPoint = std::max(stage.event_point, 0) + ChallengeFirstClearPoints(user, stage, challengeMode);
    return answer;
}

// Called once per skipped play, so medals are drawn anew for each one.
Api::SkipResult SkipRun(const UserData& user, const StageData& stage, const std::vector<int32_t>& campaignScheduleIds,
                        int64_t now) {
    Api::SkipResult run;
    run.battleReward = BaseReward(user, stage, campaignScheduleIds, now);
    run.eventPoint = std::max(stage.event_point, 0);
    return run;
}

}  // namespace Vesk::Server::BattleOutcome
