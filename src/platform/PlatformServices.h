#pragma once

// The outside services the game talks to, and which kind of device it runs on. Each service is an interface of ours;
// the app installs the set once before the root object is made, and tests install fakes and may claim to be a phone,
// so the phone branches of every adapter run here too. Services that were not installed are the desktop stand-ins,
// on which nothing leaves the machine. The installed services must outlive their use. Main thread only.

#include <cstdint>

namespace Vesk {

class IStoreService;
class IAdMediationService;
class IAdQualityService;
class IConsentService;
class IAdConsentService;
class IAttributionService;
class IAnalyticsService;
class IOfferwallService;
class INotificationService;
class IWebViewService;
class IBrowserService;
class IShareService;
class IReviewService;

enum class DeviceKind : int32_t {
    Desktop = 0,
    Android = 1,
    Ios = 2,
};

struct PlatformServices {
    DeviceKind device = DeviceKind::Desktop;
    IStoreService* store = nullptr;
    IAdMediationService* adMediation = nullptr;
    IAdQualityService* adQuality = nullptr;
    IConsentService* consent = nullptr;
    IAdConsentService* adConsent = nullptr;
    IAttributionService* attribution = nullptr;
    IAnalyticsService* analytics = nullptr;
    IOfferwallService* offerwall = nullptr;
    INotificationService* notifications = nullptr;
    IWebViewService* webView = nullptr;
    IBrowserService* browser = nullptr;
    IShareService* share = nullptr;
    IReviewService* review = nullptr;

    /// Installs a set; every service left null becomes its desktop stand-in.
    static void Install(PlatformServices services);
    /// The installed set (the desktop stand-ins until something is installed).
    static const PlatformServices& Current();
    /// Back to the desktop stand-ins, which are made afresh (tests).
    static void Reset();
    /// Lets the desktop store's stand-in go, so that the next use makes it anew beside the key-value store then in
    /// use, as a new start of the program would. For a host that runs the game more than once in one process.
    static void ForgetStore();

    static bool IsMobile() { return Current().device != DeviceKind::Desktop; }
    static bool IsAndroid() { return Current().device == DeviceKind::Android; }
    static bool IsIos() { return Current().device == DeviceKind::Ios; }
};

}  // namespace Vesk
