#pragma once

// Stamina: the server keeps a base value with a base time, and the client recovers one point per "stamina_heal_speed"
// minutes up to the level's cap. Auto recovery moves only the shown stamina, never the base; adding or spending moves
// both. A spend larger than the stamina held is refused, not clamped.

#include <cstdint>

#include "core/Time.h"

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

/// Brings `stamina` up to date with auto recovery at `now`.
void UpdateStaminaAutoHeal(UserData& user, Timestamp now);
/// Adds (or, negative, spends) stamina at `now`. Adding 0 or spending more than is held changes nothing and gives
/// false.
bool AddStamina(UserData& user, int32_t addStamina, Timestamp now);
bool AddStamina(UserData& user, int32_t addStamina, int64_t now);
/// Milliseconds from the current time to the next point of auto recovery; 0 at the cap.
double GetMilliSecsToNextStaminaAutoRecover(const UserData& user);
/// Unix milliseconds at which recovery reaches the cap; 0 at or above it.
int64_t GetStaminaRecoveryCompleteTime(const UserData& user);
bool IsStaminaAutoHealing(const UserData& user);

void SetLastStaminaVideoHealTime(UserData& userData, int64_t time);
bool CanShowStaminaHealVideo(const UserData& userData, int64_t now);
int32_t GetVideoStaminaHealAmount(const UserData& userData);

}  // namespace Vesk::UserDataLogic
