// Coin rush: its start, its win with the coins boosted as the client boosts them, and buying more plays.

#include "data/api/BattleApi.h"
#include "data/api/BattleStageInfo.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/CoinRush.h"
#include "data/user/CoinRushCoinBonus.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StageProgress.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

// Checks the stage as well as the row, so that callers can look up the row's stage and use it
// without a null check of their own.
std::shared_ptr<const CoinRushData> RequireCoinRush(int32_t coinRushId) {
    const auto row = CoinRushDataHolder::Instance().Find(coinRushId, nullptr);
    Require(row != nullptr, "no such coin rush");
    Require(StageDataHolder::Instance().Find(row->stage_id, nullptr) != nullptr, "the coin rush's stage is missing");
    return row;
}

// The day's counts as they stand at the moment of the call. Handlers that change a count must do
// so first, or the answer would show the old one.
Api::CoinRushTodayStatus Today(RequestContext& context) {
    UserData& user = *context.user;
    // The returned count is dropped; the call is made for what it does to the user state, and has
    // to come before the info is dereferenced.
    UserDataLogic::GetCoinRushClearCount(user, context.now);
    const auto& info = *user.coinRushLimitedStageInfo;
    return {.userId = user.userId,
            .clearCount = info.clearCount.value(),
            .videoWatchCount = info.videoResetCount.value(),
            .jewelUseCount = info.jewelResetCount.value(),
            .todayDate = info.lastShowTime.ToUnixMilliseconds()};
}

Api::CoinRushStartApiRes CoinRushStart(RequestContext& context, const Api::CoinRushStartApiReq& request) {
    UserData& user = *context.user;
    const auto row = RequireCoinRush(request.coinRushId);
    // An unlock stage of zero or less means that nothing has to be cleared first.
    Require(row->unlock_stage_id <= 0 || UserDataLogic::HasClearedStage(user, row->unlock_stage_id),
            "coin rush is not unlocked");
    // The comparison is strict: with a limit of 3, counts 0 to 2 may start and 3 is refused.
    // Starting does not raise the count; CoinRushWin does.
    Require(UserDataLogic::GetCoinRushClearCount(user, context.now) <
                SettingUtil::Find("coin_rush_challenge_count_limit").int_value,
            "no coin-rush plays left today");
    Api::CoinRushStartApiRes answer;
    answer.coinRushTodayStatus = Today(context);
    return answer;
}

/// The client is told nothing of its bonuses: the server boosts the raw coins by the named coin campaign and the
/// monthly pass with the client's own rules, then applies the win as the client does.
Api::CoinRushWinApiRes CoinRushWin(RequestContext& context, const Api::CoinRushWinApiReq& request) {
    UserData& user = *context.user;
    const auto row = RequireCoinRush(request.coinRushId);
    const auto stage = StageDataHolder::Instance().Find(row->stage_id);
    Require(request.coin >= 0 && request.killScore >= 0, "a negative count");
    // The cap applies to the raw coins, before any bonus, so the coins finally credited may exceed
    // it. A cap of zero or less means none.
    Require(row->max_coin <= 0 || request.coin <= row->max_coin, "more coins than the coin rush holds");
    const int64_t now = context.now.ToUnixMilliseconds();

    // A scratch record that carries the coins through the client's bonus functions; its coin field
    // is read back once both have run.
    NetworkService::BattleApiService::BattleStageInfo record;
    record.stageId = stage->id;
    record.coin = request.coin;
    record.endTime = now;
    std::vector<std::shared_ptr<const CampaignData>> campaigns;
    for (const auto& schedule : user.campaignScheduleList) {
        // Id 0 means that the client named no campaign. A schedule that is not in the user's list
        // or not enabled now gives no bonus, but the win still goes through.
        if (request.campaignScheduleId != 0 && schedule.id == request.campaignScheduleId && schedule.IsEnabled(now)) {
            if (const auto campaign = CampaignDataHolder::Instance().Find(schedule.campaignId, nullptr)) {
                campaigns.push_back(campaign);
            }
        }
    }
    NetworkService::CoinRushApiService::AppledCampaign(record, campaigns);
    NetworkService::CoinRushApiService::AppledMontlyPass(user, record, context.now);

    Api::BattleWinApiRes win;
    win.battleReward.xp = stage->xp;
    win.battleReward.coin = record.coin;
    // No rank is worked out from hit points here; every coin-rush win is applied with a clear
    // evaluation of 1.
    win.clearEvaluation = 1;
    // Counted before Today is called, so that the status sent back already includes this play.
    UserDataLogic::AddCoinRushClearCount(user, context.now);
    Api::CoinRushWinApiRes answer;
    answer.coinRushTodayStatus = Today(context);
    // The boosted coins reach the user here, while the answer itself carries only the day's
    // status. The request's start time is not consulted, so now serves as both start and end.
    UserDataLogic::AddBattleReward(user, stage->id, win, stage->stamina, now, now);
    MissionDataLogic::AddCoinRushClearMissionProgress(user, stage->id, 1);
    VelmorMissionDataLogic::AddCoinRushClearMissionProgress(user, stage->id, 1);
    VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(user, request.killScore);
    return answer;
}

// Buys more plays with jewels or with a video. When jewelUsed is set, the video flags are ignored.
Api::CoinRushRecoveryApiRes CoinRushRecovery(RequestContext& context, const Api::CoinRushRecoveryApiReq& request) {
    UserData& user = *context.user;
    if (request.jewelUsed) {
        const int32_t cost = SettingUtil::Find("coin_rush_count_heal_jewel_cost").int_value;
        // Both the day's allowance and the balance are checked before UseJewel, so a refused
        // request spends nothing.
        Require(UserDataLogic::CanCoinRushCountHealByJewel(user, context.now), "no more plays for jewels today");
        Require(user.jewel.value() >= cost, "not enough jewels");
        UserDataLogic::UseJewel(user, cost, false);
        UserDataLogic::AddCoinRushCountHealLimitByJewel(user, context.now);
    } else {
        // A watched video is enough by itself; a skipped one counts only while the monthly pass is
        // active.
        Require(request.videoWatched || (request.videoSkipped &&
                                         UserDataLogic::IsMonthlyPassActive(user, context.now.ToUnixMilliseconds())),
                "the video was neither watched nor skipped by a monthly pass");
        Require(UserDataLogic::CanShowCoinRushCountHealByVideo(user, context.now), "no more plays by video today");
        UserDataLogic::AddCoinRushCountHealLimitByVideo(user, context.now);
    }
    Api::CoinRushRecoveryApiRes answer;
    answer.coinRushTodayStatus = Today(context);
    return answer;
}

// The initialiser registers the handlers during static initialisation, so nothing has to call it;
// the value only gives the lambda a variable to initialise.
const bool REGISTERED = [] {
    Register<Api::CoinRushStartApiReq>(&CoinRushStart);
    Register<Api::CoinRushWinApiReq>(&CoinRushWin);
    Register<Api::CoinRushRecoveryApiReq>(&CoinRushRecovery);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
