/*
 * Flies one projectile from launch to hit and then destroys its node. Init copies the attack and
 * lock-on values, works out the start point and flight time from the attack type, sets up the look
 * and starts MoveRoutine. That routine branches by type: a straight shot that tests for enemies at
 * every step, a homing shot, or a timed flight in ArcFlight, which the two leaping types follow
 * with a way back. All movement is counted in fixed steps, so it pauses and speeds up with the
 * battle. Damage goes to BattleManager with a record built by MakeInfo at the moment of the hit.
 */
#include "battle/BulletScript.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "battle/BattleEffects.h"
#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

namespace {

// The flight clocks add this once per awaited fixed step, so they measure game time and not
// frames.
constexpr float STEP = static_cast<float>(Time::FIXED_STEP);

// Gives the movement for one step, not a position. From 0, 0 to 30, 40 at speed 10 the length is
// 50 and the result is 6, 8. Points that coincide give zero, which avoids a division by zero.
glm::vec2 MoveTo(glm::vec2 from, glm::vec2 to, float speed) {
    const glm::vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length <= 1e-5F ? glm::vec2(0.0F) : d / length * speed;
}

float Distance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

/// How far a picture projectile's picture rises and falls over an arc, by attack type (per step, times the cosine
/// of the flight's share in half turns).
float ArcHeight(int32_t attackType) {
    switch (attackType) {
        case 3:
            return 9.0F;
        case 4:
            return 10.0F;
        case 5:
            return 8.0F;
        default:
            return 0.0F;
    }
}

// Falls from 1 at ratio 0 through 0 at 0.5 to -1 at 1. Added up step by step, this lifts a picture
// in the first half of a flight and lowers it in the second.
float CosHalfTurns(float ratio) {
    return std::cos(ratio * std::numbers::pi_v<float>);
}

}  // namespace

VESK_SCRIPT(BulletScript);

// Tower 7, for example, gives Local/BulletVariant/Bullet_7.
std::string BulletScript::TemplateAddress(int32_t towerId) {
    return fmt::format("Local/BulletVariant/Bullet_{}", towerId);
}

// Whether an animRoot was found decides IsAnimated, and with it the branch that Init and the
// flights take.
void BulletScript::Bind(Binder& bind) {
    bind.Optional("offsetImage", _offsetImage);
    bind.Optional("bulletSpriteLeft", _bulletSpriteLeft);
    bind.Optional("bulletSpriteRight", _bulletSpriteRight);
    Ref<AnimationPlayer> anim;
    bind.Optional("animRoot", anim);
    SetAnimRoot(anim.Get());
    bind.Optional("buffAnimRoot", _buffAnimRoot);
}

void BulletScript::SetAnimRoot(AnimationPlayer* root) {
    _animRoot = root;
}

// Both values are added to what is there, so the picture's height and angle build up over the
// steps.
void BulletScript::MoveImage(float dy, float degrees) {
    if (Node* image = _offsetImage.Get()) {
        image->transform.position.y += dy;
        image->transform.rotation += degrees;
    }
}

