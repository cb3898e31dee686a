/*
 * Carries battle, ranking, campaign-schedule and coin-rush calls to the server and brings the user
 * state in line with the accepted answers. The public functions hand their arguments to a
 * coroutine through ApiCall::Make; the coroutine takes the user, fills a request, awaits
 * ExchangeOrFail, applies what the answer changes and calls SetSuccess last. A null from one of
 * those helpers ends the coroutine before any later step. The shared BattleStageInfo carries the
 * run's data from call to call, and a ranking start or loss may first enter the schedule with an
 * extra exchange.
 */
#include "api/BattleApiService.h"

#include <algorithm>
#include <memory>

#include "api/ServiceEvents.h"
#include "api/ServiceSupport.h"
#include "core/Fault.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/Campaigns.h"
#include "data/user/CoinRush.h"
#include "data/user/CoinRushCoinBonus.h"
#include "data/user/FormationSelection.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"

namespace Vesk::NetworkService::BattleApiService {

namespace {

using Detail::Fail;

std::shared_ptr<const StageData> FindStage(int32_t stageId) {
    return StageDataHolder::Instance().Find(stageId, nullptr);
}

// Builds the formation from the user state as it is when the routine runs, not when BattleStart
// was called, so a selection changed in between is the one sent. Nothing in the answer is read; a
// non-null one is enough for Success.
Routine<> StartRoutine(INetworkManager* network, std::shared_ptr<BattleStageInfo> info, int32_t exLevel,
                       std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::BattleStartApiReq request;
    request.userId = user->userId;
    request.startTime = info->startTime;
    request.stageId = info->stageId;
    request.ex = exLevel;
    request.formation = CreateStartFormation(*user);
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Battle Start Success");
    result->SetSuccess();
}

// Local changes wait for the accepted answer and then run in a fixed order: rewards, clear states,
// first-clear event, callback, Success. The callback therefore finds the user state updated, while
// the outcome still reads Running until it returns.
Routine<> WinRoutine(INetworkManager* network, std::shared_ptr<BattleStageInfo> info, int32_t exLevel,
                     std::function<void(const Api::BattleWinApiRes&)> onSuccess, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // Stamped on the shared record before the request is filled, so the request, the reward step
    // and other holders of the record see one end time.
    info->endTime = Detail::NowMs();
    // Read once and kept, since the session's selection may change while the routine waits. The
    // mode sent and the mode whose clear is recorded are then the same.
    const Constants::ChallengeMode challengeMode = SessionData::Instance().selectedChallengeMode;
    Api::BattleWinApiReq request;
    request.userId = user->userId;
    request.startTime = info->startTime;
    request.stageId = info->stageId;
    request.ex = exLevel;
    request.shieldPoint = info->shieldPoint;
    request.killScore = info->killScore;
    request.senninIds = info->senninIds;
    request.formation = info->formation;
    request.endTime = info->endTime;
    request.campaignScheduleIds = info->campaignScheduleIds;
    request.challengeModeClearNumber = static_cast<int32_t>(challengeMode);
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    const Api::BattleWinApiRes answer = api->GetResult();
    // The rank before this win tells a first clear; the win itself raises it.
    const int32_t rankBefore = UserDataLogic::GetStageClearRank(*user, info->stageId);
    std::shared_ptr<const StageData> stage = FindStage(info->stageId);
    // The server has already accepted the win, so a missing row still settles as Success. Rewards,
    // clear states, the event and onSuccess are all skipped, because the stamina cost and the
    // event need the row. A caller must allow for Success without its callback having run.
    if (!stage) {
        ReportFault("battle/win for a stage the stage table does not hold");
        result->SetSuccess();
        co_return;
    }
    UserDataLogic::AddBattleReward(*user, info->stageId, answer, stage->stamina, info->startTime, info->endTime);
    UserDataLogic::UpdateExStageClearState(*user, info->stageId, exLevel);
    UserDataLogic::UpdateChallengeStageClearState(*user, info->stageId, challengeMode);
    // A rank below 1 means not cleared until now: 0 before the win sends the event, 1 or more
    // sends none, so a repeated win stays silent.
    if (rankBefore < 1) {
        SendStageClearEvent(*stage);
    }
    if (onSuccess) {
        onSuccess(answer);
    }
    result->SetSuccess();
}

// The end time goes onto the record before the exchange and stays there even if the call fails.
// Unlike the win, this request carries no ex level, sennin ids or challenge mode.
Routine<> LoseRoutine(INetworkManager* network, std::shared_ptr<BattleStageInfo> info,
                      std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    info->endTime = Detail::NowMs();
    Api::BattleLoseApiReq request;
    request.userId = user->userId;
    request.startTime = info->startTime;
    request.stageId = info->stageId;
    request.shieldPoint = info->shieldPoint;
    request.killScore = info->killScore;
    request.formation = info->formation;
    request.endTime = info->endTime;
    request.campaignScheduleIds = info->campaignScheduleIds;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Battle Lose Success");
    result->SetSuccess();
}

// Needs both the user and the stage row before a request can be built, so it takes the user with
// plain TakeUser and sends both misses through one failure branch. Only a missing row is reported
// as a fault.
Routine<> SkipRoutine(INetworkManager* network, int32_t stageId, int32_t skipCount,
                      std::vector<Api::TowerForBattleEnd> formation,
                      std::function<void(const std::vector<BattleReward>&)> onSuccess,
                      std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = Detail::TakeUser();
    std::shared_ptr<const StageData> stage = FindStage(stageId);
    if (!user || !stage) {
        if (user) {
            ReportFault("battle/skip for a stage the stage table does not hold");
        }
        // Fail receives the outcome because no helper has settled it on this path. The co_return
        // after it keeps a null user or stage from being used below, should the await resume.
        co_await Fail(result);
        co_return;
    }
    // One clock reading serves as the request's start time, the moment of the campaign lookup and
    // the time given to the reward step, so the three cannot disagree.
    const int64_t skipTime = Detail::NowMs();
    // Composes the campaign type by number: 10 for a regular stage or 20 for an event stage, plus
    // 1 when the difficulty is not 0. An event stage of difficulty 1 gives 20 + 1 = 21; a regular
    // stage of difficulty 0 gives 10. The cast below depends on CampaignType using these numbers.
    const int32_t type = (stage->IsEventStage() ? 20 : 10) + (stage->difficulty != 0 ? 1 : 0);
    Api::BattleSkipApiReq request;
    request.userId = user->userId;
    request.startTime = skipTime;
    request.stageId = stageId;
    request.skipCount = skipCount;
    request.formation = std::move(formation);
    // The lookup uses ChallengeMode::OFF whatever mode the session has selected.
    request.campaignScheduleIds = UserDataLogic::GetHeldingCampaignScheduleIdsWithCampaignType(
        *user, skipTime, static_cast<CampaignData::CampaignType>(type), Constants::ChallengeMode::OFF);
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    const std::vector<BattleReward> rewards =
        UserDataLogic::AddBattleSkipReward(*user, stageId, api->GetResult(), stage->stamina, skipTime);
    if (onSuccess) {
        onSuccess(rewards);
    }
    result->SetSuccess();
}

/// Enters the ranking schedule. A failure is reported on `result` (the call that needed the entry) before the error
/// screen opens; false is never returned while that screen is up.
Routine<bool> EnterRanking(INetworkManager* network, std::shared_ptr<UserData> user, int32_t rankingScheduleId,
                           int64_t now, std::shared_ptr<ApiOutcome> result) {
    // The status is touched only after the exchange, so a refused entry leaves the user's earlier
    // schedule, score and rank in place. Success is left to the callers, because for some of them
    // the entry is only the first step.
    Api::RankingBattleInitializeApiReq request;
    request.userId = user->userId;
    request.rankingScheduleId = rankingScheduleId;
    request.initializeTime = now;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return false;
    }
    if (!user->rankingBattleStatus) {
        user->rankingBattleStatus = std::make_shared<Api::UsersShowApiRes::RankingBattleStatus>();
    }
    auto& status = *user->rankingBattleStatus;
    // A score and rank belong to one schedule: entering another starts both afresh.
    if (status.rankingScheduleId != rankingScheduleId) {
        status.highScore = 0;
        status.rank = 0;
    }
    // Must follow the comparison above; assigned earlier, it would make the ids match and carry
    // the old score over. Going from schedule 3 with a score of 900 to schedule 4 leaves a score
    // of 0, while entering 4 again keeps what was reached there.
    status.rankingScheduleId = rankingScheduleId;
    co_return true;
}

// Contacts the server even when the user's status already belongs to this schedule, unlike the
// start and the loss, which go through EnsureRankingStatus.
Routine<> RankingInitializeRoutine(INetworkManager* network, int32_t rankingScheduleId, int64_t now,
                                   std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    if (co_await EnterRanking(network, user, rankingScheduleId, now, result)) {
        result->SetSuccess();
    }
}

// The null test must come first, as the other two conditions dereference the status. A false
// result thus also tells the caller that a status object of this schedule exists.
bool NeedsRankingInitialize(const UserData& user, int32_t rankingScheduleId) {
    const auto& status = user.rankingBattleStatus;
    return !status || !status->IsInitializedRankingStatus() || status->rankingScheduleId != rankingScheduleId;
}

/// Enters the schedule first when the user's status is of another one.
Routine<bool> EnsureRankingStatus(INetworkManager* network, std::shared_ptr<UserData> user, int32_t rankingScheduleId,
                                  int64_t startTime, std::shared_ptr<ApiOutcome> result) {
    if (!NeedsRankingInitialize(*user, rankingScheduleId)) {
        co_return true;
    }
    co_return co_await EnterRanking(network, user, rankingScheduleId, startTime, result);
}

// May make two exchanges, the entry and then the start, both reporting to one outcome. If the
// entry settled it as Success, a failure of the start would be lost, because an outcome keeps its
// first state.
Routine<> RankingStartRoutine(INetworkManager* network, int32_t rankingScheduleId,
                              std::shared_ptr<BattleStageInfo> info, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const bool ready = co_await EnsureRankingStatus(network, user, rankingScheduleId, info->startTime, result);
    if (!ready) {
        co_return;
    }
    Api::RankingBattleStartApiReq request;
    request.userId = user->userId;
    request.startTime = info->startTime;
    request.rankingScheduleId = rankingScheduleId;
    request.formation = CreateStartFormation(*user);
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    Detail::LogLine("Ranking Battle Start Success");
    result->SetSuccess();
}

Routine<> RankingLoseRoutine(INetworkManager* network, int32_t rankingScheduleId, std::shared_ptr<BattleStageInfo> info,
                             int32_t score, Timestamp endTime, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // The end time comes from the caller here, whereas the other end routines read the clock
    // themselves.
    info->endTime = endTime.ToUnixMilliseconds();
    const bool ready = co_await EnsureRankingStatus(network, user, rankingScheduleId, info->startTime, result);
    if (!ready) {
        co_return;
    }
    Api::RankingBattleLoseApiReq request;
    request.userId = user->userId;
    request.rankingScheduleId = rankingScheduleId;
    request.formation = info->formation;
    request.killScore = info->killScore;
    request.endTime = info->endTime;
    request.senninIds = info->senninIds;
    request.highScore = score;
    request.durability = 0;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // EnsureRankingStatus returned true, so a status object for this schedule is in place to
    // dereference. The better score is kept: 900 held and 700 scored stays 900, while 1200 scored
    // becomes 1200.
    auto& status = *user->rankingBattleStatus;
    status.highScore = std::max(status.highScore, score);
    // A rank of 0 is not stored. With 35 held, an answer of 0 leaves 35 and an answer of 20
    // replaces it.
    if (const int32_t rank = api->GetResult().rank; rank != 0) {
        status.rank = rank;
    }
    result->SetSuccess();
}

Routine<> RankingShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    // Set before the exchange, so it records the last attempt; a failed call leaves it changed
    // too.
    SessionData::Instance().lastRankingBattleShowTime = now;
    Api::RankingBattleShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // A new object replaces the old one, so code still holding the earlier pointer keeps reading
    // the earlier data instead of seeing it change underneath.
    user->rankingBattleData = std::make_shared<Api::RankingBattleData>(api->GetResult().rankingBattleData);
    result->SetSuccess();
}

