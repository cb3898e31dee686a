#pragma once

// The splash of a hit: a burst where a projectile lands that, once its animation has played, hurts the enemies that
// were listed when it started (75 % of the hit, neither raised again nor drawn by chance). And the skill splash: the
// same kind of burst, only seen, over the area a skill strikes. Both live on the field's effect parent and destroy
// themselves; the enemies they keep may die meanwhile and then take nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleDamageInfo.h"
#include "engine/Component.h"

namespace Vesk {

class AnimationPlayer;
class EnemyScript;

class SplashScript : public Component {
public:
    static constexpr int32_t effectFrameStart = 5;
    static constexpr int32_t damagePercent = 75;

    Ref<AnimationPlayer> _effect;
    std::string _sortingLayername = "BattleEffect";

    void Bind(Binder& bind) override;
    void Init(const BattleDamageInfo& battleDamageInfo, std::vector<std::shared_ptr<EnemyScript>> splashRangeEnemy,
              int32_t damage, int32_t piercingDamage);

private:
    Routine<> Run();

    // What the hit did, taken when the splash starts.
    std::shared_ptr<TowerScript> _tower;
    int32_t _towerId = 0;
    int32_t _towerRarity = 1;
    bool _isCritical = false;
    float _stopTime = 0.0F;
    int32_t _energyUp = 0;
    float _slow = 0.0F;
    int32_t _knockback = 0;
    glm::vec2 _bombPos{0.0F};
    bool _isShowEffect = false;
    std::vector<std::shared_ptr<EnemyScript>> _splashRangeEnemy;
    int32_t _damage = 0;
    int32_t _piercingDamage = 0;
};

class SkillSplashScript : public Component {
public:
    static constexpr int32_t effectFrameStart = 5;
    /// The animation's radius at scale 1.
    static constexpr float ANIMATION_RADIUS = 100.0F;

    Ref<AnimationPlayer> _effect;
    std::string _sortingLayername = "BattleEffect";
    float _size = 0.0F;

    void Bind(Binder& bind) override;
    void Init(float splashRange);

private:
    Routine<> Run();
};

/// The number of frames of an effect's first animation: how many fixed steps it is waited for.
int32_t FirstAnimationFrames(const AnimationPlayer& player);

}  // namespace Vesk
