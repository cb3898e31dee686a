#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace Vesk {

class EnemyScript;
class TowerScript;

/// One hit on one enemy, filled by an attack path and consumed by the damage intake. The shared handles keep the
/// attacker's and the target's fields readable after their objects are gone.
struct BattleDamageInfo {
    std::shared_ptr<EnemyScript> targetEnemy;  // none when the aimed enemy was already dead: only the splash happens
    bool isCritical = false;
    float stopTime = 0.0F;
    int32_t energyUp = 0;
    float slow = 0.0F;
    int32_t knockback = 0;
    glm::vec3 towerPos{0.0F};
    int32_t splash = 0;
    glm::vec3 bombPos{0.0F};
    bool IsShowSplashEffect = false;
    bool isSkill = false;
    int32_t towerId = 0;
    int32_t towerRarity = 1;
    std::shared_ptr<TowerScript> tower;
    bool bonusArea = false;
};

}  // namespace Vesk
