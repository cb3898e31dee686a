// The ranking battle: entering the current one, its start, its end with the score, and the current schedule. A
// player's rank is a percentile, 1 best to 100, read off a fixed curve of the best score kept.

#include <algorithm>
#include <cmath>

#include "data/api/BattleApi.h"
#include "data/master/RankingTables.h"
#include "data/master/StageTables.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/Editions.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"

namespace Vesk::Server {

namespace {

/// The score at which a player stands at the 50th percentile; the curve falls towards 1 as scores grow.
constexpr double MEDIAN_SCORE = 5000.0;

// Computes 100 * 5000 / (5000 + score), rounded up: score 0 gives 100, 5000 gives 50, 15000 gives
// 25. Negative scores count as 0, which keeps the divisor at 5000 or more. The sum is done in
// double, so large scores cannot overflow it.
int32_t RankOf(int32_t score) {
    const double rank = std::ceil(100.0 * MEDIAN_SCORE / (MEDIAN_SCORE + std::max(score, 0)));
    return std::clamp(static_cast<int32_t>(rank), 1, 100);
}

// Creates the record on first use, so callers always get a valid reference. An id of 0 stands for
// no ranking battle started yet.
Api::RankingBattleData& Current(RequestContext& context) {
    auto& user = *context.user;
    if (!user.rankingBattleData) {
        user.rankingBattleData = std::make_shared<Api::RankingBattleData>();
    }
    return *user.rankingBattleData;
}

// The player's entry, best score and rank for one edition, created on first use like the record
// above.
Api::UsersShowApiRes::RankingBattleStatus& Status(RequestContext& context) {
    auto& user = *context.user;
    if (!user.rankingBattleStatus) {
        user.rankingBattleStatus = std::make_shared<Api::UsersShowApiRes::RankingBattleStatus>();
    }
    return *user.rankingBattleStatus;
}

void RequireCurrent(RequestContext& context, int32_t scheduleId) {
    const auto& current = Current(context);
    // The test against 0 keeps a request naming schedule 0 from matching before RollRanking has
    // set up a first edition.
    Require(current.id != 0 && current.id == scheduleId, "not the current ranking battle");
}

Api::RankingBattleInitializeApiRes RankingBattleInitialize(RequestContext& context,
                                                           const Api::RankingBattleInitializeApiReq& request) {
    RequireCurrent(context, request.rankingScheduleId);
    // Records the entry that start and end both ask for. Only the id is written, so entering the
    // same edition again keeps the best score and rank.
    Status(context).rankingScheduleId = request.rankingScheduleId;
    return {};
}

Api::RankingBattleStartApiRes RankingBattleStart(RequestContext& context,
                                                 const Api::RankingBattleStartApiReq& request) {
    RequireCurrent(context, request.rankingScheduleId);
    // Only the start checks the holding time. It changes no state, so a battle that is started but
    // never ended leaves no trace here.
    Require(Current(context).IsNowHolding(context.now), "the ranking battle is not being held");
    Require(Status(context).rankingScheduleId == request.rankingScheduleId, "the ranking battle was not entered");
    return {};
}

/// The end of a ranking battle is taken for the ranking entered, even just past its end: the player has played it.
Api::RankingBattleLoseApiRes RankingBattleLose(RequestContext& context, const Api::RankingBattleLoseApiReq& request) {
    // A late end is accepted until RollRanking replaces the edition; from then on the old schedule
    // id is refused here.
    RequireCurrent(context, request.rankingScheduleId);
    auto& status = Status(context);
    Require(status.rankingScheduleId == request.rankingScheduleId, "the ranking battle was not entered");
    // Checked before anything is written, so a refused request counts towards no mission.
    Require(request.highScore >= 0 && request.killScore >= 0, "a negative score");
    // The rank follows the best score, not this run: 3000 after an earlier 5000 keeps 5000 and
    // answers rank 50.
    status.highScore = std::max(status.highScore, request.highScore);
    status.rank = RankOf(status.highScore);
    // Play counts go up at each accepted end, whether or not the score beat the best one.
    MissionDataLogic::AddRankingStagePlayCountMissionProgress(*context.user);
    VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(*context.user, request.killScore);
    VelmorMissionDataLogic::AddRankingStagePlayCountMissionProgress(*context.user);
    Api::RankingBattleLoseApiRes answer;
    answer.rank = status.rank;
    return answer;
}

/// The current schedule, also once it has ended: the next starts at users/show.
Api::RankingBattleShowApiRes RankingBattleShow(RequestContext& context, const Api::RankingBattleShowApiReq&) {
    Api::RankingBattleShowApiRes answer;
    answer.rankingBattleData = Current(context);
    return answer;
}

void MailBandReward(RequestContext& context, const Api::RankingBattleData& ended,
                    const Api::UsersShowApiRes::RankingBattleStatus& status) {
    const auto ranking = RankingDataHolder::Instance().Find(ended.rankingId, nullptr);
    // No reward goes to a player who did not enter this edition, or who entered but ended no
    // battle and so has no rank.
    if (!ranking || status.rankingScheduleId != ended.id || status.rank <= 0) {
        return;
    }
    // Pays the first band that is not below the rank, so the bands must come in ascending order.
    // With bands 10, 50 and 100, rank 25 passes over 10 and gets the reward of 50.
    for (const int32_t band : RankingRewardHolder::Instance().FindScoreRanks(ranking->reward_group_id)) {
        if (band >= status.rank) {
            const auto reward =
                RankingRewardHolder::Instance().FindByRewardGroupAndScoreRank(ranking->reward_group_id, band);
            for (const auto& item : reward ? reward->CreateItemCountData() : std::vector<ItemCountData>{}) {
                Mail::Deliver(context, Mail::Kind::RankingReward, item, context.now.ToUnixMilliseconds());
            }
            // Stops after one band; going on would also pay every wider one.
            return;
        }
    }
}

const bool REGISTERED = [] {
    Register<Api::RankingBattleInitializeApiReq>(&RankingBattleInitialize);
    Register<Api::RankingBattleStartApiReq>(&RankingBattleStart);
    Register<Api::RankingBattleLoseApiReq>(&RankingBattleLose);
    Register<Api::RankingBattleShowApiReq>(&RankingBattleShow);
    return true;
}();

}  // namespace

// Keeps the current edition while its end lies ahead, else settles it and starts the next row of
// the table. With an empty table nothing changes, so an ended edition stays in place and
// unsettled.
void RollRanking(RequestContext& context) {
    const auto rows = RankingDataHolder::Instance().FindAll();
    auto& current = Current(context);
    const int64_t now = context.now.ToUnixMilliseconds();
    if (rows.empty() || (current.id != 0 && now < current.endTime)) {
        return;
    }
    // The reward has to be mailed first: the edition and the rank it reads are both overwritten
    // below.
    if (current.id != 0) {
        MailBandReward(context, current, Status(context));
    }
    // Stays 0 for the first edition, or if the previous row has left the table. Otherwise the rows
    // take turns: after index 2 of 3 comes (2 + 1) % 3 = 0.
    size_t next = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->id == current.rankingId) {
            next = (i + 1) % rows.size();
        }
    }
    // Starts a minute in the past, so it is already running at this moment; the end is counted
    // from that start.
    Api::RankingBattleData edition{
        .id = context.state.nextScheduleId++,
        .rankingId = rows[next]->id,
        .startTime = now - Timestamp::MS_PER_MINUTE,
        .endTime = now - Timestamp::MS_PER_MINUTE + Timestamp::MS_PER_MINUTE * 60 * 24 * RANKING_DAYS};
    current = edition;
    // Clears the entry and the best score, so the player must enter anew. An old score left here
    // would win the max in RankingBattleLose.
    Status(context) = {};
}

}  // namespace Vesk::Server
