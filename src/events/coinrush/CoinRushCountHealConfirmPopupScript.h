#pragma once

// The coin-rush recovery popup, "Events/CoinRushCountHealPopup": gives back one used coin-rush play of the app day,
// for jewels or after a rewarded video (skipped under the monthly pass), each a limited number of times a day. The
// server raises the day's reset count and returns the new day status; the popup never changes the counters itself.
//
// Its opener sets `calledWhenStaminaShort` before showing it, which only picks the wording. After a recovery the
// popup tells the player, raises `OnCountHeal` and closes. `OnCountHeal` is process-wide: every subscriber removes
// itself before it is destroyed. Nothing follows a failed request (the network-error screen takes over).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "stage/CoinRushCountHealPopup.h"

namespace Vesk {

class Label;
class Selectable;

class CoinRushCountHealConfirmPopupScript : public Component, public ICoinRushCountHealPopup {
public:
    static constexpr const char* TEMPLATE = "Events/CoinRushCountHealPopup";
    static constexpr const char* REWARD_VIDEO_POPUP_TEMPLATE = "Platform/RewardVideoPopup";

    Ref<Label> _message;
    Ref<Label> _jewelCostText;
    Ref<Selectable> _jewelHealButton;
    Ref<Selectable> _videoHealButton;
    Ref<Selectable> _notNowButton;
    Ref<Label> _jewelHealRemainingText;
    Ref<Label> _videoHealRemainingText;

    bool calledWhenStaminaShort = false;
    void SetCalledWhenStaminaShort(bool value) override { calledWhenStaminaShort = value; }

    void RefreshForVideoAvailability(bool available);
    std::string GetConfirmMessage(bool available) const;
    Routine<> OnJewelHealButtonClick();
    Routine<> OnVideoHealButtonClick();
    void OnNotButtonClick();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    Routine<> WaitForVideo();
    /// The nothing-to-recover message when no play has been used today; true when it was shown.
    Routine<> RefuseNothingUsed(bool& refused);
    Routine<> ShowHealed(std::string textKey);
};

}  // namespace Vesk
