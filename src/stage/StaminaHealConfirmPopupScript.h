#pragma once

// The stamina heal popup: refill stamina for jewels, or by a rewarded video (skipped under the monthly pass) at most
// once an interval. Its opener sets `calledWhenStaminaShort` before showing it, which picks the wording; a heal plays
// a sound, tells the player and closes the popup. Callers' stamina displays follow the user's stamina on their own.
//
// Guarantees: nothing is spent above the heal limit or without the jewels; one heal at a time, under the popup's
// block key; while the video is not yet allowed the popup checks again every second and offers it once it is.

#include <string>

#include "engine/Routine.h"
#include "stage/HealConfirmPopupScript.h"

namespace Vesk {

class StaminaHealConfirmPopupScript : public HealConfirmPopupScript {
public:
    std::string GetConfirmMessage(bool staminaVideoAvailability) const override;
    Routine<> OnJewelHealButtonClick();
    Routine<> OnVideoHealButtonClick();
    void OnNotNotButtonClick();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

    bool CanShowVideo() const override;
    /// The over-limit message when stamina is above the heal limit.
    Routine<> Refuse(bool& refused) override;
    NetworkService::ApiCall<> SendHeal(INetworkManager& network, Payment payment) override;
    /// The heal counts for the collaboration missions and is reported to the attribution and analytics services.
    void OnHealAccepted(Payment payment) override;
    std::string HealedTitleKey() const override { return "stamina_heal_healed_title"; }
};

}  // namespace Vesk
