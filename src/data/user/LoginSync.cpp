/*
 * Copies the server's answers about a user into the local user state. ApplyUserShowApiRes is the
 * main path: it hands groups of fields to the helpers here, takes the rest over directly and
 * stamps the session's show times along the way. Collections such as medals and stages are emptied
 * and filled again, so an entry the server no longer sends disappears; formations and towers are
 * merged instead. SetUserId and ApplyGachaShowRes stand apart and cover the identity and the gacha
 * list.
 */
#include "data/user/LoginSync.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/api/GachaApi.h"
#include "data/api/UsersShowApi.h"
#include "data/user/CoinRush.h"
#include "data/user/SessionData.h"
#include "data/user/Stamina.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

// Raised by SetUserId once both identifiers are in place.
Signal<> OnCreated;

namespace {

Timestamp FromServer(int64_t unixMilliseconds) {
    return Timestamp::FromUnixMilliseconds(unixMilliseconds);
}

void ApplyCoreData(UserData& user, const Api::UsersShowApiRes::CoreData& core) {
    user.playerLv.SetValue(core.level);
    user.xp.SetValue(core.xp);
    user.coin.SetValue(core.coin);
    user.idleTreasureTime = FromServer(core.coinBankReceiveTime);
    user.happyMedal.SetValue(core.happyMedal);
    user.gachaTicket.SetValue(core.gachaTicket);
    // The total is kept beside its two parts and must equal their sum: 300 free and 50 paid give
    // 350. Code that changes one part has to change the total too.
    user.jewel.SetValue(core.jewelFree + core.jewelPaid);
    user.freeJewel.SetValue(core.jewelFree);
    user.paidJewel.SetValue(core.jewelPaid);
    user.paidUser.SetValue(core.paid);
    user.review.SetValue(core.review);

    // The count and its base time go in before UpdateStaminaAutoHeal, which is given only the user
    // and the clock and so has to find them in the state.
    user.staminaRecovery = core.stamina;
    user.staminaRecoveryTime = FromServer(core.staminaRecoveryBaseTime);
    // The server's count replaces the one held: a state filled again may hold more, even over the cap, which the
    // recovery below would keep.
    user.stamina.SetValue(core.stamina);
    UpdateStaminaAutoHeal(user, Clock::UtcNow());

    user.selectedFormationIdx.SetValue(core.selectedFormationIdx);
    user.coinBankLevel.SetValue(core.bankLevel);
    user.tutorialPhase.SetValue(TutorialManager::GetTutorialPhase(core.tutorialProgress));
}

/// Formations that stay keep their objects, so screens bound to them stay bound.
void ApplyFormations(UserData& user, const std::vector<Api::UsersShowApiRes::Formation>& formations) {
    std::set<int32_t> sent;
    for (const auto& formation : formations) {
        sent.insert(formation.idx);
        // A new index yields an empty pointer here, which the else branch replaces with a filled
        // object.
        auto& held = user.groupings[formation.idx];
        if (held) {
            held->groupName.SetValue(formation.name);
            held->towerIds = formation.towerIds;
        } else {
            held = std::make_shared<GroupingInfo>(formation.name, formation.towerIds);
        }
    }
    // With formations 1, 2 and 3 held and 1 and 3 sent, 2 is dropped. An empty list from the
    // server drops them all.
    std::erase_if(user.groupings, [&](const auto& entry) {
        if (sent.contains(entry.first)) {
            return false;
        }
        // The object is shared and can outlive its map entry, so its listeners are detached before
        // the entry goes.
        entry.second->groupName.RemoveAllListeners();
        return true;
    });
}

// Rebuilds the four stage maps from one list. clearStages gets an entry for each stage sent, while
// the other three get one only when there is something to record, so readers of those must treat a
// missing key as nothing achieved.
void ApplyStages(UserData& user, const std::vector<Api::UsersShowApiRes::StageStatus>& stages) {
    user.clearStages.clear();
    user.clearExStages.clear();
    user.clearChallengeStages.clear();
    user.challengeLimitedStageInfos.clear();
    for (const auto& stage : stages) {
        user.clearStages[stage.id] = stage.clearEvaluation;
        if (stage.ex > 0) {
            user.clearExStages[stage.id] = stage.ex;
        }
        if (stage.clearCount > 0) {
            user.challengeLimitedStageInfos[stage.id] =
                std::make_shared<ChallengeLimitedStageInfo>(FromServer(stage.clearLastTime), stage.clearCount);
        }
        const std::array<bool, 5> flags{stage.isEventChallenge1Cleared, stage.isEventChallenge2Cleared,
                                        stage.isEventChallenge3Cleared, stage.isEventChallenge4Cleared,
                                        stage.isEventChallenge5Cleared};
        // All five flags are stored as soon as one is set: with only the third cleared the entry
        // reads false, false, true, false, false.
        if (std::ranges::find(flags, true) != flags.end()) {
            user.clearChallengeStages[stage.id] = flags;
        }
    }
}

/// Towers that stay keep their objects, so icons bound to them stay bound.
void ApplyTowers(UserData& user, const std::vector<Api::UsersShowApiRes::Tower>& towers) {
    std::set<int32_t> sent;
    for (const auto& tower : towers) {
        sent.insert(tower.id);
        const auto held = user.tower.find(tower.id);
        if (held != user.tower.end()) {
            const auto& owned = held->second;
            owned->towerLv.SetValue(tower.level);
            owned->rarity.SetValue(tower.rarity);
            owned->love.SetValue(tower.love);
            owned->isNew.SetValue(tower.isNew);
        } else {
            // The new tower gets its values before it enters the map, so whoever looks it up there
            // finds it complete.
            auto added = std::make_shared<UserDataTower>(tower.id, 0);
            added->rarity.SetValue(tower.rarity);
            added->towerLv.SetValue(tower.level);
            added->love.SetValue(tower.love);
            added->isNew.SetValue(tower.isNew);
            user.tower.insert_or_assign(tower.id, std::move(added));
        }
    }
    user.tower.erase_if([&](const auto& entry) {
        if (sent.contains(entry.first)) {
            return false;
        }
        // Whoever still holds the removed tower keeps a live object, but one without listeners.
        entry.second->RemoveAllListeners();
        return true;
    });
}

void ApplyThemeEvent(UserData& user, const Api::UsersShowApiRes& res) {
    user.eventData = std::make_shared<Api::EventData>(res.eventData);
    const auto& status = res.eventStatus;
    user.eventPoint.clear();
    // An id of 0 or less stands for no event; the map then stays empty rather than gain an entry
    // under that id.
    if (status.id > 0) {
        user.eventPoint[status.id] = status.point;
    }
    const auto& unprocessed = res.unprocessedEventStatus;
    Log::Debug(fmt::format("unprocessedEventStatus.id:{0}, unprocessedEventStatus.point:{1}", unprocessed.id,
                           unprocessed.point));
    user.unprocessedEventPoint.clear();
    if (unprocessed.id > 0) {
        user.unprocessedEventPoint[unprocessed.id] = unprocessed.point;
    }
    user.eventRead.clear();
    // The value counts the talks read: 1 after the first, 2 after both. A second talk flagged
    // without the first leaves no entry.
    if (status.id > 0 && status.isFirstTalkRead) {
        user.eventRead[status.id] = status.isSecondTalkRead ? 2 : 1;
    }
    user.shouldSkipClosingEventAnnouncement.clear();
    if (status.id > 0) {
        user.shouldSkipClosingEventAnnouncement[status.id] = status.shouldSkipClosingAnnouncement;
    }
}

void ApplyCollaboration(UserData& user, const Api::UsersShowApiRes& res) {
    user.velmorData = std::make_shared<Api::VelmorApiData>(res.velmorData);
    user.velmorMissionInfo = res.velmorMissionProgressList;
    user.velmorStatus = std::make_shared<Api::VelmorStatus>(res.velmorStatus);
    user.shouldSkipClosingVelmorAnnouncement.clear();
    // The key comes from velmorData but the flag from velmorStatus, so the two parts of one answer
    // must belong together.
    if (res.velmorData.id > 0) {
        user.shouldSkipClosingVelmorAnnouncement[res.velmorData.id] = res.velmorStatus.shouldSkipClosingAnnouncement;
    }
    user.unprocessedVelmorStatus = std::make_shared<Api::VelmorStatus>(res.unprocessedVelmorStatus);
}

void ApplyStorePurchases(UserData& user, const Api::UsersShowApiRes::IapStatus& status, Timestamp showTime) {
    user.periodProductPurchasedDate.clear();
    user.monthlyCountLimitedProductPurchaseInfos.clear();
    user.countLimitedProductPurchaseInfos.clear();
    user.oneTimeTypeProductPurchaseInfos.clear();
    user.countVelmorSaleProductPurchaseInfos.clear();
    for (const auto& [productId, time] : status.iapSpecificPeriodType.lastPurchaseTime) {
        user.periodProductPurchasedDate[productId] = FromServer(time);
    }
    // The counts arrive without a time, so each record is stamped with showTime, whereas the
    // period products above carry the purchase time sent by the server.
    const auto fill = [&](std::map<std::string, CountLimitedProductPurchaseInfo>& infos,
                          const std::map<std::string, int32_t>& counts) {
        for (const auto& [productId, count] : counts) {
            infos[productId] = CountLimitedProductPurchaseInfo(showTime, count);
        }
    };
    fill(user.monthlyCountLimitedProductPurchaseInfos, status.iapMonthlyType.purchaseCount);
    fill(user.countLimitedProductPurchaseInfos, status.iapLimitedType.purchaseCount);
    fill(user.oneTimeTypeProductPurchaseInfos, status.iapOneTimeType.purchaseCount);
    fill(user.countVelmorSaleProductPurchaseInfos, status.iapVelmorSaleType.purchaseCount);
    user.monthlyPassStatus =
        MonthlyPassStatus(status.iapMonthlyPassStatus.isActive, status.iapMonthlyPassStatus.expiredAt);
}

}  // namespace

