/*
 * Connects the game to the offerwall service: user id, placement, content display, event and
 * purchase tracking, and push token. Calls go out directly and answers return as signals, so a
 * show runs from ShowOfferwall's request through the request and content-ready notices to the
 * dismissal, with a blocker up meanwhile under the manager's own address as key. The placement is
 * created only after the service has connected and confirmed the user id, so SetUserId must come
 * before a show can work. A failure notice for a request ends in Fail, which lifts the blocker and
 * runs the stored callback.
 */
#include "platform/OfferwallManager.h"

#include <nlohmann/json.hpp>

#include "core/Format.h"
#include "data/Constants.h"
#include "data/master/SettingUtil.h"
#include "data/user/LoginSync.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageSetting.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/UiManagers.h"
#include "platform/OfferwallService.h"
#include "platform/PlatformServices.h"
#include "platform/StoreService.h"

namespace Vesk {

VESK_SCRIPT(OfferwallManager);
VESK_SCRIPT(OfferwallReceiver);
VESK_SCRIPT(ShowOfferwallButtonScript);

namespace {

namespace Names = Constants::CustomEventString;

/// The settings key of the interstitial switch: an int, on when not 0.
constexpr std::string_view INTERSTITIAL_SETTING = "offerwall_interstitial_enabled";

Ref<OfferwallManager>& Current() {
    static Ref<OfferwallManager> instance;
    return instance;
}

// Looked up on every call, not cached. The platform's offerwall service has to be installed before
// a component here is created. Blockers, in contrast, may return null, and each caller tests for
// it.
IOfferwallService& Service() {
    return *PlatformServices::Current().offerwall;
}

IBlockerManager* Blockers() {
    return UiManagers::Current().blockers;
}

void Track(std::string_view category, std::string name, std::vector<std::string> texts = {},
           std::vector<std::pair<std::string, double>> namedValues = {}, double value = 0) {
    FrameworkDebug::Log("OfferwallManager: {} {}", category, name);
    Service().TrackEvent({.category = std::string(category),
                          .name = std::move(name),
                          .texts = std::move(texts),
                          .namedValues = std::move(namedValues),
                          .value = value});
}

/// Waits for the service's connection, then a little longer, and hands it the push token.
Routine<> GiveDeviceToken(std::string token) {
    // The token is a by-value parameter, so the coroutine owns its copy across both waits, when
    // the caller's string may be gone.
    co_await WaitUntil{[] { return Service().IsConnected(); }};
    co_await WaitRealSeconds{2.0};
    Service().SetPushToken(token);
    FrameworkDebug::Log("OfferwallManager: push token given");
}

}  // namespace

OfferwallManager* OfferwallManager::Instance() {
    return Current().Get();
}

std::string OfferwallManager::PlacementName() {
    using Env = PackageSetting::ServerEnvType;
    GameManager* root = GameManager::Instance();
    // No GameManager counts as OTHER, which falls to the default case, so the development
    // placement is used whenever the environment is neither production nor staging.
    const Env env = root != nullptr ? root->packageSetting().GetCurrentUsingServerEnvType() : Env::OTHER;
    switch (env) {
        case Env::PRODUCTION:
            return std::string(Constants::SDKKey::OFFERWALL_PLACEMENT);
        case Env::STAGING:
            return std::string(Constants::SDKKey::OFFERWALL_PLACEMENT_STG);
        default:
            return std::string(Constants::SDKKey::OFFERWALL_PLACEMENT_DEV);
    }
}

void OfferwallManager::OnCreate() {
    if (!Current()) {
        Current() = this;
    }
    // Off a phone the routine is not started here; until SetServer starts it, the placement stays
    // missing and ShowOfferwall answers with onFailed at once.
    if (PlatformServices::IsMobile()) {
        _placementRoutine = StartRoutine(PlacementRoutine());
    }
    // This listener and the two connection ones last until OnDestroy, so a new user is noticed
    // even while the component is disabled. The ones added in OnEnable come and go with it.
    UserDataLogic::OnCreated.AddListener(*this, &OfferwallManager::OnCreatedUser);
    IOfferwallService& service = Service();
    service.onConnectSucceeded.AddListener(*this, [] { FrameworkDebug::Log("OfferwallManager: connected"); });
    service.onConnectFailed.AddListener(
        *this, [](const std::string& error) { FrameworkDebug::Log("OfferwallManager: connection failed {}", error); });
}

// Registers the handlers that carry a show forward. They are absent while the component is
// disabled, so a user id confirmed then leaves _setUserId false and PlacementRoutine waiting.
void OfferwallManager::OnEnable() {
    IOfferwallService& service = Service();
    service.onUserIdSucceeded.AddListener(*this, [this](const std::string&) {
        _setUserId = true;
        FrameworkDebug::Log("OfferwallManager: user id confirmed");
    });
    service.onUserIdFailed.AddListener(
        *this, [](const std::string& error) { FrameworkDebug::Log("OfferwallManager: user id failed {}", error); });
    // Success only means the request was answered: with content the show waits for onContentReady,
    // without it the attempt fails here.
    service.onRequestSucceeded.AddListener(*this, [this](const std::shared_ptr<IOfferwallPlacement>& placement) {
        if (placement->IsContentAvailable()) {
            FrameworkDebug::Log("OfferwallManager: content available for {}", placement->Name());
            return;
        }
        Fail();
    });
    service.onRequestFailed.AddListener(
        *this, [this](const std::shared_ptr<IOfferwallPlacement>& placement, const std::string& error) {
            FrameworkDebug::Log("OfferwallManager: request failed {} {}", placement->Name(), error);
            Fail();
        });
    service.onContentReady.AddListener(*this, [this](const std::shared_ptr<IOfferwallPlacement>& placement) {
        if (!placement->IsContentAvailable()) {
            Fail();
            return;
        }
        // The name is compared with the current environment's, so a placement created under
        // another environment's name is not shown.
        if (placement->Name() == PlacementName()) {
            Service().ShowContent(placement);
        }
    });
    service.onContentShown.AddListener(*this, [](const std::shared_ptr<IOfferwallPlacement>& placement) {
        FrameworkDebug::Log("OfferwallManager: shown {}", placement->Name());
    });
    service.onContentDismissed.AddListener(*this, [this](const std::shared_ptr<IOfferwallPlacement>&) {
        // The blocker is lowered before the callback, because a callback that calls ShowOfferwall
        // raises it again under the same key and a later hide would remove it.
        if (IBlockerManager* blockers = Blockers()) {
            blockers->HideBlocker(static_cast<const void*>(this));
        }
        if (_onDismissPlacement) {
            _onDismissPlacement();
        }
    });
}

void OfferwallManager::OnDisable() {
    IOfferwallService& service = Service();
    service.onUserIdSucceeded.RemoveListeners(*this);
    service.onUserIdFailed.RemoveListeners(*this);
    service.onRequestSucceeded.RemoveListeners(*this);
    service.onRequestFailed.RemoveListeners(*this);
    service.onContentReady.RemoveListeners(*this);
    service.onContentShown.RemoveListeners(*this);
    service.onContentDismissed.RemoveListeners(*this);
}

void OfferwallManager::OnDestroy() {
    UserDataLogic::OnCreated.RemoveListeners(*this);
    Service().onConnectSucceeded.RemoveListeners(*this);
    Service().onConnectFailed.RemoveListeners(*this);
    // A show still under way must not leave its block key behind.
    if (IBlockerManager* blockers = Blockers()) {
        blockers->HideBlocker(static_cast<const void*>(this));
    }
}

Routine<> OfferwallManager::PlacementRoutine() {
    FrameworkDebug::Log("OfferwallManager: placement routine start");
    // Both conditions must hold at the same time. _setUserId turns true only in the
    // onUserIdSucceeded handler and SetUserId clears it, so a routine restarted after a new
    // SetUserId waits for the new confirmation.
    co_await WaitUntil{[this] { return Service().IsConnected() && _setUserId; }};
    SetPlacement();
    FrameworkDebug::Log("OfferwallManager: placement routine end");
}

void OfferwallManager::SetPlacement() {
    if (!Service().IsConnected()) {
        return;
    }
    _placementDict.clear();
    AddPlacement(PlacementType::OFFERWALL);
}

void OfferwallManager::AddPlacement(PlacementType type) {
    auto placement = Service().CreatePlacement(PlacementName());
    _placementDict[type] = placement;
    // The offerwall's content is requested only when the player asks, in ShowOfferwall. Other
    // types are requested at creation, since ShowPlacement shows only content that is already
    // there.
    if (type != PlacementType::OFFERWALL) {
        Service().RequestContent(placement);
    }
}

Routine<> OfferwallManager::SetUserIdRoutine() {
    co_await WaitUntil{[] { return Service().IsConnected(); }};
    const auto user = UserData::Instance();
    // With no user installed the id sent is "0".
    Service().SetUserId(std::to_string(user ? user->userId : 0));
    // The starting level is sent once after a user is created; later levels go through
    // LevelChanged.
    if (_isNewUser) {
        Service().SetUserLevel(1);
        _isNewUser = false;
    }
}

void OfferwallManager::SetUserId() {
    // Cleared first, since an old confirmation says nothing about the id about to be sent.
    _setUserId = false;
    if (PlatformServices::IsMobile()) {
        (void)StartRoutine(SetUserIdRoutine());
    }
}

void OfferwallManager::SetServer() {
    // Stops a routine still waiting from before, so that two do not build placements in turn. The
    // new one reads PlacementName again and so follows a changed environment.
    StopRoutine(_placementRoutine);
    _placementRoutine = StartRoutine(PlacementRoutine());
}

void OfferwallManager::DebugInit() {
    if (PlatformServices::IsMobile()) {
        SetServer();
    }
}

void OfferwallManager::ShowOfferwall(std::function<void()> onFailed) {
    FrameworkDebug::Log("OfferwallManager: ShowOfferwall");
    IBlockerManager* blockers = Blockers();
    const auto found = _placementDict.find(PlacementType::OFFERWALL);
    // No placement yet means no request can be made: onFailed runs at once and is not stored,
    // leaving _onFailed as it was.
    if (found == _placementDict.end()) {
        if (blockers != nullptr) {
            blockers->HideBlocker(static_cast<const void*>(this));
        }
        if (onFailed) {
            onFailed();
        }
        return;
    }
    // Stored before the request for Fail to find. A second call made before the first has ended
    // replaces the earlier callback.
    _onFailed = std::move(onFailed);
    if (blockers != nullptr) {
        blockers->ShowBlocker(static_cast<const void*>(this), false);
    }
    Service().RequestContent(found->second);
}

void OfferwallManager::Fail() {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->HideBlocker(static_cast<const void*>(this));
    }
    // The exchange empties the member before the call, so a second failure notice finds nothing to
    // run, and a callback that calls ShowOfferwall again can store a new one without it being
    // wiped.
    if (auto onFailed = std::exchange(_onFailed, nullptr)) {
        onFailed();
    }
}

