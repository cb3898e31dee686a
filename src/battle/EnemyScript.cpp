/*
 * Walks one enemy along its route and runs the effects that hits leave on it. Init has to come
 * first, as it supplies the route and data that the other methods read. Slow, Stop and Knockback
 * only store values; OnFixedStep uses them up in the order stop, knockback, slow, then walks.
 * State changes go through SetState so that the walk and cast animations follow. The enemy ends
 * either at the end of its route, through EnemyManager::EscapeEnemy, or in DestroyEnemy, which
 * lets it fly off before its node is destroyed.
 */
#include "battle/EnemyScript.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "battle/BattleEffects.h"
#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyManager.h"
#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/animation/Animation.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

namespace {

constexpr float STEP = static_cast<float>(Time::FIXED_STEP);
/// The buff mark's anchor: over the head, a little behind it as the enemy walks in (facing left).
constexpr float BUFF_ANCHOR_X = 14.0F;
constexpr float BUFF_ANCHOR_Y = 64.0F;

}  // namespace

void EnemyScript::Init(int32_t enemyId, int32_t enemyNo, std::shared_ptr<const StageLayout> layout, int32_t route,
                       int32_t subRouteIndex, int32_t level, float startDistance, BuffType buff,
                       std::optional<EnemySummonData> summonData) {
    no = enemyNo;
    // Kept for as long as the enemy lives, because the two route pointers below point into this
    // layout.
    _layout = std::move(layout);
    routeIndex = route;
    // at() throws on an index outside the list; EnemyManager::CreateEnemy checks both indices
    // before it summons.
    waveRoute = &_layout->routes.at(static_cast<size_t>(route));
    enemyRoute = &waveRoute->enemyRoutes.at(static_cast<size_t>(subRouteIndex));
    enemyLv = level;
    distance = startDistance;
    buffType = buff;
    enemySummonData = summonData;
    enemyData = EnemyDataHolder::Instance().Find(enemyId);
    auto* battle = BattleManager::Instance();
    // Without a battle the status is worked out from 100 percent and a default model.
    const int32_t hpBuff = battle != nullptr ? battle->battleSetting().HpBuffValuePercent() : 100;
    const BattleModel fallback;
    const auto [newHp, newArmour] = BattleLogic::GetEnemyStatus(*enemyData, buffType, enemyLv,
                                                                battle != nullptr ? battle->model : fallback, hpBuff);
    hp = newHp;
    maxHp = newHp;
    armour = newArmour;
    Place();
    Node& anchor = Node::Create("BuffAnimParent", &GetNode());
    anchor.transform.position = {BUFF_ANCHOR_X, BUFF_ANCHOR_Y, 0.0F};
    _buffAnimParent = &anchor;
    _hpMeter = GetComponent<EnemyHpMeterScript>();
    if (auto* meter = _hpMeter.Get()) {
        meter->Init(*this);
    }
    ShowBuffEffect();
}

void EnemyScript::ShowBuffEffect() {
    if (buffType != BuffType::NONE) {
        if (Node* anchor = _buffAnimParent.Get()) {
            ShowEnemyBuffEffect(std::static_pointer_cast<EnemyScript>(shared_from_this()), *anchor);
        }
    }
}

void EnemyScript::ShowDebuffEffect() {
    ShowEnemyDebuffEffect(*this);
    BattleServices::PlaySe(ISoundManager::Se::Battle_Debuff);
}

// Hides the shield on death as well as on timeout. OnFixedStep therefore calls it ahead of its own
// hp test, and DestroyEnemy calls it once more.
void EnemyScript::UpdateShield() {
    if (Node* shield = _shieldEffectObject.Get()) {
        shield->SetActive(hp > 0 && shieldTime > 0.0F);
    }
}

void EnemyShield::OnFrame() {
    _time += static_cast<float>(Time::DeltaTime());
    if (SpriteRenderer* image = _image.Get()) {
        // One pulse lasts two seconds: alpha starts at 128, peaks at 255 after 0.5 s and reaches 0
        // after 1.5 s.
        const float alpha = 0.5F + 0.5F * std::sin(glm::radians(_time * 180.0F));
        image->colour.a = static_cast<uint8_t>(std::lround(alpha * 255.0F));
    }
}

