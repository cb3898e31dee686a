/*
 * Sends the game's analytics events and fetches the device's push token. On a phone, the first
 * manager created starts a chain: dependency check, then token request, then handing the token to
 * the offerwall. Each answer is put in a locked queue and handled in OnFrame, so the manager's own
 * state is touched from its frame and not from a worker thread. The event methods need none of
 * this and go through Send, which logs the event name everywhere but forwards the event only on a
 * phone.
 */
#include "platform/AnalyticsManager.h"

#include "core/Format.h"
#include "data/Constants.h"
#include "data/master/ShopTables.h"
#include "data/user/LoginSync.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/FrameworkDebug.h"
#include "platform/OfferwallManager.h"
#include "platform/PlatformServices.h"
#include "platform/ServiceUserId.h"
#include "platform/StoreService.h"

namespace Vesk {

VESK_SCRIPT(AnalyticsManager);

namespace {

namespace Names = Constants::CustomEventString;

// Holds the manager that Instance() returns; it is empty until the first OnCreate.
Ref<AnalyticsManager>& Current() {
    static Ref<AnalyticsManager> instance;
    return instance;
}

IAnalyticsService& Service() {
    return *PlatformServices::Current().analytics;
}

std::string Text(int32_t value) {
    return std::to_string(value);
}

// Values travel as text, so callers turn numbers into strings first.
AnalyticsParameter Parameter(std::string_view name, std::string value) {
    return {std::string(name), std::move(value)};
}

}  // namespace

AnalyticsManager* AnalyticsManager::Instance() {
    return Current().Get();
}

void AnalyticsManager::OnCreate() {
    // Only the first manager becomes the current one, is kept across scenes and starts the
    // service; a later one leaves it in place.
    if (!Current()) {
        Current() = this;
        KeepAcrossScenes(GetNode());
        if (PlatformServices::IsMobile()) {
            Init();
        }
    }
    // Stands outside the test above, so a later manager listens too; OnDestroy likewise removes
    // the listener without a test.
    UserDataLogic::OnCreated.AddListener(*this, &AnalyticsManager::OnCreatedUser);
}

void AnalyticsManager::OnDestroy() {
    UserDataLogic::OnCreated.RemoveListeners(*this);
}

void AnalyticsManager::OnFrame() {
    // The tasks are swapped out under the lock and run after it is released. A task may itself
    // lead to a new entry, as OnDependencies does through GetTokenAsync, and that would need the
    // same lock. Such an entry waits for the next frame, and the worker thread is never kept
    // waiting by a running task.
    std::vector<std::function<void()>> tasks;
    {
        const std::scoped_lock lock(_tasks->lock);
        tasks.swap(_tasks->tasks);
    }
    for (const auto& task : tasks) {
        task();
    }
}

void AnalyticsManager::Init() {
    IAnalyticsService& service = Service();
    // Automatic registration is switched off before anything else, so the token is asked for in
    // OnDependencies, once the dependencies are known to be available.
    service.SetTokenRegistrationOnInitEnabled(false);
    // The answers come on the service's worker thread. They only join the shared queue there; the manager runs them
    // in its next frame, so a manager that has gone meanwhile simply never runs them.
    const std::shared_ptr<TaskQueue> queue = _tasks;
    // The callback itself only stores this pointer; it is followed when OnFrame runs the queued
    // task.
    AnalyticsManager* self = this;
    service.CheckAndFixDependenciesAsync([queue, self](DependencyStatus status) {
        const std::scoped_lock lock(queue->lock);
        queue->tasks.emplace_back([self, status] { self->OnDependencies(status); });
    });
}

void AnalyticsManager::OnDependencies(DependencyStatus status) {
    FrameworkDebug::Log("AnalyticsManager: dependency status {}", static_cast<int32_t>(status));
    // Any other status ends the chain here: no listeners are added and no token is requested.
    if (status != DependencyStatus::Available) {
        FrameworkDebug::LogError(
            fmt::format("AnalyticsManager: could not resolve the dependencies: {}", static_cast<int32_t>(status)));
        return;
    }
    IAnalyticsService& service = Service();
    // The notices carry the token and the message: neither is logged.
    service.onTokenReceived.AddListener(
        *this, [](const std::string&) { FrameworkDebug::Log("AnalyticsManager: token received"); });
    service.onMessageReceived.AddListener(
        *this, [](const std::string&) { FrameworkDebug::Log("AnalyticsManager: message received"); });
    const std::shared_ptr<TaskQueue> queue = _tasks;
    AnalyticsManager* self = this;
    // Takes the same route as the dependency answer: the token is moved into a task, and OnToken
    // runs in a later frame.
    service.GetTokenAsync([queue, self](std::string token) {
        const std::scoped_lock lock(queue->lock);
        queue->tasks.emplace_back([self, token = std::move(token)] { self->OnToken(token); });
    });
}

// Keeps the token in the manager as well, so it is not lost when there is no offerwall manager at
// this moment.
void AnalyticsManager::OnToken(std::string token) {
    FrameworkDebug::Log("AnalyticsManager: push token fetched");
    _deviceToken = token;
    if (OfferwallManager* offerwall = OfferwallManager::Instance()) {
        offerwall->SetDeviceToken(token);
    }
}

// With no user loaded, the id is built from 0. The new-user flag is logged and then cleared on
// every platform, so the log shows its value from before the call.
void AnalyticsManager::SetUserId() {
    if (PlatformServices::IsMobile()) {
        const auto user = UserData::Instance();
        Service().SetUserId(ServiceUserId(user ? user->userId : 0));
    }
    FrameworkDebug::Log("AnalyticsManager: SetUserId isNewUser {}", _isNewUser);
    _isNewUser = false;
}

// Uses the service's predefined level-up event and calls the service directly, apart from the
// game's own events in SendLevelUpEvent.
void AnalyticsManager::LevelChanged(int32_t level) {
    FrameworkDebug::Log("AnalyticsManager: LevelChanged {}", level);
    if (PlatformServices::IsMobile()) {
        Service().LogEvent(IAnalyticsService::EVENT_LEVEL_UP,
                           {Parameter(IAnalyticsService::PARAMETER_LEVEL, Text(level))});
    }
}

// The way out for all the Send...Event methods. The log line carries the name without the
// parameters.
void AnalyticsManager::Send(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    FrameworkDebug::Log("AnalyticsManager: {}", name);
    if (PlatformServices::IsMobile()) {
        Service().LogEvent(name, parameters);
    }
}

void AnalyticsManager::SendLoginEvent() {
    Send(std::string(Names::LoginEvent), {});
}

void AnalyticsManager::SendTutorialEvent() {
    Send(std::string(Names::TutorialEvent), {});
}

// Only levels listed in the dictionary are reported, each under the event name it has there; other
// levels are dropped without a log line.
void AnalyticsManager::SendLevelUpEvent(int32_t level) {
    const auto& map = Names::LevelupKeyDict();
    if (const auto found = map.find(level); found != map.end()) {
        Send(found->second, {});
    }
}

void AnalyticsManager::SendShowPageEvent(const std::string& pageName) {
    Send(std::string(Names::ShowPageEvent), {Parameter(Names::ShowPageParamName, pageName)});
}

// This and the four start events below share one parameter name for the stage, so only the event
// name tells the modes apart.
void AnalyticsManager::SendBattleStartEvent(int32_t stageId) {
    Send(std::string(Names::BattleEvent), {Parameter(Names::BattleEventParamName, Text(stageId))});
}

void AnalyticsManager::SendNormalBattleStartEvent(int32_t stageId) {
    Send(std::string(Names::NormalBattleEvent), {Parameter(Names::BattleEventParamName, Text(stageId))});
}

void AnalyticsManager::SendEventBattleStartEvent(int32_t stageId) {
    Send(std::string(Names::EventBattleEvent), {Parameter(Names::BattleEventParamName, Text(stageId))});
}

void AnalyticsManager::SendRankingBattleStartEvent(int32_t stageId) {
    Send(std::string(Names::RankingBattleEvent), {Parameter(Names::BattleEventParamName, Text(stageId))});
}

void AnalyticsManager::SendCoinRushStartEvent(int32_t stageId) {
    Send(std::string(Names::CoinRushEvent), {Parameter(Names::BattleEventParamName, Text(stageId))});
}

// World and stage are filled into the event name itself, and no parameters are sent. The hard
// stages work the same way with their own name pattern.
void AnalyticsManager::SendNormalStageClearEvent(int32_t world, int32_t stage) {
    Send(Format::String(Names::NormalStageClearAnalyticsEvent, world, stage), {});
}

void AnalyticsManager::SendHardStageClearEvent(int32_t world, int32_t stage) {
    Send(Format::String(Names::HardStageClearAnalyticsEvent, world, stage), {});
}

// Shares the tower id parameter name with SendTowerAwakeEvent, so both can be grouped by tower.
void AnalyticsManager::SendTowerLevelupEvent(int32_t towerId, int32_t addLevel) {
    Send(std::string(Names::TowerLevelupEvent), {Parameter(Names::TowerIdPramName, Text(towerId)),
                                                 Parameter(Names::TowerLevelupEventPramName, Text(addLevel))});
}

void AnalyticsManager::SendTowerAwakeEvent(int32_t towerId, int32_t newAwakeCount) {
    Send(std::string(Names::TowerAwakeEvent), {Parameter(Names::TowerIdPramName, Text(towerId)),
                                               Parameter(Names::TowerAwakeEventPramName, Text(newAwakeCount))});
}

void AnalyticsManager::SendBuyStaminaEvent(int32_t useJewel) {
    Send(std::string(Names::BuyStaminaEvent), {Parameter(Names::BuyStaminaEventPramName, Text(useJewel))});
}

// The ticket type is tested first and wins over the other arguments: with Gacha_Ticket, isOtoku
// true and a count of 10, only the ticket event is sent, without count or jewels. Any other ticket
// type counts as a purchase with jewels, and isOtoku then picks the event.
void AnalyticsManager::SendGachaEvent(int32_t useJewel, int32_t count, ItemType ticketType, bool isOtoku) {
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

void AnalyticsManager::SendCurrencyGachaEvent() {
    Send(std::string(Names::CurrencyGachaEvent), {});
}

void AnalyticsManager::SendConstantCurrencyGachaEvent() {
    Send(std::string(Names::ConstantCurrencyGachaEvent), {});
}

void AnalyticsManager::SendBuyOtokuGachaEvent(int32_t useJewel, int32_t count) {
    Send(std::string(Names::BuyOtokuGachaEvent), {Parameter(Names::BuyGachaEventParamCount, Text(count)),
                                                  Parameter(Names::BuyGachaEventParamJewel, Text(useJewel))});
}

// Takes the jewels before the count but lists the count first in the event. Both are int32_t, so
// arguments passed in the wrong order would still compile.
void AnalyticsManager::SendBuyGachaEvent(int32_t useJewel, int32_t count) {
    Send(std::string(Names::BuyGachaEvent), {Parameter(Names::BuyGachaEventParamCount, Text(count)),
                                             Parameter(Names::BuyGachaEventParamJewel, Text(useJewel))});
}

void AnalyticsManager::SendDailyShopByWatchVideoAdEvent() {
    Send(std::string(Names::DailyShopByWatchVideoAdEvent), {});
}

void AnalyticsManager::SendOpenCoinBankByWatchVideoAdEvent() {
    Send(std::string(Names::OpenCoinBankByWatchVideoAdEvent), {});
}

void AnalyticsManager::SendStaminaHealByWatchVideoAdEvent() {
    Send(std::string(Names::StaminaHealByWatchVideoAdEvent), {});
}

// The price is sent as the formatted localizedPrice alone, with no currency beside it, and the
// platform as its number.
void AnalyticsManager::SendPurchaseEvent(const IapData& iapData, const StoreProduct& product) {
    Send(std::string(Names::PurchaseEvent),
         {Parameter(Names::PurchaseEventProductIdName, product.definitionId),
          Parameter(Names::PurchaseEventPriceName, Format::String("{0}", product.metadata.localizedPrice)),
          Parameter(Names::PurchaseEventPlatformName, Text(iapData.platform))});
}

void AnalyticsManager::SendInviteEvent() {
    Send(std::string(Names::InviteEvent), {});
}

// The answer is told by the event name, not by a parameter; SendIdfaDeniedEvent reports the other
// outcome.
void AnalyticsManager::SendIdfaAuthorizedEvent() {
    Send(std::string(Names::IdfaAuthorizedEvent), {});
}

void AnalyticsManager::SendIdfaDeniedEvent() {
    Send(std::string(Names::IdfaDeniedEvent), {});
}

}  // namespace Vesk
