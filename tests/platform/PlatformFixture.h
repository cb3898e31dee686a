/*
 * Gives adapter tests a controllable outside world. The fixture owns the fakes as members and
 * hands their addresses to PlatformServices; adapters call them there, and the test reads the
 * recorded calls or sets the answers beforehand through public fields. Some callbacks run inside
 * the call, while others are kept for the test to fire later. The set-up leaves a desktop device
 * and no root object, so a test calls Install for another device kind and MakeRoot when it needs
 * the game manager or the storage. The tear-down must unhook the fakes before the fixture and its
 * members go away.
 */
#pragma once

// The outside services as fakes that record what the adapters ask of them, and a fixture that installs them on a
// fresh engine with the popup, blocker and sound managers, a user state and the texts the adapters read. A test may
// claim to run on a phone, so the phone branches run against the fakes.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "core/Log.h"
#include "data/Constants.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageSetting.h"
#include "framework/popup/PopupFixture.h"
#include "platform/AdServices.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/ConsentService.h"
#include "platform/DeviceServices.h"
#include "platform/NotificationService.h"
#include "platform/OfferwallService.h"
#include "platform/PlatformServices.h"
#include "platform/ServiceKeys.h"
#include "platform/StoreService.h"
#include "platform/WebViewService.h"

namespace Vesk::Testing {

/// Installs made-up build keys. In a file of its own: the build's keys and the engine's key codes share a name.
void InstallTestKeys();

// One object plays the service, the controller and the extension provider, so a test sees the
// whole store conversation in one place.
class FakeStore final : public IStoreService, public IStoreController, public IStoreExtensionProvider {
public:
    // Null until Initialize has run, and borrowed: the listener must outlive its use here.
    IStoreListener* listener = nullptr;
    std::vector<std::string> registered;
    int initializeCalls = 0;
    std::vector<StoreProduct> products;
    std::vector<std::string> initiated;
    std::vector<StoreProduct> confirmed;

    // Only records the request. The listener hears nothing until the test calls Start, which lets
    // a test look at the state in between.
    void Initialize(IStoreListener& storeListener, std::vector<std::string> ids) override {
        ++initializeCalls;
        listener = &storeListener;
        registered = std::move(ids);
    }
    // Returns a copy of what the test put in products; the registered ids do not fill it.
    std::vector<StoreProduct> AllProducts() const override { return products; }
    // No purchase result follows by itself. A test that wants one calls the listener directly.
    void InitiatePurchase(const std::string& productId) override { initiated.push_back(productId); }
    void ConfirmPendingPurchase(const StoreProduct& product) override { confirmed.push_back(product); }
    // Null stands for a store without Apple extensions, on whichever device kind is installed.
    IAppleStoreExtensions* GetAppleExtensions() override { return nullptr; }