glm::vec2 EnemyScript::LocalPos() const {
    return {GetNode().transform.position.x, GetNode().transform.position.y};
}

void EnemyScript::Place() {
    const glm::vec2 pos = enemyRoute->GetEnemyPos(distance);
    GetNode().transform.position = {pos.x, pos.y, 0.0F};
}

// The way to change _state: a direct write would leave the animations in the old state. Setting
// the current state again does nothing, so a clip isn't restarted.
void EnemyScript::SetState(State newState) {
    if (newState == _state) {
        return;
    }
    const State old = _state;
    _state = newState;
    RefreshAnime(newState, old);
}

void EnemyScript::SetRun(bool run) {
    if (run == _isRun) {
        return;
    }
    const bool old = _isRun;
    _isRun = run;
    RunCallback(old, run);
}

// The walk plays three times as fast while running, to match the factor 3 that OnFixedStep puts on
// the speed.
void EnemyScript::RunCallback(bool oldValue, bool newValue) {
    AnimationPlayer* walk = _animRoot.Get();
    if (walk == nullptr) {
        return;
    }
    if (!oldValue && newValue) {
        walk->rate = 3.0F;
    } else if (oldValue && !newValue) {
        walk->rate = 1.0F;
    }
}

void EnemyScript::SetAnimRoot(AnimationPlayer* player) {
    _animRoot = player;
    if (player != nullptr) {
        BattleSorting::PutOnLayer(*player, _sortingLayername);
    }
}

// The cast figure stays hidden until RefreshAnime enters SKILL and swaps it with the walk.
void EnemyScript::SetSkillAnimRoot(AnimationPlayer* player) {
    _skillAnimRoot = player;
    if (player != nullptr) {
        BattleSorting::PutOnLayer(*player, _sortingLayername);
        player->GetNode().SetActive(false);
    }
}

// Empty if there is no walk player or data, or if no clip has been chosen yet.
std::string_view EnemyScript::CurrentAnimeName() const {
    const AnimationPlayer* walk = _animRoot.Get();
    const AnimationData* data = walk != nullptr ? walk->Data() : nullptr;
    if (data == nullptr || _currentAnimeNo < 0 || _currentAnimeNo >= static_cast<int32_t>(data->clips.size())) {
        return {};
    }
    return data->clips[static_cast<size_t>(_currentAnimeNo)].name;
}

void EnemyScript::RefreshAnime(State newState, State oldState) {
    Log::Debug(fmt::format("{}=>{}", static_cast<int>(oldState), static_cast<int>(newState)));
    AnimationPlayer* walk = _animRoot.Get();
    AnimationPlayer* skill = _skillAnimRoot.Get();
    // A stop outranks whatever state is being entered. OnFixedStep changes the state back only
    // after stopTime has run down to 0 or less, so that change gets past this test.
    if (stopTime > 0.0F || newState == State::STOP_NORMAL || newState == State::STOP_SKILL) {
        for (AnimationPlayer* player : {walk, skill}) {
            if (player != nullptr) {
                player->Pause();
            }
        }
        return;
    }
    if (newState == State::SKILL) {
        if (walk != nullptr) {
            walk->Pause();
        }
        // The walk is hidden only if there is a cast figure to replace it; without one it stays
        // visible, paused.
        if (skill != nullptr) {
            if (walk != nullptr) {
                walk->GetNode().SetActive(false);
            }
            skill->GetNode().SetActive(true);
            // A boss that never moved sideways has no facing yet; it casts facing left, as it walks in.
            const AnimationData* cast = skill->Data();
            if (_currentAnimeNo >= 0 && cast != nullptr && _currentAnimeNo < static_cast<int32_t>(cast->clips.size())) {
                skill->Play(_currentAnimeNo, true);
            } else {
                skill->Play(AnimeLeft, true);
            }
        }
        return;
    }
    // Reached when the enemy goes back to walking. A stop that interrupted a cast has paused both
    // players, so both are resumed before the cast figure is put away.
    if (oldState == State::STOP_SKILL) {
        ResumeAnime();
        EndSkillAnime();
    } else if (oldState == State::STOP_NORMAL) {
        ResumeAnime();
    } else if (oldState == State::SKILL) {
        EndSkillAnime();
    }
}

