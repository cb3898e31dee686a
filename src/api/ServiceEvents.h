#pragma once

// The analytics and attribution events that the services raise after an accepted call, in one place, so that each
// service says only which event and the adapters say how it leaves the machine.

#include <cstdint>

namespace Vesk::NetworkService::ServiceEvents {

/// The player reached `level`.
void LevelChanged(int32_t level);
/// The tutorial was reported complete.
void TutorialComplete();
/// The first clear of a normal-difficulty stage, by world and stage number.
void NormalStageClear(int32_t world, int32_t stage);
/// The first clear of a hard stage.
void HardStageClear(int32_t world, int32_t stage);

}  // namespace Vesk::NetworkService::ServiceEvents