// The tower must not be null and must have its towerData, since both are read here. The enemy may
// be null; the shot then flies to enemyLocalPos.
void BulletScript::Init(std::shared_ptr<EnemyScript> enemy, glm::vec2 enemyLocalPos, std::shared_ptr<TowerScript> tower,
                        const TowerScript::LockOn& lockon) {
    _enemy = std::move(enemy);
    _tower = std::move(tower);
    // The shared handle keeps the tower's fields readable after its removal, while this one tells
    // whether the tower is still there to be shown again.
    _towerRef = _tower.get();
    // The attack is fixed now: a power-up or skill that starts during the flight does not change it.
    _attack = _tower->BattleAttack();
    _isLeftAnime = lockon.isLeftAnime;
    _isCritical = lockon.isCritical;
    _stopTime = lockon.stopTime;
    _energyUp = lockon.energyUp;
    _slow = lockon.slowTime;
    _splash = lockon.splash;
    _knockback = lockon.kb;
    _bulletHitSize = lockon.bulletHitSize;
    _towerRarity = lockon.towerRarity;
    _skillData = _tower->skillData;
    _attackType = _tower->towerData->type;
    _towerLocaldPos = _tower->localPos;
    // It leaves from the launch point of the side the tower faced: across from the tower for every type, and up at
    // the point's height for the animated straight and homing shots.
    const glm::vec2 launch = _tower->ShotPosition(_isLeftAnime);
    _towerOffsetY = launch.y;
    // With the tower at 100, 50 and a launch offset of 20, 30 the shot starts at 120, 50; an
    // animated shot of type 2 or 6 starts at 120, 80.
    _startLocaldPos = {_towerLocaldPos.x + launch.x, _towerLocaldPos.y};
    if ((_attackType == 2 || _attackType == 6) && IsAnimated()) {
        _startLocaldPos.y += _towerOffsetY;
    }
    switch (_attackType) {
        case 3:
            _hitTime = _GRAVITY_TIME_SEC;
            break;
        case 4:
            _hitTime = _HEAD_TIME_SEC;
            _moveStartTime = _BODY_START_TIME_SEC;
            break;
        case 5:
            _hitTime = _BODY_TIME_SEC;
            _moveStartTime = _BODY_START_TIME_SEC;
            break;
        case 7:
            _hitTime = _MOMENT_TIME_SEC;
            break;
        default:
            _hitTime = _STRAIGHTY_TIME_SEC;
            // Needs the final start point, so it must stay after the height correction above. Type
            // 2 adds this fixed vector of 12 units at every step and therefore never turns.
            _attack2Vec = MoveTo(_startLocaldPos, enemyLocalPos, 12.0F);
            break;
    }
    _targetLocaldPos = enemyLocalPos;
    // The callback holds a checked handle to the projectile because the projectile may be gone
    // before the enemy is. Dropping the enemy here leaves the last target position in place, so
    // the flight still has an end.
    if (_enemy != nullptr) {
        _enemy->AddDestroyCallback([self = Ref<BulletScript>(this)](EnemyScript&) {
            if (auto* bullet = self.Get()) {
                bullet->_enemy.reset();
            }
        });
    }
    if (IsAnimated()) {
        AnimationPlayer* anim = _animRoot.Get();
        // The larger animation is switched off first and replaces the normal one only when the hit
        // size was raised, so just one of the two is visible.
        if (AnimationPlayer* buff = _buffAnimRoot.Get()) {
            buff->GetNode().SetActive(false);
            if (_bulletHitSize > 0) {
                buff->GetNode().SetActive(true);
                anim->GetNode().SetActive(false);
                anim = buff;
            }
        }
        // Straight and homing shots repeat their animation for as long as they fly; the others
        // play it once.
        const bool loop = _attackType == 2 || _attackType == 6 || _attackType == 8;
        BattleSorting::PutOnLayer(*anim, _sortingLayerName);
        anim->Play(_isLeftAnime ? AnimeLeft : AnimeRight, loop);
        if (_attackType == 3 || _attackType == 4 || _attackType == 5 || _attackType == 8) {
            _startLocaldPos.y = _towerLocaldPos.y;
        }
    } else if (Node* image = _offsetImage.Get()) {
        // The node itself travels at the tower's height, and the carrier lifts only the picture to
        // the launch point, so hit positions are not affected by it.
        image->transform.position.y = _towerOffsetY;
        const bool pictured = (_attackType >= 2 && _attackType <= 6) || _attackType == 8;
        const SpriteRenderer* picture = (_isLeftAnime ? _bulletSpriteLeft : _bulletSpriteRight).Get();
        auto* shown = image->GetComponent<SpriteRenderer>();
        if (pictured && picture != nullptr && shown != nullptr) {
            shown->sprite = picture->sprite;
        }
    }
    // The position must be set before the routine starts, because the flights work from the node's
    // current place.
    SetPos(_startLocaldPos);
    StartRoutine(MoveRoutine());
}

// With a start at x 100 and a target at x 300, a ratio of 0.25 gives 150 here and 250 in
// GetReturnLocalPosition.
glm::vec2 BulletScript::GetLocalPosition(float ratio) const {
    return _startLocaldPos + (_targetLocaldPos - _startLocaldPos) * std::clamp(ratio, 0.0F, 1.0F);
}