    // Needs an earlier Initialize, since it goes through the stored listener.
    void Start() { listener->OnInitialized(*this, *this); }
};

class FakeAdMediation final : public IAdMediationService {
public:
    bool available = false;
    std::vector<std::string> shown;
    bool IsRewardedVideoAvailable() override { return available; }
    // Recorded whether or not a video is available, so a test can tell if the adapter asked first.
    void ShowRewardedVideo(const std::string& placementName) override { shown.push_back(placementName); }
};

class FakeAdQuality final : public IAdQualityService {
public:
    std::vector<std::string> calls;
    void Initialize(const std::string& appKey, const AdQualityConfig& config) override {
        // Calls are flattened to text, so one comparison checks both content and order: key "k"
        // and user "7" give "init k 7". Other config fields are not recorded.
        calls.push_back("init " + appKey + " " + config.userId);
    }
    void ChangeUserId(const std::string& userId) override { calls.push_back("user " + userId); }
};

class FakeAttribution final : public IAttributionService {
public:
    // Events are kept apart from calls, so their order relative to the SDK calls is not visible.
    std::vector<std::pair<std::string, EventParameters>> events;
    std::vector<std::string> calls;
    std::string customerUserId;
    void SetIsDebug(bool debug) override { calls.emplace_back(debug ? "debug" : "nodebug"); }
    // The listener is not kept, so no attribution callback arrives through this route.
    void InitSdk(const std::string& devKey, const std::string& appId, IAttributionListener*) override {
        calls.push_back("init " + devKey + " " + appId);
    }
    void SetCustomerUserId(const std::string& id) override { customerUserId = id; }
    void StartSdk() override { calls.emplace_back("start"); }
    void SendEvent(const std::string& name, const EventParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    // Answers before returning, so the adapter must be ready for the link by the time it makes the
    // call. At least one parameter is required, as at(0) throws on an empty list, and only the
    // first value is recorded. A null listener is allowed and gets no link.
    void GenerateUserInviteLink(const EventParameters& parameters, IAttributionListener* listener) override {
        calls.push_back("invite " + parameters.at(0).second);
        if (listener != nullptr) {
            listener->onInviteLinkGenerated("https://invite.example/abc");
        }
    }
};

class FakeAnalytics final : public IAnalyticsService {
public:
    std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> events;
    std::string userId;
    std::vector<std::string> calls;
    // Holds the adapter's continuation until the test invokes it with the status of its choice. It
    // is empty before the check is requested, and calling an empty std::function throws. A second
    // request replaces the first.
    std::function<void(DependencyStatus)> dependencies;
    // Works like dependencies: the token arrives only when the test calls this.
    std::function<void(std::string)> token;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override {
        calls.emplace_back(enabled ? "auto on" : "auto off");
    }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        calls.emplace_back("check");
        dependencies = std::move(done);
    }
    void GetTokenAsync(std::function<void(std::string)> done) override {
        calls.emplace_back("token");
        token = std::move(done);
    }
    void SetUserId(const std::string& id) override { userId = id; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.emplace_back(name, parameters);
    }
};

class FakePlacement final : public IOfferwallPlacement {
public:
    explicit FakePlacement(std::string placementName) : name(std::move(placementName)) {}
    std::string name;
    // A new placement has content and is ready; a test turns either flag off to reach the other
    // branches.
    bool available = true;
    bool ready = true;
    const std::string& Name() const override { return name; }
    bool IsContentAvailable() const override { return available; }
    bool IsContentReady() const override { return ready; }
};

class FakeOfferwall final : public IOfferwallService {
public:
    // Starts disconnected, so a test that needs the connected path has to set this itself.
    bool connected = false;
    std::vector<std::string> calls;
    std::vector<OfferwallTrackedEvent> tracked;
    // Shared with the adapter, so changing its flags after CreatePlacement is seen on the
    // adapter's side. Null until a placement is made, and replaced by each new one.
    std::shared_ptr<FakePlacement> lastPlacement;
    bool IsConnected() const override { return connected; }
    void SetDebugMode(bool) override {}
    void SetUserId(const std::string& id) override { calls.push_back("user " + id); }
    void SetUserLevel(int32_t level) override { calls.push_back("level " + std::to_string(level)); }
    void SetPushToken(const std::string& token) override { calls.push_back("token " + token); }
    std::shared_ptr<IOfferwallPlacement> CreatePlacement(const std::string& name) override {
        calls.push_back("placement " + name);
        lastPlacement = std::make_shared<FakePlacement>(name);
        return lastPlacement;
    }
    void RequestContent(const std::shared_ptr<IOfferwallPlacement>& placement) override {
        calls.push_back("request " + placement->Name());
    }
    void ShowContent(const std::shared_ptr<IOfferwallPlacement>& placement) override {
        calls.push_back("show " + placement->Name());
    }
    void TrackEvent(const OfferwallTrackedEvent& event) override { tracked.push_back(event); }
    void TrackAndroidPurchase(const std::string& data, const std::string& signature) override {
        calls.push_back("purchase " + data + " " + signature);
    }
    // Keeps the product id alone. Android entries carry the purchase data and the signature after
    // the same "purchase " prefix, so the rest of the text shows which route was taken.
    void TrackIosPurchase(const std::string& productId, const std::string&, double, const std::string&) override {
        calls.push_back("purchase " + productId);
    }
};

class FakeNotifications final : public INotificationService {
public:
    std::vector<NotificationChannel> channels;
    // Pairs a notification with its channel id. Cancelling does not empty the list: it is a
    // history of what was sent, not of what is still pending.
    std::vector<std::pair<LocalNotification, std::string>> sent;
    int cancels = 0;
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void SendNotification(const LocalNotification& notification, const std::string& channelId) override {
        sent.emplace_back(notification, channelId);
    }
    void CancelAllNotifications() override { ++cancels; }
    // Grants the permission at once, inside the call.
    void RequestPermission(std::function<void(bool)> done) override { done(true); }
};

class FakeBrowser final : public IBrowserService {
public:
    std::vector<std::string> opened;
    // Reports success for any address, so the failure path of an adapter is not reached with this
    // fake.
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class FakeShare final : public IShareService {
public:
    std::vector<std::string> shared;
    void ShareText(const std::string& text) override { shared.push_back(text); }
};

class FakeReview final : public IReviewService {
public:
    // The results handed to the two callbacks. A test sets ok to false before the flow starts to
    // make that step fail.
    Result request{.ok = true};
    Result launch{.ok = true};
    int requests = 0;
    int launches = 0;
    // Counts first and then calls back inside the call, so the launch may already have been made
    // when this returns.
    void RequestReviewFlow(std::function<void(Result)> done) override {
        ++requests;
        done(request);
    }
    void LaunchReviewFlow(std::function<void(Result)> done) override {
        ++launches;
        done(launch);
    }
};

/// The device's little store, in memory.
class MemoryStorage final : public Component, public IStorageManager {
public:
    // Public so that a test can inspect the raw stored number, which LoadInt would hide behind a
    // default when the key is absent.
    std::map<int32_t, int32_t> ints;
    std::map<int32_t, std::string> strings;
    // User data is not kept: saving does nothing and loading gives two empty strings.
    void SaveUserData(std::string_view, std::string_view) override {}
    std::pair<std::string, std::string> LoadUserData() override { return {}; }
    void SaveString(WriteKey key, std::string_view value) override { strings[static_cast<int32_t>(key)] = value; }
    std::string LoadString(WriteKey key, std::string_view defaultValue) override {
        const auto found = strings.find(static_cast<int32_t>(key));
        return found == strings.end() ? std::string(defaultValue) : found->second;
    }
    void SaveInt(WriteKey key, int32_t value) override { ints[static_cast<int32_t>(key)] = value; }
    int32_t LoadInt(WriteKey key, int32_t defaultValue) override {
        const auto found = ints.find(static_cast<int32_t>(key));
        // The default applies only to a key that was never saved. A stored 0 comes back as 0, even
        // if the default is 1.
        return found == ints.end() ? defaultValue : found->second;
    }
};

class PlatformTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        InstallTestKeys();
        Constants::SDKKey::ServiceKeys::Install({.attribution_dev_key = "TestAttributionKey0000",
                                                 .attribution_app_id_ios = "123",
                                                 .ad_mediation_app_key_android = "0a1b2c3d4",
                                                 .ad_mediation_app_key_ios = "5e6f7a8b9"});
        // The process id and the test name keep test processes running side by side out of each
        // other's files. Removing the folder first clears leftovers if a process id comes round
        // again.
        folder =
            std::filesystem::temp_directory_path() / ("vesk-platform-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Templates");
        SetContentRoot(folder.string());
        LocalizeUtil::Reset();
        // Fixes the device language, so results do not depend on the machine that runs the tests.
        LocalizeUtil::SetSystemLanguageProvider([] { return std::string("ja_JP"); });
        user = std::make_shared<UserData>();
        user->userId = 123456789;
        user->uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
        // The fixture keeps its own pointer, so tests can change the player's state through user
        // afterwards.
        UserData::Load(user);
        Install(DeviceKind::Desktop);
    }

