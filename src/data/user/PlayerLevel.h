#pragma once

// The player level and its level table: experience to the next level, the stamina cap, battle hit points and start
// energy, and the level-up that the server has accepted.

#include <cstdint>

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

int32_t GetMaxHp(int32_t lv);
/// The stamina cap of auto recovery at a level, also the stamina given on reaching it.
int32_t GetAutoHealMaxStamina(int32_t lv);
int32_t GetStartEnergy(int32_t lv);
/// Experience needed to reach the next level; -1 at the last level.
int32_t GetNextXp(int32_t lv);
bool IsLvUp(const UserData& userData);
/// Applies one level-up: spends the experience, gives the new level's stamina while the old level still applies,
/// then raises the level. False, with an error log, when no level-up is due.
bool LvUp(UserData& userData, int64_t now);

}  // namespace Vesk::UserDataLogic