void OfferwallManager::SetDeviceToken(const std::string& deviceToken) {
    if (PlatformServices::IsMobile()) {
        (void)StartRoutine(GiveDeviceToken(deviceToken));
    }
}

void OfferwallManager::LevelChanged(int32_t level) {
    FrameworkDebug::Log("OfferwallManager: LevelChanged {}", level);
    Service().SetUserLevel(level);
}

void OfferwallManager::ShowPlacement(PlacementType type, std::function<void()> callback) {
    _onDismissPlacement = callback;
    bool switchedOn = false;
    try {
        switchedOn = SettingUtil::Find(INTERSTITIAL_SETTING).int_value != 0;
    } catch (const std::exception&) {
        switchedOn = false;  // a table without the switch has it off
    }
    const auto found = _placementDict.find(type);
    // All three must hold. IsContentReady matters because ShowContent is called directly here,
    // without a request or a wait for onContentReady.
    if (switchedOn && found != _placementDict.end() && found->second->IsContentReady()) {
        if (IBlockerManager* blockers = Blockers()) {
            blockers->ShowBlocker(static_cast<const void*>(this), false);
        }
        Service().ShowContent(found->second);
        return;
    }
    // With nothing to show, the caller's flow continues at once instead of waiting for a dismissal
    // that would not come.
    if (callback) {
        callback();
    }
}

