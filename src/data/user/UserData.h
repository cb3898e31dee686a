#pragma once

// The in-memory state of the player's account.
//
// The server holds the truth: a state is filled whole from the users/show answer (LoginSync.h) and afterwards changed
// only by the rules of UserDataLogic, the mission and tower rules, and the services once the server has accepted a
// request. Nothing of it is written to the device. One state is installed per process in `UserData::Instance()`; a
// login builds a new one and installs it, and the server installs each account's state in turn, so the instance is
// replaceable (`ResetInstance` for tests). The state is shared: a screen or routine that keeps the pointer keeps that
// state alive while a later login installs another. Records with observable members and the server's records that
// may be absent are held by shared pointer; `tower` and `eventPoint` iterate in insertion order, which screens rely
// on. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ObservableProperty.h"
#include "core/Time.h"
#include "data/api/GachaApi.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ItemCountData.h"
#include "data/user/InsertionOrderMap.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserDataRecords.h"

namespace Vesk {

class UserData {
public:
    /// The initial values of a new account's state.
    UserData();
    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// The installed state; null until the first login step installs one.
    static std::shared_ptr<UserData> Instance();
    /// Installs `loadData` as the instance.
    static void Load(std::shared_ptr<UserData> loadData);
    /// Builds a local starter account (level-1 stamina, the four leads and tower 50001 in formation 0) and installs
    /// it. The game's own flow never uses it: accounts come from the server.
    static void Format();
    /// Uninstalls the instance (tests, and the server between accounts).
    static void ResetInstance();

    /// Drops every listener of the level, coins, jewels, experience, stamina, happy medals and paid flag.
    void RemoveAllListeners();

