#pragma once

// The analytics and attribution events that the services raise after an accepted call, in one place, so that each
// service says only which event and the adapters say how it leaves the machine. Analytics goes through the
// AnalyticsManager of the root when there is one; a run without it (a tool, a test) sends analytics nothing.

#include <cstdint>

namespace Vesk {
struct IapData;
struct StoreProduct;
}  // namespace Vesk

namespace Vesk::NetworkService::ServiceEvents {

/// The player reached `level`.
void LevelChanged(int32_t level);
/// The tutorial was reported complete.
void TutorialComplete();
/// The first clear of a normal-difficulty stage, by world and stage number.
void NormalStageClear(int32_t world, int32_t stage);
/// The first clear of a hard stage.
void HardStageClear(int32_t world, int32_t stage);
/// A store purchase the server accepted: attribution first, then analytics.
void Purchase(const IapData& row, const StoreProduct& product);

}  // namespace Vesk::NetworkService::ServiceEvents
