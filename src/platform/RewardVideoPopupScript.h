#pragma once

// The popup that runs one rewarded video, or skips it while the monthly pass is active, and reports success. The
// background music pauses for the video and resumes when the popup goes. Closing it by its button before the outcome
// gives no reward.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/AdUtil.h"

namespace Vesk {
class Button;
class IPopupManager;
class PopupScript;
}  // namespace Vesk

namespace Vesk::Util {
class WaitForPlayAd;
}

namespace Vesk {

class RewardVideoPopupScript final : public Component {
public:
    static constexpr int WAIT_FOR_COMPLETE_FRAMES = 300;

    void Bind(Binder& bind) override;
    void Init(Util::AdUtil::Type type, std::function<void(int64_t)> OnRewardVideoFinish);
    void Close(bool result);
    void OnBtnClose();

    bool IsSuccess() const { return _isSuccess; }
    bool IsMonthlyPassEnabled() const { return _isMonthlyPassEnabled; }
    PopupScript* Popup() const;
    bool isStarted() const { return _isStarted; }
    bool IsHintShown() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Routine<> StartAd();

    Ref<Button> closeButton;
    Ref<Node> textObj;
    Util::AdUtil::Type type = Util::AdUtil::Type::INVALID;
    std::function<void(int64_t)> _onRewardVideoFinish;
    int waitInitStartFrames = 0;
    bool _isStarted = false;
    bool _isSuccess = false;
    bool _isMonthlyPassEnabled = false;
    bool _closed = false;
    std::vector<std::function<void()>> OnDestroying;
    std::shared_ptr<Util::WaitForPlayAd> _wait;
    RoutineHandle _startAd;
};

/// Plays one rewarded video of `type` in the popup made from the template at `address`, and waits until that popup
/// has closed. When no video can be played the player is told so and no popup is made. Gives the closed popup, whose
/// result stays readable, or none when no video could be played.
Routine<std::shared_ptr<RewardVideoPopupScript>> PlayRewardVideo(IPopupManager& popups, Util::AdUtil::Type type,
                                                                 std::string address);

}  // namespace Vesk
