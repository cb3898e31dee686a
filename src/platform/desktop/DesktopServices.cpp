/*
 * Stands in for the phone's services on a desktop: most calls only write a debug line, and
 * requests that need an answer get a fixed one. Where a callback or event is answered, that
 * happens before the call returns, so callers must have their listeners and state ready
 * beforehand. Opening a page is the exception, since it really goes out to the system through SDL.
 * Parameters that carry ids, tokens, keys or receipts are left unnamed or unused, which keeps them
 * out of the log.
 */
#include "platform/desktop/DesktopServices.h"

#include <string>

#include <SDL.h>

#include "framework/FrameworkDebug.h"
#include "platform/Browser.h"

namespace Vesk {
namespace {

/// An outside service's line in the debug log. Callers pass no user id, token or key.
void Note(std::string_view service, std::string_view what) {
    FrameworkDebug::Log("{} (desktop, nothing sent): {}", service, what);
}

// Gives `a=1, b=2`, and an empty text for no parameters. The separator depends on the text so far,
// which is never empty after the first entry because of its `=`.
std::string Join(const EventParameters& parameters) {
    std::string text;
    for (const auto& [name, value] : parameters) {
        text += text.empty() ? "" : ", ";
        text += name;
        text += '=';
        text += value;
    }
    return text;
}

std::string Join(const std::vector<AnalyticsParameter>& parameters) {
    std::string text;
    for (const auto& parameter : parameters) {
        text += (text.empty() ? "" : ", ") + parameter.name + "=" + parameter.value;
    }
    return text;
}

// Reports neither available nor ready content, in line with `RequestContent`, which fails for
// every placement.
class DesktopPlacement final : public IOfferwallPlacement {
public:
    explicit DesktopPlacement(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const override { return _name; }
    bool IsContentAvailable() const override { return false; }
    bool IsContentReady() const override { return false; }

private:
    std::string _name;
};

}  // namespace

// `WaitForPlayAd` writes this text into the log with each mediation event it receives.
std::string AdInfo::ToString() const {
    return "adNetwork=" + adNetwork + ", placement=" + placementName;
}

// No opened, closed or rewarded event follows. `WaitForPlayAd` does not depend on one here,
// because off a phone it is completed before it would call this.
void DesktopAdMediation::ShowRewardedVideo(const std::string& placementName) {
    Note("ad mediation", "show " + placementName);
}

void DesktopAdQuality::Initialize(const std::string& /*appKey*/, const AdQualityConfig& config) {
    Note("ad quality", "start");
    if (config.adQualitySdkInit) {
        // Success is reported from inside `Initialize`, so the config's listener must already be
        // able to take it.
        config.adQualitySdkInit->adQualitySdkInitSuccess();
    }
}

void DesktopAdQuality::ChangeUserId(const std::string& /*userId*/) {
    Note("ad quality", "user id changed");
}

void DesktopConsent::RequestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> done) {
    // Nothing is tracked here, so the desktop answers at once that tracking is not allowed.
    _status = TrackingAuthorizationStatus::Denied;
    // The status is stored before `done` runs, and `done` may be empty.
    if (done) {
        done(_status);
    }
}

void DesktopAttribution::SetIsDebug(bool debug) {
    Note("attribution", debug ? "debug on" : "debug off");
}

// The listener is not kept, so no attribution result arrives through it later.
void DesktopAttribution::InitSdk(const std::string& /*devKey*/, const std::string& /*appId*/,
                                 IAttributionListener* /*listener*/) {
    Note("attribution", "init");
}

void DesktopAttribution::SetCustomerUserId(const std::string& /*id*/) {
    Note("attribution", "customer user id set");
}

void DesktopAttribution::StartSdk() {
    Note("attribution", "start");
}

void DesktopAttribution::SendEvent(const std::string& name, const EventParameters& parameters) {
    Note("attribution", "event " + name + " {" + Join(parameters) + "}");
}

void DesktopAttribution::GenerateUserInviteLink(const EventParameters& /*parameters*/, IAttributionListener* listener) {
    Note("attribution", "invite link");
    if (listener != nullptr) {
        // Answers with a failure at once, so a caller waiting for the link is not left without a
        // reply.
        listener->onInviteLinkGeneratedFailure("no invite links on a desktop");
    }
}

void DesktopAnalytics::SetTokenRegistrationOnInitEnabled(bool enabled) {
    Note("analytics", enabled ? "token registration on" : "token registration off");
}

void DesktopAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    Note("analytics", "dependency check");
    if (done) {
        // Reports the dependencies as unavailable, so a caller that checks the status does not go
        // on as if analytics were running.
        done(DependencyStatus::UnavailableOther);
    }
}

