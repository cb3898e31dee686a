/*
 * Plays two kinds of splash on the battle's fixed steps: one deals a share of a hit's damage to a
 * given list of enemies when its animation has run, the other only shows an animation scaled to a
 * range. For both, `Init` stores what is needed and starts `Run`, which waits out the start delay,
 * plays the effect for as many steps as its first clip has frames, and destroys its own node.
 */
#include "battle/SplashScript.h"

#include "battle/BattleEffects.h"
#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/EnemyManager.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"

namespace Vesk {

VESK_SCRIPT(SplashScript);
VESK_SCRIPT(SkillSplashScript);

// Gives 0 without data or clips, so a wait counted by it ends at once.
int32_t FirstAnimationFrames(const AnimationPlayer& player) {
    const auto* data = player.Data();
    return data != nullptr && !data->clips.empty() ? data->clips.front().frames : 0;
}

// --- The splash of a hit ---

void SplashScript::Bind(Binder& bind) {
    bind.Child("effect", _effect);
}

void SplashScript::Init(const BattleDamageInfo& battleDamageInfo,
                        std::vector<std::shared_ptr<EnemyScript>> splashRangeEnemy, int32_t damage,
                        int32_t piercingDamage) {
    // The fields are copied because `Run` builds its hits many steps later, when the caller's
    // damage info may be gone.
    _tower = battleDamageInfo.tower;
    _towerId = battleDamageInfo.towerId;
    _towerRarity = battleDamageInfo.towerRarity;
    _isCritical = battleDamageInfo.isCritical;
    _stopTime = battleDamageInfo.stopTime;
    _energyUp = battleDamageInfo.energyUp;
    _slow = battleDamageInfo.slow;
    _knockback = battleDamageInfo.knockback;
    _bombPos = {battleDamageInfo.bombPos.x, battleDamageInfo.bombPos.y};
    _isShowEffect = battleDamageInfo.IsShowSplashEffect;
    // The targets are fixed now: an enemy that comes near during the animation is not hit, and one
    // that walks away still is.
    _splashRangeEnemy = std::move(splashRangeEnemy);
    _damage = damage;
    _piercingDamage = piercingDamage;
    if (AnimationPlayer* effect = _effect.Get()) {
        BattleSorting::PutOnLayer(*effect, _sortingLayername);
    }
    StartRoutine(Run());
}

Routine<> SplashScript::Run() {
    AnimationPlayer* effect = _effect.Get();
    if (effect != nullptr) {
        effect->GetNode().SetActive(false);
    }
    // With a start of 3 and a clip of 10 frames, the damage lands after 3 + 10 = 13 fixed steps.
    for (int32_t i = 0; i < effectFrameStart; ++i) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    int32_t frames = 0;
    // Read again after the waits, since the effect may have been destroyed in the meantime.
    if (effect = _effect.Get(); effect != nullptr) {
        frames = FirstAnimationFrames(*effect);
        if (_isShowEffect) {
            effect->GetNode().SetActive(true);
            effect->Play(0, false);
        } else {
            // The frames are still counted for an effect that is not shown, so hiding it does not
            // change when the damage lands.
            effect->SetEnabled(false);
        }
    }
    for (int32_t i = 0; i < frames; ++i) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    if (auto* battle = BattleManager::Instance()) {
        for (const auto& enemy : _splashRangeEnemy) {
            // The splash carries what the hit did, but not where the tower stood, nor a splash of its own.
            BattleDamageInfo hit;
            hit.targetEnemy = enemy;
            hit.tower = _tower;
            hit.towerId = _towerId;
            hit.towerRarity = _towerRarity;
            hit.isCritical = _isCritical;
            hit.stopTime = _stopTime;
            hit.energyUp = _energyUp;
            hit.slow = _slow;
            hit.knockback = _knockback;
            hit.bombPos = {_bombPos, 0.0F};
            // Both damage values are scaled by the same `damagePercent`, and each enemy gets the
            // full share; it is not divided among them.
            battle->enemyManager()->DamageReceive(hit, BattleLogic::Percent(_damage, damagePercent),
                                                  BattleLogic::Percent(_piercingDamage, damagePercent));
        }
    }
    Destroy(GetNode());
}

// --- The skill splash ---

void SkillSplashScript::Bind(Binder& bind) {
    bind.Child("effect", _effect);
}

void SkillSplashScript::Init(float splashRange) {
    _size = splashRange;
    // A range of twice `ANIMATION_RADIUS` gives a scale of 2, so the drawn circle matches the
    // range.
    const float scale = splashRange / ANIMATION_RADIUS;
    GetNode().transform.scale = {scale, scale};
    if (AnimationPlayer* effect = _effect.Get()) {
        BattleSorting::PutOnLayer(*effect, _sortingLayername);
        // Hidden until `Run` has waited out the start delay.
        effect->GetNode().SetActive(false);
    }
    StartRoutine(Run());
}

// Deals no damage; the steps only time the picture. Without an effect, `frames` stays 0 and the
// node goes right after the start delay.
Routine<> SkillSplashScript::Run() {
    for (int32_t i = 0; i < effectFrameStart; ++i) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    int32_t frames = 0;
    if (AnimationPlayer* effect = _effect.Get()) {
        frames = FirstAnimationFrames(*effect);
        effect->GetNode().SetActive(true);
        effect->Play(0, false);
    }
    for (int32_t i = 0; i < frames; ++i) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    Destroy(GetNode());
}

}  // namespace Vesk
