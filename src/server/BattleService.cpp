// Battle endpoints of normal, hard, event and challenge stages: start, win, lose and skip; and the campaigns.

#include "data/api/BattleApi.h"
#include "data/master/StageTables.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/BattleRewards.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/BattleOutcome.h"
#include "server/HandlerRegistration.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

/// More plays than any stamina could pay for; it bounds the work of one request when a stage costs nothing.
constexpr int32_t MAX_SKIP_COUNT = 1000;

std::shared_ptr<const StageData> RequireStage(int32_t stageId) {
    auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    if (!stage) {
        throw Refused(400, "no such stage: " + std::to_string(stageId));
    }
    if (!stage->GetWorldData()) {
        throw std::runtime_error("the world of stage " + std::to_string(stageId) + " is not in the world table");
    }
    return stage;
}

/// A daily-limited stage must have as many plays left as are asked for.
void RequirePlaysLeft(const UserData& user, const StageData& stage, int32_t plays, Timestamp now) {
    const int32_t left = UserDataLogic::GetRemainingStageChallangeCount(user, stage.id, now);
    Require(left < 0 || left >= plays, "the stage has no plays left today");
}

/// The missions that the client's battle counts at a clear: the clear itself, and the event points gained; a won
/// stage also counts for its world and beginner missions.
void CountClearMissions(UserData& user, const StageData& stage, int32_t plays, int32_t eventPoints) {
    MissionDataLogic::AddStageClearMissionProgress(user, stage.id, plays);
    MissionDataLogic::AddEventPointGetCountMissionProgress(user, eventPoints);
}

Api::BattleStartApiRes BattleStart(RequestContext& context, const Api::BattleStartApiReq& request) {
    const auto stage = RequireStage(request.stageId);
    Require(request.ex >= 0, "the extra level is negative");
    Require(context.user->stamina.value() >= stage->stamina, "not enough stamina");
    RequirePlaysLeft(*context.user, *stage, 1, context.now);
    return {};
}

/// A won battle is taken whenever its stage exists: the player has played it, and a start may have been lost.
Api::BattleWinApiRes BattleWin(RequestContext& context, const Api::BattleWinApiReq& request) {
    const auto stage = RequireStage(request.stageId);
    Require(request.shieldPoint >= 0 && request.killScore >= 0 && request.ex >= 0, "a negative count");
    Require(request.challengeModeClearNumber >= 0 && request.challengeModeClearNumber <= 5, "no such challenge mode");
    UserData& user = *context.user;
    const int64_t endTime = context.now.ToUnixMilliseconds();
    const int64_t startTime = request.startTime > 0 ? request.startTime : endTime;
    const int32_t maxHp = BattleLogic::GetBattleMaxHp(user, request.ex, request.challengeModeClearNumber != 0);
    const int32_t rank = UserDataLogic::GetStageClearRank(request.shieldPoint, maxHp);
    auto answer = BattleOutcome::Win(user, *stage, rank, request.ex, request.challengeModeClearNumber,
                                     request.campaignScheduleIds, endTime);
    UserDataLogic::AddBattleReward(user, stage->id, answer, stage->stamina, startTime, endTime);
    UserDataLogic::UpdateExStageClearState(user, stage->id, request.ex);
    UserDataLogic::UpdateChallengeStageClearState(
        user, stage->id, static_cast<Constants::ChallengeMode>(request.challengeModeClearNumber));
    CountClearMissions(user, *stage, 1, answer.eventPoint);
    VelmorMissionDataLogic::AddStageClearMissionProgress(user, stage->id, request.ex > 0, 1);
    MissionDataLogic::AddWorldClearMissionProgress(user, stage->id);
    MissionDataLogic::AddBeginnerMissionProgress(user, stage->id);
    // The game counts the enemies its battle destroyed after every win, which the request sends as its kill score.
    VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(user, request.killScore);
    return answer;
}

Api::BattleLoseApiRes BattleLose(RequestContext&, const Api::BattleLoseApiReq& request) {
    RequireStage(request.stageId);
    Require(request.shieldPoint >= 0 && request.killScore >= 0, "a negative count");
    return {};
}

Api::BattleSkipApiRes BattleSkip(RequestContext& context, const Api::BattleSkipApiReq& request) {
    const auto stage = RequireStage(request.stageId);
    UserData& user = *context.user;
    Require(request.skipCount >= 1, "at least one play must be skipped");
    Require(request.skipCount <= MAX_SKIP_COUNT, "too many plays to skip at once");
    Require(UserDataLogic::IsUnlockedSkipStage(user, stage->id), "the stage has not been cleared with three stars");
    Require(int64_t{user.stamina.value()} >= int64_t{stage->stamina} * request.skipCount, "not enough stamina");
    RequirePlaysLeft(user, *stage, request.skipCount, context.now);
    const int64_t now = context.now.ToUnixMilliseconds();
    Api::BattleSkipApiRes answer;
    for (int32_t run = 0; run < request.skipCount; ++run) {
        answer.skipResult.push_back(BattleOutcome::SkipRun(user, *stage, request.campaignScheduleIds, now));
    }
    UserDataLogic::AddBattleSkipReward(user, stage->id, answer, stage->stamina, now);
    int32_t eventPoints = 0;
    for (const auto& run : answer.skipResult) {
        eventPoints += run.eventPoint;
    }
    CountClearMissions(user, *stage, request.skipCount, eventPoints);
    VelmorMissionDataLogic::AddStageClearMissionProgress(user, stage->id, false, request.skipCount);
    return answer;
}

Api::CampaignShowApiRes CampaignShow(RequestContext& context, const Api::CampaignShowApiReq&) {
    Api::CampaignShowApiRes answer;
    answer.campaignData = Schedules::Campaigns(context.now);
    context.user->campaignScheduleList = answer.campaignData;
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::BattleStartApiReq>(&BattleStart);
    Register<Api::BattleWinApiReq>(&BattleWin);
    Register<Api::BattleLoseApiReq>(&BattleLose);
    Register<Api::BattleSkipApiReq>(&BattleSkip);
    Register<Api::CampaignShowApiReq>(&CampaignShow);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
