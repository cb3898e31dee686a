#include "api/ServiceEvents.h"

#include <fmt/format.h>

#include "api/ServiceSupport.h"

namespace Vesk::NetworkService::ServiceEvents {

void LevelChanged(int32_t level) {
    Detail::LogLine(fmt::format("level changed: {}", level));
}

void TutorialComplete() {
    Detail::LogLine("tutorial complete");
}

void NormalStageClear(int32_t world, int32_t stage) {
    Detail::LogLine(fmt::format("normal stage clear: {}-{}", world, stage));
}

void HardStageClear(int32_t world, int32_t stage) {
    Detail::LogLine(fmt::format("hard stage clear: {}-{}", world, stage));
}

}  // namespace Vesk::NetworkService::ServiceEvents
