/*
 * Plays one rewarded ad inside a popup and records whether a reward was earned. PlayRewardVideo
 * checks availability, creates the popup, calls Init and waits for it to close. OnStart either
 * succeeds at once on an active monthly pass, or pauses the music and starts StartAd, whose
 * awaited result decides the outcome. The outcomes, the close button and the back key all end in
 * Close, and OnDestroy runs the clean-up steps collected in OnDestroying.
 */
#include "platform/RewardVideoPopupScript.h"

#include "core/Time.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/UiManagers.h"
#include "platform/WaitForPlayAd.h"

namespace Vesk {

// The popup's own PopupScript sits beside it on the template's root.
static const bool REGISTERED = [] {
    RegisterScript("RewardVideoPopupScript", [](Node& node) -> Component& {
        // Added first, so Popup() can find it when Bind hands over the content node.
        node.AddComponent<PopupScript>();
        return node.AddComponent<RewardVideoPopupScript>();
    });
    return true;
}();

void RewardVideoPopupScript::Bind(Binder& bind) {
    bind.Child("close", closeButton);
    bind.Child("hint", textObj);
    if (PopupScript* popup = Popup()) {
        bind.Optional("content", popup->contentRoot);
    }
}

PopupScript* RewardVideoPopupScript::Popup() const {
    return GetComponent<PopupScript>();
}

bool RewardVideoPopupScript::IsHintShown() const {
    return textObj && textObj->ActiveSelf();
}

void RewardVideoPopupScript::Init(Util::AdUtil::Type adType, std::function<void(int64_t)> OnRewardVideoFinish) {
    FrameworkDebug::Log("RewardVideoPopupScript: Init");
    type = adType;
    _onRewardVideoFinish = std::move(OnRewardVideoFinish);
}

void RewardVideoPopupScript::OnCreate() {
    if (closeButton) {
        closeButton->onClick.AddListener(*this, &RewardVideoPopupScript::OnBtnClose);
    }
    if (PopupScript* popup = Popup()) {
        popup->onBackKey.AddListener(*this, &RewardVideoPopupScript::OnBtnClose);
    }
    if (textObj) {
        if (auto* label = textObj->GetComponent<Label>()) {
            label->SetText(LocalizeUtil::GetText("reward_video_hint"));
        }
        textObj->SetActive(false);
    }
}

void RewardVideoPopupScript::OnStart() {
    const auto user = UserData::Instance();
    if (user && UserDataLogic::IsMonthlyPassActive(*user, Clock::NowUnixMilliseconds())) {
        // The flags are set before Close, so whoever the closing wakes reads the final result.
        // Returning here leaves the music playing and registers no resume step.
        _isSuccess = true;
        _isMonthlyPassEnabled = true;
        Close(true);
        FrameworkDebug::Log("RewardVideoPopupScript: マンスリーパス有効なので動画スキップ");
        return;
    }
    if (ISoundManager* sound = UiManagers::Current().sound) {
        sound->PauseBgm();
    }
    _startAd = StartRoutine(StartAd());
    // The sound manager is looked up again when the popup goes, rather than held as a pointer that
    // may have ended by then.
    OnDestroying.emplace_back([] {
        if (ISoundManager* sound = UiManagers::Current().sound) {
            sound->ResumeBgm();
        }
    });
}

void RewardVideoPopupScript::OnFrame() {
    if (_isStarted) {
        return;
    }
    // Counts 300 frames and shows the hint on the 301st, about 5 seconds at 60 frames per second.
    // Once the ad has started, the early return above keeps the hint from coming back.
    if (waitInitStartFrames >= WAIT_FOR_COMPLETE_FRAMES) {
        if (textObj && !textObj->ActiveSelf()) {
            textObj->SetActive(true);
        }
    } else {
        ++waitInitStartFrames;
    }
}

Routine<> RewardVideoPopupScript::StartAd() {
    FrameworkDebug::Log("RewardVideoPopupScript: StartAd");
    const Ref<RewardVideoPopupScript> self(this);
    // The callback is handed to the wait and may outlast the popup, so it reaches the popup
    // through the Ref and checks it first.
    _wait = std::make_shared<Util::WaitForPlayAd>(type, [self] {
        if (RewardVideoPopupScript* popup = self.Get()) {
            popup->_isStarted = true;
            if (popup->textObj) {
                popup->textObj->SetActive(false);
            }
        }
    });
    // Weak, so the clean-up step does not keep the wait alive; if the wait still exists at
    // destruction, its events are removed.
    const std::weak_ptr<Util::WaitForPlayAd> wait = _wait;
    OnDestroying.emplace_back([wait] {
        if (const auto alive = wait.lock()) {
            alive->RemoveEvents();
        }
    });
    co_await _wait;
    switch (_wait->result()) {
        case Util::AdResult::Success:
            _isSuccess = true;
            Close(true);
            break;
        case Util::AdResult::Failure:
        case Util::AdResult::TimeOut:
            if (IPopupManager* popups = UiManagers::Current().popups) {
                // Awaited before Close, so this popup stays until the message has been dealt with.
                co_await popups->ShowMessagePopup(LocalizeUtil::GetText("video_not_play_title"), _wait->errorMessage(),
                                                  "OK");
            }
            Close(_isSuccess);
            break;
        case Util::AdResult::Default:
            Close(_isSuccess);
            break;
    }
}

void RewardVideoPopupScript::Close(bool result) {
    FrameworkDebug::Log("RewardVideoPopupScript: Close");
    // The callback runs before the popup closes and gets the current time in Unix milliseconds; a
    // false result skips it and just closes.
    if (result && _onRewardVideoFinish) {
        _onRewardVideoFinish(Clock::NowUnixMilliseconds());
    }
    if (PopupScript* popup = Popup()) {
        popup->Close();
    }
}

void RewardVideoPopupScript::OnBtnClose() {
    FrameworkDebug::Log("RewardVideoPopupScript: OnBtnClose");
    Close(_isSuccess);
}

void RewardVideoPopupScript::OnDestroy() {
    // Swapped for an empty list first, so the steps run once even if this is called again, and a
    // step that adds another does not disturb the loop.
    for (const auto& step : std::exchange(OnDestroying, {})) {
        step();
    }
}

Routine<std::shared_ptr<RewardVideoPopupScript>> PlayRewardVideo(IPopupManager& popups, Util::AdUtil::Type type,
                                                                 std::string address) {
    if (!Util::AdUtil::AreRewardVideosAvailable()) {
        co_await popups.ShowMessagePopup(LocalizeUtil::GetText("video_not_play_title"),
                                         LocalizeUtil::GetText("video_not_available"), "OK");
        co_return nullptr;
    }
    auto& video = Instantiate<RewardVideoPopupScript>(address);
    // No callback is given: the caller reads IsSuccess() from the returned popup instead.
    video.Init(type, {});
    // Shared, so that the result outlives the popup's node.
    auto watched = std::static_pointer_cast<RewardVideoPopupScript>(video.shared_from_this());
    co_await popups.ShowPopup(video.Popup());
    co_return watched;
}

}  // namespace Vesk