Routine<> CampaignShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    SessionData::Instance().lastCampaignShowTime = now;
    Api::CampaignShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The whole list is replaced: schedules absent from the answer disappear, and iterators or
    // references into the old list must not be kept across this call. SelectedSchedules reads this
    // list for the coin-rush win.
    user->campaignScheduleList = api->GetResult().campaignData;
    result->SetSuccess();
}

}  // namespace

// Returns an empty formation when no grouping is selected; the start routines send that as it is.
std::vector<Api::TowerForBattleStart> CreateStartFormation(const UserData& user) {
    std::vector<Api::TowerForBattleStart> formation;
    std::shared_ptr<GroupingInfo> grouping = UserDataLogic::GetBattleSelectingGroupingInfo(user);
    if (!grouping) {
        return formation;
    }
    for (const int32_t towerId : grouping->towerIds) {
        // Ids of 0 or less are dropped and the entries close up: 7, 0, 12 yields two entries, so
        // an index in the result is not a slot number.
        if (towerId <= 0) {
            continue;
        }
        Api::TowerForBattleStart entry;
        entry.towerId = towerId;
        // A tower the user's map lacks, or holds as null, is still sent, with level and rarity
        // left as the entry type initializes them.
        if (auto found = user.tower.find(towerId); found != user.tower.end() && found->second) {
            entry.level = found->second->towerLv.value();
            entry.rarity = found->second->rarity.value();
        }
        formation.push_back(entry);
    }
    return formation;
}

