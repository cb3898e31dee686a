#pragma once

// The users/show endpoint: the whole user state as the server holds it. The user state is rebuilt from this
// answer at every login. Several of its nested records also arrive in other answers and are kept by the user
// state; they are spelt here once.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

// The user's purchase counters, by kind of store product (UsersShowApiRes::IapStatus).
struct IapStatus {
    // Limited products: store product id to purchases.
    struct IapLimitedType {
        std::map<std::string, int32_t> purchaseCount;
        VESK_FIELDS(purchaseCount)
    };
    // Products limited per month.
    struct IapMonthlyType {
        std::map<std::string, int32_t> purchaseCount;
        VESK_FIELDS(purchaseCount)
    };
    // Once-only products.
    struct IapOneTimeType {
        std::map<std::string, int32_t> purchaseCount;
        VESK_FIELDS(purchaseCount)
    };
    // Products sold for a period: product id to its last purchase.
    struct IapSpecificPeriodType {
        std::map<std::string, int64_t> lastPurchaseTime;
        VESK_FIELDS(lastPurchaseTime)
    };
    // Collaboration sale products.
    struct IapVelmorSaleType {
        std::map<std::string, int32_t> purchaseCount;
        VESK_FIELDS(purchaseCount)
    };
    struct IapMonthlyPassType {
        bool isActive = false;
        int64_t expiredAt = 0;
        VESK_FIELDS(isActive, expiredAt)
    };

    IapLimitedType iapLimitedType;
    IapMonthlyType iapMonthlyType;
    IapOneTimeType iapOneTimeType;
    IapSpecificPeriodType iapSpecificPeriodType;
    IapVelmorSaleType iapVelmorSaleType;
    IapMonthlyPassType iapMonthlyPassStatus;
    VESK_FIELDS(iapLimitedType, iapMonthlyType, iapOneTimeType, iapSpecificPeriodType, iapVelmorSaleType,
                iapMonthlyPassStatus)
};

struct UsersShowApiRes : NetworkResponse {
    struct CoreData {
        int32_t level = 0;  // player level
        int32_t xp = 0;
        int32_t coin = 0;
        int64_t coinBankReceiveTime = 0;  // last collection from the coin bank
        int32_t gachaTicket = 0;
        int32_t happyMedal = 0;
        int32_t selectedFormationIdx = 0;
        int32_t jewelFree = 0;
        int32_t jewelPaid = 0;
        bool paid = false;    // the user has paid before
        bool review = false;  // the store-review check has been done
        int32_t stamina = 0;  // stamina at staminaRecoveryBaseTime
        int64_t staminaRecoveryBaseTime = 0;
        int32_t bankLevel = 0;         // coin-bank level
        int32_t tutorialProgress = 0;  // tutorial phase number
        VESK_FIELDS(level, xp, coin, coinBankReceiveTime, gachaTicket, happyMedal, selectedFormationIdx, jewelFree,
                    jewelPaid, paid, review, stamina, staminaRecoveryBaseTime, bankLevel, tutorialProgress)
    };

    // Pieces held of one album picture.
    struct Album {
        int32_t id = 0;
        int32_t amount = 0;
        VESK_FIELDS(id, amount)
    };

    // A boost item in use.
    struct BoostItemLog {
        int64_t endTime = 0;
        int32_t itemId = 0;  // the boost's unique item
        int64_t startTime = 0;
        VESK_FIELDS(endTime, itemId, startTime)
    };

    struct Formation {
        int32_t idx = 0;  // formation slot
        std::string name;
        std::vector<int32_t> towerIds;  // the formation's towers by place
        VESK_FIELDS(idx, name, towerIds)
    };

    // A login bonus that is running.
    struct LoginBonusSchedule {
        int64_t endTime = 0;
        int32_t groupId = 0;  // the login-bonus group
        int32_t id = 0;       // the schedule id, sent back when receiving
        int64_t startTime = 0;
        VESK_FIELDS(endTime, groupId, id, startTime)
    };

    // The user's progress in one login bonus.
    struct LoginBonusStatusList {
        int64_t lastReceiveTime = 0;
        int32_t loginBonusId = 0;   // a login-bonus schedule id
        int32_t receivedCount = 0;  // days received
        VESK_FIELDS(lastReceiveTime, loginBonusId, receivedCount)
    };

    struct Medal {
        int32_t towerId = 0;
        int32_t amount = 0;
        VESK_FIELDS(towerId, amount)
    };

    // A unique item held.
    struct Item {
        int32_t id = 0;
        int32_t amount = 0;
        VESK_FIELDS(id, amount)
    };

    // The user's record of one stage played.
    struct StageStatus {
        int32_t id = 0;               // stage id
        int32_t clearCount = 0;       // clears counted on the app day of clearLastTime
        int32_t clearEvaluation = 0;  // clear rank
        int32_t ex = 0;               // the stage's ex result, 0: none
        int64_t clearLastTime = 0;
        // The stage's challenge modes ALL, WIMB, CHDW, POMB and BRNT cleared, in this order.
        bool isEventChallenge1Cleared = false;
        bool isEventChallenge2Cleared = false;
        bool isEventChallenge3Cleared = false;
        bool isEventChallenge4Cleared = false;
        bool isEventChallenge5Cleared = false;
        VESK_FIELDS(id, clearCount, clearEvaluation, ex, clearLastTime, isEventChallenge1Cleared,
                    isEventChallenge2Cleared, isEventChallenge3Cleared, isEventChallenge4Cleared,
                    isEventChallenge5Cleared)

