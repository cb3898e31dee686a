#pragma once

// The battle's short effects: hits, impacts, damage numbers, the base being hit, a boss arriving, coins flying in a
// coin rush, and the marks of an enemy's buff or debuff. Each is made from a template by the controller (or by an
// enemy), placed under a parent on the field, animates itself from its first frame and removes itself when it is
// done; none reports back to whoever made it.
//
// Time: the base-hit and boss-entry tweens run on real time, so they finish while the battle is paused; everything
// else moves on game time and freezes with the battle, following its speed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace Vesk {

class AnimationPlayer;
class EnemyScript;
class Label;
class SpriteRenderer;

namespace BattleSorting {
/// Puts an animation on one of the battle's named drawing layers ("BattleGround", "BattleEffect",
/// "BattleStatusBar"); an unknown name is a fault and leaves the player where it is.
void PutOnLayer(AnimationPlayer& player, std::string_view layerName);
}  // namespace BattleSorting

/// The marks an enemy wears: its buff from its set-up on (under the anchor it gives), a debuff when one takes hold.
void ShowEnemyBuffEffect(const std::shared_ptr<EnemyScript>& enemy, Node& parent);
void ShowEnemyDebuffEffect(EnemyScript& enemy);

/// The flash where a hit lands; it lasts its animation's frames and five fixed steps more.
class HitEffectScript : public Component {
public:
    Ref<AnimationPlayer> _effect;
    std::string _sortingLayername = "BattleEffect";

    void Bind(Binder& bind) override;

protected:
    void OnStart() override;

private:
    Routine<> Run(int32_t steps);
};

/// A damage number that rises and drifts right (a skill's rises straight and holds), then goes.
class DamageTextScript : public Component {
public:
    inline static constexpr float MOVE_TIME = 0.2F;
    inline static constexpr float WAIT_TIME = 0.8F;
    inline static constexpr float VX = 40.0F;
    inline static constexpr float VY = 80.0F;
    /// How fast a skill's number rises.
    inline static constexpr float SKILL_RISE = 260.0F;
    inline static constexpr float SCALE_STEP = 0.15F;

    void Init(int32_t damage, bool isCritical, bool isSkill);
    Label* label() const { return _label.Get(); }

protected:
    void OnCreate() override;

private:
    Routine<> NormalMove();
    Routine<> SkillMove();
    Ref<Label> _label;
};

/// The ring that swells where an enemy reached the base.
class PlayerDamageEffectScript : public Component {
public:
    Ref<SpriteRenderer> _image;
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
};

/// The shock ring of a boss's arrival.
class BossEntryEffectScript : public Component {
public:
    Ref<SpriteRenderer> _image;
    Tween _seq;
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// A coin of a coin rush, turning as it flies on an arc.
class CoinEffectScript : public Component {
public:
    inline static constexpr float _COIN_FLIP_TIME = 0.1F;
    Ref<SpriteRenderer> _image;
    std::vector<std::string> _coinSprite;
    float _vx = 0.0F;
    float _vy = 100.0F;
    glm::vec3 _moveVec{0.0F};
    float _showTime = 0.75F;
    float _coinAnimeTime = 0.0F;

    void Bind(Binder& bind) override;
    void Init(float delay);
    void InitBoss(float angle);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Routine<> Flight(float delay);
    int _shownSprite = -1;
};

/// The mark of a buffed enemy, until it falls.
class EnemyBuffEffectScript : public Component {
public:
    inline static constexpr const char* HP_UP_ANIM_NAME = "hp_up";
    Ref<AnimationPlayer> _effectAnimRoot;
    std::string _sortingLayerName = "BattleStatusBar";
    std::shared_ptr<EnemyScript> _enemy;

    void Bind(Binder& bind) override;
    void Init(std::shared_ptr<EnemyScript> enemy) { _enemy = std::move(enemy); }

protected:
    void OnStart() override;
    void OnFrame() override;
};

/// The mark of a debuff, for its animation's length or until its enemy falls.
class EnemyDebuffEffectScript : public Component {
public:
    Ref<AnimationPlayer> _effectAnimRoot;
    std::string _sortingLayerName = "BattleEffect";
    std::shared_ptr<EnemyScript> _enemy;

    void Bind(Binder& bind) override;
    void Init(std::shared_ptr<EnemyScript> enemy) { _enemy = std::move(enemy); }
    void Init(std::string layerName) { _sortingLayerName = std::move(layerName); }

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace Vesk
