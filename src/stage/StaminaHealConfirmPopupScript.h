#pragma once

// The stamina heal popup: refill stamina for jewels, or by a rewarded video (skipped under the monthly pass) at most
// once an interval. Its opener sets `calledWhenStaminaShort` before showing it, which picks the wording; a heal plays
// a sound, tells the player and closes the popup. Callers' stamina displays follow the user's stamina on their own.
//
// Guarantees: nothing is spent above the heal limit or without the jewels; one heal at a time, under the popup's
// block key; while the video is not yet allowed the popup checks again every second and offers it once it is.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Label;
class Selectable;

class StaminaHealConfirmPopupScript : public Component {
public:
    static constexpr const char* REWARD_VIDEO_POPUP_TEMPLATE = "Platform/RewardVideoPopup";

    Ref<Label> _message;
    Ref<Label> _jewelCostText;
    Ref<Selectable> _jewelHealButton;
    Ref<Selectable> _videoHealButton;
    Ref<Selectable> _notNowButton;

    bool calledWhenStaminaShort = false;

    void RefreshForVideoAvailability(bool staminaVideoAvailability);
    std::string GetConfirmMessage(bool staminaVideoAvailability) const;
    Routine<> OnJewelHealButtonClick();
    Routine<> OnVideoHealButtonClick();
    void OnNotNotButtonClick();

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    Routine<> WaitForVideo();
    /// The over-limit message when stamina is above the heal limit; true when it was shown.
    Routine<> RefuseOverLimit(bool& refused);
    Routine<> ShowHealed(std::string textKey);
};

}  // namespace Vesk