glm::vec2 BulletScript::GetReturnLocalPosition(float ratio) const {
    return _targetLocaldPos + (_startLocaldPos - _targetLocaldPos) * std::clamp(ratio, 0.0F, 1.0F);
}

glm::vec2 BulletScript::Pos() const {
    return {GetNode().transform.position.x, GetNode().transform.position.y};
}

void BulletScript::SetPos(glm::vec2 pos) {
    GetNode().transform.position = {pos.x, pos.y, 0.0F};
}

bool BulletScript::EnemyAlive() const {
    return _enemy != nullptr && _enemy->hp >= 1;
}

// Mixes two moments: the lock-on values date from the launch, while the impact position and the
// tower's bonus area are read now. Build it at the hit, after the last SetPos.
BattleDamageInfo BulletScript::MakeInfo() const {
    BattleDamageInfo info;
    // A dead or vanished enemy leaves the target empty, and the hit then carries only its
    // position.
    info.targetEnemy = _enemy != nullptr && _enemy->hp > 0 ? _enemy : nullptr;
    info.isCritical = _isCritical;
    info.stopTime = _stopTime;
    info.energyUp = _energyUp;
    info.slow = _slow;
    info.knockback = _knockback;
    info.splash = _splash;
    info.towerPos = {_towerLocaldPos, 0.0F};
    info.bombPos = {Pos(), 0.0F};
    info.IsShowSplashEffect = _isShowSplashEffect;
    info.tower = _tower;
    info.towerId = _tower->towerId;
    info.towerRarity = _towerRarity;
    info.bonusArea = _tower->bonusArea;
    return info;
}

Routine<> BulletScript::MoveRoutine() {
    co_await FixedStepWaitUtil::WaitForFixedStep();
    // The piercing shot has no final hit. It damages enemies on its way and ends when its time of
    // 2 seconds is up.
    if (_attackType == 2) {
        float clock = 0.0F;
        while (true) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            clock += STEP;
            SetPos(Pos() + _attack2Vec);
            // The reach grows with the hit-size skill: 45 without it, 65 with a value of 20.
            HitEnemy(45 + _bulletHitSize);
            if (clock >= _hitTime) {
                Vesk::Destroy(GetNode());
                co_return;
            }
        }
    }
    if (_attackType == 6 || _attackType == 8) {
        const glm::vec2 heading = _targetLocaldPos - Pos();
        // Turned by 90 degrees so that a rotation of 0 points up: a target straight above gives 0,
        // one directly to the right gives -90. It is worked out once and not updated when the
        // target moves.
        const float angle = std::atan2(heading.y, heading.x) * 180.0F / std::numbers::pi_v<float> - 90.0F;
        while (true) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            if (AnimationPlayer* anim = _animRoot.Get(); anim != nullptr && _attackType == 6) {
                anim->GetNode().transform.rotation = angle;
            }
            SetPos(Pos() + MoveTo(Pos(), _targetLocaldPos, 10.0F));
            // The limit equals the length of one step, so the shot cannot jump back and forth over
            // its target. From a distance of 25 to a resting target it goes to 15, then to 5, and
            // hits.
            if (Distance(Pos(), _targetLocaldPos) <= 10.0F) {
                FinalHit();
                Vesk::Destroy(GetNode());
                co_return;
            }
            // The target follows the enemy only while it lives; afterwards the shot finishes at
            // the last known place.
            if (EnemyAlive()) {
                _targetLocaldPos = _enemy->LocalPos();
            }
        }
    }
    if (_attackType == 7 && !_impactEffectTemplate.empty()) {
        ++impactEffects;  // the strike shows its impact at once, and no second one when it lands
        if (auto* battle = BattleManager::Instance()) {
            battle->ShowHitEffect({_targetLocaldPos, 0.0F}, _impactEffectTemplate, _isLeftAnime);
        }
    }
    // The two leaping types hold still for 0.3 seconds before they take off.
    if (_attackType == 4 || _attackType == 5) {
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(_moveStartTime);
    }
    co_await ArcFlight();
    if (_attackType == 4 || _attackType == 5) {
        // The rises and falls of single steps do not cancel out exactly, so the carrier is put
        // back to its launch height before the way back.
        if (Node* image = _offsetImage.Get()) {
            image->transform.position.y = _towerOffsetY;
        }
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(_HIT_STOP_SEC);
        // Undoes the turns gathered during a head-first leap, so the picture travels back upright.
        if (Node* image = _offsetImage.Get()) {
            image->transform.rotation = 0.0F;
        }
        float clock = 0.0F;
        while (clock < _RETURN_SEC) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            clock += STEP;
            // The factor 2 matches a return time of 0.5 seconds: after 0.25 seconds the ratio is
            // 0.5, after 0.5 seconds it is 1. If _RETURN_SEC changes, this must change with it.
            const float ratio = std::clamp(clock * 2.0F, 0.0F, 1.0F);
            SetPos(GetReturnLocalPosition(ratio));
            if (!IsAnimated()) {
                MoveImage(CosHalfTurns(ratio) * 6.0F, 0.0F);
            }
        }
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(_RETURN_WAIT_SEC);
        // The tower may have been removed meanwhile; its node is gone then, and there is nothing to show.
        if (auto* tower = _towerRef.Get()) {
            tower->ShowTower(true);
        }
    }
    Vesk::Destroy(GetNode());
}

