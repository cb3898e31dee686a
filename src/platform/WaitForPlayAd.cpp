/*
 * Turns the mediation's separate events into one outcome that a caller can poll. The constructor
 * subscribes and shows the video; the event handlers write the result into a shared state, and a
 * close or a failed show starts two watches on the static runner. One watch waits for a result and
 * then marks the state completed, the other supplies a time-out result if none arrives. The
 * watches hold the state rather than the wait itself, so they can finish after the wait has been
 * destroyed.
 */
#include "platform/WaitForPlayAd.h"

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "framework/FrameworkDebug.h"
#include "framework/LocalizeUtil.h"
#include "framework/StaticRoutineRunner.h"
#include "platform/PlatformServices.h"

namespace Vesk::Util {
namespace {

IAdMediationService& Mediation() {
    return *PlatformServices::Current().adMediation;
}

}  // namespace

// Off a phone nothing is subscribed or shown, and `onStartAd` is not called; the state is
// completed before the constructor returns.
WaitForPlayAd::WaitForPlayAd(AdUtil::Type type, std::function<void()> onStartAd) : _onStartAd(std::move(onStartAd)) {
    if (!AdUtil::IsMobile()) {
        _state->result = AdResult::Success;
        _state->completed = true;
        return;
    }
    // Subscribing comes before the show call, so an event raised from inside that call still
    // reaches this object.
    if (!_isAddEvent) {
        IAdMediationService& mediation = Mediation();
        mediation.onAdOpened.AddListener(*this, &WaitForPlayAd::OnOpened);
        mediation.onAdClosed.AddListener(*this, &WaitForPlayAd::OnClosed);
        mediation.onAdShowFailed.AddListener(*this, &WaitForPlayAd::OnShowFailed);
        mediation.onAdRewarded.AddListener(*this, &WaitForPlayAd::OnRewarded);
        _isAddEvent = true;
    }
    Mediation().ShowRewardedVideo(AdUtil::PlacementOf(type));
}

WaitForPlayAd::~WaitForPlayAd() {
    RemoveEvents();
}

// Can be called repeatedly: the flag makes a second call do nothing, which matters because both
// the completion watch and the destructor call it.
void WaitForPlayAd::RemoveEvents() {
    if (!_isAddEvent) {
        return;
    }
    IAdMediationService& mediation = Mediation();
    mediation.onAdOpened.RemoveListeners(*this);
    mediation.onAdClosed.RemoveListeners(*this);
    mediation.onAdShowFailed.RemoveListeners(*this);
    mediation.onAdRewarded.RemoveListeners(*this);
    _isAddEvent = false;
}

void WaitForPlayAd::OnOpened(const AdInfo& info) {
    FrameworkDebug::Log("WaitForAdPlay - onAdOpenedEvent {}", info.ToString());
    if (_onStartAd) {
        _onStartAd();
    }
}

// Records the reward but does not end the wait; completion follows once a close starts the
// watches. A reward that arrives shortly after the close still counts, because the watches are
// then looking for it.
void WaitForPlayAd::OnRewarded(const AdInfo& info) {
    FrameworkDebug::Log("WaitForAdPlay - onAdRewardedEvent {}", info.ToString());
    _state->result = AdResult::Success;
}

// The result is written before the watches start, so the completion watch finds it at its first
// check and the time-out never applies.
void WaitForPlayAd::OnShowFailed(const AdError& error, const AdInfo& info) {
    FrameworkDebug::Log("WaitForAdPlay - onAdShowFailedEvent {} {}", error.code, info.ToString());
    _state->result = AdResult::Failure;
    SetErrorMassage(error.code);
    // A video that failed to show may never report a close; the outcome is known, so the wait ends now.
    StartWatches();
}

void WaitForPlayAd::OnClosed(const AdInfo& info) {
    FrameworkDebug::Log("WaitForAdPlay - onAdClosedEvent {}", info.ToString());
    StartWatches();
}

namespace {

// Checks before it waits, so an outcome that is already known completes without a further frame.
Routine<> CompletionWatch(std::function<bool()> pending, std::function<void()> complete) {
    while (pending()) {
        co_await NextFrame{};
    }
    complete();
}

Routine<> TimeOutWatch(std::function<bool()> completed, std::function<void()> timeOut) {
    double elapsed = 0;
    while (!completed()) {
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
        // The loop goes on after the time-out until the completion watch has set `completed`, so
        // `timeOut` may run more than once and must tolerate that. With frames of 0.5 seconds it
        // first runs after the twentieth.
        if (elapsed >= WaitForPlayAd::TIME_OUT_SECONDS) {
            timeOut();
        }
    }
}

}  // namespace

// A failed show followed by a close calls this twice; `watching` keeps it to one pair of watches,
// so the ten seconds are counted once, from the first call.
void WaitForPlayAd::StartWatches() {
    if (_state->watching) {
        return;
    }
    _state->watching = true;
    const std::shared_ptr<State> state = _state;
    // `self` may be used only after this token has been checked, since the wait can be destroyed
    // while the watches run.
    const Lifetime::Token alive = LifeToken();
    WaitForPlayAd* self = this;
    const bool mobile = AdUtil::IsMobile();
    (void)StaticRoutineRunner::StartStaticRoutine(
        CompletionWatch([state] { return state->result == AdResult::Default; },
                        [state, alive, self, mobile] {
                            // The wait may be gone (its popup closed); its events went with it then.
                            if (mobile && !alive.expired()) {
                                self->RemoveEvents();
                            }
                            // Set last, so the subscriptions of a living wait are already gone
                            // when `KeepWaiting` turns false.
                            state->completed = true;
                        }));
    (void)StaticRoutineRunner::StartStaticRoutine(TimeOutWatch([state] { return state->completed; },
                                                               [state] {
                                                                   // Only an outcome still open becomes a time-out; a
                                                                   // reward or failure recorded meanwhile stays as it
                                                                   // is.
                                                                   if (state->result == AdResult::Default) {
                                                                       state->result = AdResult::TimeOut;
                                                                       state->errorMessage = LocalizeUtil::GetText(
                                                                           "video_not_get_reward");
                                                                   }
                                                               }));
}

// Builds two text keys from the code. For 526 they are `reward_video_error_daily_cap_reached` and
// `reward_video_try_again_tomorrow`; a code without a case, such as -1, gives the endings
// `undefined` and `later`. A new case needs both of its texts to exist under these prefixes.
std::string WaitForPlayAd::ErrorMessageOf(int errorCode) {
    const char* error = "undefined";
    const char* retry = "later";
    switch (errorCode) {
        case ERROR_CODE_NO_ADS_TO_SHOW:
            error = "no_ads";
            break;
        case ERROR_CODE_INTERSTITIAL_LOAD_FAIL_SERVER:
            error = "load_fail_server";
            break;
        case ERROR_CODE_NO_CONNECTION:
            error = "no_connection";
            break;
        case ERROR_CODE_PACING_CAP_REACHED:
            error = "pacing_cap_reached";
            break;
        case ERROR_CODE_DAILY_CAP_REACHED:
            error = "daily_cap_reached";
            retry = "tomorrow";
            break;
        default:
            break;
    }
    return LocalizeUtil::GetText(std::string("reward_video_error_") + error) + "\n" +
           LocalizeUtil::GetText(std::string("reward_video_try_again_") + retry);
}

void WaitForPlayAd::SetErrorMassage(int errorCode) {
    _state->errorMessage = ErrorMessageOf(errorCode);
}

}  // namespace Vesk::Util
