#pragma once

// The marketing-attribution service: events with text parameters, a customer user id, and invite links. Its answers
// come on the main thread.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vesk {

/// Text parameters in the order they were added.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

/// Receives the service's conversion data, deep-link attribution and invite-link results.
class IAttributionListener {
public:
    virtual ~IAttributionListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    virtual void onInviteLinkGenerated(const std::string& link) = 0;
    virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
    virtual void onOpenStoreLinkGenerated(const std::string& link) = 0;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SetIsDebug(bool debug) = 0;
    virtual void InitSdk(const std::string& devKey, const std::string& appId, IAttributionListener* listener) = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void StartSdk() = 0;
    virtual void SendEvent(const std::string& name, const EventParameters& parameters) = 0;
    /// Answers through the listener's invite-link operations.
    virtual void GenerateUserInviteLink(const EventParameters& parameters, IAttributionListener* listener) = 0;
};

}  // namespace Vesk
