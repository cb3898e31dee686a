#pragma once

// The desktop stand-ins of the outside services. Nothing leaves the machine: analytics, attribution and the offerwall
// only log (never a user id or a token), a video is never asked for (the adapters succeed off a phone), consent and
// the notification permission answer at once, the browser is the system's, sharing only logs, and there is no store
// review to launch.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/AdConsentService.h"
#include "platform/AdServices.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/ConsentService.h"
#include "platform/DeviceServices.h"
#include "platform/NotificationService.h"
#include "platform/OfferwallService.h"

namespace Vesk {

class DesktopAdMediation final : public IAdMediationService {
public:
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(const std::string& placementName) override;
};

class DesktopAdQuality final : public IAdQualityService {
public:
    void Initialize(const std::string& appKey, const AdQualityConfig& config) override;
    void ChangeUserId(const std::string& userId) override;
};

class DesktopConsent final : public IConsentService {
public:
    TrackingAuthorizationStatus GetTrackingAuthorizationStatus() const override { return _status; }
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> done) override;

private:
    TrackingAuthorizationStatus _status = TrackingAuthorizationStatus::NotDetermined;
};

/// No ads are shown on the desktop, so no region needs a form: every request answers at once without one.
class DesktopAdConsent final : public IAdConsentService {
public:
    AdConsentStatus GetConsentStatus() const override { return _status; }
    bool IsConsentFormAvailable() const override { return false; }
    bool CanRequestAds() const override { return _status != AdConsentStatus::Unknown; }
    void Reset() override { _status = AdConsentStatus::Unknown; }
    void RequestConsentInfoUpdate(const AdConsentRequest& request, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;

private:
    AdConsentStatus _status = AdConsentStatus::Unknown;
};

class DesktopAttribution final : public IAttributionService {
public:
    void SetIsDebug(bool debug) override;
    void InitSdk(const std::string& devKey, const std::string& appId, IAttributionListener* listener) override;
    void SetCustomerUserId(const std::string& id) override;
    void StartSdk() override;
    void SendEvent(const std::string& name, const EventParameters& parameters) override;
    void GenerateUserInviteLink(const EventParameters& parameters, IAttributionListener* listener) override;
};

class DesktopAnalytics final : public IAnalyticsService {
public:
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void GetTokenAsync(std::function<void(std::string)> done) override;
    void SetUserId(const std::string& userId) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
};

class DesktopOfferwall final : public IOfferwallService {
public:
    bool IsConnected() const override { return false; }
    void SetDebugMode(bool debug) override;
    void SetUserId(const std::string& userId) override;
    void SetUserLevel(int32_t level) override;
    void SetPushToken(const std::string& token) override;
    std::shared_ptr<IOfferwallPlacement> CreatePlacement(const std::string& name) override;
    void RequestContent(const std::shared_ptr<IOfferwallPlacement>& placement) override;
    void ShowContent(const std::shared_ptr<IOfferwallPlacement>& placement) override;
    void TrackEvent(const OfferwallTrackedEvent& event) override;
    void TrackAndroidPurchase(const std::string& purchaseData, const std::string& signature) override;
    void TrackIosPurchase(const std::string& productId, const std::string& currencyCode, double price,
                          const std::string& transactionId) override;
};

class DesktopNotifications final : public INotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    void CancelAllNotifications() override;
    void RequestPermission(std::function<void(bool granted)> done) override;
};

/// The system's browser, for absolute http and https addresses only.
class DesktopBrowser final : public IBrowserService {
public:
    bool OpenURL(const std::string& url) override;
};

class DesktopShare final : public IShareService {
public:
    void ShareText(const std::string& text) override;
};

class DesktopReview final : public IReviewService {
public:
    static constexpr int ERROR_NOT_AVAILABLE = -1;
    void RequestReviewFlow(std::function<void(Result)> done) override;
    void LaunchReviewFlow(std::function<void(Result)> done) override;
};

}  // namespace Vesk
