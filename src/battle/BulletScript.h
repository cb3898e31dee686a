#pragma once

// A projectile. Its attack is fixed at launch; it flies by its tower's attack type (straight and piercing, an arc, the
// tower itself leaping, homing, or a strike) and hands its final hit to the hit routing. It keeps flying after its
// tower is removed and reads the tower's fields through a shared handle. A splash starts at the hit with the enemies
// around the impact fixed then, and hurts them with 75 % of the hit after its animation's delay.
//
// Its look is its template's: either an animation, played towards the side the tower faced (with a larger one while
// the tower's hit-size skill runs), or a picture for each side on a carrier that rises and falls along an arc.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "battle/BattleDamageInfo.h"
#include "battle/TowerScript.h"
#include "engine/Component.h"

namespace Vesk {

class AnimationPlayer;
class EnemyScript;
class SpriteRenderer;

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
    inline static constexpr const char* AnimeRight = "r";
    inline static constexpr const char* AnimeLeft = "l";

    /// The projectile template of a tower.
    static std::string TemplateAddress(int32_t towerId);

    void Bind(Binder& bind) override;
    void Init(std::shared_ptr<EnemyScript> enemy, glm::vec2 enemyLocalPos, std::shared_ptr<TowerScript> tower,
              const TowerScript::LockOn& lockon);

    bool IsAnimated() const { return _animRoot.Get() != nullptr; }
    void SetAnimRoot(AnimationPlayer* root);

    // The template's parts.
    /// Carries a picture projectile's picture: it rises and falls (and may spin) while the projectile flies.
    Ref<Node> _offsetImage;
    /// The pictures for an attack to the left and to the right, shown by `_offsetImage`'s sprite.
    Ref<SpriteRenderer> _bulletSpriteLeft;
    Ref<SpriteRenderer> _bulletSpriteRight;
    Ref<AnimationPlayer> _animRoot;
    /// Played instead of `_animRoot` while the tower's hit-size skill widens the shot.
    Ref<AnimationPlayer> _buffAnimRoot;
    std::string _impactEffectTemplate = "Battle/ImpactEffect";
    bool _isShowSplashEffect = true;
    ImpactEffectType _ImpactEffectType = ImpactEffectType::SplashOnly;
    std::string _sortingLayerName = "BattleEffect";

    int32_t attackType() const { return _attackType; }
    int32_t attack() const { return _attack; }
    /// Where the flight began, and the launch point's height above the tower.
    glm::vec2 StartLocalPos() const { return _startLocaldPos; }
    float TowerOffsetY() const { return _towerOffsetY; }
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
    /// Raises (or lowers) a picture projectile's picture by `dy`, and turns it by `degrees`.
    void MoveImage(float dy, float degrees);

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
    float _towerOffsetY = 0.0F;
    float _hitTime = 2.0F;
    float _moveStartTime = 0.0F;
    glm::vec2 _attack2Vec{0.0F};
    /// A projectile's nominal speed; the flights keep their own pace and never read it.
    float _speed = 600.0F;
    std::set<int32_t> _hitEnemyNo;
    std::vector<std::shared_ptr<EnemyScript>> _near;
};

}  // namespace Vesk
