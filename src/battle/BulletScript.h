#pragma once

// A projectile. Its attack is fixed at launch; it flies by its tower's attack type (straight and piercing, an arc, the
// tower itself leaping, homing, or a strike) and hands its final hit to the hit routing. It keeps flying after its
// tower is removed and reads the tower's fields through a shared handle. A splash starts at the hit with the enemies
// around the impact fixed then, and hurts them with 75 % of the hit after its animation's delay.

#include <cstdint>
#include <memory>
#include <set>

#include <glm/vec2.hpp>

#include "battle/BattleDamageInfo.h"
#include "battle/TowerScript.h"
#include "engine/Component.h"

namespace Vesk {

class EnemyScript;

class BulletScript : public Component {
public:
    enum class ImpactEffectType { Always = 0, SplashOnly = 1 };
    inline static constexpr float _STRAIGHTY_TIME_SEC = 2.0F;
    inline static constexpr float _GRAVITY_TIME_SEC = 1.0F;
    inline static constexpr float _MOMENT_TIME_SEC = 0.5F;
    /// The flights of the two kinds of tower that throws itself: a head-first leap and a body slam.
    inline static constexpr float _HEAD_TIME_SEC = 1.0F;
    inline static constexpr float _BODY_START_TIME_SEC = 0.3F;
    inline static constexpr float _BODY_TIME_SEC = 1.0F;
    inline static constexpr float _HIT_STOP_SEC = 0.3F;
    inline static constexpr float _RETURN_SEC = 0.5F;
    inline static constexpr float _RETURN_WAIT_SEC = 0.3F;

    void Init(std::shared_ptr<EnemyScript> enemy, glm::vec2 enemyLocalPos, std::shared_ptr<TowerScript> tower,
              const TowerScript::LockOn& lockOn);

    bool IsAnimated = false;
    bool _isShowSplashEffect = true;
    ImpactEffectType _ImpactEffectType = ImpactEffectType::SplashOnly;
    int32_t attackType() const { return _attackType; }
    /// The tower that threw it, whose projectile figure it wears.
    int32_t towerId() const { return _tower != nullptr ? _tower->towerId : 0; }
    int32_t attack() const { return _attack; }
    int32_t impactEffects = 0;  // impact effects shown

    /// Where the flight out stands at a share of it (clamped to 0..1), and the way back from the target.
    glm::vec2 GetLocalPosition(float ratio) const;
    glm::vec2 GetReturnLocalPosition(float ratio) const;

private:
    Routine<> MoveRoutine();
    Routine<> ArcFlight();
    void HitEnemy(int32_t range);
    void FinalHit();
    void ShowImpactEffect();
    BattleDamageInfo MakeInfo() const;
    glm::vec2 Pos() const;
    void SetPos(glm::vec2 pos);
    bool EnemyAlive() const;

    std::shared_ptr<EnemyScript> _enemy;
    std::shared_ptr<TowerScript> _tower;
    Ref<TowerScript> _towerRef;
    int32_t _attackType = 0;
    int32_t _attack = 0;
    // The hit values of the lock-on, taken at launch.
    bool _isLeftAnime = false;
    bool _isCritical = false;
    float _stopTime = 0.0F;
    int32_t _energyUp = 0;
    float _slow = 0.0F;
    int32_t _splash = 0;
    int32_t _knockback = 0;
    int32_t _bulletHitSize = 0;
    int32_t _towerRarity = 1;
    std::shared_ptr<const TowerBattleSkillData> _skillData;
    glm::vec2 _towerLocaldPos{0.0F};
    glm::vec2 _startLocaldPos{0.0F};
    glm::vec2 _targetLocaldPos{0.0F};
    float _hitTime = 2.0F;
    float _moveStartTime = 0.0F;
    glm::vec2 _attack2Vec{0.0F};
    /// A projectile's nominal speed; the flights keep their own pace and never read it.
    float _speed = 600.0F;
    std::set<int32_t> _hitEnemyNo;
    std::vector<std::shared_ptr<EnemyScript>> _near;
};

}  // namespace Vesk