// Capturing by reference works because Make runs the lambda before this function returns, and the
// coroutine takes its parameters by value. Only the network manager travels as a bare pointer, so
// it must outlive the routine. The other calls here follow the same pattern.
ApiCall<> BattleStart(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo,
                      int32_t exLevel) {
    return ApiCall<>::Make(
        [&](auto result) { return StartRoutine(&networkManager, std::move(battleStageInfo), exLevel, result); });
}

// The callback is moved into the routine and lives as long as it does, so anything it captures by
// reference must last until then.
ApiCall<> BattleWin(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo, int32_t exLevel,
                    std::function<void(const Api::BattleWinApiRes&)> onSuccess) {
    return ApiCall<>::Make([&](auto result) {
        return WinRoutine(&networkManager, std::move(battleStageInfo), exLevel, std::move(onSuccess), result);
    });
}

ApiCall<> BattleLose(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo) {
    return ApiCall<>::Make(
        [&](auto result) { return LoseRoutine(&networkManager, std::move(battleStageInfo), result); });
}

ApiCall<> BattleSkip(INetworkManager& networkManager, int32_t stageId, int32_t skipCount,
                     std::vector<Api::TowerForBattleEnd> formation,
                     std::function<void(const std::vector<BattleReward>&)> onSuccess) {
    return ApiCall<>::Make([&](auto result) {
        return SkipRoutine(&networkManager, stageId, skipCount, std::move(formation), std::move(onSuccess), result);
    });
}

