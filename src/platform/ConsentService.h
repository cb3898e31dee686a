#pragma once

// The iOS tracking permission. The answer comes on the main thread; a stand-in may give it inside the request.

#include <cstdint>
#include <functional>

namespace Vesk {

enum class TrackingAuthorizationStatus : int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

class IConsentService {
public:
    virtual ~IConsentService() = default;
    virtual TrackingAuthorizationStatus GetTrackingAuthorizationStatus() const = 0;
    virtual void RequestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> done) = 0;
};

}  // namespace Vesk
