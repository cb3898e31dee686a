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
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "platform/AdUtil.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/RewardVideoPopupScript.h"
#include "stage/StageServices.h"

namespace Vesk {

VESK_SCRIPT(StaminaHealConfirmPopupScript);

namespace {

int32_t Setting(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

}  // namespace

void StaminaHealConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("message", _message);
    bind.Child("jewelCost", _jewelCostText);
    bind.Child("jewelHeal", _jewelHealButton);
    bind.Child("videoHeal", _videoHealButton);
    bind.Child("notNow", _notNowButton);
    bind.Routine("OnJewelHealButtonClick", &StaminaHealConfirmPopupScript::OnJewelHealButtonClick);
    bind.Routine("OnVideoHealButtonClick", &StaminaHealConfirmPopupScript::OnVideoHealButtonClick);
    bind.Handler("OnNotNotButtonClick", &StaminaHealConfirmPopupScript::OnNotNotButtonClick);
}

void StaminaHealConfirmPopupScript::OnStart() {
    _jewelCostText->SetText(std::to_string(Setting("stamina_heal_jewel_cost")));
    const bool available = UserDataLogic::CanShowStaminaHealVideo(*UserData::Instance(), Clock::NowUnixMilliseconds());
    RefreshForVideoAvailability(available);
    if (!available) {
        StartRoutine(WaitForVideo());
    }
}

Routine<> StaminaHealConfirmPopupScript::WaitForVideo() {
    while (true) {
        co_await WaitRealSeconds{1.0};
        if (UserDataLogic::CanShowStaminaHealVideo(*UserData::Instance(), Clock::NowUnixMilliseconds())) {
            RefreshForVideoAvailability(true);
            co_return;
        }
    }
}

void StaminaHealConfirmPopupScript::RefreshForVideoAvailability(bool staminaVideoAvailability) {
    _message->SetText(GetConfirmMessage(staminaVideoAvailability));
    _videoHealButton->interactable = staminaVideoAvailability;
}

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

Routine<> StaminaHealConfirmPopupScript::RefuseOverLimit(bool& refused) {
    const int32_t limit = UpperLimit::GetStaminaHealExecuteLimit();
    refused = UserData::Instance()->stamina.value() > limit;
    if (refused) {
        if (IPopupManager* popups = StageServices::Popups()) {
            co_await popups->ShowMessagePopup(LocalizeUtil::GetText("stamina_heal_title"),
                                              LocalizeUtil::GetText("stamina_heal_over_stamina", limit), "OK");
        }
    }
}

Routine<> StaminaHealConfirmPopupScript::OnJewelHealButtonClick() {
    bool refused = false;
    co_await RefuseOverLimit(refused);
    if (refused) {
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    const int32_t cost = Setting("stamina_heal_jewel_cost");
    if (UserData::Instance()->jewel.value() < cost) {
        if (popups != nullptr) {
            co_await popups->ShowJewelShortPopup();
        }
        co_return;
    }
    if (network == nullptr) {
        co_return;
    }
    {
        BlockScope block(this);
        auto call = NetworkService::UserApiService::StaminaHealByJewel(*network);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;  // the network-error screen has taken over
        }
        VelmorMissionDataLogic::AddStaminaHealMissionProgress(*UserData::Instance(), 1);
        AttributionManager::SendBuyStaminaEvent(cost);
        if (auto* analytics = AnalyticsManager::Instance()) {
            analytics->SendBuyStaminaEvent(cost);
        }
    }
    co_await ShowHealed("stamina_heal_healed_by_jewel");
}

Routine<> StaminaHealConfirmPopupScript::OnVideoHealButtonClick() {
    bool refused = false;
    co_await RefuseOverLimit(refused);
    if (refused) {
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    if (popups == nullptr || network == nullptr) {
        co_return;
    }
    const auto watched =
        co_await PlayRewardVideo(*popups, Util::AdUtil::Type::STAMINA_HEAL, REWARD_VIDEO_POPUP_TEMPLATE);
    if (!watched || !watched->IsSuccess()) {
        co_return;
    }
    {
        BlockScope block(this);
        auto call = NetworkService::UserApiService::StaminaHealByVideo(*network, watched->IsMonthlyPassEnabled());
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
        VelmorMissionDataLogic::AddStaminaHealMissionProgress(*UserData::Instance(), 1);
        AttributionManager::SendStaminaHealByWatchVideoAdEvent();
        if (auto* analytics = AnalyticsManager::Instance()) {
            analytics->SendStaminaHealByWatchVideoAdEvent();
        }
    }
    co_await ShowHealed("stamina_heal_healed_by_video");
}

Routine<> StaminaHealConfirmPopupScript::ShowHealed(std::string textKey) {
    StageServices::PlaySe(ISoundManager::Se::StaminaRecovery);
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("stamina_heal_healed_title"),
                                          LocalizeUtil::GetText(textKey), "OK");
    }
    ClosePopupOf(*this);
}

void StaminaHealConfirmPopupScript::OnNotNotButtonClick() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
