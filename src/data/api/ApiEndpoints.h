#pragma once

// Every endpoint of the game server, as the list of its request records. A request names its path and flags
// (REQUEST_PARAM) and the record of its answer (Response), so this list is all that the server needs to route a
// path to its records, and all that a check needs to go over every record.

#include <cstddef>

#include "data/api/AccountApi.h"
#include "data/api/BattleApi.h"
#include "data/api/EventApi.h"
#include "data/api/GachaApi.h"
#include "data/api/IapApi.h"
#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/MissionApi.h"
#include "data/api/ProgressApi.h"
#include "data/api/ShopApi.h"
#include "data/api/UsersShowApi.h"
#include "data/api/VelmorApi.h"

namespace Vesk::Api {

template <ApiRequest... Requests>
struct RequestList {
    static constexpr std::size_t SIZE = sizeof...(Requests);

    // Calls f.template operator()<Request>() for each request, in list order.
    template <class F>
    static void ForEach(F&& f) {
        (f.template operator()<Requests>(), ...);
    }
};

using AllRequests = RequestList<
    // account, progress and battle
    UsersCreateApiReq, LoginApiReq, MasterJsonMetadataApiReq, UsersShowApiReq, TransferCodeShowApiReq,
    TransferCodeResetApiReq, TransferApiReq, UsersDeleteApiReq, UsersLevelupApiReq, StaminaHealJewelApiReq,
    StaminaHealVideoApiReq, StoryCompleteApiReq, TutorialCompleteApiReq, TowerLevelupApiReq, TowerAwakeApiReq,
    TowerSalesShowReq, TowerCheckApiReq, FormationBuyApiReq, FormationUpdateApiReq, ShowcaseSaveApiReq,
    ShowcaseShowApiReq, BattleStartApiReq, BattleWinApiReq, BattleLoseApiReq, BattleSkipApiReq,
    RankingBattleInitializeApiReq, RankingBattleStartApiReq, RankingBattleLoseApiReq, RankingBattleShowApiReq,
    CoinRushStartApiReq, CoinRushWinApiReq, CoinRushRecoveryApiReq, CampaignShowApiReq,
    // shop, gacha, purchases, events, collaboration, missions and mail
    GachaShowApiReq, GachaHistoryApiReq, GachaPullApiReq, ShopTowerBuyApiReq, ShopDailyBuyApiReq, BoostItemUseApiReq,
    MedalCouponUseApiReq, CoinBankOpenApiReq, CoinBankLevelUpApiReq, IapShopAndroidApiReq, IapShopIosApiReq,
    IapShopDebugApiReq, IapReceiptApiReq, IapShopShowApiReq, EventShowApiReq, EventStartApiReq, EventBuyApiReq,
    EventEndApiReq, EventReadApiReq, EventAnnouncementDisableApiReq, VelmorShowApiReq, VelmorStartApiReq,
    VelmorMissionReceiveApiReq, Vesk::VelmorRewardReceiveApiReq, VelmorOmikujiPullApiReq, VelmorPointBuyApiReq,
    VelmorShopBuyApiReq, VelmorAnnouncementDisableApiReq, VelmorEndApiReq, MissionShowApiReq, MissionReceiveApiReq,
    MailboxShowApiReq, MailboxReceiveApiReq, MailboxHistoryShowApiReq, LoginBonusReceiveApiReq, LoginBonusShowApiReq,
    NoticeShowApiReq, ReviewCheckApiReq>;

static_assert(AllRequests::SIZE == 71);

}  // namespace Vesk::Api
