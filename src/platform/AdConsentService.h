#pragma once

// The advertising-consent service: it learns whether the player's region needs a consent form, shows the form when
// it does, and tells whether ads may be requested. Answers come on the main thread, after the call that caused them
// has returned, or inside it on a stand-in.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vesk {

enum class AdConsentStatus : int {
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    Obtained = 3,
};

struct AdConsentRequest {
    /// The player is marked as under the age of consent.
    bool tagForUnderAgeOfConsent = false;
    /// Test settings: the region is taken to be the European Economic Area for these test devices.
    bool debugGeographyEea = false;
    std::vector<std::string> testDeviceHashedIds;
};

struct AdConsentError {
    int code = 0;
    std::string message;
};

class IAdConsentService {
public:
    using Done = std::function<void(std::optional<AdConsentError>)>;

    virtual ~IAdConsentService() = default;
    virtual AdConsentStatus GetConsentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual bool CanRequestAds() const = 0;
    /// Forgets what the service stored of earlier answers (test mode).
    virtual void Reset() = 0;
    /// Asks the service for the player's consent needs; `done` gets the error, or none.
    virtual void RequestConsentInfoUpdate(const AdConsentRequest& request, Done done) = 0;
    /// Shows the form when one is needed; `dismissed` gets the form's error, or none (also when no form was needed).
    virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
};

}  // namespace Vesk
