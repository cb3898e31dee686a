#pragma once

// What the battle formulas read of a deployed tower and of an enemy. The tower and enemy components carry these
// records as their base, so the formulas stay pure functions that tests can feed without a scene.

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

namespace Vesk {

struct TowerData;
struct TowerBattleSkillData;
struct EnemyData;
struct EnemySummonData;

/// A tower on the field, as the formulas see it.
struct TowerStatus {
    int32_t towerId = 1;
    std::shared_ptr<const TowerData> towerData;
    std::shared_ptr<const TowerBattleSkillData> skillData;
    int32_t groupIndex = -1;   // its formation slot
    float skillTime = 0.0F;    // seconds left of the active skill; above 0 while active
    bool bonusArea = false;    // it stands on a character area that matches it
    glm::vec2 localPos{0.0F};  // its place on the battle field

    bool IsSkillActive() const { return skillTime > 0.0F; }
    int32_t SkillId() const;
};

/// An enemy, as the formulas and the damage intake see it.
struct EnemyStatus {
    enum class BuffType : int32_t { NONE = 0, HP_UP = 1 };

    int32_t no = 1;
    int32_t hp = 500;
    int32_t maxHp = 500;
    int32_t armour = 0;
    float distance = 0.0F;
    float slowTime = -1.0F;
    float stopTime = -1.0F;
    float shieldTime = -1.0F;
    std::shared_ptr<const EnemyData> enemyData;
    BuffType buffType = BuffType::NONE;
    int32_t enemyLv = 1;
};

}  // namespace Vesk
