#include "platform/PlatformServices.h"

#include <filesystem>
#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "framework/FrameworkServices.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/DesktopStore.h"
#include "platform/desktop/DesktopWebView.h"

namespace Vesk {
namespace {

/// The desktop stand-ins, made on first use.
struct Desktop {
    // Held by pointer, unlike its neighbours, because it needs a folder to be built and can be
    // dropped alone by ForgetStore.
    std::unique_ptr<DesktopStore> store;
    DesktopAdMediation adMediation;
    DesktopAdQuality adQuality;
    DesktopConsent consent;
    DesktopAdConsent adConsent;
    DesktopAttribution attribution;
    DesktopAnalytics analytics;
    DesktopOfferwall offerwall;
    DesktopNotifications notifications;
    DesktopWebViewService webView;
    DesktopBrowser browser;
    DesktopShare share;
    DesktopReview review;
};

std::unique_ptr<Desktop>& DesktopSet() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

Desktop& DesktopStandIns() {
    auto& desktop = DesktopSet();
    if (!desktop) {
        desktop = std::make_unique<Desktop>();
    }
    return *desktop;
}

/// The open purchases are kept beside the device's key-value store, or in the user's data folder without one.
std::filesystem::path StoreFolder() {
    if (const KeyValueStore* store = FrameworkServices::Current().store) {
        // For a key-value file at data/save/kv.json this gives data/save.
        return store->FilePath().parent_path();
    }
    return KeyValueStore::UserDataFolder("vesk");
}

PlatformServices& Installed() {
    static PlatformServices services;
    return services;
}

bool& IsFilled() {
    static bool filled = false;
    return filled;
}

void Fill(PlatformServices& services) {
    Desktop& desktop = DesktopStandIns();
    if (services.store == nullptr) {
        if (!desktop.store) {
            // The folder is looked up at this moment, so the key-value store it should sit beside
            // has to be in place before the first Current() call that finds no store installed.
            desktop.store = std::make_unique<DesktopStore>(StoreFolder());
        }
        services.store = desktop.store.get();
    }
    // clang-format off
    if (services.adMediation == nullptr) { services.adMediation = &desktop.adMediation; }
    if (services.adQuality == nullptr) { services.adQuality = &desktop.adQuality; }
    if (services.consent == nullptr) { services.consent = &desktop.consent; }
    if (services.adConsent == nullptr) { services.adConsent = &desktop.adConsent; }
    if (services.attribution == nullptr) { services.attribution = &desktop.attribution; }
    if (services.analytics == nullptr) { services.analytics = &desktop.analytics; }
    if (services.offerwall == nullptr) { services.offerwall = &desktop.offerwall; }
    if (services.notifications == nullptr) { services.notifications = &desktop.notifications; }
    if (services.webView == nullptr) { services.webView = &desktop.webView; }
    if (services.browser == nullptr) { services.browser = &desktop.browser; }
    if (services.share == nullptr) { services.share = &desktop.share; }
    if (services.review == nullptr) { services.review = &desktop.review; }
    // clang-format on
}

}  // namespace

void PlatformServices::Install(PlatformServices services) {
    Installed() = services;
    IsFilled() = false;
}

const PlatformServices& PlatformServices::Current() {
    // The stand-ins are made lazily, so a set installed without a store does not open the store's file until a
    // store is wanted.
    if (!IsFilled()) {
        Fill(Installed());
        IsFilled() = true;
    }
    return Installed();
}

void PlatformServices::ForgetStore() {
    auto& desktop = DesktopSet();
    if (!desktop || !desktop->store) {
        return;
    }
    if (Installed().store == desktop->store.get()) {
        Installed().store = nullptr;
        IsFilled() = false;
    }
    desktop->store.reset();
}

void PlatformServices::Reset() {
    Installed() = {};
    IsFilled() = false;
    DesktopSet().reset();
}

}  // namespace Vesk
