/*
 * Forwards each event to the analytics instance and, for every event except a level change, to
 * attribution as well. The analytics instance is looked up on each call and skipped when null,
 * while the static attribution calls go out either way.
 */
#include "api/ServiceEvents.h"

#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"

namespace Vesk::NetworkService::ServiceEvents {

void LevelChanged(int32_t level) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->LevelChanged(level);
    }
}

void TutorialComplete() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendTutorialEvent();
    }
    AttributionManager::SendTutorialEvent();
}

void NormalStageClear(int32_t world, int32_t stage) {
    AttributionManager::SendNormalStageClearEvent(world, stage);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendNormalStageClearEvent(world, stage);
    }
}

void HardStageClear(int32_t world, int32_t stage) {
    AttributionManager::SendHardStageClearEvent(world, stage);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendHardStageClearEvent(world, stage);
    }
}

void Purchase(const IapData& row, const StoreProduct& product) {
    // Attribution gets the store product alone; the shop row goes only to analytics.
    AttributionManager::SendPurchaseEvent(product);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendPurchaseEvent(row, product);
    }
}

}  // namespace Vesk::NetworkService::ServiceEvents
