/*
 * Supplies the stamina rules, texts and server calls that HealConfirmPopupScript runs its heal
 * steps with. The button handlers only choose a payment route; the base class then calls back into
 * Refuse, SendHeal and, after a successful call, OnHealAccepted. Price and heal amount come from
 * the settings each time they are needed, so the label, the message and the jewel check use the
 * same keys.
 */
#include "stage/StaminaHealConfirmPopupScript.h"

#include "api/UserApiService.h"
#include "core/Time.h"
#include "data/master/SettingUtil.h"
#include "data/user/Stamina.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "platform/AdUtil.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "stage/StageServices.h"

namespace Vesk {

VESK_SCRIPT(StaminaHealConfirmPopupScript);

namespace {

int32_t Setting(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

}  // namespace

void StaminaHealConfirmPopupScript::Bind(Binder& bind) {
    // The base binds the labels and buttons that OnStart writes to, so this call has to stay.
    HealConfirmPopupScript::Bind(bind);
    bind.Routine("OnJewelHealButtonClick", &StaminaHealConfirmPopupScript::OnJewelHealButtonClick);
    bind.Routine("OnVideoHealButtonClick", &StaminaHealConfirmPopupScript::OnVideoHealButtonClick);
    bind.Handler("OnNotNotButtonClick", &StaminaHealConfirmPopupScript::OnNotNotButtonClick);
}

void StaminaHealConfirmPopupScript::OnStart() {
    _jewelCostText->SetText(std::to_string(Setting("stamina_heal_jewel_cost")));
    ShowVideoAvailability();
}

bool StaminaHealConfirmPopupScript::CanShowVideo() const {
    // Reads the clock on each call, which lets the base class's repeated check notice when the
    // video becomes available.
    return UserDataLogic::CanShowStaminaHealVideo(*UserData::Instance(), Clock::NowUnixMilliseconds());
}

// Builds the whole text anew for each availability, so a refresh replaces the message and the
// video paragraph is never added twice.
std::string StaminaHealConfirmPopupScript::GetConfirmMessage(bool staminaVideoAvailability) const {
    std::string text = LocalizeUtil::GetText(
        calledWhenStaminaShort ? "stamina_heal_short_stamina_confirm" : "stamina_heal_normal_confirm",
        Setting("stamina_heal_jewel_cost"), Setting("stamina_heal_amount_by_jewel"));
    if (staminaVideoAvailability) {
        text += "<br><br>";
        text += LocalizeUtil::GetText("stamina_heal_video_description",
                                      UserDataLogic::GetVideoStaminaHealAmount(*UserData::Instance()));
    }
    return text;
}

Routine<> StaminaHealConfirmPopupScript::Refuse(bool& refused) {
    const int32_t limit = UpperLimit::GetStaminaHealExecuteLimit();
    // Stamina exactly at the limit may still be healed: with a limit of 100, 100 passes and 101 is
    // refused. The flag is set before the popup manager is looked up, so the refusal holds even
    // when no message can be shown.
    refused = UserData::Instance()->stamina.value() > limit;
    if (refused) {
        if (IPopupManager* popups = StageServices::Popups()) {
            co_await popups->ShowMessagePopup(LocalizeUtil::GetText("stamina_heal_title"),
                                              LocalizeUtil::GetText("stamina_heal_over_stamina", limit), "OK");
        }
    }
}

Routine<> StaminaHealConfirmPopupScript::OnJewelHealButtonClick() {
    co_await HealByJewels(Setting("stamina_heal_jewel_cost"), "stamina_heal_healed_by_jewel");
}

Routine<> StaminaHealConfirmPopupScript::OnVideoHealButtonClick() {
    co_await HealByVideo(Util::AdUtil::Type::STAMINA_HEAL, "stamina_heal_healed_by_video");
}

NetworkService::ApiCall<> StaminaHealConfirmPopupScript::SendHeal(INetworkManager& network, Payment payment) {
    if (payment == Payment::Jewels) {
        return NetworkService::UserApiService::StaminaHealByJewel(network);
    }
    // The flag is true when the monthly pass skipped the video and false when it was watched.
    return NetworkService::UserApiService::StaminaHealByVideo(network, payment == Payment::SkippedVideo);
}

void StaminaHealConfirmPopupScript::OnHealAccepted(Payment payment) {
    // Stands ahead of the payment branches, so a jewel heal and a video heal each count as one.
    VelmorMissionDataLogic::AddStaminaHealMissionProgress(*UserData::Instance(), 1);
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (payment == Payment::Jewels) {
        const int32_t cost = Setting("stamina_heal_jewel_cost");
        AttributionManager::SendBuyStaminaEvent(cost);
        if (analytics != nullptr) {
            analytics->SendBuyStaminaEvent(cost);
        }
        // Leaves here so that a jewel heal is not also reported as a video heal.
        return;
    }
    AttributionManager::SendStaminaHealByWatchVideoAdEvent();
    // The analytics instance may be null, and the attribution event is sent regardless.
    if (analytics != nullptr) {
        analytics->SendStaminaHealByWatchVideoAdEvent();
    }
}

void StaminaHealConfirmPopupScript::OnNotNotButtonClick() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
