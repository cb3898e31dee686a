#include "data/user/BattleMaxHp.h"

#include "data/user/PlayerLevel.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"

namespace Vesk::BattleLogic {

int32_t GetBattleMaxHp(const UserData& userData, int32_t exLevel, bool isChallenge) {
    // Extra levels and challenges start the base at one hit point; the formation's shield still adds to it.
    const int32_t base = exLevel > 0 || isChallenge ? 1 : UserDataLogic::GetMaxHp(userData.playerLv.value());
    return base + TowerDataLogic::GetSkillHp(userData);
}

}  // namespace Vesk::BattleLogic