void EnemyScript::ResumeAnime() {
    for (AnimationPlayer* player : {_animRoot.Get(), _skillAnimRoot.Get()}) {
        if (player != nullptr) {
            player->Resume();
        }
    }
}

void EnemyScript::EndSkillAnime() {
    AnimationPlayer* walk = _animRoot.Get();
    // Resumed even without a cast figure, as entering SKILL paused the walk in that case too.
    if (walk != nullptr) {
        walk->Resume();
    }
    if (AnimationPlayer* skill = _skillAnimRoot.Get()) {
        if (walk != nullptr) {
            walk->GetNode().SetActive(true);
        }
        skill->GetNode().SetActive(false);
        skill->Stop();
    }
}

// Resistance is a percentage, and a running shield leaves a tenth of the rest: 4 against
// resistance 25 becomes 3, or 0.3 behind a shield.
float EnemyScript::ResistedValue(float value, int32_t resistance) const {
    float result = value * static_cast<float>(100 - resistance) / 100.0F;
    if (shieldTime > 0.0F) {
        result *= 0.1F;
    }
    return result;
}

void EnemyScript::Slow(float attackSlow) {
    const float result = ResistedValue(attackSlow, enemyData->resist_slow);
    if (shieldTime > 0.0F) {
        Log::Debug(fmt::format("シールドにより90%鈍足抵抗:slow={}", result));
    }
    // Slows don't add up; the longer one counts. With 3 left, a new 2 changes nothing and a new 5
    // sets 5.
    if (result > slowTime) {
        slowTime = result;
        ShowDebuffEffect();
    }
}

// An ordinary stop can't touch one that is running, while a skill's stop replaces it unless it is
// shorter: with 2 left, a skill's 3 sets 3 and its 1 is dropped.
void EnemyScript::Stop(float time, bool isSkill) {
    const float result = ResistedValue(time, enemyData->resist_stop);
    if (shieldTime > 0.0F) {
        Log::Debug(fmt::format("シールドにより90%停止抵抗:stop={}", result));
    }
    // A stop that resistance scales to nothing would leave the enemy stopped with no timer to end it.
    if (result <= 0.0F || (stopTime > 0.0F && !isSkill) || result < stopTime) {
        return;
    }
    stopTime = result;
    ShowDebuffEffect();
    // An enemy that is already stopped keeps its state, which remembers whether to return to
    // walking or to the cast.
    if (_state == State::NORMAL) {
        SetState(State::STOP_NORMAL);
    } else if (_state == State::SKILL) {
        SetState(State::STOP_SKILL);
    }
}

// Only stores the push, in route distance; OnFixedStep carries it out. A stronger push replaces a
// weaker one instead of adding to it.
void EnemyScript::Knockback(int32_t knockback) {
    const float result = ResistedValue(static_cast<float>(knockback), enemyData->resist_kb);
    if (shieldTime > 0.0F) {
        Log::Debug(fmt::format("シールドにより90%ノックバック抵抗:kb={}", result));
    }
    if (result >= _knockback) {
        _knockback = result;
    }
}

// The order decides what waits for what: a stop returns early and so does a push, so neither
// walking nor the slow timer advances meanwhile, and a push received during a stop is carried out
// after it.
void EnemyScript::OnFixedStep() {
    if (auto* meter = _hpMeter.Get()) {
        meter->UpdateMeter();
    }
    UpdateShield();
    // Meter and shield were refreshed above so that a dead enemy shows its final state; from here
    // on it no longer moves along the route.
    if (hp <= 0) {
        return;
    }
    if (stopTime > 0.0F) {
        stopTime -= STEP;
        if (stopTime > 0.0F) {
            return;
        }
        if (_state == State::STOP_SKILL) {
            SetState(State::SKILL);
        } else if (_state == State::STOP_NORMAL) {
            SetState(State::NORMAL);
        }
    }
    // Spent at 2 per step at most: a push of 5 takes steps of 2, 2 and 1. The route's start is the
    // limit, and the facing is left alone.
    if (_knockback > 0.0F) {
        const float a = std::min(_knockback, 2.0F);
        _knockback -= a;
        distance = std::max(distance - a, 0.0F);
        Place();
        return;
    }
    // Slow halves and running triples, so both together give 1.5.
    float factor = 1.0F;
    if (slowTime > 0.0F) {
        slowTime -= STEP;
        factor = 0.5F;
    } else {
        slowTime = -1.0F;
    }
    if (_isRun) {
        factor *= 3.0F;
    }
    // Comes after the slow timer, which therefore keeps running down while the enemy stands and
    // casts.
    if (_state == State::SKILL) {
        return;
    }
    distance += factor * STEP * static_cast<float>(enemyData->speed);
    // EscapeEnemy destroys the node, so nothing below may touch it and the step ends here.
    if (distance >= enemyRoute->maxDistance) {
        if (auto* battle = BattleManager::Instance()) {
            battle->enemyManager()->EscapeEnemy(*this);
        }
        return;
    }
    const float oldX = GetNode().transform.position.x;
    Place();
    SetImageDirection(oldX, GetNode().transform.position.x);
}

