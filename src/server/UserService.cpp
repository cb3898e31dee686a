// The player's endpoints: the whole user state, the master files to load, level-up, stamina heals and stories.

#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/ProgressApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/SettingUtil.h"
#include "data/user/CoinRush.h"
#include "data/user/DailyShop.h"
#include "data/user/ItemLedger.h"
#include "data/user/PlayerLevel.h"
#include "data/user/Stamina.h"
#include "data/user/StorePurchases.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "server/Editions.h"
#include "server/HandlerRegistration.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

/// The login count is the server's alone: one for each game day the player is shown the game.
void CountLoginDay(RequestContext& context) {
    const int64_t day = Schedules::GameDayStart(context.now).ToUnixMilliseconds();
    // The stored value is the start of the game day, not the moment of the request. Shows at two
    // times in the same game day give the same number, so the second one adds no login progress.
    if (context.state.lastLoginDay != day) {
        context.state.lastLoginDay = day;
        VelmorMissionDataLogic::AddLoginMissionProgress(*context.user);
    }
}

Api::UsersShowApiRes UsersShow(RequestContext& context, const Api::UsersShowApiReq&) {
    context.user->towerSalesData = Schedules::TowerSales();
    context.user->campaignScheduleList = Schedules::Campaigns(context.now);
    RollLoginBonuses(context);
    RollRanking(context);
    RollThemeEvent(context);
    RollCollaboration(context);
    RollStoreMonth(context);
    // Counted after RollCollaboration, which may close an edition, empty velmorMissionInfo and
    // list the new edition's missions. The day's login then meets the list that this answer shows.
    CountLoginDay(context);
    context.user->iapData = Schedules::LimitedStoreSales(context.now.ToUnixMilliseconds());
    // A new game day starts the coin-rush counters over before they are shown.
    UserDataLogic::GetCoinRushClearCount(*context.user, context.now);
    // And the daily shop's counts.
    UserDataLogic::GetProductPurchaseCount(*context.user, 0);
    // Must follow the rolls and the counter refreshes above: they change the user, while the
    // answer is copied from the kept show record. A change made to the user after this line would
    // miss the answer.
    WriteBack(*context.user, context.state.show);
    // A copy, so that clearing the message empties it in this answer only and leaves the one in
    // the kept record.
    Api::UsersShowApiRes answer = context.state.show;
    answer.message.clear();
    return answer;
}

Api::MasterJsonMetadataApiRes MasterJsonMetadataShow(RequestContext& context, const Api::MasterJsonMetadataApiReq&) {
    Api::MasterJsonMetadataApiRes answer;
    answer.masterJsonList = context.services.masterList();
    return answer;
}

Api::UsersLevelupApiRes UsersLevelup(RequestContext& context, const Api::UsersLevelupApiReq& request) {
    UserData& user = *context.user;
    // One request raises one level: at level 12 only 13 passes. Sending the same request again
    // after it succeeded is refused, because the next level is then 14.
    Require(request.newLevel == user.playerLv.value() + 1, "the new level is not the next one");
    Require(UserDataLogic::IsLvUp(user), "not enough experience for the next level");
    UserDataLogic::LvUp(user, context.now.ToUnixMilliseconds());
    return {};
}

/// The client applies the amounts it sent; they may not be kinder than the settings.
Api::StaminaHealJewelApiRes StaminaHealJewel(RequestContext& context, const Api::StaminaHealJewelApiReq& request) {
    UserData& user = *context.user;
    const int32_t cost = SettingUtil::Find("stamina_heal_jewel_cost").int_value;
    const int32_t amount = SettingUtil::Find("stamina_heal_amount_by_jewel").int_value;
    // The two bounds point opposite ways. With a setting of 100 jewels for 20 stamina, a request
    // of 120 for 15 passes, while 90 for 20 or 100 for 25 is refused. The request's own numbers
    // are then charged and added, so the balance check uses them too.
    Require(request.jewelCost >= cost, "the jewel cost is below the price");
    Require(request.healAmount >= 0 && request.healAmount <= amount, "the heal amount is not the setting's");
    Require(user.jewel.value() >= request.jewelCost, "not enough jewels");
    UserDataLogic::UseJewel(user, request.jewelCost, false);
    UserDataLogic::AddStamina(user, request.healAmount, context.now);
    VelmorMissionDataLogic::AddStaminaHealMissionProgress(user, 1);
    return {};
}

Api::StaminaHealVideoApiRes StaminaHealVideo(RequestContext& context, const Api::StaminaHealVideoApiReq& request) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    Require(request.healAmount >= 0 && request.healAmount <= UserDataLogic::GetVideoStaminaHealAmount(user),
            "the heal amount is past the video's");
    // A skip counts only with an active monthly pass; a watched video needs no pass.
    Require(request.videoWatched || (request.videoSkipped && UserDataLogic::IsMonthlyPassActive(user, now)),
            "the video was neither watched nor skipped by a monthly pass");
    // Asked before the line below moves the last heal time to now. All the checks come first, so a
    // refused request leaves the stamina and that time as they were.
    Require(UserDataLogic::CanShowStaminaHealVideo(user, now), "the stamina video is not offered yet");
    UserDataLogic::SetLastStaminaVideoHealTime(user, now);
    UserDataLogic::AddStamina(user, request.healAmount, context.now);
    VelmorMissionDataLogic::AddStaminaHealMissionProgress(user, 1);
    return {};
}

Api::StoryCompleteApiRes StoryComplete(RequestContext& context, const Api::StoryCompleteApiReq& request) {
    Require(request.readId > 0, "no such story");
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*context.user, request.readId);
    return {};
}

// The lambda runs when this constant is initialized, which ties each request type to its handler
// without an explicit call. The unnamed namespace keeps the name local, so other services can use
// the same one.
const bool REGISTERED = [] {
    Register<Api::UsersShowApiReq>(&UsersShow);
    Register<Api::MasterJsonMetadataApiReq>(&MasterJsonMetadataShow);
    Register<Api::UsersLevelupApiReq>(&UsersLevelup);
    Register<Api::StaminaHealJewelApiReq>(&StaminaHealJewel);
    Register<Api::StaminaHealVideoApiReq>(&StaminaHealVideo);
    Register<Api::StoryCompleteApiReq>(&StoryComplete);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
