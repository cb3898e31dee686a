/*
 * Turns the server's answer to a won or skipped battle into changes of the user state. Wins and
 * skips share the helpers that pay one run's reward and its event points; a skip calls them per
 * run and then settles stamina, love points and the play count once for all runs. BattleResult
 * only fills a record for display and leaves the user untouched, so showing and applying a win are
 * separate calls. The last two functions work out medals and event points from the stage row
 * instead of from an answer.
 */
#include "data/user/BattleRewards.h"

#include <fmt/format.h>

#include "core/Log.h"
#include "core/Random.h"
#include "data/api/BattleApi.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/FormationSelection.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StageProgress.h"
#include "data/user/Stamina.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

// The jewels come as a separate argument because the callers differ: a win pays perfect and ex
// jewels together, a skip the perfect ones alone.
void GiveRunReward(UserData& user, const Api::BattleReward& reward, int32_t jewels) {
    AddCoin(user, reward.coin);
    AddTowerMedal(user, reward.medal.towerId, reward.medal.amount);
    AddXp(user, reward.xp);
    AddFreeJewel(user, jewels, false);
}

// The event is looked up at `at`, and without one the points are dropped. A win passes its start
// time, so a battle begun during an event and finished after it still earns points.
void AddHeldEventPoints(UserData& user, int64_t at, int32_t points) {
    if (const auto event = GetHeldEventData(user, at)) {
        AddEventPoint(user, event->id, points);
    }
}

// Yields an empty list when the selected index has no formation or a null one, so callers need no
// check of their own.
std::vector<int32_t> SelectedFormationTowers(const UserData& user) {
    const auto found = user.groupings.find(GetBattleSelectingGroupingIndex(user));
    return found != user.groupings.end() && found->second ? found->second->towerIds : std::vector<int32_t>{};
}

}  // namespace

// The id must be in the stage table, since the row found is used directly.
int32_t GetStaminaCost(int32_t stageId) {
    return StageDataHolder::Instance().Find(stageId)->stamina;
}

BattleReward BattleResult(const UserData& /*user*/, int32_t stageId, const Api::BattleWinApiRes& battleWinApiRes) {
    const auto& reward = battleWinApiRes.battleReward;
    BattleReward result;
    result.stageId = stageId;
    result.xp = reward.xp;
    result.coin = reward.coin;
    // Shown from the stage table, whereas AddBattleReward charges the amount its caller passes in.
    result.staminaCost = GetStaminaCost(stageId);
    result.jewel = reward.perfectJewel;
    result.exJewel = reward.exJewel;
    result.medal = reward.medal.amount;
    result.eventPoint = battleWinApiRes.eventPoint;
    Log::Debug(fmt::format("バトル結果：XP={0},coin={1}", result.xp, result.coin));
    return result;
}

void AddBattleReward(UserData& user, int32_t stageId, const Api::BattleWinApiRes& result, int32_t useStamina,
                     int64_t startTime, int64_t endTime) {
    const auto& reward = result.battleReward;
    GiveRunReward(user, reward, reward.perfectJewel + reward.exJewel);
    AddHeldEventPoints(user, startTime, result.eventPoint);
    // The stage's stamina is paid when the win is applied, not at the start.
    AddStamina(user, -useStamina, endTime);
    TowerDataLogic::AddLovePoint(user, SelectedFormationTowers(user), 1);
    UpdateStageClearRankIfNeeded(user, stageId, result.clearEvaluation);
    AddStageChallangeCountIfNeeded(user, stageId, 1, Timestamp::FromUnixMilliseconds(endTime));
}

// The stored rank only ever rises here. Going from 1 to 3 stores 3 and reports 2 new stars;
// winning with 3 again returns early, so no star is counted twice.
void UpdateStageClearRankIfNeeded(UserData& user, int32_t stageId, int32_t rank) {
    const int32_t old = GetStageClearRank(user, stageId);
    if (rank <= old) {
        return;
    }
    user.clearStages[stageId] = rank;
    // A coin-rush stage keeps its rank, stored just above, but adds nothing to the mission.
    if (!StageDataHolder::Instance().Find(stageId)->IsCoinRushStage()) {
        MissionDataLogic::AddStageClearResultCountMissionProgress(user, rank - old);
    }
}

// `useStamina` is the cost of one run. With 10 stamina and three runs, each returned record shows
// 10 and the user is charged 30 in one step after the loop.
std::vector<BattleReward> AddBattleSkipReward(UserData& user, int32_t stageId,
                                              const Api::BattleSkipApiRes& battleSkipResult, int32_t useStamina,
                                              int64_t skipTime) {
    std::vector<BattleReward> rewards;
    for (const auto& run : battleSkipResult.skipResult) {
        const auto& reward = run.battleReward;
        BattleReward shown;
        shown.stageId = stageId;
        shown.xp = reward.xp;
        shown.coin = reward.coin;
        shown.staminaCost = useStamina;
        shown.jewel = reward.perfectJewel;
        // Matches what GiveRunReward is handed below, so the screen does not promise jewels the
        // user never gets.
        shown.exJewel = 0;
        shown.medal = reward.medal.amount;
        shown.eventPoint = run.eventPoint;
        rewards.push_back(shown);
        // A skip gives no ex jewels.
        GiveRunReward(user, reward, reward.perfectJewel);
        AddHeldEventPoints(user, skipTime, run.eventPoint);
    }
    // An empty answer makes this 0, so the calls below pass on zero amounts and the returned list
    // is empty.
    const auto runs = static_cast<int32_t>(battleSkipResult.skipResult.size());
    AddStamina(user, -(useStamina * runs), skipTime);
    TowerDataLogic::AddLovePoint(user, SelectedFormationTowers(user), runs);
    AddStageChallangeCountIfNeeded(user, stageId, runs, Timestamp::FromUnixMilliseconds(skipTime));
    return rewards;
}

void AddStageClearItemRewards(UserData& userData, int32_t stageId, BattleReward& reward) {
    const auto stage = StageDataHolder::Instance().Find(stageId);
    if (stage->tower_medal <= 0) {
        return;
    }
    // The ratio is a percentage of one medal on average: above 100 every full hundred gives a medal for sure and the
    // rest is the chance of one more.
    const int32_t ratio = stage->tower_medal_ratio;
    // Subtracting 101 leaves a full hundred in the chance instead of rounding it away: 250 gives 2
    // sure and a chance of 50, 200 gives 1 and 100, 201 gives 2 and 1. At 100 or below nothing is
    // sure and the ratio itself is the chance.
    const int32_t sure = ratio > 100 ? (ratio - 101) / 100 + 1 : 0;
    const int32_t chance = ratio > 100 ? (ratio - 101) % 100 + 1 : ratio;
    const int32_t roll = Random::Range(0, 100);
    const int32_t medals = roll < chance ? sure + 1 : sure;
    // Replaces the record's medals, while the event points below are added to what the record
    // holds.
    reward.medal = medals;
    AddTowerMedal(userData, stage->tower_medal, medals);
}

void AddStageClearEventRewards(UserData& userData, int32_t stageId, BattleReward& reward) {
    const auto stage = StageDataHolder::Instance().Find(stageId);
    if (stage->event_point <= 0) {
        return;
    }
    // The sum, not just the stage's share, is credited below, so the record should come in with 0
    // event points if only the stage's are meant.
    reward.eventPoint += stage->event_point;
    // The points go to the event held now; without one there is nowhere to put them.
    AddHeldEventPoints(userData, Clock::NowUnixMilliseconds(), reward.eventPoint);
}

}  // namespace Vesk::UserDataLogic
