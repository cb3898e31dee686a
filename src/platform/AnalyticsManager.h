#pragma once

// The analytics and push adapter, a component kept across scenes (the first one made is the instance). On a phone it
// starts the service at creation, fetches the push token and hands it to the offerwall adapter; off a phone every call
// only logs. The service's start-up check and token answer on a worker thread: they are queued and taken on the main
// thread in the next frame. The user id and the push token never reach the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/master/ItemType.h"
#include "engine/Component.h"
#include "platform/AnalyticsService.h"

namespace Vesk {

struct IapData;
struct StoreProduct;

class AnalyticsManager final : public Component {
public:
    static AnalyticsManager* Instance();

    void Init();
    void SetUserId();
    void OnCreatedUser() { _isNewUser = true; }
    void LevelChanged(int32_t level);
    const std::optional<std::string>& GetDeviceToken() const { return _deviceToken; }
    bool isNewUser() const { return _isNewUser; }

    void SendLoginEvent();
    void SendTutorialEvent();
    void SendLevelUpEvent(int32_t level);
    void SendShowPageEvent(const std::string& pageName);
    void SendBattleStartEvent(int32_t stageId);
    void SendNormalBattleStartEvent(int32_t stageId);
    void SendEventBattleStartEvent(int32_t stageId);
    void SendRankingBattleStartEvent(int32_t stageId);
    void SendCoinRushStartEvent(int32_t stageId);
    void SendNormalStageClearEvent(int32_t world, int32_t stage);
    void SendHardStageClearEvent(int32_t world, int32_t stage);
    void SendTowerLevelupEvent(int32_t towerId, int32_t addLevel);
    void SendTowerAwakeEvent(int32_t towerId, int32_t newAwakeCount);
    void SendBuyStaminaEvent(int32_t useJewel);
    void SendGachaEvent(int32_t useJewel, int32_t count, ItemType ticketType, bool isOtoku);
    void SendCurrencyGachaEvent();
    void SendConstantCurrencyGachaEvent();
    void SendBuyOtokuGachaEvent(int32_t useJewel, int32_t count);
    void SendBuyGachaEvent(int32_t useJewel, int32_t count);
    void SendDailyShopByWatchVideoAdEvent();
    void SendOpenCoinBankByWatchVideoAdEvent();
    void SendStaminaHealByWatchVideoAdEvent();
    void SendPurchaseEvent(const IapData& iapData, const StoreProduct& product);
    void SendInviteEvent();
    void SendIdfaAuthorizedEvent();
    void SendIdfaDeniedEvent();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Send(const std::string& name, std::vector<AnalyticsParameter> parameters);
    void OnDependencies(DependencyStatus status);
    void OnToken(std::string token);

    std::optional<std::string> _deviceToken;
    bool _isNewUser = false;
    /// Shared with the service's worker threads, which may answer after the manager has gone.
    struct TaskQueue {
        std::mutex lock;
        std::vector<std::function<void()>> tasks;
    };
    std::shared_ptr<TaskQueue> _tasks = std::make_shared<TaskQueue>();
};

}  // namespace Vesk