void OfferwallManager::SendLoginEvent() {
    Track("", std::string(Names::LoginEvent));
}

void OfferwallManager::SendTutorialEvent() {
    Track("", std::string(Names::TutorialEvent));
}

void OfferwallManager::SendLevelUpEvent(int32_t level) {
    const auto& map = Names::LevelupKeyDict();
    if (const auto found = map.find(level); found != map.end()) {
        Track(Names::PlayerLevelupCategory, found->second);
    }
}

void OfferwallManager::SendShowPageEvent(const std::string& pageName) {
    Track(Names::ShowPageCategory, std::string(Names::ShowPageEvent), {pageName});
}

void OfferwallManager::SendBattleStartEvent(int32_t stageId) {
    Track(Names::ShowPageCategory, std::string(Names::BattleEvent), {std::to_string(stageId)});
}

void OfferwallManager::SendNormalStageClearEvent(int32_t world, int32_t stage) {
    // World and stage are formatted into the event name itself; no texts or values go with it.
    Track(Names::NormalStageCategory, Format::String(Names::NormalStageClearEvent, world, stage));
}

void OfferwallManager::SendHardStageClearEvent(int32_t world, int32_t stage) {
    Track(Names::HardStageCategory, Format::String(Names::HardStageClearEvent, world, stage));
}

