#pragma once

// The offerwall adapter. It waits until the service has connected, gives it the user id, creates the offerwall
// placement (named by the server environment), shows it when the player asks, and hands the service the push token.
// Off a phone nothing is sent: the service stand-in never connects, so the player is told to try again later. The
// first object made is the instance. The push token and the user id never reach the log.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Button;
class IOfferwallPlacement;

class OfferwallManager final : public Component {
public:
    enum class PlacementType : int32_t {
        OFFERWALL = 0,
        F1 = 1,
        SHOP = 2,
    };

    static OfferwallManager* Instance();
    /// The placement name of the server in use.
    static std::string PlacementName();

    void SetUserId();
    void SetServer();
    void ShowOfferwall(std::function<void()> onFailed);
    void SetDeviceToken(const std::string& deviceToken);
    void OnCreatedUser() { _isNewUser = true; }
    void LevelChanged(int32_t level);
    void DebugInit();
    void ShowPlacement(PlacementType type, std::function<void()> callback);

    void SendLoginEvent();
    void SendTutorialEvent();
    void SendLevelUpEvent(int32_t level);
    void SendShowPageEvent(const std::string& pageName);
    void SendBattleStartEvent(int32_t stageId);
    void SendNormalStageClearEvent(int32_t world, int32_t stage);
    void SendHardStageClearEvent(int32_t world, int32_t stage);
    void SendTowerLevelupEvent(int32_t towerId, int32_t addLevel);
    void SendTowerAwakeEvent(int32_t towerId, int32_t newAwakeCount);
    void SendBuyStaminaEvent(int32_t useJewel);
    void SendGachaEvent(int32_t useJewel, int32_t count, bool ticket, bool isOtoku);
    void SendCurrencyGachaEvent();
    void SendBuyOtokuGachaEvent(int32_t useJewel, int32_t count);
    void SendBuyGachaEvent(int32_t useJewel, int32_t count);
    void SendDailyShopByWatchVideoAdEvent();
    void SendOpenCoinBankByWatchVideoAdEvent();
    void SendStaminaHealByWatchVideoAdEvent();
    void SendInviteEvent();
    void SendIdfaAuthorizedEvent();
    void SendIdfaDeniedEvent();
    /// Purchase trackers: the Android receipt's entries, or the iOS product's facts.
    void SendPurchaseInAndroidTraking(const struct StoreProduct& product);
    void SendPurchaseInIosTraking(const struct StoreProduct& product);

    bool setUserId() const { return _setUserId; }
    bool isNewUser() const { return _isNewUser; }
    bool HasPlacement(PlacementType type) const { return _placementDict.contains(type); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine<> PlacementRoutine();
    Routine<> SetUserIdRoutine();
    void SetPlacement();
    void AddPlacement(PlacementType type);
    void Fail();

    bool _setUserId = false;
    bool _isNewUser = false;
    std::map<PlacementType, std::shared_ptr<IOfferwallPlacement>> _placementDict;
    std::function<void()> _onDismissPlacement;
    std::function<void()> _onFailed;
    RoutineHandle _placementRoutine;
};

/// A twin that only forwards a push token; nothing in the game uses it.
class OfferwallReceiver final : public Component {
public:
    void Init(const std::string& deviceToken);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// The offerwall button.
class ShowOfferwallButtonScript final : public Component {
public:
    void OnButtonClick();

protected:
    void OnCreate() override;
};

}  // namespace Vesk
