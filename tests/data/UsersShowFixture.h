/*
 * Supplies one complete users/show answer as constant JSON text for tests that read it into
 * records. Nothing here parses or checks the text, so a slip in it shows only when a test reads
 * it. The view points at a string literal, which lives as long as the program, so it needs no
 * owner and can be kept or cut into parts freely. Being an inline constant, it can be included
 * from several sources without a second definition. A test that compares against these values
 * repeats them, so a value changed here has to be changed there as well.
 */
#pragma once

// A users/show answer written out by hand, as the server sends it, with every member present and no two values
// alike where that can be helped, so that a value read into the wrong member shows.

#include <string_view>

namespace Vesk::RecordTesting {

// Key spelling is part of the data: towerSalesData has "towerid" where other records have
// "towerId", and showcase has "ViewModeBgId" with a capital. Some numbers agree because the
// records belong together: 40 links eventData, eventStatus and eventShopPurchaseCounts, 9 links
// velmorData, velmorStatus and velmorShopPurchaseCounts, and 8 links the login bonus to its
// status. Map keys such as "1" and "14" are strings, as JSON requires, even where they look like
// numbers. Empty maps, an empty formation name and all-zero unprocessed records stand beside
// filled ones, so a reader must accept both. The raw literal ends at the first closing parenthesis
// followed by a quote.
inline constexpr std::string_view USERS_SHOW = R"({
  "message": "ok",
  "coreData": {"level": 12, "xp": 340, "coin": 98765, "coinBankReceiveTime": 1767225600000, "gachaTicket": 3,
               "happyMedal": 45, "selectedFormationIdx": 1, "jewelFree": 120, "jewelPaid": 980, "paid": true,
               "review": false, "stamina": 17, "staminaRecoveryBaseTime": 1767229200123, "bankLevel": 2,
               "tutorialProgress": 100},
  "albumList": [{"id": 101, "amount": 4}, {"id": 203, "amount": 9}],
  "boostItemLogList": [{"endTime": 1767232800000, "itemId": 300001, "startTime": 1767229200000}],
  "coinRushTodayStatus": {"userId": 1203, "clearCount": 2, "videoWatchCount": 1, "jewelUseCount": 0,
                          "todayDate": 1767139200000},
  "campaignData": [{"id": 5, "endTime": 1767400000000, "campaignId": 30, "startTime": 1767000000000}],
  "formationList": [{"idx": 0, "name": "Main", "towerIds": [1, 2, 3, -1, -1, -1, -1, -1]},
                    {"idx": 1, "name": "", "towerIds": [4, -1, -1, -1, -1, -1, -1, -1]}],
  "loginBonusList": [{"endTime": 1769904000000, "groupId": 2, "id": 8, "startTime": 1767225600000}],
  "loginBonusStatusList": [{"lastReceiveTime": 1767225600000, "loginBonusId": 8, "receivedCount": 3}],
  "medalList": [{"towerId": 2, "amount": 15}],
  "itemList": [{"id": 8, "amount": 2}, {"id": 11, "amount": 6}],
  "stageStatusList": [{"id": 1001, "clearCount": 1, "clearEvaluation": 3, "ex": 2, "clearLastTime": 1767229000000,
                       "isEventChallenge1Cleared": false, "isEventChallenge2Cleared": true,
                       "isEventChallenge3Cleared": false, "isEventChallenge4Cleared": false,
                       "isEventChallenge5Cleared": true}],
  "storyLog": [1, 4, 9],
  "iapData": [{"id": 3, "productId": "jewel_pack_1", "purchaseLimit": 1, "startTime": 1, "endTime": 2}],
  "iapEnabled": true,
  "towerList": [{"id": 2, "level": 20, "love": 150, "isNew": true, "rarity": 4}],
  "towerSalesData": [{"id": 6, "towerid": 17, "startTime": 1767000000000, "endTime": 0}],
  "eventData": {"id": 40, "eventTypeId": 3, "startTime": 10, "secondHalfStartTime": 0, "endTime": 20,
                "shopEndTime": 30},
  "eventStatus": {"id": 40, "point": 500, "isFirstTalkRead": true, "isSecondTalkRead": false,
                  "shouldSkipClosingAnnouncement": true},
  "unprocessedEventStatus": {"id": 0, "point": 0, "isFirstTalkRead": false, "isSecondTalkRead": false,
                             "shouldSkipClosingAnnouncement": false},
  "velmorData": {"id": 9, "velmorId": 1, "startTime": 100, "endTime": 200, "shopEndTime": 300},
  "velmorMissionProgressList": [{"velmorMissionId": 77, "canReceive": true, "progress": 5, "type": 3}],
  "velmorStatus": {"velmorScheduleId": 9, "coinConverted": false, "eventPoint": 60, "missionPoint": 3,
                   "shouldSkipClosingAnnouncement": false, "totallyUsedMissionPoint": 12},
  "unprocessedVelmorStatus": {"velmorScheduleId": 0, "coinConverted": false, "eventPoint": 0, "missionPoint": 0,
                              "shouldSkipClosingAnnouncement": false, "totallyUsedMissionPoint": 0},
  "dailyShopPurchaseCounts": {"1": 2, "14": 1},
  "eventShopPurchaseCounts": {"eventId": 40, "purchaseCounts": {"3": 5}},
  "velmorShopPurchaseCounts": {"velmorScheduleId": 9, "purchaseCounts": {}},
  "rankingBattleData": {"id": 2, "rankingId": 1, "startTime": 1000, "endTime": 2000},
  "rankingBattleStatus": {"highScore": 1500, "rank": 12, "rankingScheduleId": 2},
  "receivedVelmorRewardIdList": [1, 2],
  "showcase": {"ViewModeBgId": 2, "towerPositions": [{"towerId": 2, "x": -100, "y": 50}]},
  "iapStatus": {"iapLimitedType": {"purchaseCount": {"jewel_pack_1": 1}},
                "iapMonthlyType": {"purchaseCount": {}},
                "iapOneTimeType": {"purchaseCount": {"starter": 1}},
                "iapSpecificPeriodType": {"lastPurchaseTime": {"weekly": 1767225600000}},
                "iapVelmorSaleType": {"purchaseCount": {}},
                "iapMonthlyPassStatus": {"isActive": true, "expiredAt": 1769904000000}},
  "rewardVideoStatus": {"1": 1767229999000, "2": 5}
})";

}  // namespace Vesk::RecordTesting