// Both identifiers are stored before the signal goes out, so a listener can read them from the
// state. The signal is raised on each call, even when the id has not changed.
void SetUserId(UserData& user, int32_t userId, std::string uuid) {
    user.uuid = std::move(uuid);
    user.userId = userId;
    if (OnCreated.HasListeners()) {
        OnCreated.Invoke();
    }
}

// The parts are written one after another, so anything that runs in the middle of this call can
// see new core data beside old medals, stages or towers. Code that compares several parts should
// wait until it returns.
void ApplyUserShowApiRes(UserData& userData, const Api::UsersShowApiRes& res, Timestamp showTime) {
    SessionData& session = SessionData::Instance();
    ApplyCoreData(userData, res.coreData);

    // Amounts are absolute and not added: an album held at 3 and sent as 5 reads 5, and one that
    // is not sent loses its entry.
    userData.albumPeace.clear();
    for (const auto& album : res.albumList) {
        userData.albumPeace[album.id] = album.amount;
    }
    userData.boostItemLogList = res.boostItemLogList;
    // The session keeps a separate show time for campaigns, tower sales, events, velmor and
    // ranking battles; here all five get the same value.
    session.lastCampaignShowTime = showTime;
    userData.campaignScheduleList = res.campaignData;
    ApplyFormations(userData, res.formationList);

    userData.loginBonusList = res.loginBonusList;
    // Progress objects are made anew, unlike towers and formations, so a listener on the
    // receivedDay of an old one does not carry over. A schedule missing from the status list
    // counts as never received.
    userData.loginBonusStatusList.clear();
    for (const auto& status : res.loginBonusStatusList) {
        userData.loginBonusStatusList[status.loginBonusId] =
            std::make_shared<LoginBonusInfo>(FromServer(status.lastReceiveTime), status.receivedCount);
    }
    userData.towerMedal.clear();
    for (const auto& medal : res.medalList) {
        userData.towerMedal[medal.towerId] = medal.amount;
    }
    userData.uniqueItems.clear();
    for (const auto& item : res.itemList) {
        userData.uniqueItems[item.id] = item.amount;
    }
    ApplyStages(userData, res.stageStatusList);

    // A fresh object comes first, so nothing from an earlier answer is left when SetCoinRushStatus
    // runs. That call gets the current clock, not showTime.
    userData.coinRushLimitedStageInfo = std::make_shared<CoinRushLimitedStageInfo>();
    SetCoinRushStatus(userData, res.coinRushTodayStatus, Clock::UtcNow());
    userData.storyLog = res.storyLog;
    userData.iapEnabled = res.iapEnabled;
    userData.iapData = res.iapData;
    ApplyTowers(userData, res.towerList);

    session.lastTowerSalesShowTime = showTime;
    userData.towerSalesData = res.towerSalesData;
    session.lastEventShowTime = showTime;
    ApplyThemeEvent(userData, res);
    session.lastVelmorShowTime = showTime;
    ApplyCollaboration(userData, res);

    userData.purchasedDailyProduct = res.dailyShopPurchaseCounts;
    userData.purchasedEventProduct =
        std::make_shared<Api::UsersShowApiRes::EventShopPurchaseCounts>(res.eventShopPurchaseCounts);
    userData.purchasedVelmorEventProduct =
        std::make_shared<Api::UsersShowApiRes::VelmorShopPurchaseCounts>(res.velmorShopPurchaseCounts);

    session.lastRankingBattleShowTime = showTime;
    // The answer is copied into new shared objects: whoever kept the old pointer still sees the
    // earlier data and must fetch it again from the user state.
    userData.rankingBattleData = std::make_shared<Api::RankingBattleData>(res.rankingBattleData);
    userData.rankingBattleStatus = std::make_shared<Api::UsersShowApiRes::RankingBattleStatus>(res.rankingBattleStatus);
    userData.receivedVelmorRewardIdList = res.receivedVelmorRewardIdList;
    userData.lastVideoStaminaHealTime.SetValue(res.GetLastStaminaHealVideoTime());
    userData.showcase = std::make_shared<Api::UsersShowApiRes::Showcase>(res.showcase);
    // The purchase part is optional. Without it the earlier purchase records and monthly pass stay
    // as they were, rather than being emptied.
    if (res.iapStatus) {
        ApplyStorePurchases(userData, *res.iapStatus, showTime);
    }
}

// Replaces the list as a whole; nothing is merged with the gachas held before.
void ApplyGachaShowRes(UserData& userData, const Api::GachaShowApiRes& res) {
    userData.gachaList = res.gachaList;  // an absent list reads as an empty one
}

}  // namespace Vesk::UserDataLogic