// `done` is dropped without being called, so nothing may wait for a token here.
void DesktopAnalytics::GetTokenAsync(std::function<void(std::string)> /*done*/) {
    Note("analytics", "no push token on a desktop");
}

void DesktopAnalytics::SetUserId(const std::string& /*userId*/) {
    Note("analytics", "user id set");
}

void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Note("analytics", "event " + name + " {" + Join(parameters) + "}");
}

void DesktopOfferwall::SetDebugMode(bool debug) {
    Note("offerwall", debug ? "debug on" : "debug off");
}

void DesktopOfferwall::SetUserId(const std::string& /*userId*/) {
    Note("offerwall", "user id set");
}

void DesktopOfferwall::SetUserLevel(int32_t level) {
    Note("offerwall", "user level " + std::to_string(level));
}

void DesktopOfferwall::SetPushToken(const std::string& /*token*/) {
    Note("offerwall", "push token set");
}

std::shared_ptr<IOfferwallPlacement> DesktopOfferwall::CreatePlacement(const std::string& name) {
    Note("offerwall", "placement " + name);
    return std::make_shared<DesktopPlacement>(name);
}

// The failure is raised inside this call, so a listener added to `onRequestFailed` afterwards
// misses it. The placement is dereferenced and must not be null.
void DesktopOfferwall::RequestContent(const std::shared_ptr<IOfferwallPlacement>& placement) {
    Note("offerwall", "request " + placement->Name());
    onRequestFailed.Invoke(placement, "no offerwall on a desktop");
}

void DesktopOfferwall::ShowContent(const std::shared_ptr<IOfferwallPlacement>& placement) {
    Note("offerwall", "show " + placement->Name());
}

void DesktopOfferwall::TrackEvent(const OfferwallTrackedEvent& event) {
    Note("offerwall", "event " + event.category + "/" + event.name);
}

// Both arguments belong to the purchase's proof and stay out of the log.
void DesktopOfferwall::TrackAndroidPurchase(const std::string& /*purchaseData*/, const std::string& /*signature*/) {
    Note("offerwall", "purchase");
}

void DesktopOfferwall::TrackIosPurchase(const std::string& productId, const std::string& currencyCode, double price,
                                        const std::string& /*transactionId*/) {
    // `std::to_string` writes six decimals, so a price of 1.99 is logged as 1.990000. The
    // transaction id is left out.
    Note("offerwall", "purchase " + productId + " " + std::to_string(price) + " " + currencyCode);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    Note("notifications", "channel " + channel.id);
}

// The text goes to the debug log only; no notification appears on the desktop.
void DesktopNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    Note("notifications", "on " + channelId + ": " + notification.text);
}

void DesktopNotifications::CancelAllNotifications() {
    Note("notifications", "cancel all");
}

void DesktopAdConsent::RequestConsentInfoUpdate(const AdConsentRequest& /*request*/, Done done) {
    // Set before `done` runs, so the status is already settled when the caller continues. The
    // empty optional carries no error.
    _status = AdConsentStatus::NotRequired;
    if (done) {
        done(std::nullopt);
    }
}

// No form is shown, so the caller is told at once that it is dismissed and its start-up can go on.
void DesktopAdConsent::LoadAndShowConsentFormIfRequired(Done dismissed) {
    if (dismissed) {
        dismissed(std::nullopt);
    }
}

// Permission counts as granted although nothing is displayed, so the code that schedules
// notifications can run on a desktop too.
void DesktopNotifications::RequestPermission(std::function<void(bool granted)> done) {
    if (done) {
        done(true);
    }
}

// The address must pass `Browser::IsOpenable` before the system sees it; a refused one returns
// false without a log line.
bool DesktopBrowser::OpenURL(const std::string& url) {
    if (!Browser::IsOpenable(url)) {
        return false;
    }
    // SDL returns 0 when the request was handed over. That does not tell whether the page loaded,
    // so true means no more than that.
    if (SDL_OpenURL(url.c_str()) != 0) {
        FrameworkDebug::LogError(fmt::format("browser: could not open the page: {}", SDL_GetError()));
        return false;
    }
    return true;
}

// Has no result to report, so a caller cannot tell from it that nothing was shared.
void DesktopShare::ShareText(const std::string& text) {
    // The text carries the user id, so it is not logged.
    (void)text;
    Note("share", "share sheet asked for");
}

void DesktopReview::RequestReviewFlow(std::function<void(Result)> done) {
    // There is no store to review the game in.
    if (done) {
        done({.ok = false, .errorCode = ERROR_NOT_AVAILABLE});
    }
}

// Gives the same failure as the request, so a caller that launches without checking the request's
// result still gets an answer.
void DesktopReview::LaunchReviewFlow(std::function<void(Result)> done) {
    if (done) {
        done({.ok = false, .errorCode = ERROR_NOT_AVAILABLE});
    }
}

}  // namespace Vesk