    void TearDown() override {
        GameManager::ResetForTesting();
        Constants::SERVER_NAME.clear();
        // PlatformServices holds raw pointers to this fixture's members, so they must be released
        // while those members still exist.
        PlatformServices::Reset();
        UserData::ResetInstance();
        LocalizeUtil::Reset();
        // The sink from CaptureLog captures this fixture and writes to logLines, so it has to be
        // removed before the fixture goes.
        Log::SetSink(nullptr);
        Log::SetEnabled(false);
        PopupTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    /// Every service a fake, on the device kind given.
    void Install(DeviceKind device) {
        // May be called again to change the device kind. The same fakes are passed, so what they
        // have recorded so far is kept.
        PlatformServices::Install({.device = device,
                                   .store = &store,
                                   .adMediation = &ads,
                                   .adQuality = &adQuality,
                                   .attribution = &attribution,
                                   .analytics = &analytics,
                                   .offerwall = &offerwall,
                                   .notifications = &notifications,
                                   .browser = &browser,
                                   .share = &share,
                                   .review = &review});
    }

    /// The root object with a package on the server environment given, and a device store in memory.
    GameManager& MakeRoot(PackageSetting::ServerEnvType env = PackageSetting::ServerEnvType::DEV, bool debug = false) {
        // The template builds the root and sets storage on the way, so storage is null in a test
        // that has not called this. The node tree owns the component; the fixture's pointer must
        // not be used once the root is gone.
        GameManager::InstantiateRootTemplate([this]() -> Node& {
            Node& node = Node::Create("GameRoot");
            node.AddComponent<GameManager>();
            storage = &Node::Create("Storage", &node).AddComponent<MemoryStorage>();
            return node;
        });
        GameManager& root = *GameManager::Instance();
        root.SetPackageSetting({.debug = debug,
                                .dev_server_url = "http://dev.example",
                                .stg_server_url = "http://stg.example",
                                .review_server_url = "http://review.example",
                                .prod_server_url = "http://prod.example"});
        // Written straight to the constant, with the same address the package settings hold for
        // that environment. The tear-down clears it again.
        SetServer(env);
        return root;
    }
    static void SetServer(PackageSetting::ServerEnvType env) {
        using Env = PackageSetting::ServerEnvType;
        // An environment other than these four gets an address that matches none of the package's
        // servers, which lets a test reach the unknown-server case.
        Constants::SERVER_NAME = env == Env::PRODUCTION ? "http://prod.example"
                                 : env == Env::STAGING  ? "http://stg.example"
                                 : env == Env::REVIEW   ? "http://review.example"
                                 : env == Env::DEV      ? "http://dev.example"
                                                        : "http://elsewhere.example";
    }

    /// Texts whose every language reads as the key itself, so a test sees which key was shown.
    static void LoadTexts(const std::vector<std::string>& keys) {
        nlohmann::json rows = nlohmann::json::array();
        for (const std::string& key : keys) {
            // For the key "kind_a" the row gives "kind_a" in Japanese, English and traditional
            // Chinese alike, so the current language does not matter to an expectation.
            rows.push_back({{"key", key}, {"ja", key}, {"en", key}, {"zh_hant", key}});
        }
        // The braces make an object with a single "rows" member. A failed assertion leaves only
        // this helper; the calling test runs on.
        ASSERT_TRUE(LocalizeUtil::Load(nlohmann::json{{"rows", rows}}.dump()));
    }

    /// Switches the debug log on and keeps every line.
    std::vector<std::string>& CaptureLog() {
        // Returns the live list, not a snapshot: lines logged after the call show up in it too.
        // Each line is copied, since the view may not outlast the sink call.
        Log::SetEnabled(true);
        Log::SetSink([this](std::string_view line) { logLines.emplace_back(line); });
        return logLines;
    }

    void WriteTemplate(const std::string& address, const std::string& xml) {
        // An address may contain folders: "Platform/Foo" becomes Templates/Platform/Foo.xml, so
        // the parent folder is created first.
        const auto path = folder / "Templates" / (address + ".xml");
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the template can be read
        // right after.
        std::ofstream(path) << xml;
    }

    std::filesystem::path folder;
    MemoryStorage* storage = nullptr;
    std::shared_ptr<UserData> user;
    // Fills only after CaptureLog has installed the sink.
    std::vector<std::string> logLines;
    FakeStore store;
    FakeAdMediation ads;
    FakeAdQuality adQuality;
    FakeAttribution attribution;
    FakeAnalytics analytics;
    FakeOfferwall offerwall;
    FakeNotifications notifications;
    FakeBrowser browser;
    FakeShare share;
    FakeReview review;
};

}  // namespace Vesk::Testing
