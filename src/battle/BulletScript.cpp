#include "battle/BulletScript.h"

#include <algorithm>
#include <cmath>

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

namespace Vesk {

namespace {

constexpr float STEP = static_cast<float>(Time::FIXED_STEP);

glm::vec2 MoveTo(glm::vec2 from, glm::vec2 to, float speed) {
    const glm::vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length <= 1e-5F ? glm::vec2(0.0F) : d / length * speed;
}

float Distance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

void BulletScript::Init(std::shared_ptr<EnemyScript> enemy, glm::vec2 enemyLocalPos, std::shared_ptr<TowerScript> tower,
                        const TowerScript::LockOn& lockOn) {
    _enemy = std::move(enemy);
    _tower = std::move(tower);
    _towerRef = _tower.get();
    // The attack is fixed now: a power-up or skill that starts during the flight does not change it.
    _attack = _tower->BattleAttack();
    _isLeftAnime = lockOn.isLeftAnime;
    _isCritical = lockOn.isCritical;
    _stopTime = lockOn.stopTime;
    _energyUp = lockOn.energyUp;
    _slow = lockOn.slowTime;
    _splash = lockOn.splash;
    _knockback = lockOn.kb;
    _bulletHitSize = lockOn.bulletHitSize;
    _towerRarity = lockOn.towerRarity;
    _skillData = _tower->skillData;
    _attackType = _tower->towerData->type;
    _towerLocaldPos = _tower->localPos;
    _startLocaldPos = _towerLocaldPos;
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
            _attack2Vec = MoveTo(_startLocaldPos, enemyLocalPos, 12.0F);
            break;
    }
    _targetLocaldPos = enemyLocalPos;
    if (_enemy != nullptr) {
        _enemy->AddDestroyCallback([self = Ref<BulletScript>(this)](EnemyScript&) {
            if (auto* bullet = self.Get()) {
                bullet->_enemy.reset();
            }
        });
    }
    SetPos(_startLocaldPos);
    StartRoutine(MoveRoutine());
}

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

BattleDamageInfo BulletScript::MakeInfo() const {
    BattleDamageInfo info;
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
    if (_attackType == 2) {
        float clock = 0.0F;
        while (true) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            clock += STEP;
            SetPos(Pos() + _attack2Vec);
            HitEnemy(45 + _bulletHitSize);
            if (clock >= _hitTime) {
                Vesk::Destroy(GetNode());
                co_return;
            }
        }
    }
    if (_attackType == 6 || _attackType == 8) {
        while (true) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            SetPos(Pos() + MoveTo(Pos(), _targetLocaldPos, 10.0F));
            if (Distance(Pos(), _targetLocaldPos) <= 10.0F) {
                FinalHit();
                Vesk::Destroy(GetNode());
                co_return;
            }
            if (EnemyAlive()) {
                _targetLocaldPos = _enemy->LocalPos();
            }
        }
    }
    if (_attackType == 7) {
        ++impactEffects;  // the strike shows its impact at once, and no second one when it lands
        if (auto* battle = BattleManager::Instance()) {
            battle->ShowHitEffect({Pos(), 0.0F}, battle->templates.impactEffectTemplate, _isLeftAnime);
        }
    }
    if (_attackType == 4 || _attackType == 5) {
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(_moveStartTime);
    }
    co_await ArcFlight();
    if (_attackType == 4 || _attackType == 5) {
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(_HIT_STOP_SEC);
        float clock = 0.0F;
        while (clock < _RETURN_SEC) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            clock += STEP;
            SetPos(GetReturnLocalPosition(clock / _RETURN_SEC));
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
        if (EnemyAlive()) {
            _targetLocaldPos = _enemy->LocalPos();
        }
        SetPos(GetLocalPosition(ratio));
        if (clock >= _hitTime) {
            FinalHit();
            ShowImpactEffect();
            co_return;
        }
    }
}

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
        if (!_hitEnemyNo.insert(enemy->no).second) {
            continue;
        }
        BattleDamageInfo info = MakeInfo();
        info.targetEnemy = enemy;
        info.IsShowSplashEffect = false;
        battle->Damage(info, _attack);
    }
}

void BulletScript::ShowImpactEffect() {
    if (_attackType == 7 || (_ImpactEffectType == ImpactEffectType::SplashOnly && _splash <= 0)) {
        return;
    }
    ++impactEffects;
    if (auto* battle = BattleManager::Instance()) {
        battle->ShowHitEffect({Pos(), 0.0F}, battle->templates.impactEffectTemplate, _isLeftAnime);
    }
}

}  // namespace Vesk
