/*
 * Gives the id of a tower's battle skill, or 0 when it has no skill data.
 */
#include "battle/BattleUnits.h"

#include "data/master/TowerTables.h"

namespace Vesk {

int32_t TowerStatus::SkillId() const {
    return skillData != nullptr ? skillData->id : 0;
}

}  // namespace Vesk
