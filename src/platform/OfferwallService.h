#pragma once

// The offerwall service: a connection it makes on its own, a user id it confirms, placements whose content is asked
// for and shown, event and purchase tracking, and the push token. Notices come on the main thread, after the call that
// caused them has returned.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Signal.h"

namespace Vesk {

/// One placement of the service, by name.
class IOfferwallPlacement {
public:
    virtual ~IOfferwallPlacement() = default;
    virtual const std::string& Name() const = 0;
    /// Whether the last request found content for it.
    virtual bool IsContentAvailable() const = 0;
    /// Whether that content is ready to be shown.
    virtual bool IsContentReady() const = 0;
};

struct OfferwallTrackedEvent {
    std::string category;
    std::string name;
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, double>> namedValues;
    double value = 0;
};

class IOfferwallService {
public:
    virtual ~IOfferwallService() = default;

    virtual bool IsConnected() const = 0;
    virtual void SetDebugMode(bool debug) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserLevel(int32_t level) = 0;
    virtual void SetPushToken(const std::string& token) = 0;

    virtual std::shared_ptr<IOfferwallPlacement> CreatePlacement(const std::string& name) = 0;
    virtual void RequestContent(const std::shared_ptr<IOfferwallPlacement>& placement) = 0;
    virtual void ShowContent(const std::shared_ptr<IOfferwallPlacement>& placement) = 0;

    virtual void TrackEvent(const OfferwallTrackedEvent& event) = 0;
    /// An Android store purchase: the purchase data text and its signature.
    virtual void TrackAndroidPurchase(const std::string& purchaseData, const std::string& signature) = 0;
    virtual void TrackIosPurchase(const std::string& productId, const std::string& currencyCode, double price,
                                  const std::string& transactionId) = 0;

    Signal<> onConnectSucceeded;
    Signal<const std::string&> onConnectFailed;
    Signal<const std::string&> onUserIdSucceeded;  // the user id confirmed
    Signal<const std::string&> onUserIdFailed;
    Signal<const std::shared_ptr<IOfferwallPlacement>&> onRequestSucceeded;
    Signal<const std::shared_ptr<IOfferwallPlacement>&, const std::string&> onRequestFailed;
    Signal<const std::shared_ptr<IOfferwallPlacement>&> onContentReady;
    Signal<const std::shared_ptr<IOfferwallPlacement>&> onContentShown;
    Signal<const std::shared_ptr<IOfferwallPlacement>&> onContentDismissed;
};

}  // namespace Vesk
