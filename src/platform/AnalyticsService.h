#pragma once

// The analytics and push-messaging service. Its dependency check and its token fetch answer on a worker thread of the
// service, not on the main thread: whoever takes those answers must hand them to the main thread itself. Every other
// call and notice is on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Signal.h"

namespace Vesk {

enum class DependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

/// A named text value of an event.
struct AnalyticsParameter {
    std::string name;
    std::string value;
    bool operator==(const AnalyticsParameter&) const = default;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    /// `done` may run on any thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// `done` may run on any thread; it is given the token.
    virtual void GetTokenAsync(std::function<void(std::string)> done) = 0;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// The service's standard level-up event name and its level parameter's name.
    static constexpr const char* EVENT_LEVEL_UP = "level_up";
    static constexpr const char* PARAMETER_LEVEL = "level";

    /// Push notices, on the main thread once subscribed.
    Signal<const std::string&> onTokenReceived;
    Signal<const std::string&> onMessageReceived;
};

}  // namespace Vesk