void OfferwallManager::SendTowerLevelupEvent(int32_t /*towerId*/, int32_t addLevel) {
    // The level gain travels as the event's main value. The tower id is not sent, so the event
    // does not tell towers apart.
    Track(Names::TowerCategory, std::string(Names::TowerLevelupEvent), {}, {}, addLevel);
}

void OfferwallManager::SendTowerAwakeEvent(int32_t /*towerId*/, int32_t newAwakeCount) {
    Track(Names::TowerCategory, std::string(Names::TowerAwakeEvent), {std::to_string(newAwakeCount)});
}

void OfferwallManager::SendBuyStaminaEvent(int32_t useJewel) {
    Track(Names::JewelCategory, std::string(Names::BuyStaminaEvent), {}, {{"useJewel", useJewel}});
}

void OfferwallManager::SendGachaEvent(int32_t useJewel, int32_t count, bool ticket, bool isOtoku) {
    // The ticket is tested first, so ticket and isOtoku both true gives the currency event, which
    // carries neither useJewel nor count. With both false, useJewel 300 and count 10 go out as two
    // named values of the plain gacha event.
    if (ticket) {
        SendCurrencyGachaEvent();
    } else if (isOtoku) {
        SendBuyOtokuGachaEvent(useJewel, count);
    } else {
        SendBuyGachaEvent(useJewel, count);
    }
}

void OfferwallManager::SendCurrencyGachaEvent() {
    Track(Names::CurrencyGachaCategory, std::string(Names::CurrencyGachaEvent));
}

void OfferwallManager::SendBuyOtokuGachaEvent(int32_t useJewel, int32_t count) {
    Track(Names::JewelCategory, std::string(Names::BuyOtokuGachaEvent), {}, {{"count", count}, {"useJewel", useJewel}});
}

void OfferwallManager::SendBuyGachaEvent(int32_t useJewel, int32_t count) {
    Track(Names::JewelCategory, std::string(Names::BuyGachaEvent), {}, {{"count", count}, {"useJewel", useJewel}});
}

void OfferwallManager::SendDailyShopByWatchVideoAdEvent() {
    Track(Names::WatchVideoAdCategory, std::string(Names::DailyShopByWatchVideoAdEvent));
}

