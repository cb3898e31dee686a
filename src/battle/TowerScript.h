#pragma once

// A tower on the field. On the fixed step it waits out its attack interval (counted from each lock-on), looks for
// enemies strictly within its range, locks on to as many as its target count allows, winds up for its attack start
// time and hits: a close-range tower at once, a projectile tower by one projectile a locked enemy. Critical hits,
// stops and knockbacks come from accumulators that advance once an attack. The attack animation is gameplay: its end
// resets the attack state. The tower also counts its skill's duration and cool-down, only while a wave runs.
//
// Its figure is its template's: an idle animation and an attack animation (only one of them on at a time) under the
// moving root that lunges, the range circles it shows while chosen, and the launch points of its projectiles, one for
// each side it faces. The animations run on game time, so a pause freezes the attack with everything else.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleUnits.h"
#include "engine/Component.h"
#include "engine/Tween.h"

namespace Vesk {

class AnimationPlayer;
class BattleManager;
class BattleModel;
class BulletScript;
class EnemyScript;
class TowerManager;
class TowerPositionButtonScript;
class TowerSkillEffectScript;

enum class TowerAttackState : int32_t { Searching = 0, Charging = 1, Resting = 2 };

class TowerScript : public Component, public TowerStatus {
public:
    inline static constexpr const char* AnimeNameIdle = "front";
    inline static constexpr const char* AnimeNameAttackLeft = "l";
    inline static constexpr const char* AnimeNameAttackRight = "r";
    inline static constexpr float DefaultSkillWait = 5.0F;
    /// How long the lunge of a close-range attack takes to come back.
    inline static constexpr float ATTACK_RETURN_SEC = 0.166F;
    /// How long a tower that throws itself as an animated projectile stays in its attack at most.
    inline static constexpr float SELF_THROW_ATTACK_SEC = 2.4F;

    /// One locked target of the current attack and the hit values taken when the hit is made.
    struct LockOn {
        std::shared_ptr<EnemyScript> enemy;
        glm::vec2 localPos{0.0F};
        bool isCritical = false;
        float stopTime = 0.0F;
        int32_t energyUp = 0;
        float slowTime = 0.0F;
        int32_t kb = 0;
        int32_t splash = 0;
        int32_t bulletHitSize = 0;
        int32_t towerRarity = 1;
        bool isLeftAnime = false;
    };

    void Bind(Binder& bind) override;
    /// Set-up at creation, once the template is built: the tower's id and formation slot.
    void Setup(int32_t id, int32_t slot);
    void Init(int32_t areaType);
    int32_t powerUpCount() const;
    int32_t Rarity() const;
    TowerAttackState State() const { return _state; }

    void FindEnemy(std::vector<std::shared_ptr<EnemyScript>>& out);
    void StartAttack(const std::vector<std::shared_ptr<EnemyScript>>& findEnemyList);
    void AttackImpl();
    /// Shows or hides the figure; the towers that throw themselves hide it while they fly.
    void ShowTower(bool isShow);
    bool IsTowerShown() const;
    bool IsRange(glm::vec2 targetPos) const;
    /// The range circle shows exactly while the tower is chosen.
    void SetSelected(bool isSelected);
    /// Scales the range circle to the battle range, and the next power-up's circle to the range it would give.
    void RefreshRange();
    /// The building parts: the two animations and the projectile's template.
    void SetIdleAnimRoot(AnimationPlayer* root);
    void SetAttackAnimRoot(AnimationPlayer* root);
    void SetBulletTemplate(std::string address);
    /// The launch point of an attack to that side.
    glm::vec2 ShotPosition(bool isLeft) const;
    /// The lock-on of an enemy in the current attack, or null.
    std::shared_ptr<LockOn> FindLockon(const EnemyScript* enemy) const;
    bool IsRankingBonusTower() const { return _isRankingBonusTower; }
    int32_t BattleRange() const;
    int32_t BattleAttack() const;

    /// The marks above the tower: a power-up is affordable; the skill is ready and affordable.
    bool PowerUpOk() const;
    bool SkillOk() const;
    /// The skill button's timer: the active note while the skill runs, the cool-down left as whole seconds and
    /// hundredths (cut, not rounded), or nothing when it is ready.
    std::string SkillTimerText(const std::string& activeText) const;

