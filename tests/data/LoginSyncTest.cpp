/*
 * Reads server answers from JSON text, applies them to a user state and checks what the state and
 * the session hold afterwards. One answer is written out below and parsed once for each test by
 * the fixture; the other comes from a shared header and has its own clock and level table. Tests
 * for repeated or partial fills copy the parsed answer, change a few members and apply it again,
 * so the order of the fills matters. The remaining tests cover unreadable text, the storing of an
 * account and the gacha list, which the main fill leaves alone.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "UsersShowFixture.h"
#include "core/Json.h"
#include "data/api/GachaApi.h"
#include "data/api/UsersShowApi.h"
#include "data/user/LoginSync.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::Utc;

// A users/show answer as the server writes it: a user at level 3 with two towers, two formations, a started theme
// event, a collaboration, purchase counters and a stamina-heal video time.
constexpr std::string_view USERS_SHOW = R"({
  "message": "",
  "coreData": {"level": 3, "xp": 120, "coin": 450, "coinBankReceiveTime": 1775808000000, "gachaTicket": 2,
               "happyMedal": 30, "selectedFormationIdx": 1, "jewelFree": 70, "jewelPaid": 5, "paid": true,
               "review": false, "stamina": 20, "staminaRecoveryBaseTime": 1775822400000, "bankLevel": 2,
               "tutorialProgress": 8},
  "albumList": [{"id": 101, "amount": 4}],
  "boostItemLogList": [{"endTime": 1775830000000, "itemId": 501, "startTime": 1775820000000}],
  "coinRushTodayStatus": {"userId": 7, "clearCount": 3, "videoWatchCount": 1, "jewelUseCount": 1,
                          "todayDate": 1775779200000},
  "campaignData": [{"id": 9, "endTime": 1775900000000, "campaignId": 2, "startTime": 1775800000000}],
  "formationList": [{"idx": 0, "name": "first", "towerIds": [1, 2, -1]},
                    {"idx": 1, "name": "second", "towerIds": [2, 0, 0, 0, 0, 0, 0, 0, 0]}],
  "loginBonusList": [{"endTime": 1776000000000, "groupId": 3, "id": 40, "startTime": 1775000000000}],
  "loginBonusStatusList": [{"lastReceiveTime": 1775800000000, "loginBonusId": 40, "receivedCount": 2}],
  "medalList": [{"towerId": 1, "amount": 12}],
  "itemList": [{"id": 8, "amount": 3}, {"id": 501, "amount": 1}],
  "stageStatusList": [
    {"id": 1101, "clearCount": 0, "clearEvaluation": 3, "ex": 2, "clearLastTime": 0,
     "isEventChallenge1Cleared": false, "isEventChallenge2Cleared": false, "isEventChallenge3Cleared": false,
     "isEventChallenge4Cleared": false, "isEventChallenge5Cleared": false},
    {"id": 3005, "clearCount": 2, "clearEvaluation": 1, "ex": 0, "clearLastTime": 1775810000000,
     "isEventChallenge1Cleared": true, "isEventChallenge2Cleared": false, "isEventChallenge3Cleared": true,
     "isEventChallenge4Cleared": false, "isEventChallenge5Cleared": false}],
  "storyLog": [10001, 20002],
  "iapData": [{"id": 1, "productId": "pack.a", "purchaseLimit": 2, "startTime": 1, "endTime": 2}],
  "iapEnabled": true,
  "towerList": [{"id": 1, "level": 5, "love": 30, "isNew": false, "rarity": 2},
                {"id": 2, "level": 1, "love": 0, "isNew": true, "rarity": 1}],
  "towerSalesData": [{"id": 1, "towerid": 9, "startTime": 1, "endTime": 0}],
  "eventData": {"id": 55, "eventTypeId": 1, "startTime": 1775000000000, "secondHalfStartTime": 0,
                "endTime": 1776000000000, "shopEndTime": 1776100000000},
  "eventStatus": {"id": 55, "point": 340, "isFirstTalkRead": true, "isSecondTalkRead": false,
                  "shouldSkipClosingAnnouncement": true},
  "unprocessedEventStatus": {"id": 54, "point": 12, "isFirstTalkRead": false, "isSecondTalkRead": false,
                             "shouldSkipClosingAnnouncement": false},
  "velmorData": {"id": 6, "velmorId": 2, "startTime": 1, "endTime": 2, "shopEndTime": 3},
  "velmorMissionProgressList": [{"velmorMissionId": 100, "canReceive": true, "progress": 5, "type": 2}],
  "velmorStatus": {"velmorScheduleId": 6, "coinConverted": false, "eventPoint": 15, "missionPoint": 4,
                   "shouldSkipClosingAnnouncement": false, "totallyUsedMissionPoint": 9},
  "unprocessedVelmorStatus": {"velmorScheduleId": 0, "coinConverted": false, "eventPoint": 0, "missionPoint": 0,
                              "shouldSkipClosingAnnouncement": false, "totallyUsedMissionPoint": 0},
  "dailyShopPurchaseCounts": {"3": 1},
  "eventShopPurchaseCounts": {"eventId": 55, "purchaseCounts": {"700": 2}},
  "velmorShopPurchaseCounts": {"velmorScheduleId": 6, "purchaseCounts": {}},
  "rankingBattleData": {"id": 0, "rankingId": 0, "startTime": 0, "endTime": 0},
  "rankingBattleStatus": {"highScore": 0, "rank": 0, "rankingScheduleId": 0},
  "receivedVelmorRewardIdList": [31],
  "showcase": {"ViewModeBgId": 2, "towerPositions": [{"towerId": 1, "x": 10, "y": -20}]},
  "iapStatus": {"iapLimitedType": {"purchaseCount": {"limited.a": 1}},
                "iapMonthlyType": {"purchaseCount": {"monthly.a": 2}},
                "iapOneTimeType": {"purchaseCount": {"once.a": 1}},
                "iapSpecificPeriodType": {"lastPurchaseTime": {"period.a": 1775000000000}},
                "iapVelmorSaleType": {"purchaseCount": {}},
                "iapMonthlyPassStatus": {"isActive": true, "expiredAt": 1777000000000}},
  "rewardVideoStatus": {"1": 1775815000000, "2": 5}
})";

// The fixed clock has to be set before a fill, because the stamina value is worked out from the
// current time. The tests share no state through _response: each runs on a new fixture object and
// changes copies.
class LoginSyncTest : public Testing::UserStateTest {
protected:
    LoginSyncTest() {
        // 2026-04-10 12:20 UTC: 1775823600000. The stamina base is 12:00 with 20 points (level 3 caps at 70).
        SetNow(1775823600000);
        // Read throws on text it cannot parse, so a slip in the literal above fails the tests of
        // this fixture at once instead of leaving members at their defaults.
        _response = Json::Read<Api::UsersShowApiRes>(USERS_SHOW);
    }

    // The show time lies 100 seconds before the fixed clock. That gap lets the checks tell which
    // of the two was stored: the session stamps take the show time, the coin rush record takes the
    // clock.
    const Timestamp _showTime = Timestamp::FromUnixMilliseconds(1775823500000);
    Api::UsersShowApiRes _response;
};

TEST_F(LoginSyncTest, HandWrittenAnswerFillsTheState) {
    ApplyUserShowApiRes(*_user, _response, _showTime);
    const UserData& u = *_user;
    EXPECT_EQ(u.playerLv.value(), 3);
    EXPECT_EQ(u.xp.value(), 120);
    EXPECT_EQ(u.coin.value(), 450);
    EXPECT_EQ(u.idleTreasureTime.ToUnixMilliseconds(), 1775808000000);
    EXPECT_EQ(u.freeJewel.value(), 70);
    EXPECT_EQ(u.paidJewel.value(), 5);
    // The answer has no such total; it is the sum of free and paid jewels, 70 + 5.
    EXPECT_EQ(u.jewel.value(), 75);
    EXPECT_TRUE(u.paidUser.value());
    // staminaRecovery keeps the server's points as the base for the calculation, while stamina
    // holds the points with the recovery since then added.
    EXPECT_EQ(u.staminaRecovery, 20);
    EXPECT_EQ(u.stamina.value(), 24);  // 20 minutes at 5 minutes a point
    EXPECT_EQ(u.selectedFormationIdx.value(), 1);
    EXPECT_EQ(u.coinBankLevel.value(), 2);
    EXPECT_EQ(u.tutorialPhase.value(), TutorialPhase::_19_PLAYER_BATTLE_START);  // progress 8 is no phase
    EXPECT_EQ(u.albumPeace.at(101), 4);
    ASSERT_EQ(u.boostItemLogList.size(), 1u);
    ASSERT_EQ(u.campaignScheduleList.size(), 1u);
    // The length is not normalised: three entries stay three and nine stay nine, so readers cannot
    // count on a fixed number of slots.
    EXPECT_EQ(u.groupings.at(0)->towerIds, (std::vector<int32_t>{1, 2, -1}));  // the server's array as sent
    EXPECT_EQ(u.groupings.at(1)->towerIds.size(), 9u);
    EXPECT_EQ(u.loginBonusStatusList.at(40)->receivedDay.value(), 2);
    EXPECT_EQ(u.towerMedal.at(1), 12);
    EXPECT_EQ(u.uniqueItems.at(8), 3);
    // clearStages stores the evaluation and not the number of clears. Stage 1101 has a clearCount
    // of 0 and an evaluation of 3, and 3 is what arrives.
    EXPECT_EQ(u.clearStages.at(1101), 3);
    EXPECT_EQ(u.clearExStages.at(1101), 2);
    // An ex value of 0 leaves no entry, so readers have to test for the key before they read it.
    EXPECT_FALSE(u.clearExStages.contains(3005));
    // Stage 1101 has neither a clear count nor a last clear time and gets no record; stage 3005
    // has both.
    EXPECT_FALSE(u.challengeLimitedStageInfos.contains(1101));
    EXPECT_EQ(u.challengeLimitedStageInfos.at(3005)->lastClearedDayClearCount.value(), 2);
    // With all five challenge flags false the stage has no entry. One with some set keeps the full
    // array in the order of the flags.
    EXPECT_FALSE(u.clearChallengeStages.contains(1101));
    EXPECT_EQ(u.clearChallengeStages.at(3005), (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_EQ(u.coinRushLimitedStageInfo->clearCount.value(), 3);
    // This is the fixed clock and not the show time handed to the fill.
    EXPECT_EQ(u.coinRushLimitedStageInfo->lastShowTime.ToUnixMilliseconds(), 1775823600000);
    EXPECT_EQ(u.storyLog, (std::vector<int32_t>{10001, 20002}));
    EXPECT_TRUE(u.iapEnabled);
    // The list is held behind something that can be empty, so this must pass before front() is
    // reached.
    ASSERT_TRUE(u.iapData);
    EXPECT_EQ(u.iapData->front().productId, "pack.a");
    EXPECT_EQ(u.tower.find(1)->second->towerLv.value(), 5);
    EXPECT_TRUE(u.tower.find(2)->second->isNew.value());
    EXPECT_EQ(u.eventPoint.find(55)->second, 340);
    EXPECT_EQ(u.unprocessedEventPoint.at(54), 12);
    // The value is 1 because the first talk is read and the second is not.
    EXPECT_EQ(u.eventRead.at(55), 1);
    EXPECT_TRUE(u.shouldSkipClosingEventAnnouncement.at(55));
    EXPECT_EQ(u.velmorStatus->missionPoint, 4);
    // A false flag is stored as well, under the schedule id 6; at() would throw if the entry were
    // missing.
    EXPECT_FALSE(u.shouldSkipClosingVelmorAnnouncement.at(6));
    ASSERT_EQ(u.velmorMissionInfo.size(), 1u);
    EXPECT_EQ(u.purchasedDailyProduct.at(3), 1);
    EXPECT_EQ(u.purchasedEventProduct->purchaseCounts.at(700), 2);
    EXPECT_EQ(u.receivedVelmorRewardIdList, std::vector<int32_t>{31});
    // The heal time is the entry under key 1 of rewardVideoStatus. The entry under key 2 holds 5,
    // so a mix-up of the keys would show.
    EXPECT_EQ(u.lastVideoStaminaHealTime.value(), 1775815000000);
    EXPECT_EQ(u.showcase->towerPositions.front().y, -20);
    EXPECT_EQ(u.monthlyCountLimitedProductPurchaseInfos.at("monthly.a").count, 2);
    // The answer gives just a count for monthly products, so the date beside it is the show time.
    // Products sold for a period bring their own purchase time, checked next.
    EXPECT_EQ(u.monthlyCountLimitedProductPurchaseInfos.at("monthly.a").infoUpdateDate, _showTime);
    EXPECT_EQ(u.periodProductPurchasedDate.at("period.a").ToUnixMilliseconds(), 1775000000000);
    EXPECT_TRUE(u.oneTimeTypeProductPurchaseInfos.contains("once.a"));
    EXPECT_TRUE(u.monthlyPassStatus.isActive);

    const SessionData& session = SessionData::Instance();
    // The five stamps are set together by one fill and must equal the show time exactly, not the
    // clock.
    for (const Timestamp stamp :
         {session.lastCampaignShowTime, session.lastTowerSalesShowTime, session.lastEventShowTime,
          session.lastVelmorShowTime, session.lastRankingBattleShowTime}) {
        EXPECT_EQ(stamp, _showTime);
    }
    EXPECT_EQ(session.lastGachaShowTime, Timestamp::MinValue());  // not the fill's to stamp
}

// The shared hand-written answer, whose values are all different, read as text and applied to a fresh state: a
// member filled from the wrong one, or not at all, shows here.
TEST_F(LoginSyncTest, SharedHandWrittenAnswerFillsAFreshState) {
    // Levels up to 12, in the fixture's pattern: level 12 caps stamina at 160.
    std::vector<std::string> levels;
    // The cap follows 40 + 10 * level, the same rule that gives level 3 its 70 points, and the
    // needed xp is 100 * level.
    for (int32_t level = 1; level <= 12; ++level) {
        levels.push_back(R"("id": )" + std::to_string(level) + R"(, "xp": )" + std::to_string(100 * level) +
                         R"(, "stamina": )" + std::to_string(40 + 10 * level));
    }
    // The levels must be in place before the fill, which looks up the cap for level 12 while it
    // works out the stamina.
    LoadLevels(levels);
    // 31 minutes and a little after the stamina base of 2026-01-01 01:00:00.123: six points at five minutes each.
    SetNow(1767229200123 + 31LL * 60000 + 500);
    const Timestamp shownAt = Timestamp::FromUnixMilliseconds(1767231000000);
    const auto answer = Json::Read<Api::UsersShowApiRes>(RecordTesting::USERS_SHOW);
    ApplyUserShowApiRes(*_user, answer, shownAt);
    const UserData& u = *_user;

    // Core data, stamina and the tutorial.
    EXPECT_EQ(u.playerLv.value(), 12);
    EXPECT_EQ(u.xp.value(), 340);
    EXPECT_EQ(u.coin.value(), 98765);
    EXPECT_EQ(u.idleTreasureTime.ToUnixMilliseconds(), 1767225600000);
    EXPECT_EQ(u.gachaTicket.value(), 3);
    EXPECT_EQ(u.happyMedal.value(), 45);
    EXPECT_EQ(u.selectedFormationIdx.value(), 1);
    EXPECT_EQ(u.freeJewel.value(), 120);
    EXPECT_EQ(u.paidJewel.value(), 980);
    // Again a sum, 120 free and 980 paid.
    EXPECT_EQ(u.jewel.value(), 1100);
    EXPECT_TRUE(u.paidUser.value());
    EXPECT_FALSE(u.review.value());
    EXPECT_EQ(u.staminaRecovery, 17);
    // The base time stays as the server sent it and is not moved forward by the points recovered
    // since. Both it and the base of 17 are needed unchanged to work out stamina again later.
    EXPECT_EQ(u.staminaRecoveryTime.ToUnixMilliseconds(), 1767229200123);
    // 31 minutes at five minutes a point give 6 whole points and the rest is dropped: 17 + 6 = 23,
    // far below the cap of 160.
    EXPECT_EQ(u.stamina.value(), 23);
    EXPECT_EQ(u.coinBankLevel.value(), 2);
    EXPECT_EQ(u.tutorialPhase.value(), TutorialPhase::_100_COMPLETE);

    // Holdings.
    EXPECT_EQ(u.albumPeace, (std::map<int32_t, int32_t>{{101, 4}, {203, 9}}));
    ASSERT_EQ(u.boostItemLogList.size(), 1u);
    EXPECT_EQ(u.boostItemLogList[0].itemId, 300001);
    EXPECT_EQ(u.boostItemLogList[0].endTime, 1767232800000);
    // Comparing the whole map also shows that no extra entry was made, which a lookup of one key
    // would miss.
    EXPECT_EQ(u.towerMedal, (std::map<int32_t, int32_t>{{2, 15}}));
    EXPECT_EQ(u.uniqueItems, (std::map<int32_t, int32_t>{{8, 2}, {11, 6}}));
    ASSERT_EQ(u.tower.size(), 1u);
    const auto& tower = u.tower.find(2)->second;
    EXPECT_EQ(tower->towerLv.value(), 20);
    EXPECT_EQ(tower->love.value(), 150);
    EXPECT_EQ(tower->rarity.value(), 4);
    EXPECT_TRUE(tower->isNew.value());
    ASSERT_EQ(u.groupings.size(), 2u);
    EXPECT_EQ(u.groupings.at(0)->groupName.value(), "Main");
    // The unused slots hold -1 and stay in the array, so code that walks a formation has to skip
    // them.
    EXPECT_EQ(u.groupings.at(0)->towerIds, (std::vector<int32_t>{1, 2, 3, -1, -1, -1, -1, -1}));
    EXPECT_EQ(u.groupings.at(1)->groupName.value(), "");
    EXPECT_EQ(u.groupings.at(1)->towerIds.front(), 4);

    // Schedules and progress.
    ASSERT_EQ(u.campaignScheduleList.size(), 1u);
    EXPECT_EQ(u.campaignScheduleList[0].campaignId, 30);
    ASSERT_EQ(u.loginBonusList.size(), 1u);
    EXPECT_EQ(u.loginBonusList[0].groupId, 2);
    EXPECT_EQ(u.loginBonusStatusList.at(8)->receivedDay.value(), 3);
    EXPECT_EQ(u.loginBonusStatusList.at(8)->lastReceivedTime.ToUnixMilliseconds(), 1767225600000);
    // The whole map is compared here too: stage 1001 is the one entry, with its evaluation as the
    // value.
    EXPECT_EQ(u.clearStages, (std::map<int32_t, int32_t>{{1001, 3}}));
    EXPECT_EQ(u.clearExStages.at(1001), 2);
    EXPECT_EQ(u.challengeLimitedStageInfos.at(1001)->lastClearedDayClearCount.value(), 1);
    EXPECT_EQ(u.challengeLimitedStageInfos.at(1001)->lastClearedTime.ToUnixMilliseconds(), 1767229000000);
    EXPECT_EQ(u.clearChallengeStages.at(1001), (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(u.coinRushLimitedStageInfo->clearCount.value(), 2);
    EXPECT_EQ(u.storyLog, (std::vector<int32_t>{1, 4, 9}));
    EXPECT_TRUE(u.iapEnabled);
    ASSERT_TRUE(u.iapData);
    EXPECT_EQ(u.iapData->front().purchaseLimit, 1);
    ASSERT_EQ(u.towerSalesData.size(), 1u);
    EXPECT_EQ(u.towerSalesData[0].towerid, 17);

    // Events, collaboration and ranking.
    EXPECT_EQ(u.eventData->shopEndTime, 30);
    EXPECT_EQ(u.eventPoint.find(40)->second, 500);
    // Size 1 shows that the unprocessed status did not slip into this map under its id of 0.
    EXPECT_EQ(u.eventPoint.size(), 1u);
    EXPECT_TRUE(u.unprocessedEventPoint.empty());  // its id is 0
    EXPECT_EQ(u.eventRead.at(40), 1);              // the second talk is unread
    EXPECT_TRUE(u.shouldSkipClosingEventAnnouncement.at(40));
    EXPECT_EQ(u.velmorData->velmorId, 1);
    EXPECT_EQ(u.velmorStatus->eventPoint, 60);
    EXPECT_EQ(u.velmorStatus->totallyUsedMissionPoint, 12);
    EXPECT_FALSE(u.shouldSkipClosingVelmorAnnouncement.at(9));
    ASSERT_EQ(u.velmorMissionInfo.size(), 1u);
    EXPECT_EQ(u.velmorMissionInfo[0].velmorMissionId, 77);
    EXPECT_EQ(u.purchasedDailyProduct, (std::map<int32_t, int32_t>{{1, 2}, {14, 1}}));
    // The event's counts are kept together with the event id they belong to, so counts of an
    // earlier event can be told from those of the current one.
    EXPECT_EQ(u.purchasedEventProduct->eventId, 40);
    EXPECT_EQ(u.purchasedEventProduct->purchaseCounts.at(3), 5);
    EXPECT_EQ(u.purchasedVelmorEventProduct->velmorScheduleId, 9);
    EXPECT_EQ(u.rankingBattleData->rankingId, 1);
    EXPECT_EQ(u.rankingBattleStatus->highScore, 1500);
    EXPECT_EQ(u.rankingBattleStatus->rank, 12);
    EXPECT_EQ(u.receivedVelmorRewardIdList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(u.showcase->ViewModeBgId, 2);
    EXPECT_EQ(u.showcase->towerPositions.at(0).x, -100);
    EXPECT_EQ(u.lastVideoStaminaHealTime.value(), 1767229999000);

    // Store purchase state.
    EXPECT_EQ(u.countLimitedProductPurchaseInfos.at("jewel_pack_1").count, 1);
    // A purchase kind without counts leaves an empty map, not entries with a count of 0.
    EXPECT_TRUE(u.monthlyCountLimitedProductPurchaseInfos.empty());
    // The date is the time the answer was shown, which differs from the fixed clock.
    EXPECT_EQ(u.oneTimeTypeProductPurchaseInfos.at("starter").infoUpdateDate, shownAt);
    EXPECT_EQ(u.periodProductPurchasedDate.at("weekly").ToUnixMilliseconds(), 1767225600000);
    EXPECT_TRUE(u.countVelmorSaleProductPurchaseInfos.empty());
    EXPECT_TRUE(u.monthlyPassStatus.isActive);
    EXPECT_EQ(u.monthlyPassStatus.expiredAt, 1769904000000);
    EXPECT_EQ(SessionData::Instance().lastEventShowTime, shownAt);
}

TEST_F(LoginSyncTest, SecondFillKeepsObjectsDropsWhatIsGoneAndEqualsTheFirst) {
    ApplyUserShowApiRes(*_user, _response, _showTime);
    // These pointers are kept to compare object identity after the second fill. Whoever holds a
    // tower or formation, or listens to one, depends on the fill updating that object in place.
    const auto tower1 = _user->tower.find(1)->second;
    const auto formation0 = _user->groupings.at(0);
    // The listeners are tied to this object, which lives to the end of the test. A listener that
    // falls silent earlier was therefore dropped by the fill.
    const Lifetime watcher;
    int32_t levelsSeen = 0;
    // Adding a listener calls it at once with the current value, so the counter already stands at
    // 1 before the second fill.
    tower1->towerLv.AddListener(watcher, [&](const int32_t&) { ++levelsSeen; });
    const auto tower2 = _user->tower.find(2)->second;
    bool removedTowerHeard = false;
    tower2->towerLv.AddListener(watcher, [&](const int32_t&) { removedTowerHeard = true; });
    // Adding the listener has just set the flag, so it is cleared to record later calls alone.
    removedTowerHeard = false;

    // The server no longer lists tower 2 nor formation 1, and tower 1 has risen.
    Api::UsersShowApiRes next = _response;
    // Tower 2 is the second element, so erasing it leaves tower 1 in front for the level change on
    // the next line.
    next.towerList.erase(next.towerList.begin() + 1);
    next.towerList.front().level = 6;
    next.formationList.pop_back();
    next.formationList.front().name = "renamed";
    ApplyUserShowApiRes(*_user, next, _showTime);
    // Equal pointers mean that the tower was updated and not replaced; a new object would have
    // lost the listener and left levelsSeen at 1.
    EXPECT_EQ(_user->tower.find(1)->second, tower1);
    EXPECT_EQ(tower1->towerLv.value(), 6);
    EXPECT_EQ(levelsSeen, 2);  // once on adding the listener, once on the change
    EXPECT_FALSE(_user->tower.contains(2));
    // The test still owns the removed tower through its pointer, so it can change the level and
    // see whether anything is called.
    tower2->towerLv.SetValue(99);
    EXPECT_FALSE(removedTowerHeard);  // a removed tower keeps no listeners
    EXPECT_EQ(_user->groupings.at(0), formation0);
    EXPECT_EQ(formation0->groupName.value(), "renamed");
    EXPECT_FALSE(_user->groupings.contains(1));

    // Applying one answer twice gives the state of applying it once, even after the stamina held had risen over
    // its cap.
    _user->stamina.SetValue(500);
    // The stamina of 500 set before this call must have no influence: the fill starts again from
    // the server's 20 points and its base time and comes to 24.
    ApplyUserShowApiRes(*_user, next, _showTime);
    // A state filled once serves as the measure for the one filled repeatedly.
    auto fresh = std::make_shared<UserData>();
    ApplyUserShowApiRes(*fresh, next, _showTime);
    // Towers and formations are held by pointer, and the two states own different objects, so
    // their sizes are compared. Maps of plain values can be compared whole.
    EXPECT_EQ(fresh->tower.size(), _user->tower.size());
    EXPECT_EQ(fresh->clearStages, _user->clearStages);
    EXPECT_EQ(fresh->albumPeace, _user->albumPeace);
    EXPECT_EQ(fresh->eventPoint, _user->eventPoint);
    EXPECT_EQ(fresh->groupings.size(), _user->groupings.size());
    EXPECT_EQ(fresh->storyLog, _user->storyLog);
    EXPECT_EQ(_user->stamina.value(), 24);
    EXPECT_EQ(fresh->stamina.value(), _user->stamina.value());
    EXPECT_EQ(fresh->countLimitedProductPurchaseInfos.size(), _user->countLimitedProductPurchaseInfos.size());
}

TEST_F(LoginSyncTest, AbsentOrEmptyPartsOfTheAnswer) {
    // These three values are set by hand because the answer contains none of them. Whether they
    // are still there afterwards shows which parts the fill touches.
    _user->monthlyPassStatus = MonthlyPassStatus(true, 42);
    _user->oneTimeTypeProductPurchaseInfos["kept"] = CountLimitedProductPurchaseInfo(_showTime, 1);
    _user->gachaList.resize(2);
    Api::UsersShowApiRes bare = _response;
    // Resetting makes the part absent, which is not the same as present but empty: without
    // iapStatus the purchase state is kept, while an empty map inside it clears the matching
    // entries.
    bare.iapStatus.reset();
    bare.rewardVideoStatus.reset();
    bare.eventStatus = {};
    // The status now has the id 0, and one flag is set all the same. The empty maps below show
    // that an id of 0 stops the points, the talks and the skip flag alike.
    bare.eventStatus.isSecondTalkRead = true;
    ApplyUserShowApiRes(*_user, bare, _showTime);
    EXPECT_EQ(_user->monthlyPassStatus.expiredAt, 42);  // kept without iapStatus
    EXPECT_TRUE(_user->oneTimeTypeProductPurchaseInfos.contains("kept"));
    EXPECT_EQ(_user->lastVideoStaminaHealTime.value(), 0);
    EXPECT_TRUE(_user->eventPoint.empty());
    EXPECT_TRUE(_user->eventRead.empty());
    EXPECT_TRUE(_user->shouldSkipClosingEventAnnouncement.empty());
    EXPECT_EQ(_user->gachaList.size(), 2u);  // not the fill's

    // With iapStatus, a product the server no longer counts has no entry afterwards.
    ApplyUserShowApiRes(*_user, _response, _showTime);
    // The fill replaces the one-time purchases with what the answer counts, here once.a, so an
    // entry that was kept a moment ago is now gone.
    EXPECT_FALSE(_user->oneTimeTypeProductPurchaseInfos.contains("kept"));
    Api::UsersShowApiRes noKey1 = _response;
    // The fill before this one had set the heal time from key 1. Reading 0 afterwards shows that a
    // missing key overwrites the old time instead of keeping it.
    noKey1.rewardVideoStatus = std::map<int32_t, int64_t>{{2, 5}};
    ApplyUserShowApiRes(*_user, noKey1, _showTime);
    EXPECT_EQ(_user->lastVideoStaminaHealTime.value(), 0);

    // A talk counts as read only with the first one read.
    Api::UsersShowApiRes secondOnly = _response;
    secondOnly.eventStatus.isFirstTalkRead = false;
    secondOnly.eventStatus.isSecondTalkRead = true;
    ApplyUserShowApiRes(*_user, secondOnly, _showTime);
    // The earlier fills had stored an entry for event 55, so this also shows that the map is
    // rebuilt and the old entry does not survive.
    EXPECT_FALSE(_user->eventRead.contains(55));
}

TEST_F(LoginSyncTest, MalformedOrMistypedAnswersAreErrors) {
    // In order: text for a number, a fraction for an integer, an id of 3000000000 above the 32-bit
    // limit of 2147483647, an object where a list belongs, text cut off in the middle, and no
    // text. None of them may be rounded, wrapped or taken as a default.
    const std::string_view bad[] = {
        R"({"coreData": {"level": "three"}})",
        R"({"coreData": {"coin": 1.5}})",
        R"({"towerList": [{"id": 3000000000}]})",
        R"({"formationList": {"idx": 0}})",
        R"({"coreData": {"level": 3)",
        "",
    };
    for (const auto text : bad) {
        std::string error;
        // TryRead reports a failure through its result and the error text, whereas Read, used
        // below, throws for the same kind of input.
        EXPECT_FALSE(Json::TryRead<Api::UsersShowApiRes>(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_THROW(Json::Read<Api::UsersShowApiRes>(R"({"storyLog": [true]})"), Json::ReadError);
}

TEST_F(LoginSyncTest, StoredAccountRaisesCreatedOnceWithIdAndUuidSet) {
    const Lifetime listener;
    std::vector<std::pair<int32_t, std::string>> seen;
    // The listener reads the user at the moment of the call. If the event were raised before both
    // id and uuid were set, the old values would be recorded and the last check would fail.
    OnCreated.AddListener(listener, [&] { seen.emplace_back(_user->userId, _user->uuid); });
    SetUserId(*_user, 1203, "uuid-text");
    // Exactly one call is expected, and front() below needs it to be there.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), (std::pair<int32_t, std::string>{1203, "uuid-text"}));
}

TEST_F(LoginSyncTest, GachaLineUpIsReplacedInAnswerOrder) {
    // Three placeholder entries are put in first, so that appending to the list or overwriting
    // just its first two would show in the size.
    _user->gachaList.resize(3);
    const auto answer = Json::Read<Api::GachaShowApiRes>(R"({"gachaList": [{"id": 5}, {"id": 2}]})");
    ApplyGachaShowRes(*_user, answer);
    ASSERT_EQ(_user->gachaList.size(), 2u);
    // The ids 5 and 2 are out of numeric order on purpose of the check: sorting by id would swap
    // them.
    EXPECT_EQ(_user->gachaList[0].id, 5);
    EXPECT_EQ(_user->gachaList[1].id, 2);
    // A null list is read as an empty one and clears the line-up; it does not mean that the old
    // one is kept.
    ApplyGachaShowRes(*_user, Json::Read<Api::GachaShowApiRes>(R"({"gachaList": null})"));
    EXPECT_TRUE(_user->gachaList.empty());
}

}  // namespace
}  // namespace Vesk
