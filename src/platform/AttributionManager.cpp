/*
 * Turns game moments into named events with text parameters for the attribution service, and keeps
 * the invite link that sharing needs. Events go out through Send. The link takes a longer way:
 * GenerateInviteLink finds the callback script in a scene, the script asks the service, the answer
 * comes back to the script as listener and is stored with SetInviteUrl, and Invite reads it from
 * there. The script's OnStart hands the service its keys, while Init starts it.
 */
#include "platform/AttributionManager.h"

#include "core/Format.h"
#include "data/Constants.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "platform/Browser.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformServices.h"
#include "platform/ServiceKeys.h"
#include "platform/ServiceUserId.h"
#include "platform/StoreService.h"

namespace Vesk {

VESK_SCRIPT(AttributionCallbackScript);

namespace AttributionManager {
namespace {

namespace Names = Constants::CustomEventString;

// Holds no lock, because the service gives its answers on the main thread and the game's calls are
// expected there too.
struct State {
    std::optional<std::string> inviteUrl;
    bool initialized = false;
};

State& Current() {
    static State state;
    return state;
}

// Looked up on each call rather than kept, so a service replaced in PlatformServices is the one
// used. The attribution entry must be set before the first event.
IAttributionService& Service() {
    return *PlatformServices::Current().attribution;
}

// Gives 0 while no user data is loaded, so callers need no check of their own.
int32_t UserId() {
    const auto user = UserData::Instance();
    return user ? user->userId : 0;
}

// Logs the name alone: parameters can hold purchase details such as the order id.
void Send(std::string_view name, EventParameters parameters = {}) {
    FrameworkDebug::Log("AttributionManager: {}", name);
    Service().SendEvent(std::string(name), parameters);
}

std::string Text(int32_t value) {
    return std::to_string(value);
}

}  // namespace

// Call it once the user data is loaded, since before that the id is built from 0.
void SetUserId() {
    Service().SetCustomerUserId(ServiceUserId(UserId()));
}

// Every call forgets the stored invite link, so Invite does nothing until a new one arrives.
// StartSdk runs on the first call only, and the flag is set before it so that a nested Init could
// not start the service twice.
void Init() {
    Current().inviteUrl.reset();
    if (!Current().initialized) {
        Current().initialized = true;
        Service().StartSdk();
    }
}

// The reference points into the shared state and changes with the next Init or SetInviteUrl; copy
// the value to keep it.
const std::optional<std::string>& inviteUrl() {
    return Current().inviteUrl;
}

void SetInviteUrl(std::optional<std::string> url) {
    Current().inviteUrl = std::move(url);
}

bool initialized() {
    return Current().initialized;
}

void ResetForTesting() {
    Current() = {};
}

void SendLoginEvent() {
    Send(Names::LoginEvent);
}

void SendTutorialEvent() {
    Send(Names::TutorialEvent);
}

// Accepts any phase, so the caller need not know which ones have an event. Nothing remembers what
// was sent: passing _50_WAVE_EXPLAIN twice sends its event twice.
bool SendTutorialProgressEvent(TutorialPhase phase) {
    std::string_view name;
    switch (phase) {
        case TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1:
            name = Names::TutorialBattleStartEvent;
            break;
        case TutorialPhase::_31_GUIDE_TOWER_SKILL_1:
            name = Names::TutorialBattleSkillEvent;
            break;
        case TutorialPhase::_37_GUIDE_TOWER_POWERUP:
            name = Names::TutorialBattlePowerUpEvent;
            break;
        case TutorialPhase::_50_WAVE_EXPLAIN:
            name = Names::TutorialBattleWave1CompleteEvent;
            break;
        case TutorialPhase::_57_GUIDE_TOWER_PROPERTY_1:
            name = Names::TutorialBattleSenninCompleteEvent;
            break;
        case TutorialPhase::_67_GUIDE_STAGE_CLEAR:
            name = Names::TutorialBattleCompleteEvent;
            break;
        case TutorialPhase::_79_GET_NEW_TOWER_EXPLAIN:
            name = Names::TutorialGachaCompleteEvent;
            break;
        case TutorialPhase::_88_GUIDE_LEVELUP_DONE:
            name = Names::TutorialTowerLevelupCompleteEvent;
            break;
        case TutorialPhase::_94_PLAYER_CONFIRM_FORMATION:
            name = Names::TutorialFormationCompleteEvent;
            break;
        default:
            // Leaves before Send, so an empty name never goes out.
            return false;
    }
    Send(name);
    return true;
}

// Only levels listed in LevelupKeyDict have an event, each with its own name; other levels send
// nothing.
void SendLevelUpEvent(int32_t level) {
    const auto& map = Names::LevelupKeyDict();
    if (const auto found = map.find(level); found != map.end()) {
        Send(found->second);
    }
}

void SendShowPageEvent(const std::string& pageName) {
    // The event's name serves as its parameter's name too, as it does in SendBattleStartEvent.
    Send(Names::ShowPageEvent, {{std::string(Names::ShowPageEvent), pageName}});
}

void SendBattleStartEvent(int32_t stageId) {
    Send(Names::BattleEvent, {{std::string(Names::BattleEvent), Text(stageId)}});
}

void SendNormalStageClearEvent(int32_t world, int32_t stage) {
    // The constant is a pattern: world and stage become part of the event name, so the event
    // carries no parameters. The hard stages work the same way.
    Send(Format::String(Names::NormalStageClearEvent, world, stage));
}

void SendHardStageClearEvent(int32_t world, int32_t stage) {
    Send(Format::String(Names::HardStageClearEvent, world, stage));
}

void SendTowerLevelupEvent(int32_t towerId, int32_t addLevel) {
    Send(Names::TowerLevelupEvent, {{std::string(Names::TowerIdPramName), Text(towerId)},
                                    {std::string(Names::TowerLevelupEventPramName), Text(addLevel)}});
}

void SendTowerAwakeEvent(int32_t towerId, int32_t newAwakeCount) {
    // The new count goes out under two parameter names, so a change to the value has to be made in
    // both entries.
    Send(Names::TowerAwakeEvent, {{"awake_count", Text(newAwakeCount)},
                                  {std::string(Names::TowerIdPramName), Text(towerId)},
                                  {std::string(Names::TowerAwakeEventPramName), Text(newAwakeCount)}});
}

void SendBuyStaminaEvent(int32_t useJewel) {
    Send(Names::BuyStaminaEvent, {{std::string(Names::BuyStaminaEventPramName), Text(useJewel)}});
}

void SendGachaEvent(int32_t useJewel, int32_t count, ItemType ticketType, bool isOtoku) {
    // The ticket type is tested before isOtoku and wins over it. For example, Gacha_Ticket with
    // isOtoku true sends the currency event, and useJewel and count are dropped, because ticket
    // events have no parameters.
    if (ticketType == ItemType::Constant_Gacha_Ticket) {
        SendConstantCurrencyGachaEvent();
    } else if (ticketType == ItemType::Gacha_Ticket) {
        SendCurrencyGachaEvent();
    } else if (isOtoku) {
        SendBuyOtokuGachaEvent(useJewel, count);
    } else {
        SendBuyGachaEvent(useJewel, count);
    }
}

void SendCurrencyGachaEvent() {
    Send(Names::CurrencyGachaEvent);
}

void SendConstantCurrencyGachaEvent() {
    Send(Names::ConstantCurrencyGachaEvent);
}

// Shares its parameter names with SendBuyGachaEvent; only the event name tells the two apart.
void SendBuyOtokuGachaEvent(int32_t useJewel, int32_t count) {
    Send(Names::BuyOtokuGachaEvent, {{std::string(Names::BuyGachaEventParamJewel), Text(useJewel)},
                                     {std::string(Names::BuyGachaEventParamCount), Text(count)}});
}

void SendBuyGachaEvent(int32_t useJewel, int32_t count) {
    Send(Names::BuyGachaEvent, {{std::string(Names::BuyGachaEventParamJewel), Text(useJewel)},
                                {std::string(Names::BuyGachaEventParamCount), Text(count)}});
}

void SendDailyShopByWatchVideoAdEvent() {
    Send(Names::DailyShopByWatchVideoAdEvent);
}

void SendOpenCoinBankByWatchVideoAdEvent() {
    Send(Names::OpenCoinBankByWatchVideoAdEvent);
}

void SendStaminaHealByWatchVideoAdEvent() {
    Send(Names::StaminaHealByWatchVideoAdEvent);
}

void SendPurchaseEvent(const StoreProduct& product) {
    // Every value must be text. The price goes through Format::String because Text takes an
    // int32_t and would lose a fraction.
    Send("purchase", {{"content_id", product.definitionId},
                      {"order_id", product.transactionId},
                      {"revenue", Format::String("{0}", product.metadata.localizedPrice)},
                      {"currency", product.metadata.isoCurrencyCode}});
}

void SendInviteEvent() {
    Send(Names::InviteEvent);
}

void SendIdfaAuthorizedEvent() {
    Send(Names::IdfaAuthorizedEvent);
}

void SendIdfaDeniedEvent() {
    Send(Names::IdfaDeniedEvent);
}

// Returns before any link is promised: the result is stored when the service answers the script,
// and until then inviteUrl keeps its earlier value.
void GenerateInviteLink() {
    Node* object = Engine::Instance().ActiveScene().Find(AttributionCallbackScript::OBJECT_NAME);
    // The active scene is searched first, so its object wins if the persistent scene holds one
    // too.
    if (object == nullptr) {
        object = Engine::Instance().PersistentScene().Find(AttributionCallbackScript::OBJECT_NAME);
    }
    if (object == nullptr) {
        return;
    }
    if (auto* script = object->GetComponent<AttributionCallbackScript>()) {
        script->GenerateInviteLink();
    }
}

void Invite(const std::string& text) {
    const auto& url = Current().inviteUrl;
    if (!url.has_value()) {
        return;
    }
    // Padding to nine digits keeps both subtractions below from going under zero. User id 1234567
    // becomes "001234567" and then "001-234-567"; a ten-digit 1234567890 keeps its extra digit in
    // the first group, "1234-567-890".
    const std::string digits = Format::Number(UserId(), "000000000");
    const std::string id = digits.substr(0, digits.size() - 6) + "-" + digits.substr(digits.size() - 6, 3) + "-" +
                           digits.substr(digits.size() - 3);
    PlatformServices::Current().share->ShareText(Format::String(text, id, *url));
    // ShareText reports no result, so the event counts shares offered, not shares completed.
    SendInviteEvent();
}

}  // namespace AttributionManager

void AttributionCallbackScript::OnStart() {
    _getConversionData = true;
    IAttributionService& service = *PlatformServices::Current().attribution;
    GameManager* root = GameManager::Instance();
    // Debug mode is set before InitSdk so that it already holds during initialisation. Without a
    // GameManager it is left untouched.
    if (root != nullptr && root->packageSetting().debug) {
        service.SetIsDebug(true);
    }
    service.InitSdk(Constants::SDKKey::ATTRIBUTION_DEV_KEY(), Constants::SDKKey::ATTRIBUTION_APP_ID_IOS(), this);
}

void AttributionCallbackScript::GenerateInviteLink() {
    FrameworkDebug::Log("GenerateInviteLink");
    const auto user = UserData::Instance();
    // The referrer is the user id, or 0 without user data, which is why the log line above names
    // only the request. Passing this script as listener brings the answer to onInviteLinkGenerated
    // or its failure counterpart.
    PlatformServices::Current().attribution->GenerateUserInviteLink(
        {{"referrer", std::to_string(user ? user->userId : 0)}, {"channel", "android"}}, this);
}

void AttributionCallbackScript::onConversionDataSuccess(const std::string& conversionData) {
    (void)conversionData;  // it may carry the customer id, so it is not logged
    FrameworkDebug::Log("attribution: conversion data received");
}

void AttributionCallbackScript::onConversionDataFail(const std::string& error) {
    FrameworkDebug::Log("attribution: conversion data failed {}", error);
}

void AttributionCallbackScript::onAppOpenAttribution(const std::string& attributionData) {
    (void)attributionData;
    FrameworkDebug::Log("attribution: app open attribution received");
}

void AttributionCallbackScript::onAppOpenAttributionFailure(const std::string& error) {
    FrameworkDebug::Log("attribution: app open failed {}", error);
}

// Replaces any earlier link, and from here on Invite can share.
void AttributionCallbackScript::onInviteLinkGenerated(const std::string& link) {
    AttributionManager::SetInviteUrl(link);
}

// The stored link is left alone, so one generated earlier stays usable.
void AttributionCallbackScript::onInviteLinkGeneratedFailure(const std::string& error) {
    FrameworkDebug::Log("attribution: invite link failed {}", error);
}

void AttributionCallbackScript::onOpenStoreLinkGenerated(const std::string& link) {
    // Goes through Browser rather than straight to the service, so a link that is not an absolute
    // http or https address is refused.
    Browser::OpenURL(link);
}

}  // namespace Vesk
