#pragma once

// What the battle cases share: the shipped content installed for a battle without the home side, the engine on a
// renderer for the length of a case, and the ranking stage built with eight grown towers on its slots.

#include <cstdint>
#include <filesystem>

#include "engine/Component.h"

namespace Vesk {
class BattleManager;
class IRenderer;
}  // namespace Vesk

namespace Vesk::Bench {

struct Context;

/// The ranking stage: its waves repeat, so it is the battle that keeps the most on the field.
inline constexpr int32_t BATTLE_STAGE = 16001;
/// The fastest speed a player can choose.
inline constexpr float BATTLE_SPEED = 4.0F;
inline constexpr double BATTLE_FRAME_SECONDS = 1.0 / 60.0;

/// The content's keys, templates, master tables and English texts, and a fixed random stream; false, saying why,
/// when the keys cannot be read.
bool UseShippedBattleContent(const Context& context);

/// The engine on `renderer` (every frame drawn in full), reset when the run ends.
struct BattleRun {
    explicit BattleRun(IRenderer& renderer);
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;
    ~BattleRun();
};

/// Builds the battle with eight towers placed at level 30, sets the speed and starts the first wave; null, saying
/// why, when it would not come to its first wave.
Ref<BattleManager> StartBattle();

}  // namespace Vesk::Bench
