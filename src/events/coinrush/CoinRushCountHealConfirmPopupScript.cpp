#include "events/coinrush/CoinRushCountHealConfirmPopupScript.h"

#include <algorithm>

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
#include "platform/RewardVideoPopupScript.h"
#include "stage/StageServices.h"

namespace Vesk {

VESK_SCRIPT(CoinRushCountHealConfirmPopupScript);

namespace {

int32_t Setting(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

}  // namespace

void CoinRushCountHealConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("message", _message);
    bind.Child("jewelCost", _jewelCostText);
    bind.Child("jewelHeal", _jewelHealButton);
    bind.Child("videoHeal", _videoHealButton);
    bind.Child("notNow", _notNowButton);
    bind.Child("jewelHealRemaining", _jewelHealRemainingText);
    bind.Child("videoHealRemaining", _videoHealRemainingText);
    bind.Routine("OnJewelHealButtonClick", &CoinRushCountHealConfirmPopupScript::OnJewelHealButtonClick);
    bind.Routine("OnVideoHealButtonClick", &CoinRushCountHealConfirmPopupScript::OnVideoHealButtonClick);
    bind.Handler("OnNotButtonClick", &CoinRushCountHealConfirmPopupScript::OnNotButtonClick);
}

void CoinRushCountHealConfirmPopupScript::OnStart() {
    UserData& user = *UserData::Instance();
    const auto now = Clock::Now();
    _jewelCostText->SetText(std::to_string(Setting("coin_rush_count_heal_jewel_cost")));
    const int32_t jewelLeft = Setting("coin_rush_count_heal_limit_by_jewel") -
                              UserDataLogic::GetCoinRushCountHealCurrentCountByJewel(user, now);
    const int32_t videoLeft = Setting("coin_rush_count_heal_limit_by_video") -
                              UserDataLogic::GetCoinRushCountHealCurrentCountByVideo(user, now);
    _jewelHealRemainingText->SetText(LocalizeUtil::GetText("coin_rush_count_heal_remaining", jewelLeft));
    _videoHealRemainingText->SetText(LocalizeUtil::GetText("coin_rush_count_heal_remaining", videoLeft));
    _jewelHealButton->interactable = jewelLeft > 0;
    _videoHealButton->interactable = videoLeft > 0;
    const bool available = UserDataLogic::CanShowCoinRushCountHealByVideo(user, now);
    RefreshForVideoAvailability(available);
    if (!available) {
        StartRoutine(WaitForVideo());
    }
}

Routine<> CoinRushCountHealConfirmPopupScript::WaitForVideo() {
    while (true) {
        co_await WaitRealSeconds{1.0};
        if (UserDataLogic::CanShowCoinRushCountHealByVideo(*UserData::Instance(), Clock::Now())) {
            RefreshForVideoAvailability(true);
            co_return;
        }
    }
}

void CoinRushCountHealConfirmPopupScript::RefreshForVideoAvailability(bool available) {
    _message->SetText(GetConfirmMessage(available));
    _videoHealButton->interactable = available;
}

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

Routine<> CoinRushCountHealConfirmPopupScript::RefuseNothingUsed(bool& refused) {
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
    bool refused = false;
    co_await RefuseNothingUsed(refused);
    if (refused) {
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    if (UserData::Instance()->jewel.value() < Setting("coin_rush_count_heal_jewel_cost")) {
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
        auto call = NetworkService::CoinRushApiService::CoinRushRecovery(*network, true, false, false);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;  // the network-error screen has taken over
        }
    }
    co_await ShowHealed("coin_rush_count_heal_healed_by_jewel");
}

Routine<> CoinRushCountHealConfirmPopupScript::OnVideoHealButtonClick() {
    FrameworkDebug::Log("called CoinRushCountHealConfirmPopupScript#OnVideoHealButtonClick");
    bool refused = false;
    co_await RefuseNothingUsed(refused);
    if (refused) {
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    if (popups == nullptr || network == nullptr) {
        co_return;
    }
    const auto watched =
        co_await PlayRewardVideo(*popups, Util::AdUtil::Type::COIN_RUSH_RECOVERY, REWARD_VIDEO_POPUP_TEMPLATE);
    if (!watched || !watched->IsSuccess()) {
        co_return;
    }
    {
        BlockScope block(this);
        const bool skipped = watched->IsMonthlyPassEnabled();
        auto call = NetworkService::CoinRushApiService::CoinRushRecovery(*network, false, !skipped, skipped);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;
        }
    }
    co_await ShowHealed("coin_rush_count_heal_healed_by_video");
}

Routine<> CoinRushCountHealConfirmPopupScript::ShowHealed(std::string textKey) {
    StageServices::PlaySe(ISoundManager::Se::StaminaRecovery);
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("coin_rush_count_heal_healed_title"),
                                          LocalizeUtil::GetText(textKey), LocalizeUtil::GetText("ui_common_ok"));
    }
    OnCountHeal.Raise();
    ClosePopupOf(*this);
}

void CoinRushCountHealConfirmPopupScript::OnNotButtonClick() {
    FrameworkDebug::Log("called CoinRushCountHealConfirmPopupScript#OnNotButtonClick");
    ClosePopupOf(*this);
}

}  // namespace Vesk
