#pragma once

#include <cstdint>

namespace Vesk {

class UserData;

namespace BattleLogic {

/// The base's hit points at the start of a battle: 1 with an extra level or in a challenge, else the player level's
/// shield; plus the selected formation's shield bonus.
int32_t GetBattleMaxHp(const UserData& userData, int32_t exLevel, bool isChallenge);

}  // namespace BattleLogic

}  // namespace Vesk
