#include "events/coinrush/CoinRushCountHealConfirmPopupScript.h"

#include "api/BattleApiService.h"
#include "core/Time.h"
#include "data/master/SettingUtil.h"
#include "data/user/CoinRush.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "platform/AdUtil.h"
#include "stage/StageServices.h"

namespace Vesk {

VESK_SCRIPT(CoinRushCountHealConfirmPopupScript);

namespace {

// Looks the setting up again on each call, so no price or limit is kept between the opening of the
// popup and a tap.
int32_t Setting(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

}  // namespace

// The base binding has to stay. OnStart uses the jewel cost label and both heal buttons, and none
// of those is bound here. The two heal taps are bound as routines because they wait for a result,
// while the refusal is a plain handler.
void CoinRushCountHealConfirmPopupScript::Bind(Binder& bind) {
    HealConfirmPopupScript::Bind(bind);
    bind.Child("jewelHealRemaining", _jewelHealRemainingText);
    bind.Child("videoHealRemaining", _videoHealRemainingText);
    bind.Routine("OnJewelHealButtonClick", &CoinRushCountHealConfirmPopupScript::OnJewelHealButtonClick);
    bind.Routine("OnVideoHealButtonClick", &CoinRushCountHealConfirmPopupScript::OnVideoHealButtonClick);
    bind.Handler("OnNotButtonClick", &CoinRushCountHealConfirmPopupScript::OnNotButtonClick);
}

void CoinRushCountHealConfirmPopupScript::OnStart() {
    UserData& user = *UserData::Instance();
    // One reading of the clock serves both counters, so the two remaining numbers refer to the
    // same app day even if the popup opens right at the day change.
    const auto now = Clock::Now();
    _jewelCostText->SetText(std::to_string(Setting("coin_rush_count_heal_jewel_cost")));
    const int32_t jewelLeft = Setting("coin_rush_count_heal_limit_by_jewel") -
                              UserDataLogic::GetCoinRushCountHealCurrentCountByJewel(user, now);
    const int32_t videoLeft = Setting("coin_rush_count_heal_limit_by_video") -
                              UserDataLogic::GetCoinRushCountHealCurrentCountByVideo(user, now);
    _jewelHealRemainingText->SetText(LocalizeUtil::GetText("coin_rush_count_heal_remaining", jewelLeft));
    _videoHealRemainingText->SetText(LocalizeUtil::GetText("coin_rush_count_heal_remaining", videoLeft));
    // With a limit of 3 and one recovery used, 2 are left and the button takes taps; with 3 used,
    // 0 are left and it does not. Testing for more than zero also keeps the button off when the
    // count is above the limit, as after a lowered setting.
    _jewelHealButton->interactable = jewelLeft > 0;
    _videoHealButton->interactable = videoLeft > 0;
    ShowVideoAvailability();
}

bool CoinRushCountHealConfirmPopupScript::CanShowVideo() const {
    return UserDataLogic::CanShowCoinRushCountHealByVideo(*UserData::Instance(), Clock::Now());
}

// Both wordings receive the jewel price as their argument. The video description is added as a
// paragraph of its own, and only when the caller says a video is available.
std::string CoinRushCountHealConfirmPopupScript::GetConfirmMessage(bool available) const {
    std::string text = LocalizeUtil::GetText(
        calledWhenStaminaShort ? "coin_rush_count_heal_short_stamina_confirm" : "coin_rush_count_heal_normal_confirm",
        Setting("coin_rush_count_heal_jewel_cost"));
    if (available) {
        text += "<br><br>";
        text += LocalizeUtil::GetText("coin_rush_count_heal_video_description");
    }
    return text;
}

Routine<> CoinRushCountHealConfirmPopupScript::Refuse(bool& refused) {
    // The answer is written before the first wait, so it is set even when there is no popup
    // manager. In that case the recovery is still refused, just without a message.
    refused = UserDataLogic::GetCoinRushClearCount(*UserData::Instance(), Clock::Now()) == 0;
    if (refused) {
        if (IPopupManager* popups = StageServices::Popups()) {
            co_await popups->ShowMessagePopup(
                LocalizeUtil::GetText("coin_rush_count_heal_title"),
                LocalizeUtil::GetText("coin_rush_count_heal_over_count", UpperLimit::GetStaminaDrinkLimit()),
                LocalizeUtil::GetText("ui_common_ok"));
        }
    }
}

Routine<> CoinRushCountHealConfirmPopupScript::OnJewelHealButtonClick() {
    FrameworkDebug::Log("called CoinRushCountHealConfirmPopupScript#OnJewelHealButtonClick");
    // The price is read here and not taken back from the label. The second argument is the text
    // key for the message after a jewel recovery; the video path passes its own.
    co_await HealByJewels(Setting("coin_rush_count_heal_jewel_cost"), "coin_rush_count_heal_healed_by_jewel");
}

Routine<> CoinRushCountHealConfirmPopupScript::OnVideoHealButtonClick() {
    FrameworkDebug::Log("called CoinRushCountHealConfirmPopupScript#OnVideoHealButtonClick");
    co_await HealByVideo(Util::AdUtil::Type::COIN_RUSH_RECOVERY, "coin_rush_count_heal_healed_by_video");
}

// Turns the kind of payment into three flags of which at most one is true: a skipped video gives
// false, false, true. The call is handed back to the caller, not awaited here.
NetworkService::ApiCall<> CoinRushCountHealConfirmPopupScript::SendHeal(INetworkManager& network, Payment payment) {
    return NetworkService::CoinRushApiService::CoinRushRecovery(
        network, payment == Payment::Jewels, payment == Payment::Video, payment == Payment::SkippedVideo);
}

// Leaves without a request and without raising OnCountHeal, so the listeners keep the count they
// show.
void CoinRushCountHealConfirmPopupScript::OnNotButtonClick() {
    FrameworkDebug::Log("called CoinRushCountHealConfirmPopupScript#OnNotButtonClick");
    ClosePopupOf(*this);
}

}  // namespace Vesk