    int32_t userId = 0;
    std::string uuid;
    IntProperty playerLv{1};
    IntProperty xp{0};
    IntProperty stamina{0};  // includes the auto recovery worked out so far
    IntProperty freeJewel{0};
    IntProperty paidJewel{0};
    IntProperty jewel{0};  // freeJewel + paidJewel, kept so by every rule that changes either
    IntProperty coin{0};
    IntProperty happyMedal{0};
    IntProperty gachaTicket{0};
    std::shared_ptr<Api::EventData> eventData;
    InsertionOrderMap<int32_t, int32_t> eventPoint;  // an entry once the user has started that event
    std::map<int32_t, int32_t> eventRead;            // event id to the last talk read (1 or 2)
    std::map<int32_t, bool> shouldSkipClosingEventAnnouncement;
    std::map<int32_t, int32_t> unprocessedEventPoint;
    std::shared_ptr<Api::VelmorApiData> velmorData;
    std::shared_ptr<Api::VelmorStatus> velmorStatus;
    std::shared_ptr<Api::VelmorStatus> unprocessedVelmorStatus;
    std::map<int32_t, bool> shouldSkipClosingVelmorAnnouncement;
    std::shared_ptr<Api::UsersShowApiRes::RankingBattleStatus> rankingBattleStatus;
    std::shared_ptr<Api::RankingBattleData> rankingBattleData;
    std::vector<int32_t> receivedVelmorRewardIdList;
    std::shared_ptr<Api::UsersShowApiRes::Showcase> showcase;
    BoolProperty paidUser{false};
    BoolProperty review{false};
    Timestamp staminaRecoveryTime = Timestamp::MinValue();  // base time of stamina auto recovery
    int32_t staminaRecovery = 0;                            // stamina at the base time
    std::vector<Api::UsersShowApiRes::BoostItemLog> boostItemLogList;
    std::vector<Api::CampaignSchedule> campaignScheduleList;
    ObservableProperty<TutorialPhase> tutorialPhase{TutorialPhase::_0_FIRST_LOGIN};
    InsertionOrderMap<int32_t, std::shared_ptr<UserDataTower>> tower;
    std::vector<Api::TowerSalesSchedule> towerSalesData;
    std::map<int32_t, int32_t> towerMedal;
    std::map<int32_t, int32_t> uniqueItems;
    std::map<int32_t, int32_t> albumPeace;
    std::map<int32_t, int32_t> purchasedDailyProduct;  // counts of the game day of lastDailyShopPurchaseTime
    std::shared_ptr<Api::UsersShowApiRes::EventShopPurchaseCounts> purchasedEventProduct;
    std::shared_ptr<Api::UsersShowApiRes::VelmorShopPurchaseCounts> purchasedVelmorEventProduct;
    IntProperty selectedFormationIdx{0};
    std::map<int32_t, std::shared_ptr<GroupingInfo>> groupings;
    Timestamp idleTreasureTime = Timestamp::MinValue();  // when the coin bank was last emptied
    IntProperty coinBankLevel{0};
    std::vector<int32_t> storyLog;
    bool iapEnabled = false;
    std::optional<std::vector<Api::UsersShowApiRes::IapSchedule>> iapData;
    std::map<int32_t, int32_t> clearStages;    // stage id to clear rank 1 to 3; for coin rush, cleared
    std::map<int32_t, int32_t> clearExStages;  // stage id to the highest ex level cleared
    std::map<int32_t, std::array<bool, 5>> clearChallengeStages;  // index = challenge mode - 1
    std::vector<Api::Mission> missionInfo;
    std::vector<Api::Mission> dailyMissionInfo;
    std::vector<Api::Mission> eventNormalMissionInfo;
    std::vector<Api::Mission> eventDailyMissionInfo;
    std::vector<Api::VelmorMission> velmorMissionInfo;
    Timestamp lastDailyMissionGetTime = Timestamp::MinValue();
    Timestamp lastDailyShopPurchaseTime;  // now, at construction
    std::vector<Api::Mailbox> mailBox;
    BoolProperty existsSomethingInMailbox{false};
    std::vector<Api::MailboxHistory> mailBoxHistory;
    std::vector<Api::UsersShowApiRes::LoginBonusSchedule> loginBonusList;
    std::map<int32_t, std::shared_ptr<LoginBonusInfo>> loginBonusStatusList;
    std::map<int32_t, std::shared_ptr<ChallengeLimitedStageInfo>> challengeLimitedStageInfos;
    std::shared_ptr<CoinRushLimitedStageInfo> coinRushLimitedStageInfo;
    std::vector<Api::Gacha> gachaList;
    std::shared_ptr<Api::GachaHistoryApiRes> gachaHistory;
    std::map<std::string, Timestamp> periodProductPurchasedDate;
    std::map<std::string, CountLimitedProductPurchaseInfo> monthlyCountLimitedProductPurchaseInfos;
    std::map<std::string, CountLimitedProductPurchaseInfo> countLimitedProductPurchaseInfos;
    std::map<std::string, CountLimitedProductPurchaseInfo> oneTimeTypeProductPurchaseInfos;
    std::map<std::string, CountLimitedProductPurchaseInfo> countVelmorSaleProductPurchaseInfos;
    MonthlyPassStatus monthlyPassStatus;
    LongProperty lastVideoStaminaHealTime{0};  // Unix milliseconds
    std::string noticeUrl;
    bool noticeForceDisplay = false;
    int64_t noticeLastAccessed = 0;  // Unix milliseconds; 0 never
};

/// A client-side mail record. Nothing in the game makes or reads one: the mailbox works on the server's records.
class UserDataMail {
public:
    /// Numbers the mail with the size of the user's mailbox, stamps now and takes id, count and kind of the reward.
    UserDataMail(const UserData& userData, const ItemCountData& reward, std::string text);
    UserDataMail(const UserDataMail&) = delete;
    UserDataMail& operator=(const UserDataMail&) = delete;

    IntProperty id;
    StringProperty mailMassageText;
    Timestamp getDateTime;
    Timestamp timeLeft = Timestamp::MinValue();
    Timestamp receiveDate = Timestamp::MinValue();
    IntProperty targetId;
    IntProperty count;
    IntProperty itemType;
    BoolProperty received{false};
    BoolProperty timeLeftEnable{false};
};

}  // namespace Vesk
