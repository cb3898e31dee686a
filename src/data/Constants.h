#pragma once

// The game's fixed vocabulary: scene and page names, header names, loading-gauge steps, event names sent to the
// outside services, and the build's keys.
//
// The keys are not written in the code: they are the build's keys setting, which start-up installs (core/Keys.h).
// Before that the key accessors report a fault and throw.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Vesk::Constants {

// The reference screen: one unit is one pixel of it.
inline constexpr int32_t BASE_WIDTH = 1280;
inline constexpr int32_t BASE_HEIGHT = 720;
// Seconds away after which a resume goes back to the title.
inline constexpr double TIMEOUT_SEC = 7200.0;
inline constexpr int32_t TOWER_MAX_RARITY = 6;

// The server base address; empty until the title scene sets it. Main thread only.
inline std::string SERVER_NAME;

// The inquiry form and the video upload guideline, both pages of the game's server.
std::string INQUIRY_TEST_URL();
std::string UPLOADING_VIDEO_GUIDELINE_URL();

// The 16-byte key of the device-storage values.
std::string_view LOCAL_ENC_KEY();

namespace Scenes {
inline constexpr std::string_view MainScene = "MainScene";
inline constexpr std::string_view TitleScene = "TitleScene";
inline constexpr std::string_view BattleScene = "BattleScene";
inline constexpr std::string_view TowerViewScene = "TowerViewScene";
}  // namespace Scenes

// Pages of the main scene that are opened by name.
namespace Page {
inline constexpr std::string_view RankingPage = "RankingPage";
inline constexpr std::string_view ThemeEventPage = "ThemeEventPage";
inline constexpr std::string_view ThemeEventShopPage = "EventShopPage";
inline constexpr std::string_view VelmorPage = "VelmorPage";
inline constexpr std::string_view VelmorShopPage = "VelmorShopPage";
}  // namespace Page

namespace WebviewUrl {
// Links in this scheme open in the browser with the user's id added.
inline constexpr std::string_view OPEN_BROWSER_WITH_UID_SCHEME = "zuboqxhttps";
}  // namespace WebviewUrl

// The master-data download's key and initialisation vector, 16 bytes each.
namespace JsonDownloadParam {
std::string_view KEY();
std::string_view IV();
}  // namespace JsonDownloadParam

// The names of the offerwall placement, by server environment.
namespace SDKKey {
inline constexpr std::string_view OFFERWALL_PLACEMENT = "Offerwall";
inline constexpr std::string_view OFFERWALL_PLACEMENT_STG = "Stg_Offerwall";
inline constexpr std::string_view OFFERWALL_PLACEMENT_DEV = "Dev_Offerwall";
}  // namespace SDKKey

namespace HeaderName {
// Reply headers.
inline constexpr std::string_view MASTER_JSON_VERSION = "X-ZUBOQX-MASTER-JSON-VERSION";
inline constexpr std::string_view REQUIRE_CLIENT_VERSION = "X-ZUBOQX-REQUIRE-VERSION";
inline constexpr std::string_view ERROR_CODE = "X-ZUBOQX-ERROR-CODE";
// Request headers.
inline constexpr std::string_view RETRY = "X-ZUBOQX-RETRY";
inline constexpr std::string_view SESSION_ID = "X-ZUBOQX-SESSION-ID";
inline constexpr std::string_view APP_VERSION = "X-ZUBOQX-APP-VERSION";
inline constexpr std::string_view PLATFORM = "X-ZUBOQX-PLATFORM";
inline constexpr std::string_view CLIENT = "X-ZUBOQX-CLIENT";
}  // namespace HeaderName

// The loading gauge's percentage after each step of the title scene's start-up chain.
namespace LoadProgressPercent {
inline constexpr int32_t Login = 10;
inline constexpr int32_t GetMasterJsons = 20;
inline constexpr int32_t JsonDownloadFileRun = 30;
inline constexpr int32_t UsersShow = 40;
inline constexpr int32_t SetAttributionUserId = 61;
inline constexpr int32_t InitAdMediation = 62;
inline constexpr int32_t InitAdQuality = 63;
inline constexpr int32_t WaitTwoSeconds = 64;
inline constexpr int32_t StartAttribution = 65;
inline constexpr int32_t SetAnalyticsUserId = 74;
inline constexpr int32_t SetOfferwallUserId = 75;
inline constexpr int32_t SendAttributionLoginEvent = 76;
inline constexpr int32_t MissionShow = 77;
inline constexpr int32_t GachaShow = 78;
inline constexpr int32_t GetNoticeURL = 79;
inline constexpr int32_t Complete = 100;
}  // namespace LoadProgressPercent