ApiCall<> RankingBattleInitialize(INetworkManager& networkManager, int32_t rankingScheduleId, int64_t now) {
    return ApiCall<>::Make(
        [&](auto result) { return RankingInitializeRoutine(&networkManager, rankingScheduleId, now, result); });
}

ApiCall<> RankingBattleStart(INetworkManager& networkManager, int32_t rankingScheduleId,
                             std::shared_ptr<BattleStageInfo> battleStageInfo) {
    return ApiCall<>::Make([&](auto result) {
        return RankingStartRoutine(&networkManager, rankingScheduleId, std::move(battleStageInfo), result);
    });
}

ApiCall<> RankingBattleLose(INetworkManager& networkManager, int32_t rankingScheduleId,
                            std::shared_ptr<BattleStageInfo> battleStageInfo, int32_t score, Timestamp endTime) {
    return ApiCall<>::Make([&](auto result) {
        return RankingLoseRoutine(&networkManager, rankingScheduleId, std::move(battleStageInfo), score, endTime,
                                  result);
    });
}

ApiCall<> RankingBattleShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return RankingShowRoutine(&networkManager, result); });
}

ApiCall<> CampaignShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return CampaignShowRoutine(&networkManager, result); });
}

// Does not check for a first clear itself; WinRoutine decides that from the earlier rank.
// Difficulties other than 0 and 1 send nothing.
void SendStageClearEvent(const StageData& stage) {
    if (stage.event_point != 0) {
        return;
    }
    if (stage.difficulty == 1) {
        ServiceEvents::HardStageClear(stage.world_id, stage.stage_no);
    } else if (stage.difficulty == 0) {
        ServiceEvents::NormalStageClear(stage.world_id, stage.stage_no);
    }
}

}  // namespace Vesk::NetworkService::BattleApiService