void OfferwallManager::SendOpenCoinBankByWatchVideoAdEvent() {
    Track(Names::WatchVideoAdCategory, std::string(Names::OpenCoinBankByWatchVideoAdEvent));
}

void OfferwallManager::SendStaminaHealByWatchVideoAdEvent() {
    Track(Names::WatchVideoAdCategory, std::string(Names::StaminaHealByWatchVideoAdEvent));
}

void OfferwallManager::SendInviteEvent() {
    Track("", std::string(Names::InviteEvent));
}

void OfferwallManager::SendIdfaAuthorizedEvent() {
    Track("", std::string(Names::IdfaAuthorizedEvent));
}

void OfferwallManager::SendIdfaDeniedEvent() {
    Track("", std::string(Names::IdfaDeniedEvent));
}

void OfferwallManager::SendPurchaseInAndroidTraking(const StoreProduct& product) {
    // The receipt's envelope holds the payload as text, whose members are the purchase data and its signature.
    const auto receipt = nlohmann::json::parse(product.receipt, nullptr, false);
    // With exceptions switched off, broken text parses to a discarded value, which is not an
    // object and ends here. The contains test has to come before the subscript, since reading an
    // absent key of a const json object is undefined.
    if (!receipt.is_object() || !receipt.contains("Payload") || !receipt["Payload"].is_string()) {
        FrameworkDebug::LogError("OfferwallManager: a purchase without an Android receipt");
        return;
    }
    // A second parse is needed because Payload is a string holding JSON, not a nested object.
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>(), nullptr, false);
    if (!payload.is_object()) {
        FrameworkDebug::LogError("OfferwallManager: a purchase whose receipt has no payload");
        return;
    }
    const std::string json = payload.value("json", "");
    const std::string signature = payload.value("signature", "");
    // A missing skuDetails becomes an empty array, so the loop runs zero times and nothing is
    // tracked.
    const auto details = payload.value("skuDetails", nlohmann::json::array());
    for (size_t i = 0; i < details.size(); ++i) {
        Service().TrackAndroidPurchase(json, signature);
    }
}

void OfferwallManager::SendPurchaseInIosTraking(const StoreProduct& product) {
    Service().TrackIosPurchase(product.definitionId, product.metadata.isoCurrencyCode, product.metadata.localizedPrice,
                               product.transactionId);
}

// These handlers only log; Init does not depend on them, as GiveDeviceToken polls the connection
// itself.
void OfferwallReceiver::OnCreate() {
    IOfferwallService& service = Service();
    service.onConnectSucceeded.AddListener(*this, [] { FrameworkDebug::Log("OfferwallReceiver: connected"); });
    service.onConnectFailed.AddListener(
        *this, [](const std::string& error) { FrameworkDebug::Log("OfferwallReceiver: connection failed {}", error); });
}

void OfferwallReceiver::OnDestroy() {
    Service().onConnectSucceeded.RemoveListeners(*this);
    Service().onConnectFailed.RemoveListeners(*this);
}

void OfferwallReceiver::Init(const std::string& deviceToken) {
    if (PlatformServices::IsMobile()) {
        (void)StartRoutine(GiveDeviceToken(deviceToken));
    }
}

namespace {

Routine<> ShowTryAgainLater() {
    if (IPopupManager* popups = UiManagers::Current().popups) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("offerwall_again_later_title"),
                                          LocalizeUtil::GetText("offerwall_again_later"), "OK");
    }
}

}  // namespace

void ShowOfferwallButtonScript::OnCreate() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(*this, &ShowOfferwallButtonScript::OnButtonClick);
    }
}

void ShowOfferwallButtonScript::OnButtonClick() {
    // Captures nothing and runs the popup on the static runner, so the manager can still call it
    // after this button's component has been destroyed.
    const auto onFailed = [] { (void)StaticRoutineRunner::StartStaticRoutine(ShowTryAgainLater()); };
    if (OfferwallManager* manager = OfferwallManager::Instance()) {
        manager->ShowOfferwall(onFailed);
    } else {
        onFailed();
    }
}

}  // namespace Vesk
