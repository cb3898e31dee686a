/*
 * Takes a heal from the button press to the closing popup. HealByJewels and HealByVideo each pass
 * the Refuse hook and their own payment check, then meet in SendAndShowHealed, which sends the
 * call, shows the notice and closes. An early return on the way leaves the popup open, so the
 * player can choose again.
 */
#include "stage/HealConfirmPopupScript.h"

#include <utility>

#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/StandardPopups.h"
#include "platform/RewardVideoPopupScript.h"
#include "stage/StageServices.h"

namespace Vesk {

void HealConfirmPopupScript::Bind(Binder& bind) {
    bind.Child("message", _message);
    bind.Child("jewelCost", _jewelCostText);
    bind.Child("jewelHeal", _jewelHealButton);
    bind.Child("videoHeal", _videoHealButton);
    bind.Child("notNow", _notNowButton);
}

void HealConfirmPopupScript::ShowVideoAvailability() {
    const bool available = CanShowVideo();
    RefreshForVideoAvailability(available);
    if (!available) {
        StartRoutine(WaitForVideo());
    }
}

// Waits before it checks, because ShowVideoAvailability has just found the video unavailable. One
// successful check updates the offer and ends the loop.
Routine<> HealConfirmPopupScript::WaitForVideo() {
    while (true) {
        co_await WaitRealSeconds{1.0};
        if (CanShowVideo()) {
            RefreshForVideoAvailability(true);
            co_return;
        }
    }
}

void HealConfirmPopupScript::RefreshForVideoAvailability(bool available) {
    _message->SetText(GetConfirmMessage(available));
    _videoHealButton->interactable = available;
}

Routine<> HealConfirmPopupScript::HealByJewels(int32_t cost, std::string healedTextKey) {
    bool refused = false;
    co_await Refuse(refused);
    if (refused) {
        co_return;
    }
    // A balance equal to the cost is enough: with a cost of 10, 10 jewels go on to the call and 9
    // lead to the shortage popup.
    if (UserData::Instance()->jewel.value() < cost) {
        if (IPopupManager* popups = StageServices::Popups()) {
            co_await popups->ShowJewelShortPopup();
        }
        co_return;
    }
    co_await SendAndShowHealed(StageServices::Network(), Payment::Jewels, std::move(healedTextKey));
}

Routine<> HealConfirmPopupScript::HealByVideo(Util::AdUtil::Type placement, std::string healedTextKey) {
    bool refused = false;
    co_await Refuse(refused);
    if (refused) {
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    // Checked before the video plays, so nobody watches one to the end when the heal could not be
    // sent afterwards.
    if (popups == nullptr || network == nullptr) {
        co_return;
    }
    const auto watched = co_await PlayRewardVideo(*popups, placement, REWARD_VIDEO_POPUP_TEMPLATE);
    // An empty result and an unsuccessful one both end here, before a heal is sent.
    if (!watched || !watched->IsSuccess()) {
        co_return;
    }
    const Payment payment = watched->IsMonthlyPassEnabled() ? Payment::SkippedVideo : Payment::Video;
    co_await SendAndShowHealed(network, payment, std::move(healedTextKey));
}

Routine<> HealConfirmPopupScript::SendAndShowHealed(INetworkManager* network, Payment payment,
                                                    std::string healedTextKey) {
    if (network == nullptr) {
        co_return;
    }
    {
        // The inner braces end the block before the notice appears; held any longer, the key would
        // still be active while the player has to press OK.
        const BlockScope block(this);
        auto call = SendHeal(*network, payment);
        co_await std::move(call.routine);
        if (!call.result->IsSuccess()) {
            co_return;  // the network-error screen has taken over
        }
        OnHealAccepted(payment);
    }
    StageServices::PlaySe(ISoundManager::Se::StaminaRecovery);
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText(HealedTitleKey()), LocalizeUtil::GetText(healedTextKey),
                                          "OK");
    }
    // Reached once the notice has been awaited, or directly after the sound when there is no popup
    // manager.
    OnHealShown();
    ClosePopupOf(*this);
}

}  // namespace Vesk