namespace Vesk::NetworkService::CoinRushApiService {

namespace {

// Gives 0 for a stage without a coin-rush row, and the start and win requests then carry that 0.
int32_t CoinRushId(int32_t stageId) {
    std::shared_ptr<const CoinRushData> row = CoinRushDataHolder::Instance().FindByStageId(stageId);
    return row ? row->id : 0;
}

/// The run's campaign schedules that are still enabled at its end, in list order.
std::vector<Api::CampaignSchedule> SelectedSchedules(const UserData& user, const BattleStageInfo& info) {
    // Tests schedules against info.endTime, so the caller must stamp the end time first. A
    // schedule that expired during the run is left out even though the record names it.
    std::vector<Api::CampaignSchedule> selected;
    for (const Api::CampaignSchedule& schedule : user.campaignScheduleList) {
        const bool named = std::ranges::find(info.campaignScheduleIds, schedule.id) != info.campaignScheduleIds.end();
        if (named && schedule.IsEnabled(info.endTime)) {
            selected.push_back(schedule);
        }
    }
    return selected;
}

Routine<> StartRoutine(INetworkManager* network, std::shared_ptr<BattleStageInfo> info,
                       std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::CoinRushStartApiReq request;
    request.userId = user->userId;
    request.coinRushId = CoinRushId(info->stageId);
    request.startTime = info->startTime;
    request.formation = BattleApiService::CreateStartFormation(*user);
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    // The day status of the start answer is not applied: the win brings the one that counts.
    Detail::LogLine("CoinRush Start Success");
    result->SetSuccess();
}

Routine<> WinRoutine(INetworkManager* network, std::shared_ptr<BattleStageInfo> info,
                     std::function<void(const Api::BattleWinApiRes&)> onSuccess, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    // One reading feeds the record's end time, and through it the schedule filter, as well as the
    // monthly pass and the day status.
    const Timestamp now = Detail::UtcNow();
    info->endTime = now.ToUnixMilliseconds();
    const std::vector<Api::CampaignSchedule> sent = SelectedSchedules(*user, *info);
    Api::CoinRushWinApiReq request;
    request.userId = user->userId;
    request.coinRushId = CoinRushId(info->stageId);
    // Has to be copied before the campaigns and the pass raise the record's coin further down.
    request.coin = info->coin;
    request.killScore = info->killScore;
    request.endTime = info->endTime;
    request.formation = info->formation;
    // Carries one id, the first in list order, or 0 when no schedule is selected.
    request.campaignScheduleId = sent.empty() ? 0 : sent.front().id;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    std::vector<std::shared_ptr<const CampaignData>> campaigns;
    // Selected again because the user's schedule list may have been replaced while the routine
    // waited.
    const std::vector<Api::CampaignSchedule> selected = SelectedSchedules(*user, *info);
    // Walking the campaign table rather than the schedules adds a row at most once: two selected
    // schedules that both name campaign 5 still give one entry.
    for (const auto& row : CampaignDataHolder::Instance().FindAll()) {
        const bool chosen =
            std::ranges::any_of(selected, [&](const Api::CampaignSchedule& s) { return s.campaignId == row->id; });
        if (chosen) {
            campaigns.push_back(row);
        }
    }
    AppledCampaign(*info, campaigns);
    AppledMontlyPass(*user, *info, now);

    std::shared_ptr<const StageData> stage = StageDataHolder::Instance().Find(info->stageId, nullptr);
    // The reward is assembled in the shape of a battle win so that AddBattleReward can serve both.
    // It reads info->coin, so it must come after the two boosts. Without a stage row, xp and
    // stamina are 0 but the coins are still credited.
    Api::BattleWinApiRes local;
    local.battleReward.xp = stage ? stage->xp : 0;
    local.battleReward.coin = info->coin;
    local.clearEvaluation = 1;
    local.eventPoint = 0;
    UserDataLogic::SetCoinRushStatus(*user, api->GetResult().coinRushTodayStatus, now);
    UserDataLogic::AddBattleReward(*user, info->stageId, local, stage ? stage->stamina : 0, info->startTime,
                                   info->endTime);
    UserDataLogic::UpdateChallengeStageClearState(*user, info->stageId, SessionData::Instance().selectedChallengeMode);
    if (onSuccess) {
        onSuccess(local);
    }
    result->SetSuccess();
}

// The jewel cost is read and charged only after the server accepted, so a failed call costs
// nothing on the client. The day status is applied with the same time that was sent.
Routine<> RecoveryRoutine(INetworkManager* network, bool jewelUsed, bool videoWatched, bool videoSkipped,
                          std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    Api::CoinRushRecoveryApiReq request;
    request.userId = user->userId;
    request.recoveryTime = now.ToUnixMilliseconds();
    request.jewelUsed = jewelUsed;
    request.videoWatched = videoWatched;
    request.videoSkipped = videoSkipped;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    if (jewelUsed) {
        UserDataLogic::UseJewel(*user, SettingUtil::Find("coin_rush_count_heal_jewel_cost").int_value, false);
    }
    UserDataLogic::SetCoinRushStatus(*user, api->GetResult().coinRushTodayStatus, now);
    result->SetSuccess();
}

}  // namespace

ApiCall<> CoinRushStart(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo) {
    return ApiCall<>::Make(
        [&](auto result) { return StartRoutine(&networkManager, std::move(battleStageInfo), result); });
}

ApiCall<> CoinRushWin(INetworkManager& networkManager, std::shared_ptr<BattleStageInfo> battleStageInfo,
                      std::function<void(const Api::BattleWinApiRes&)> onSuccess) {
    return ApiCall<>::Make([&](auto result) {
        return WinRoutine(&networkManager, std::move(battleStageInfo), std::move(onSuccess), result);
    });
}

// The flags are passed on without checking their combination; jewelUsed alone decides whether
// jewels are taken locally.
ApiCall<> CoinRushRecovery(INetworkManager& networkManager, bool jewelUsed, bool videoWatched, bool videoSkipped) {
    return ApiCall<>::Make(
        [&](auto result) { return RecoveryRoutine(&networkManager, jewelUsed, videoWatched, videoSkipped, result); });
}

}  // namespace Vesk::NetworkService::CoinRushApiService
