#pragma once

// What the stamina heal popup and the coin-rush recovery popup have in common: an offer that names its jewel price
// and mentions the rewarded video only while the rules allow one, and the two ways to pay for it. Each popup brings
// its own rules, texts and server call; this class runs the steps around them.
//
// Guarantees: a heal is refused first when there is nothing to heal, and a jewel heal without the jewels; one heal at
// a time, under the popup's block key; nothing follows a failed call (the network-error screen takes over); after a
// heal the player is told and the popup closes. While the video is not yet allowed the popup checks again every
// second and offers it once it is; that check ends with the popup.

#include <cstdint>
#include <string>

#include "api/ApiCall.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/AdUtil.h"

namespace Vesk {

class INetworkManager;
class Label;
class Selectable;

class HealConfirmPopupScript : public Component {
public:
    static constexpr const char* REWARD_VIDEO_POPUP_TEMPLATE = "Platform/RewardVideoPopup";

    Ref<Label> _message;
    Ref<Label> _jewelCostText;
    Ref<Selectable> _jewelHealButton;
    Ref<Selectable> _videoHealButton;
    Ref<Selectable> _notNowButton;

    /// Set by the opener before the popup is shown; picks the wording only.
    bool calledWhenStaminaShort = false;

    /// The offer for the video's availability; the video button follows it.
    void RefreshForVideoAvailability(bool available);
    virtual std::string GetConfirmMessage(bool available) const = 0;

    /// The parts both popups have; each popup binds its own handlers after these.
    void Bind(Binder& bind) override;

protected:
    /// How the heal was paid for: with jewels, a watched video, or a video the monthly pass skipped.
    enum class Payment { Jewels, Video, SkippedVideo };

    /// Shows the offer for the video's availability now and, while the video is not allowed, checks every second.
    void ShowVideoAvailability();
    /// The jewel heal: refusals, the jewel check, the call under the block key, then the healed notice.
    Routine<> HealByJewels(int32_t cost, std::string healedTextKey);
    /// The video heal: refusals, the video of `placement` watched to its reward, the call, then the healed notice.
    Routine<> HealByVideo(Util::AdUtil::Type placement, std::string healedTextKey);

    virtual bool CanShowVideo() const = 0;
    /// Tells the player why nothing can be healed now and sets `refused`; leaves it false when a heal may go ahead.
    virtual Routine<> Refuse(bool& refused) = 0;
    virtual NetworkService::ApiCall<> SendHeal(INetworkManager& network, Payment payment) = 0;
    /// What the server's heal is followed by while the block key is still held.
    virtual void OnHealAccepted(Payment /*payment*/) {}
    virtual std::string HealedTitleKey() const = 0;
    /// After the player has read the healed notice, before the popup closes.
    virtual void OnHealShown() {}

private:
    Routine<> WaitForVideo();
    Routine<> SendAndShowHealed(INetworkManager* network, Payment payment, std::string healedTextKey);
};

}  // namespace Vesk