Routine<> BulletScript::ArcFlight() {
    float clock = 0.0F;
    while (true) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
        clock += STEP;
        const float ratio = std::clamp(clock / _hitTime, 0.0F, 1.0F);
        // The end of the path moves with a living enemy while the start stays fixed, so the flight
        // bends towards it and still lands on time.
        if (EnemyAlive()) {
            _targetLocaldPos = _enemy->LocalPos();
        }
        SetPos(GetLocalPosition(ratio));
        if (!IsAnimated()) {
            // The picture rises, then falls; the tower that dives head first turns over while it rises.
            const float rise = CosHalfTurns(ratio) * ArcHeight(_attackType);
            // A turn of 4 degrees per step, only while the picture rises, which is the first half
            // of the flight.
            const float turn = _attackType == 4 && rise > 0.0F ? (_isLeftAnime ? -4.0F : 4.0F) : 0.0F;
            MoveImage(rise, turn);
        }
        // The position was set just before, at ratio 1, so the hit and its effect are placed on
        // the target.
        if (clock >= _hitTime) {
            FinalHit();
            ShowImpactEffect();
            co_return;
        }
    }
}

// Also called when the enemy is gone; the hit then goes out without a target. Without a battle
// nothing happens.
void BulletScript::FinalHit() {
    if (auto* battle = BattleManager::Instance()) {
        battle->Damage(MakeInfo(), _attack);
    }
}

void BulletScript::HitEnemy(int32_t range) {
    auto* battle = BattleManager::Instance();
    if (battle == nullptr) {
        return;
    }
    battle->enemyManager()->FindAttackableEnemy(Pos(), range, _near);
    for (const auto& enemy : _near) {
        // The insert fails for an enemy number already in the set, so an enemy in reach for
        // several steps is hurt once per projectile.
        if (!_hitEnemyNo.insert(enemy->no).second) {
            continue;
        }
        BattleDamageInfo info = MakeInfo();
        // Replaces the enemy locked at launch with the one actually touched; the splash effect is
        // switched off for these passing hits.
        info.targetEnemy = enemy;
        info.IsShowSplashEffect = false;
        battle->Damage(info, _attack);
    }
}

void BulletScript::ShowImpactEffect() {
    // Type 7 has already shown its effect at launch. Under SplashOnly the effect also needs a
    // splash above 0, so a plain hit shows none.
    if (_attackType == 7 || _impactEffectTemplate.empty() ||
        (_ImpactEffectType == ImpactEffectType::SplashOnly && _splash <= 0)) {
        return;
    }
    ++impactEffects;
    if (auto* battle = BattleManager::Instance()) {
        battle->ShowHitEffect({Pos(), 0.0F}, _impactEffectTemplate, _isLeftAnime);
    }
}

}  // namespace Vesk
