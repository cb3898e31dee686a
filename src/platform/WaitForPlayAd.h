#pragma once

// The wait of one rewarded video. Constructing it starts the video; the wait is over once the mediation has reported
// the video closed and an outcome is known: rewarded, failed to show, or nothing within ten seconds of the close. A
// video that fails to show ends as a failure even when no close follows. Off a phone it is born over, rewarded. The
// object must stay where it is while subscribed (hold it by pointer); its events end with it or with RemoveEvents.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Lifetime.h"
#include "platform/AdServices.h"
#include "platform/AdUtil.h"

namespace Vesk::Util {

enum class AdResult : int32_t {
    Default = 0,
    Success = 1,
    Failure = 2,
    TimeOut = 3,
};

class WaitForPlayAd final : public Lifetime {  // NOLINT(cppcoreguidelines-virtual-class-destructor)
public:
    static constexpr int TIME_OUT_SECONDS = 10;
    static constexpr int ERROR_CODE_UNAVAILABLE = -1;
    static constexpr int ERROR_CODE_NO_ADS_TO_SHOW = 509;
    static constexpr int ERROR_CODE_INTERSTITIAL_LOAD_FAIL_SERVER = 510;
    static constexpr int ERROR_CODE_NO_CONNECTION = 520;
    static constexpr int ERROR_CODE_PACING_CAP_REACHED = 524;
    static constexpr int ERROR_CODE_DAILY_CAP_REACHED = 526;

    WaitForPlayAd(AdUtil::Type type, std::function<void()> onStartAd);
    ~WaitForPlayAd();
    WaitForPlayAd(const WaitForPlayAd&) = delete;
    WaitForPlayAd& operator=(const WaitForPlayAd&) = delete;

    bool KeepWaiting() const { return !_state->completed; }
    bool isCompleted() const { return _state->completed; }
    AdResult result() const { return _state->result; }
    const std::string& errorMessage() const { return _state->errorMessage; }
    void RemoveEvents();

    /// The failure text for a mediation error code: the error's explanation, a line break, and when to try again.
    static std::string ErrorMessageOf(int errorCode);

private:
    /// What the watches share with the wait; they run on the static runner and may outlive it.
    struct State {
        AdResult result = AdResult::Default;
        bool completed = false;
        bool watching = false;
        std::string errorMessage;
    };

    void OnOpened(const AdInfo& info);
    void OnClosed(const AdInfo& info);
    void OnShowFailed(const AdError& error, const AdInfo& info);
    void OnRewarded(const AdInfo& info);
    void SetErrorMassage(int errorCode);
    void StartWatches();

    std::function<void()> _onStartAd;
    bool _isAddEvent = false;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Vesk::Util