        // Any of the five challenge modes cleared.
        bool IsEventChallengeCleared() const;
        // The five flags, in order.
        std::vector<bool> GetEventChallengeClearedArray() const;
    };

    struct Tower {
        int32_t id = 0;  // tower id
        int32_t level = 0;
        int32_t love = 0;    // affection points
        bool isNew = false;  // not yet looked at
        int32_t rarity = 0;
        VESK_FIELDS(id, level, love, isNew, rarity)
    };

    // The user's state in a theme event.
    struct EventStatus {
        int32_t id = 0;  // event schedule id; 0 none
        int32_t point = 0;
        bool isFirstTalkRead = false;
        bool isSecondTalkRead = false;
        bool shouldSkipClosingAnnouncement = false;  // the user turned off the event's ending notice
        VESK_FIELDS(id, point, isFirstTalkRead, isSecondTalkRead, shouldSkipClosingAnnouncement)
    };

    struct EventShopPurchaseCounts {
        int32_t eventId = 0;
        std::map<int32_t, int32_t> purchaseCounts;  // event-shop row to purchases
        VESK_FIELDS(eventId, purchaseCounts)
    };

    struct VelmorShopPurchaseCounts {
        int32_t velmorScheduleId = 0;
        std::map<int32_t, int32_t> purchaseCounts;  // collaboration shop row to purchases
        VESK_FIELDS(velmorScheduleId, purchaseCounts)
    };

    struct RankingBattleStatus {
        int32_t highScore = 0;
        int32_t rank = 0;
        int32_t rankingScheduleId = 0;  // 0: the user has not entered the current ranking
        VESK_FIELDS(highScore, rank, rankingScheduleId)

        // rankingScheduleId > 0
        bool IsInitializedRankingStatus() const;
    };

    // The tower-view arrangement.
    struct Showcase {
        struct TowerPosition {
            int32_t towerId = 0;
            int32_t x = 0;
            int32_t y = 0;
            VESK_FIELDS(towerId, x, y)
        };

        int32_t ViewModeBgId = 0;  // the background, a view-mode background table row
        std::vector<TowerPosition> towerPositions;
        VESK_FIELDS(ViewModeBgId, towerPositions)
    };

    // A store product on sale.
    struct IapSchedule {
        int32_t id = 0;
        std::string productId;  // store product id
        int32_t purchaseLimit = 0;
        int64_t startTime = 0;
        int64_t endTime = 0;
        VESK_FIELDS(id, productId, purchaseLimit, startTime, endTime)
    };

    // Defined beside the answer, so that an optional of it can be set in place: a nested record's defaults are not
    // known until the enclosing record is complete.
    using IapStatus = Api::IapStatus;

    CoreData coreData;
    std::vector<Album> albumList;
    std::vector<BoostItemLog> boostItemLogList;
    CoinRushTodayStatus coinRushTodayStatus;
    std::vector<CampaignSchedule> campaignData;
    std::vector<Formation> formationList;
    std::vector<LoginBonusSchedule> loginBonusList;
    std::vector<LoginBonusStatusList> loginBonusStatusList;
    std::vector<Medal> medalList;
    std::vector<Item> itemList;
    std::vector<StageStatus> stageStatusList;
    std::vector<int32_t> storyLog;
    std::vector<IapSchedule> iapData;
    bool iapEnabled = false;
    std::vector<Tower> towerList;
    std::vector<TowerSalesSchedule> towerSalesData;
    EventData eventData;
    EventStatus eventStatus;
    EventStatus unprocessedEventStatus;
    VelmorApiData velmorData;
    std::vector<VelmorMission> velmorMissionProgressList;
    VelmorStatus velmorStatus;
    VelmorStatus unprocessedVelmorStatus;
    std::map<int32_t, int32_t> dailyShopPurchaseCounts;
    EventShopPurchaseCounts eventShopPurchaseCounts;
    VelmorShopPurchaseCounts velmorShopPurchaseCounts;
    RankingBattleData rankingBattleData;
    RankingBattleStatus rankingBattleStatus;
    std::vector<int32_t> receivedVelmorRewardIdList;
    Showcase showcase;
    // The server may leave the purchase counters and the video times out; an absent record is kept apart from an
    // empty one, since the user state keeps its own counters when they are absent.
    std::optional<IapStatus> iapStatus;
    std::optional<std::map<int32_t, int64_t>> rewardVideoStatus;  // last rewarded-video time by use
    VESK_FIELDS_BASE(NetworkResponse, coreData, albumList, boostItemLogList, coinRushTodayStatus, campaignData,
                     formationList, loginBonusList, loginBonusStatusList, medalList, itemList, stageStatusList,
                     storyLog, iapData, iapEnabled, towerList, towerSalesData, eventData, eventStatus,
                     unprocessedEventStatus, velmorData, velmorMissionProgressList, velmorStatus,
                     unprocessedVelmorStatus, dailyShopPurchaseCounts, eventShopPurchaseCounts,
                     velmorShopPurchaseCounts, rankingBattleData, rankingBattleStatus, receivedVelmorRewardIdList,
                     showcase, iapStatus, rewardVideoStatus)

    // The use key of the stamina-heal video in rewardVideoStatus.
    static constexpr int32_t STAMINA_HEAL_VIDEO_KEY = 1;
    // The last stamina-heal video's time; 0 when the map is absent or lacks the key.
    int64_t GetLastStaminaHealVideoTime() const;
};

struct UsersShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/users/show"};
    using Response = UsersShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;  // client time of the request
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

}  // namespace Vesk::Api
