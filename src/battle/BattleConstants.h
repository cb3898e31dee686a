/*
 * Fixes the battle's tuning numbers at compile time; being inline, each constant is a single
 * object however many sources include it.
 */
#pragma once

#include <cstdint>

namespace Vesk::BattleConstants {

inline constexpr float STOP_TIME_SEC = 2.5F;
inline constexpr int32_t KB_RATE = 35;
inline constexpr int32_t ENEMY_HP = 6;
inline constexpr int32_t ENEMY_SHIELD = 2;
inline constexpr int32_t TYPE10_ATTACKUP_RATIO = 30;
inline constexpr int32_t RANKING_ENEMY_LVUP = 50;
inline constexpr int32_t RANKING_ENEMY_WAVE7_LV = 100;

}  // namespace Vesk::BattleConstants
