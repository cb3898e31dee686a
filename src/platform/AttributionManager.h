#pragma once

// The marketing-attribution adapter: the customer user id, the service's start, game events with text parameters,
// and invite links. The service is given its keys by AttributionCallbackScript when the title scene starts. The user
// id reaches the service and never the log.

#include <cstdint>
#include <optional>
#include <string>

#include "data/master/ItemType.h"
#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "platform/AttributionService.h"

namespace Vesk {

struct StoreProduct;

namespace AttributionManager {
void SetUserId();
void Init();
const std::optional<std::string>& inviteUrl();
void SetInviteUrl(std::optional<std::string> url);
bool initialized();
/// Forgets the process's state (tests).
void ResetForTesting();

void SendLoginEvent();
void SendTutorialEvent();
/// True when the phase has an event of its own.
bool SendTutorialProgressEvent(TutorialPhase phase);
void SendLevelUpEvent(int32_t level);
void SendShowPageEvent(const std::string& pageName);
void SendBattleStartEvent(int32_t stageId);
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
void SendPurchaseEvent(const StoreProduct& product);
void SendInviteEvent();
void SendIdfaAuthorizedEvent();
void SendIdfaDeniedEvent();

/// Asks the scene's AttributionCallbackObject for an invite link; nothing when there is none.
void GenerateInviteLink();
/// Shares `text` with {0} the user id as "000-000-000" and {1} the invite link; nothing without a link.
void Invite(const std::string& text);
}  // namespace AttributionManager

/// The attribution service's receiver; sits on the scene object named AttributionCallbackObject.
class AttributionCallbackScript final : public Component, public IAttributionListener {
public:
    static constexpr const char* OBJECT_NAME = "AttributionCallbackObject";

    void GenerateInviteLink();
    bool getConversionData() const { return _getConversionData; }

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void onInviteLinkGenerated(const std::string& link) override;
    void onInviteLinkGeneratedFailure(const std::string& error) override;
    void onOpenStoreLinkGenerated(const std::string& link) override;

protected:
    void OnStart() override;

private:
    bool _getConversionData = false;
};

}  // namespace Vesk