void EnemyScript::SetImageDirection(float oldX, float newX) {
    // Nearly vertical stretches keep the last facing instead of flickering between the two.
    if (std::abs(oldX - newX) < 0.01F) {
        return;
    }
    AnimationPlayer* walk = _animRoot.Get();
    const AnimationData* data = walk != nullptr ? walk->Data() : nullptr;
    if (data == nullptr) {
        return;
    }
    const int32_t clip = data->ClipIndex(oldX < newX ? AnimeRight : AnimeLeft);
    // Playing only on a change keeps the walk clip from starting over at each step.
    if (clip >= 0 && clip != _currentAnimeNo) {
        walk->Play(clip, true);
        _currentAnimeNo = clip;
        if (Node* anchor = _buffAnimParent.Get()) {
            anchor->transform.position.x *= -1.0F;
        }
    }
}

// Compares the way still to go, so routes of different length can be ranked; a negative result
// means this enemy is nearer its end. The fraction is cut off: 10.9 against 10.2 gives 0, a tie.
int32_t EnemyScript::CompareTo(const EnemyScript& other) const {
    const float mine = enemyRoute->maxDistance - distance;
    const float theirs = other.enemyRoute->maxDistance - other.distance;
    return static_cast<int32_t>(mine - theirs);
}

void EnemyScript::AddDestroyCallback(std::function<void(EnemyScript&)> action) {
    _callbacks.push_back(std::move(action));
}

// Expects hp to be 0 already, as EnemyManager::DestroyEnemy sets it; the UpdateShield call below
// then hides the shield.
void EnemyScript::DestroyEnemy(glm::vec2 fromLocalPos) {
    const glm::vec2 pos = LocalPos();
    // The flight leads straight away from the given point: from (100, 100) to an enemy at (200,
    // 100) the angle is 0 and the direction (1, 0). If both points coincide, it also goes right.
    const float a = std::atan2(pos.y - fromLocalPos.y, pos.x - fromLocalPos.x);
    _flyingOff = true;
    if (Node* shadow = _shadow.Get()) {
        shadow->SetActive(false);
    }
    _destroyVelocity = {std::cos(a), std::sin(a)};
    _destroyTime = 0.0F;
    UpdateShield();
    StartRoutine(FlyOffRoutine());
}

Routine<> EnemyScript::FlyOffRoutine() {
    float speed = 800.0F;
    while (true) {
        co_await NextFrame();
        const glm::vec3 pos = GetNode().transform.position;
        // Ends the flight after five seconds or once the enemy is outside the bounds, whichever
        // comes first.
        if (_destroyTime >= 5.0F || pos.x < -100.0F || pos.x > 1380.0F || pos.y < -100.0F || pos.y > 820.0F) {
            Vesk::Destroy(GetNode());
            co_return;
        }
        const auto dt = static_cast<float>(Time::DeltaTime());
        _destroyTime += dt;
        if (Node* spin = _rotationRoot.Get()) {
            spin->transform.rotation = -540.0F * _destroyTime;
        }
        if (speed > 200.0F) {
            // Slows by a tenth per frame, not per second: from 800 it drops below 200 after 14
            // frames and then stays near 183.
            speed *= 0.9F;
        }
        GetNode().transform.position += glm::vec3(_destroyVelocity * dt * speed, 0.0F);
    }
}

void EnemyScript::OnDestroy() {
    // Moved out before the loop, so a callback that registers another one can't disturb the
    // iteration.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks) {
        callback(*this);
    }
}

}  // namespace Vesk
