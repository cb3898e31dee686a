#pragma once

// The coin-rush recovery popup, "Events/CoinRushCountHealPopup": gives back one used coin-rush play of the app day,
// for jewels or after a rewarded video (skipped under the monthly pass), each a limited number of times a day. The
// server raises the day's reset count and returns the new day status; the popup never changes the counters itself.
//
// Its opener sets `calledWhenStaminaShort` before showing it, which only picks the wording. After a recovery the
// popup tells the player, raises `OnCountHeal` and closes. `OnCountHeal` is process-wide: every subscriber removes
// itself before it is destroyed. Nothing follows a failed request (the network-error screen takes over).

#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "stage/CoinRushCountHealPopup.h"
#include "stage/HealConfirmPopupScript.h"

namespace Vesk {

class Label;

class CoinRushCountHealConfirmPopupScript : public HealConfirmPopupScript, public ICoinRushCountHealPopup {
public:
    static constexpr const char* TEMPLATE = "Events/CoinRushCountHealPopup";

    Ref<Label> _jewelHealRemainingText;
    Ref<Label> _videoHealRemainingText;

    void SetCalledWhenStaminaShort(bool value) override { calledWhenStaminaShort = value; }

    std::string GetConfirmMessage(bool available) const override;
    Routine<> OnJewelHealButtonClick();
    Routine<> OnVideoHealButtonClick();
    void OnNotButtonClick();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

    bool CanShowVideo() const override;
    /// The nothing-to-recover message when no play has been used today.
    Routine<> Refuse(bool& refused) override;
    NetworkService::ApiCall<> SendHeal(INetworkManager& network, Payment payment) override;
    std::string HealedTitleKey() const override { return "coin_rush_count_heal_healed_title"; }
    void OnHealShown() override { OnCountHeal.Raise(); }
};

}  // namespace Vesk