    void PowerUpTower();
    void UseSkill();
    /// The marks follow what the tower can do now: the power-up arrow, the skill bubble and the running skill's
    /// sparkle.
    void RefreshPowerUp();
    void RefreshSkill();
    /// The burst of a power-up, on the tower.
    void ShowBuffEffect();
    void RefreshSkillInterval();
    void RefreshDkillBaseWaitTime();

    // Deployment.
    /// The deploy slot it stands on.
    Ref<TowerPositionButtonScript> towerButtonScript;
    int32_t paidEnergy = 0;
    // Skills.
    float skillInterval = 0.0F;
    float _skillBaseWaitTime = 0.0F;
    float skillIntervalCounter = 0.0F;
    // What shows.
    Ref<Node> _powerUpOk;
    Ref<Node> _skillOk;
    Ref<Node> _skillOkRoot;
    Ref<TowerSkillEffectScript> _towerSkillEffect;
    std::string _towerBuffEffectTemplate = "Battle/TowerBuffEffect";
    /// The skill bubble never stands higher on the screen than this, so it stays below the display.
    inline static constexpr float _skillOKMaxPosY = 260.0F;
    /// A ranking-bonus tower's area; it shows whenever the range circle does not.
    Ref<Node> _rankingBonusAreaImage;
    Tween _powerUpOkSeq;
    Tween _skillOkSeq;
    // The figure.
    Ref<AnimationPlayer> _idleAnimRoot;
    Ref<AnimationPlayer> _attackAnimRoot;
    Ref<AnimationPlayer> _idleAnimMesh;
    Ref<AnimationPlayer> _attackAnimMesh;
    Ref<Node> _rangeImage;
    Ref<Node> _powerupRangeImage;
    /// The character's moving root: a close-range attack lunges it at the target.
    Ref<Node> _rootScale;
    /// What hides while the tower itself flies.
    Ref<Node> _towerVisible;
    Ref<Node> shotPositionL;
    Ref<Node> shotPositionR;
    /// The projectile's template; empty for a tower that throws nothing.
    std::string bulletTemplate;
    /// The clip the tower is in: "front" at rest, "l" or "r" while it attacks.
    std::string currentAnime = AnimeNameIdle;
    int32_t criticalCount() const { return _criticalCount; }
    int32_t stopCount() const { return _stopCount; }
    int32_t kbCount() const { return _kbCount; }

protected:
    void OnStart() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void SkillTimers();
    void AttachMarks(Node& marks);
    void PlayAttackAnime(const EnemyScript& targetEnemy);
    void PlayWaitAnime();
    void SetRoot(glm::vec2 offset);
    void HideRangeCircles();
    Routine<> AttackAnimeRoutine(glm::vec2 direction, float moveTime, float returnWait, int32_t serial);
    /// Launches the projectile of one lock-on: the homing types after their wait, the others at once.
    void CreateBullet(std::shared_ptr<LockOn> lockon, float createWaitTime);
    Routine<> CreateBulletAfter(std::shared_ptr<LockOn> lockon, float createWaitTime);
    void LaunchBullet(std::shared_ptr<LockOn> lockon);

    TowerAttackState _state = TowerAttackState::Searching;
    float _time = 9999.0F;
    float _attackTime = 0.0F;
    std::vector<std::shared_ptr<LockOn>> _targetEnemy;
    int32_t _criticalCount = 0;
    int32_t _stopCount = 0;
    int32_t _kbCount = 0;
    float _attackMoveDistance = 20.0F;
    bool _isLeftAttackAnime = false;
    bool _isRankingBonusTower = false;
    float _RefreshTime = 0.0F;
    int32_t _attackSerial = 0;
    /// Set when the attack animation has played to its end.
    bool _attackAnimeFinished = false;
    bool _bulletAnimated = false;
    Ref<Node> _marks;
    std::vector<std::shared_ptr<EnemyScript>> _found;
    std::vector<std::shared_ptr<EnemyScript>> _sortScratch;
    mutable std::vector<const TowerStatus*> _covering;
};

}  // namespace Vesk