// The event and parameter names sent to the attribution, analytics and offerwall services.
namespace CustomEventString {
inline constexpr std::string_view LoginEvent = "login";
inline constexpr std::string_view TutorialEvent = "tutorial_completion";
inline constexpr std::string_view InviteEvent = "invited";
inline constexpr std::string_view IdfaAuthorizedEvent = "idfa_authorized";
inline constexpr std::string_view IdfaDeniedEvent = "idfa_denied";
inline constexpr std::string_view ShowPageEvent = "show_page";
inline constexpr std::string_view ShowPageParamName = "page_name";
inline constexpr std::string_view BattleEvent = "battle_start";
inline constexpr std::string_view NormalBattleEvent = "normal_battle_start";
inline constexpr std::string_view EventBattleEvent = "event_battle_start";
inline constexpr std::string_view RankingBattleEvent = "ranking_battle_start";
inline constexpr std::string_view CoinRushEvent = "coin_rush_start";
inline constexpr std::string_view BattleEventParamName = "stage_id";
// Formats of world and stage number.
inline constexpr std::string_view NormalStageClearEvent = "level_N{0}-{1}_victory";
inline constexpr std::string_view NormalStageClearAnalyticsEvent = "level_N{0}_{1}_victory";
inline constexpr std::string_view HardStageClearEvent = "level_H{0}-{1}_victory";
inline constexpr std::string_view HardStageClearAnalyticsEvent = "level_H{0}_{1}_victory";
inline constexpr std::string_view TowerLevelupEvent = "tower_levelup";
inline constexpr std::string_view TowerIdPramName = "tower_id";
inline constexpr std::string_view TowerLevelupEventPramName = "add_level";
inline constexpr std::string_view TowerAwakeEvent = "tower_awake";
inline constexpr std::string_view TowerAwakeEventPramName = "new_awake_count";
inline constexpr std::string_view BuyStaminaEvent = "buy_stamina";
inline constexpr std::string_view BuyStaminaEventPramName = "use_jewel";
inline constexpr std::string_view BuyGachaEvent = "buy_gacha";
inline constexpr std::string_view BuyOtokuGachaEvent = "buy_otoku_gacha";
inline constexpr std::string_view BuyGachaEventParamCount = "count";
inline constexpr std::string_view BuyGachaEventParamJewel = "use_jewel";
inline constexpr std::string_view CurrencyGachaEvent = "currency_gacha";
inline constexpr std::string_view ConstantCurrencyGachaEvent = "constant_currency_gacha";
inline constexpr std::string_view DailyShopByWatchVideoAdEvent = "daily_shop_by_watch_video_ad";
inline constexpr std::string_view OpenCoinBankByWatchVideoAdEvent = "open_coin_bank_by_watch_video_ad";
inline constexpr std::string_view StaminaHealByWatchVideoAdEvent = "stamina_heal_by_watch_video_ad";
inline constexpr std::string_view PurchaseEvent = "jewel_purchase";
inline constexpr std::string_view PurchaseEventProductIdName = "product_id";
inline constexpr std::string_view PurchaseEventPriceName = "price";
inline constexpr std::string_view PurchaseEventPlatformName = "platform";

// Sent to the attribution service when the tutorial leaves the phase named beside each.
inline constexpr std::string_view TutorialBattleStartEvent = "tutorial_01_battle_start";                     // 20
inline constexpr std::string_view TutorialBattleSkillEvent = "tutorial_02_battle_skill";                     // 31
inline constexpr std::string_view TutorialBattlePowerUpEvent = "tutorial_03_battle_power_up";                // 37
inline constexpr std::string_view TutorialBattleWave1CompleteEvent = "tutorial_04_battle_wave1_complete";    // 50
inline constexpr std::string_view TutorialBattleSenninCompleteEvent = "tutorial_05_battle_sennin_complete";  // 57
inline constexpr std::string_view TutorialBattleCompleteEvent = "tutorial_06_battle_complete";               // 67
inline constexpr std::string_view TutorialGachaCompleteEvent = "tutorial_07_gacha_complete";                 // 79
inline constexpr std::string_view TutorialTowerLevelupCompleteEvent = "tutorial_08_tower_levelup_complete";  // 88
inline constexpr std::string_view TutorialFormationCompleteEvent = "tutorial_09_formation_complete";         // 94

// Categories of the offerwall service's event tracking.
inline constexpr std::string_view PlayerLevelupCategory = "PlayerLevelup";
inline constexpr std::string_view NormalStageCategory = "NormalStage";
inline constexpr std::string_view HardStageCategory = "HardStage";
inline constexpr std::string_view ShowPageCategory = "ShowPage";
inline constexpr std::string_view TowerCategory = "Tower";
inline constexpr std::string_view JewelCategory = "Jewel";
inline constexpr std::string_view CurrencyGachaCategory = "CurrencyGacha";
inline constexpr std::string_view WatchVideoAdCategory = "WatchVideoAd";

// The player levels that have an event of their own, to its name ("player_levelup_<level>").
const std::map<int32_t, std::string>& LevelupKeyDict();
}  // namespace CustomEventString

// The character filter of stages and tower lists.
enum class ChallengeMode : int32_t {
    OFF = 0,
    ALL = 1,
    WIMB = 2,
    CHDW = 3,
    POMB = 4,
    BRNT = 5,
};

}  // namespace Vesk::Constants
