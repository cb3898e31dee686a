/*
 * Converts between an account's stored state and the UserData model that the game logic works on.
 * FillUserState loads a state into a user, the two WriteBack overloads carry the user back, and
 * NewAccount builds a starter user and stores it by the same way. A field that is to survive has
 * to be handled in both directions. Lists are rebuilt from the user, while most optional parts
 * overwrite the stored ones only when the user has them. A time that was never set is
 * Timestamp::MinValue() in the user and 0 in the state.
 */
#include "server/AccountState.h"

#include <stdexcept>

#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/LoginSync.h"
#include "data/user/PlayerLevel.h"
#include "data/user/UserData.h"

namespace Vesk::Server {

namespace {

// NewAccount grants these towers and names the same ids again in the first formation, so the two
// lists have to change together.
constexpr int32_t LEAD_TOWERS[] = {1, 2, 3, 4};
// The starter formation keeps the empty name, which every client shows as its default name in the player's own
// language; a fixed name here would read in one language for everyone.
constexpr const char* FIRST_FORMATION_NAME = "";

// Stamina is stored as the pair of staminaRecovery and staminaRecoveryTime, the amount at a base
// time; user.stamina itself is not written. Free and paid jewels stay separate.
void WriteCore(const UserData& user, Api::UsersShowApiRes::CoreData& core) {
    core.level = user.playerLv.value();
    core.xp = user.xp.value();
    core.coin = user.coin.value();
    core.coinBankReceiveTime = user.idleTreasureTime.ToUnixMilliseconds();
    core.gachaTicket = user.gachaTicket.value();
    core.happyMedal = user.happyMedal.value();
    core.selectedFormationIdx = user.selectedFormationIdx.value();
    core.jewelFree = user.freeJewel.value();
    core.jewelPaid = user.paidJewel.value();
    core.paid = user.paidUser.value();
    core.review = user.review.value();
    core.stamina = user.staminaRecovery;
    core.staminaRecoveryBaseTime = user.staminaRecoveryTime.ToUnixMilliseconds();
    core.bankLevel = user.coinBankLevel.value();
    core.tutorialProgress = static_cast<int32_t>(user.tutorialPhase.value());
}

/// Only stages with a result are listed; a stage's daily count rides along with it.
void WriteStages(const UserData& user, std::vector<Api::UsersShowApiRes::StageStatus>& stages) {
    // Keyed by stage id, so a stage found in several of the user's maps becomes one entry, and the
    // list comes out in ascending id order.
    std::map<int32_t, Api::UsersShowApiRes::StageStatus> byId;
    const auto entry = [&](int32_t id) -> Api::UsersShowApiRes::StageStatus& {
        // The first access creates the entry with default fields, so a stage known only from
        // clearExStages keeps the default clearEvaluation.
        auto& stage = byId[id];
        stage.id = id;
        return stage;
    };
    for (const auto& [id, rank] : user.clearStages) {
        entry(id).clearEvaluation = rank;
    }
    for (const auto& [id, ex] : user.clearExStages) {
        entry(id).ex = ex;
    }
    for (const auto& [id, flags] : user.clearChallengeStages) {
        auto& stage = entry(id);
        stage.isEventChallenge1Cleared = flags[0];
        stage.isEventChallenge2Cleared = flags[1];
        stage.isEventChallenge3Cleared = flags[2];
        stage.isEventChallenge4Cleared = flags[3];
        stage.isEventChallenge5Cleared = flags[4];
    }
    for (const auto& [id, info] : user.challengeLimitedStageInfos) {
        // The contains test keeps operator[] from creating an entry here, which would also lack
        // its id. A daily count for a stage with no result is therefore not written.
        if (info && byId.contains(id)) {
            byId[id].clearCount = info->lastClearedDayClearCount.value();
            byId[id].clearLastTime = info->lastClearedTime.ToUnixMilliseconds();
        }
    }
    stages.clear();
    for (auto& [id, stage] : byId) {
        stages.push_back(stage);
    }
}

void WriteTowers(const UserData& user, std::vector<Api::UsersShowApiRes::Tower>& towers) {
    towers.clear();
    // The map must hold no null tower, as the pointers are followed without a test.
    for (const auto& [id, tower] : user.tower) {
        towers.push_back({.id = id,
                          .level = tower->towerLv.value(),
                          .love = tower->love.value(),
                          .isNew = tower->isNew.value(),
                          .rarity = tower->rarity.value()});
    }
}

/// The user's part in the current theme event: started when it has a point entry; and an ended one not settled.
void WriteThemeEvent(const UserData& user, Api::UsersShowApiRes& show) {
    // Id 0 stands for no current event, and the status then stays at its defaults.
    const int32_t id = user.eventData ? user.eventData->id : 0;
    // Reset first, so that the status of an earlier event does not remain when the user has no
    // points in the current one.
    show.eventStatus = {};
    const auto point = user.eventPoint.find(id);
    if (id != 0 && point != user.eventPoint.end()) {
        const auto read = user.eventRead.find(id);
        const auto skip = user.shouldSkipClosingEventAnnouncement.find(id);
        show.eventStatus = {
            .id = id,
            .point = point->second,
            .isFirstTalkRead = read != user.eventRead.end() && read->second >= 1,
            .isSecondTalkRead = read != user.eventRead.end() && read->second >= 2,
            .shouldSkipClosingAnnouncement = skip != user.shouldSkipClosingEventAnnouncement.end() && skip->second};
    }
    show.unprocessedEventStatus = {};
    // The state has room for one unsettled event, so only the first entry of the map is stored.
    if (!user.unprocessedEventPoint.empty()) {
        show.unprocessedEventStatus.id = user.unprocessedEventPoint.begin()->first;
        show.unprocessedEventStatus.point = user.unprocessedEventPoint.begin()->second;
    }
}

}  // namespace

// Builds a level 1 user in memory and turns it into a state through WriteBack, so a new account
// has the same form as a saved one. Nothing is put in the store here.
AccountState AccountState::NewAccount(Timestamp now) {
    UserData user;
    user.playerLv.SetValue(1);
    user.coinBankLevel.SetValue(1);
    // The account starts with full stamina for level 1. The current amount and the recovery base
    // both get it, with the base time at now, because WriteBack stores the base.
    const int32_t stamina = UserDataLogic::GetAutoHealMaxStamina(1);
    user.stamina.SetValue(stamina);
    user.staminaRecovery = stamina;
    user.staminaRecoveryTime = now;
    user.idleTreasureTime = now;
    user.lastDailyShopPurchaseTime = now;
    // Store purchases are open to every account; the switch stays in the account's state for the game to obey.
    user.iapEnabled = true;
    for (const int32_t towerId : LEAD_TOWERS) {
        // A missing table row stops the creation with an exception, so no account is made without
        // one of its lead towers.
        if (!TowerDataHolder::Instance().Find(towerId, nullptr)) {
            throw std::runtime_error("the tower table lacks the lead tower " + std::to_string(towerId));
        }
        UserDataLogic::AddTower(user, towerId);
    }
    // Formation 0 has eight slots: the four lead towers, then four empty ones.
    user.groupings[0] = std::make_shared<GroupingInfo>(
        FIRST_FORMATION_NAME, std::vector<int32_t>{1, 2, 3, 4, GroupingInfo::EMPTY_SLOT, GroupingInfo::EMPTY_SLOT,
                                                   GroupingInfo::EMPTY_SLOT, GroupingInfo::EMPTY_SLOT});
    AccountState state;
    // Both optionals are made present but empty; WriteBack does the same for a state that lacks
    // them.
    state.show.iapStatus.emplace();
    state.show.rewardVideoStatus.emplace();
    WriteBack(user, state);
    return state;
}

// The order matters: ApplyUserShowApiRes fills the user from the show part first, then the values
// kept beside it and the coin-rush day are set over the result.
void FillUserState(UserData& user, int32_t userId, const std::string& uuid, const AccountState& state, Timestamp now) {
    user.userId = userId;
    user.uuid = uuid;
    UserDataLogic::ApplyUserShowApiRes(user, state.show, now);
    // A stored 0 means no purchase yet and has to become MinValue, not the Unix epoch; WriteBack
    // turns it into 0 again.
    user.lastDailyShopPurchaseTime = state.lastDailyShopPurchase == 0
                                         ? Timestamp::MinValue()
                                         : Timestamp::FromUnixMilliseconds(state.lastDailyShopPurchase);
    user.missionInfo = state.normalMissions;
    user.dailyMissionInfo = state.dailyMissions;
    user.eventNormalMissionInfo = state.eventNormalMissions;
    user.eventDailyMissionInfo = state.eventDailyMissions;
    user.lastDailyMissionGetTime = state.lastDailyMissionCheck == 0
                                       ? Timestamp::MinValue()
                                       : Timestamp::FromUnixMilliseconds(state.lastDailyMissionCheck);
    // The day the coin-rush counters belong to is the server's to keep; the login fill stamps the fill time.
    if (user.coinRushLimitedStageInfo) {
        // Runs after the fill, since it corrects the time the fill has set. A day of 0 becomes
        // MinValue, as for the times above.
        const int64_t day = state.show.coinRushTodayStatus.todayDate;
        user.coinRushLimitedStageInfo->lastShowTime =
            day == 0 ? Timestamp::MinValue() : Timestamp::FromUnixMilliseconds(day);
    }
    user.mailBox = state.mails;
    user.mailBoxHistory = state.mailHistory;
    // Derived from the waiting mails rather than stored; the history does not count.
    user.existsSomethingInMailbox.SetValue(!user.mailBox.empty());
}

// Writes the show part through the other overload, then the missions, times and mails that are
// kept beside it. This is the reverse of FillUserState.
void WriteBack(const UserData& user, AccountState& state) {
    WriteBack(user, state.show);
    state.normalMissions = user.missionInfo;
    state.dailyMissions = user.dailyMissionInfo;
    state.eventNormalMissions = user.eventNormalMissionInfo;
    state.eventDailyMissions = user.eventDailyMissionInfo;
    state.lastDailyMissionCheck =
        user.lastDailyMissionGetTime == Timestamp::MinValue() ? 0 : user.lastDailyMissionGetTime.ToUnixMilliseconds();
    state.lastDailyShopPurchase = user.lastDailyShopPurchaseTime == Timestamp::MinValue()
                                      ? 0
                                      : user.lastDailyShopPurchaseTime.ToUnixMilliseconds();
    state.mails = user.mailBox;
    state.mailHistory = user.mailBoxHistory;
    // Drops entries from the front, so the last MAIL_HISTORY_KEPT remain: three entries over the
    // limit lose the first three. The size test is needed because the end of the range would
    // otherwise lie before the beginning. The user's own history is left whole.
    if (state.mailHistory.size() > AccountState::MAIL_HISTORY_KEPT) {
        state.mailHistory.erase(state.mailHistory.begin(),
                                state.mailHistory.end() - static_cast<std::ptrdiff_t>(AccountState::MAIL_HISTORY_KEPT));
    }
}

// Updates the given answer in place, so a part the user does not have can keep its stored value.
// The lists filled by push_back are cleared first, or each call would add their entries again.
void WriteBack(const UserData& user, Api::UsersShowApiRes& show) {
    WriteCore(user, show.coreData);

    show.albumList.clear();
    for (const auto& [id, amount] : user.albumPeace) {
        show.albumList.push_back({.id = id, .amount = amount});
    }
    show.boostItemLogList = user.boostItemLogList;
    show.campaignData = user.campaignScheduleList;

    show.formationList.clear();
    for (const auto& [idx, grouping] : user.groupings) {
        // Empty groupings are skipped, and the index is stored with each formation, so gaps
        // survive: formations 0 and 3 stay 0 and 3.
        if (grouping) {
            show.formationList.push_back(
                {.idx = idx, .name = grouping->groupName.value(), .towerIds = grouping->towerIds});
        }
    }
    show.loginBonusList = user.loginBonusList;
    show.loginBonusStatusList.clear();
    for (const auto& [id, info] : user.loginBonusStatusList) {
        if (info) {
            show.loginBonusStatusList.push_back({.lastReceiveTime = info->lastReceivedTime.ToUnixMilliseconds(),
                                                 .loginBonusId = id,
                                                 .receivedCount = info->receivedDay.value()});
        }
    }
    show.medalList.clear();
    for (const auto& [towerId, amount] : user.towerMedal) {
        show.medalList.push_back({.towerId = towerId, .amount = amount});
    }
    show.itemList.clear();
    for (const auto& [id, amount] : user.uniqueItems) {
        show.itemList.push_back({.id = id, .amount = amount});
    }
    WriteStages(user, show.stageStatusList);
    // Without this info the stored counters and their day stay as they were.
    if (user.coinRushLimitedStageInfo) {
        show.coinRushTodayStatus.clearCount = user.coinRushLimitedStageInfo->clearCount.value();
        show.coinRushTodayStatus.videoWatchCount = user.coinRushLimitedStageInfo->videoResetCount.value();
        show.coinRushTodayStatus.jewelUseCount = user.coinRushLimitedStageInfo->jewelResetCount.value();
        const Timestamp day = user.coinRushLimitedStageInfo->lastShowTime;
        show.coinRushTodayStatus.todayDate = day == Timestamp::MinValue() ? 0 : day.ToUnixMilliseconds();
    }
    show.storyLog = user.storyLog;
    show.iapEnabled = user.iapEnabled;
    // Unlike the optional parts below, a missing value here empties the stored list.
    show.iapData = user.iapData.value_or(std::vector<Api::UsersShowApiRes::IapSchedule>{});
    WriteTowers(user, show.towerList);
    show.towerSalesData = user.towerSalesData;

    if (user.eventData) {
        show.eventData = *user.eventData;
    }
    // Takes the current event from the user, not from show.eventData, so with no event in the user
    // the status is reset even though the stored event data stays.
    WriteThemeEvent(user, show);
    if (user.velmorData) {
        show.velmorData = *user.velmorData;
    }
    if (user.velmorStatus) {
        show.velmorStatus = *user.velmorStatus;
    }
    // The end notice's switch is kept per schedule in the user state; the stored status carries the current one's.
    if (user.velmorData) {
        // Has to follow the copy of velmorStatus above, which would otherwise overwrite the
        // switch. A schedule without an entry counts as false.
        const auto skip = user.shouldSkipClosingVelmorAnnouncement.find(user.velmorData->id);
        show.velmorStatus.shouldSkipClosingAnnouncement =
            skip != user.shouldSkipClosingVelmorAnnouncement.end() && skip->second;
    }
    if (user.unprocessedVelmorStatus) {
        show.unprocessedVelmorStatus = *user.unprocessedVelmorStatus;
    }
    show.velmorMissionProgressList = user.velmorMissionInfo;
    show.dailyShopPurchaseCounts = user.purchasedDailyProduct;
    if (user.purchasedEventProduct) {
        show.eventShopPurchaseCounts = *user.purchasedEventProduct;
    }
    if (user.purchasedVelmorEventProduct) {
        show.velmorShopPurchaseCounts = *user.purchasedVelmorEventProduct;
    }
    if (user.rankingBattleData) {
        show.rankingBattleData = *user.rankingBattleData;
    }
    if (user.rankingBattleStatus) {
        show.rankingBattleStatus = *user.rankingBattleStatus;
    }
    show.receivedVelmorRewardIdList = user.receivedVelmorRewardIdList;
    if (user.showcase) {
        show.showcase = *user.showcase;
    }
    // The map has to exist before the heal time is written into it below.
    if (!show.rewardVideoStatus) {
        show.rewardVideoStatus.emplace();
    }
    // A time of 0 means there is none to record, and an entry already stored under the key is then
    // left alone.
    if (user.lastVideoStaminaHealTime.value() != 0) {
        (*show.rewardVideoStatus)[Api::UsersShowApiRes::STAMINA_HEAL_VIDEO_KEY] = user.lastVideoStaminaHealTime.value();
    }
    if (!show.iapStatus) {
        show.iapStatus.emplace();
    }
}

}  // namespace Vesk::Server
