/*
 * Runs one tower in battle: it finds enemies, attacks them, and keeps its skill timers, range
 * circles and ready marks current. Setup ties it to its master data and slot and must come before
 * the fixed steps, which read `towerData` untested. OnFixedStep moves it through Searching,
 * Charging and Resting: StartAttack locks the targets, AttackImpl spends them on hits or bullets,
 * and AttackAnimeRoutine runs alongside and leads back to Searching. Energy and power-up counts
 * live in the battle's model, so the marks are polled from there. BattleLogic::UseSkill, at the
 * end, charges for a skill and starts its timers.
 */
#include "battle/TowerScript.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/BattleConstants.h"
#include "battle/BattleDamageInfo.h"
#include "battle/BattleFieldView.h"
#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/BulletScript.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "battle/SafeSort.h"
#include "battle/TowerEffects.h"
#include "battle/TowerManager.h"
#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"

namespace Vesk {

namespace {

constexpr float STEP = static_cast<float>(Time::FIXED_STEP);

// Dereferences the instance untested, so callers need a running battle. Code that may wake after
// the battle has gone has to test the instance itself.
BattleManager& Battle() {
    return *BattleManager::Instance();
}

const UserData& User() {
    return *UserData::Instance();
}

// A finished tutorial gives false whatever phase value is still stored with the user.
bool InTutorialPhase(TutorialPhase phase) {
    const auto user = UserData::Instance();
    return user != nullptr && !TutorialManager::HasFinishedTutorial(*user) && user->tutorialPhase.value() == phase;
}

void ProceedTutorial() {
    const auto phase = TutorialManager::ProceedTutorialPhase(*UserData::Instance());
    Log::Debug(fmt::format("進捗進める:{}", static_cast<int32_t>(phase)));
}

/// The tutorial's pause between two taps: lets the scene breathe for 0.3 s of real time, then pauses again.
Routine<> TutorialPauseRoutine() {
    auto* speed = Battle().battleSpeedManager();
    speed->Resume(BattleSpeedManager::PauseType::Tutorial);
    co_await WaitRealSeconds{0.3};
    // The battle may have ended during the wait, so the instance is fetched again instead of using
    // `speed`, which could dangle by now.
    if (auto* battle = BattleManager::Instance()) {
        battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::Tutorial);
    }
}

// A scale of 1 draws the circle at the sprite's own radius. Were that radius 100, a range of 150
// would give 1.5.
float Scale(float range) {
    return range / RANGE_SPRITE_RADIUS;
}

}  // namespace

VESK_SCRIPT(TowerScript);

void TowerScript::Bind(Binder& bind) {
    bind.Child("rangeImage", _rangeImage);
    bind.Child("powerupRangeImage", _powerupRangeImage);
    bind.Child("rankingBonusAreaImage", _rankingBonusAreaImage);
    bind.Child("rootScale", _rootScale);
    bind.Child("towerVisible", _towerVisible);
    bind.Child("shotPositionL", shotPositionL);
    bind.Child("shotPositionR", shotPositionR);
    bind.Child("marks", _marks);
    // Bound into locals because the setters fill two fields each, and the attack one also hooks
    // the end of the clip.
    Ref<AnimationPlayer> idle;
    Ref<AnimationPlayer> attack;
    bind.Child("idleAnimRoot", idle);
    bind.Child("attackAnimRoot", attack);
    SetIdleAnimRoot(idle.Get());
    SetAttackAnimRoot(attack.Get());
}

void TowerScript::SetIdleAnimRoot(AnimationPlayer* root) {
    _idleAnimRoot = root;
    _idleAnimMesh = root;  // the player draws its own parts
}

void TowerScript::SetAttackAnimRoot(AnimationPlayer* root) {
    _attackAnimRoot = root;
    _attackAnimMesh = root;
    if (root != nullptr) {
        // The player may outlive the tower, so the callback holds a Ref and tests it. The flag it
        // sets is what AttackAnimeRoutine waits for.
        root->AddEndCallback([self = Ref<TowerScript>(this)] {
            if (auto* tower = self.Get()) {
                tower->_attackAnimeFinished = true;
            }
        });
    }
}

void TowerScript::SetBulletTemplate(std::string address) {
    bulletTemplate = std::move(address);
    // Reset before the empty test, so that a tower going from an animated projectile to none does
    // not keep the old answer. An empty address is a valid state: LaunchBullet then builds a bare
    // bullet.
    _bulletAnimated = false;
    if (bulletTemplate.empty()) {
        return;
    }
    // Whether the projectile is animated decides how long a tower that throws itself stays in its attack; a probe
    // built once tells it.
    Node& probe = Instantiate(bulletTemplate, &GetNode());
    if (const auto* bullet = probe.GetComponent<BulletScript>()) {
        _bulletAnimated = bullet->IsAnimated();
    }
    DestroyNow(probe);
}

// Needs an id the master data knows, since the result of Find is used at once. `slot` becomes the
// index under which the model keeps this tower's power-up count, so it is set before anything here
// asks for the range.
void TowerScript::Setup(int32_t id, int32_t slot) {
    towerId = id;
    towerData = TowerDataHolder::Instance().Find(id);
    skillData = towerData->battleSkillData();
    groupIndex = slot;
    _isRankingBonusTower = BattleLogic::IsRankingBonusTower(Battle().model, User(), towerId);
    if (Node* circle = _rangeImage.Get()) {
        circle->SetActive(false);
    }
    if (Node* circle = _powerupRangeImage.Get()) {
        circle->SetActive(false);
    }
    if (const std::string address = BulletScript::TemplateAddress(id); HasTemplate(address)) {
        SetBulletTemplate(address);
    }
    _skillBaseWaitTime = static_cast<float>(BattleLogic::GetSkillCoolTime(User(), Battle().model, *this));
    // Starts the counter part way, so that the first wait is DefaultSkillWait instead of the full
    // cooldown. With a cooldown of 30 and a default wait of 10, the counter starts at 20 and 10
    // seconds remain.
    skillIntervalCounter = _skillBaseWaitTime - DefaultSkillWait;
    skillInterval = std::clamp(_skillBaseWaitTime - skillIntervalCounter, 0.0F, 999.0F);
    // Comes after the cooldown is set, because AttachMarks refreshes the skill bubble, which reads
    // `skillInterval`.
    if (Node* marks = _marks.Get()) {
        AttachMarks(*marks);
    }
    RefreshRange();
}

void TowerScript::OnStart() {
    PlayWaitAnime();
}

void TowerScript::ShowTower(bool isShow) {
    Log::Debug(fmt::format("{}:タワー表示={}", towerId, isShow));
    if (Node* visible = _towerVisible.Get()) {
        visible->SetActive(isShow);
    }
}

// A tower without the node counts as shown, so OnFrame leaves its attack clip alone.
bool TowerScript::IsTowerShown() const {
    const Node* visible = _towerVisible.Get();
    return visible == nullptr || visible->ActiveSelf();
}

void TowerScript::SetSelected(bool isSelected) {
    if (Node* circle = _rangeImage.Get()) {
        circle->SetActive(isSelected);
    }
    RefreshRange();
}

void TowerScript::RefreshRange() {
    if (Node* circle = _rangeImage.Get()) {
        const float k = Scale(static_cast<float>(BattleRange()));
        circle->transform.scale = {k, k};
    }
    const auto user = UserData::Instance();
    // Sizes the preview circle for one power-up more than the tower has. At a count of 3 there is
    // no next step, so the circle keeps its last size.
    if (Node* next = _powerupRangeImage.Get(); next != nullptr && user != nullptr && powerUpCount() <= 2) {
        const float k = Scale(
            static_cast<float>(BattleLogic::GetBattleTowerRange(Battle().model, *user, *this, powerUpCount() + 1)));
        next->transform.scale = {k, k};
    }
}

glm::vec2 TowerScript::ShotPosition(bool isLeft) const {
    const Node* point = (isLeft ? shotPositionL : shotPositionR).Get();
    return point != nullptr ? glm::vec2(point->transform.position) : glm::vec2(0.0F);
}

// Sets the bonus only when the slot's area matches a flag of the tower: area 2, for instance,
// needs `chdw`. A plain slot or a mismatch leaves `bonusArea` as it was. The flag feeds the
// power-up cost and the damage info.
void TowerScript::Init(int32_t areaType) {
    const TowerData& data = *towerData;
    const bool matches = (areaType == 1 && data.pomb) || (areaType == 2 && data.chdw) || (areaType == 3 && data.wimb) ||
                         (areaType == 4 && data.brnt);
    if (matches) {
        bonusArea = true;
    }
}

// The count is read from the model each time, never cached here. A tower whose index is outside
// the slots counts as not powered up.
int32_t TowerScript::powerUpCount() const {
    return groupIndex >= 0 && groupIndex < BattleModel::SLOT_COUNT
               ? Battle().model.powerUp[static_cast<size_t>(groupIndex)].value()
               : 0;
}

int32_t TowerScript::Rarity() const {
    return BattleLogic::OwnedRarity(User(), towerId);
}

int32_t TowerScript::BattleRange() const {
    return BattleLogic::GetBattleTowerRange(Battle().model, User(), *this, powerUpCount());
}

// Fills `_covering`, a buffer shared with AttackImpl and SkillOk. Each refills it before reading,
// so its content must not be relied on across calls to one another.
int32_t TowerScript::BattleAttack() const {
    Battle().towerManager()->FindRangeTower(localPos, _covering);
    return BattleLogic::GetBattleTowerAttack(Battle().model, User(), *this, powerUpCount(), _covering);
}

// Compares squares to spare the root, and the edge counts as inside: an offset of (3, 4) with
// range 5 gives 25 <= 25.
bool TowerScript::IsRange(glm::vec2 targetPos) const {
    const glm::vec2 d = targetPos - localPos;
    const auto range = static_cast<float>(BattleRange());
    return d.x * d.x + d.y * d.y <= range * range;
}

void TowerScript::OnFixedStep() {
    // `_time` runs from the start of the last attack, so `interval` spans from one attack's start
    // to the next one's and already includes the charge.
    _time += STEP;
    // Skill time and cooldown stand still between waves, while the attack clock above runs on.
    if (Battle().mode == BattleManager::WaveRunning) {
        SkillTimers();
    }
    // Types above 9 never attack, but their skill timers have already been served above.
    if (towerData->type > 9) {
        return;
    }
    const float interval = static_cast<float>(towerData->interval) / 1000.0F;
    switch (_state) {
        case TowerAttackState::Resting:
            _attackTime += STEP;
            if (_time >= interval) {
                _state = TowerAttackState::Searching;
            }
            break;
        case TowerAttackState::Charging:
            // `_attackTime` counts from StartAttack, and the hit falls once it reaches the
            // attack's start time. With 300 in the data, that is 0.3 s after the lock.
            _attackTime += STEP;
            if (_attackTime >= static_cast<float>(towerData->attack_start_time) / 1000.0F) {
                AttackImpl();
            }
            break;
        case TowerAttackState::Searching:
            // Tested again here because PlayWaitAnime can return the tower to Searching before the
            // interval is over; without it a short animation would raise the attack rate.
            if (_time >= interval) {
                FindEnemy(_found);
                _targetEnemy.clear();
                if (!_found.empty()) {
                    StartAttack(_found);
                }
            }
            break;
    }
}

// Both timers tick in the same step, so the cooldown counts from the moment the skill was used,
// not from its end. A skill lasting 10 with a cooldown of 30 leaves 20 to wait once it has run
// out.
void TowerScript::SkillTimers() {
    if (skillTime > 0.0F) {
        skillTime -= STEP;
        if (skillTime < 0.0F) {
            Log::Debug("スキルが切れた");
            skillTime = 0.0F;
            // The skill may have changed the reach, so the circles are sized again after the time
            // has been set to zero, not before.
            RefreshRange();
            RefreshSkill();
        }
    }
    if (skillInterval > 0.0F) {
        skillIntervalCounter += STEP;
        skillInterval = std::clamp(_skillBaseWaitTime - skillIntervalCounter, 0.0F, 999.0F);
        if (skillIntervalCounter >= _skillBaseWaitTime) {
            Log::Debug("スキル再発動可能");
            RefreshSkill();
        }
    }
}

void TowerScript::OnFrame() {
    _RefreshTime += static_cast<float>(Time::DeltaTime());
    // The marks and the cooldown are polled ten times a second at most, because energy and the
    // other inputs change without telling the tower.
    if (_RefreshTime >= 0.1F) {
        _RefreshTime = 0.0F;
        RefreshPowerUp();
        // The base wait has to be renewed before the interval is derived from it. If it drops from
        // 30 to 25 with the counter at 20, the wait left falls from 10 to 5 at once.
        RefreshDkillBaseWaitTime();
        RefreshSkillInterval();
        RefreshSkill();
    }
    // The attack animation is gameplay: while the tower flies at the enemy, its figure hidden, the clip still runs
    // on to its end.
    if (AnimationPlayer* attack = _attackAnimMesh.Get(); attack != nullptr && !IsTowerShown()) {
        if (attack->GetNode().ActiveSelf()) {
            attack->Advance(Time::DeltaTime());
        }
    }
    // The next power-up's reach shows beside the range circle while that power-up is affordable.
    Node* next = _powerupRangeImage.Get();
    const Node* circle = _rangeImage.Get();
    // After the third power-up this block no longer runs, so the preview stays as HideRangeCircles
    // left it.
    if (next != nullptr && powerUpCount() <= 2) {
        bool shown = circle != nullptr && circle->ActiveSelf();
        if (shown) {
            const auto& battle = Battle();
            shown = battle.model.energy.value() >=
                    BattleLogic::GetPowerupCost(battle.model, User(), *towerData, powerUpCount(), bonusArea);
        }
        next->SetActive(shown);
    }
}

void TowerScript::OnAfterFrame() {
    // A ranking-bonus tower's area stays in sight, at the size of the range circle, whenever that circle is away.
    if (!_isRankingBonusTower) {
        return;
    }
    // Sized every frame, because the range can change while the circle is hidden and its scale is
    // copied below.
    RefreshRange();
    Node* area = _rankingBonusAreaImage.Get();
    const Node* circle = _rangeImage.Get();
    if (area == nullptr || circle == nullptr) {
        return;
    }
    const bool shown = !circle->ActiveSelf();
    area->SetActive(shown);
    if (shown) {
        area->transform.scale = circle->transform.scale;
    }
}

// Matches by identity, not by position or id. A null enemy matches nothing, and the result is null
// when the enemy is not among the current targets.
std::shared_ptr<TowerScript::LockOn> TowerScript::FindLockon(const EnemyScript* enemy) const {
    const auto found = std::ranges::find_if(
        _targetEnemy, [enemy](const auto& lockOn) { return enemy != nullptr && lockOn->enemy.get() == enemy; });
    return found != _targetEnemy.end() ? *found : nullptr;
}

void TowerScript::OnDestroy() {
    _powerUpOkSeq.Kill();
    _skillOkSeq.Kill();
}

void TowerScript::AttachMarks(Node& marks) {
    _powerUpOk = marks.FindDeep("powerUpOk");
    _skillOkRoot = marks.FindDeep("skillOkRoot");
    _skillOk = marks.FindDeep("skillOk");
    if (Node* effect = marks.FindDeep("skillEffect")) {
        _towerSkillEffect = effect->GetComponent<TowerSkillEffectScript>();
    }
    // The arrow hops once a second and a half; the bubble bobs up and down.
    if (Node* arrow = _powerUpOk.Get()) {
        const glm::vec3 rest = arrow->transform.position;
        _powerUpOkSeq = Tween::Sequence().SetOwner(*this).SetLoops(-1);
        _powerUpOkSeq.AppendInterval(0.5);
        _powerUpOkSeq.Append(Tween::Move(*arrow, rest + glm::vec3(0.0F, 10.0F, 0.0F), 0.5).SetEase(Ease::OutQuad));
        _powerUpOkSeq.Append(Tween::Move(*arrow, rest, 0.5).SetEase(Ease::InQuad));
    }
    if (Node* bubble = _skillOk.Get()) {
        const glm::vec3 rest = bubble->transform.position;
        _skillOkSeq = Tween::Sequence().SetOwner(*this).SetLoops(-1);
        _skillOkSeq.Append(Tween::Move(*bubble, rest + glm::vec3(0.0F, 10.0F, 0.0F), 1.5).SetEase(Ease::InOutSine));
        _skillOkSeq.Append(Tween::Move(*bubble, rest, 1.5).SetEase(Ease::InOutSine));
    }
    RefreshPowerUp();
    RefreshSkill();
}

void TowerScript::RefreshPowerUp() {
    if (Node* arrow = _powerUpOk.Get()) {
        arrow->SetActive(PowerUpOk());
    }
}

void TowerScript::RefreshSkill() {
    if (TowerSkillEffectScript* effect = _towerSkillEffect.Get()) {
        effect->Show(skillTime > 0.0F);
    }
    if (Node* bubble = _skillOk.Get()) {
        bubble->SetActive(SkillOk());
    }
    if (Node* root = _skillOkRoot.Get()) {
        // The root's world height: the tower's field height plus the field's and the root's own offsets.
        const float worldY = GetNode().transform.position.y + root->transform.position.y + BattleScene::FIELD_ORIGIN.y;
        // Keeps the bubble of a tower near the top from rising above the limit: a root 20 units
        // too high is moved down by 20. After that the height equals the limit, so repeated calls
        // change nothing more.
        if (worldY >= _skillOKMaxPosY) {
            root->transform.position.y -= worldY - _skillOKMaxPosY;
        }
    }
}

void TowerScript::ShowBuffEffect() {
    if (HasTemplate(_towerBuffEffectTemplate)) {
        Node* root = _rootScale.Get();
        Instantiate<TowerBuffEffectScript>(_towerBuffEffectTemplate, root != nullptr ? root : &GetNode()).Init(*this);
    }
    BattleServices::PlaySe(ISoundManager::Se::Battle_Buff);
}

void TowerScript::RefreshDkillBaseWaitTime() {
    _skillBaseWaitTime = static_cast<float>(BattleLogic::GetSkillCoolTime(User(), Battle().model, *this));
}

void TowerScript::RefreshSkillInterval() {
    skillInterval = std::clamp(_skillBaseWaitTime - skillIntervalCounter, 0.0F, 999.0F);
}

// Fills `out` with the living targets of the next attack, best first: sort, bring bosses forward
// if the skill asks for it, then cut to the target count. The cut has to come last, or a boss far
// down the order would already be gone.
void TowerScript::FindEnemy(std::vector<std::shared_ptr<EnemyScript>>& out) {
    auto& battle = Battle();
    battle.enemyManager()->FindAttackableEnemy(localPos, BattleRange(), out);
    // The order treats enemies less than one unit apart as equal, which the standard sorts cannot take.
    SafeSort(out, _sortScratch, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    if (skillData != nullptr && skillData->boss_first && IsSkillActive()) {
        _sortScratch.clear();
        // Two passes, bosses then the rest, keep the sorted order within each group. The swap
        // hands the result over without copying and leaves the old buffer for reuse.
        for (const bool boss : {true, false}) {
            for (const auto& enemy : out) {
                if (enemy->enemyData->boss == boss) {
                    _sortScratch.push_back(enemy);
                }
            }
        }
        out.swap(_sortScratch);
    }
    const int32_t n = BattleLogic::GetBattleTarget(battle.model, User(), *this);
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i]->hp <= 0) {
            continue;
        }
        // The first living enemy is kept even when the target count is zero or less, so a tower
        // with an enemy in reach always has one target. Dead ones are skipped without using up a
        // place.
        if (kept > 0 && static_cast<int32_t>(kept) >= n) {
            break;
        }
        out[kept++] = out[i];
    }
    out.resize(kept);
}

// Expects a list that is not empty, since the animation faces its first enemy. Both clocks restart
// here, which makes this the moment the interval is measured from.
void TowerScript::StartAttack(const std::vector<std::shared_ptr<EnemyScript>>& findEnemyList) {
    for (const auto& enemy : findEnemyList) {
        auto lockOn = std::make_shared<LockOn>();
        // The lock owns the enemy, so the callback stored with the enemy holds the lock only
        // weakly; a strong hold would keep the two alive through each other. Once the lock is gone
        // the callback does nothing.
        lockOn->enemy = enemy;
        lockOn->localPos = enemy->LocalPos();
        // The attack lands where the enemy vanished if it goes before the hit.
        enemy->AddDestroyCallback([weak = std::weak_ptr<LockOn>(lockOn)](EnemyScript& gone) {
            if (auto held = weak.lock()) {
                held->localPos = gone.LocalPos();
            }
        });
        _targetEnemy.push_back(std::move(lockOn));
    }
    _state = TowerAttackState::Charging;
    _time = 0.0F;
    _attackTime = 0.0F;
    PlayAttackAnime(*findEnemyList.front());
}

// Carries out the charged attack. Critical, stop, knockback and splash are settled once for the
// whole attack and shared by its targets; an active skill may replace the tower's own value, some
// of them by rarity.
void TowerScript::AttackImpl() {
    auto& battle = Battle();
    const UserData& user = User();
    _state = TowerAttackState::Resting;
    const int32_t r = Rarity();
    const int32_t skill = SkillId();
    const bool active = IsSkillActive();

    int32_t criticalRate = towerData->critical;
    if (active && (skill == 23 || skill == 123)) {
        criticalRate = AtRarity(skillData->critical, r);
    } else if (active && skill == 223) {
        criticalRate = 100;
    }
    bool isCritical = false;
    if (criticalRate >= 1) {
        // Criticals are counted, not drawn at random. A rate of 30 gives 30, 60, 90, then 120: the
        // fourth attack is critical and 20 carries over. A rate of 100 hits every time and leaves
        // the carry unchanged. The stop below works the same way.
        _criticalCount += criticalRate;
        if (_criticalCount >= 100) {
            _criticalCount -= 100;
            isCritical = true;
        }
    }
    int32_t stopRate = towerData->stop;
    if (active && (skill == 24 || skill == 124)) {
        stopRate = AtRarity(skillData->stop_rate, r);
    } else if (active && skill == 224) {
        stopRate = 100;
    }
    float stopTime = 0.0F;
    if (stopRate >= 1) {
        _stopCount += stopRate;
        if (_stopCount >= 100) {
            _stopCount -= 100;
            stopTime = BattleConstants::STOP_TIME_SEC;
        }
    }
    int32_t strength = towerData->kb;
    if (active && (skill == 22 || skill == 122)) {
        strength = AtRarity(skillData->kb, r);
    }
    // Here the count grows by a fixed rate and `strength` is how hard the push is, not how often
    // it comes. Skill 222 raises the step to 100, so each attack of a tower with any strength
    // pushes.
    const int32_t step = active && skill == 222 ? 100 : BattleConstants::KB_RATE;
    int32_t knockback = 0;
    if (strength >= 1) {
        _kbCount += step;
        if (_kbCount >= 100) {
            _kbCount -= 100;
            knockback = strength;
        }
    }
    int32_t splash = towerData->splash;
    if (active && (skill == 20 || skill == 52 || skill == 120 || skill == 152)) {
        splash = AtRarity(skillData->splash, r);
    }
    const int32_t hitSize = active && (skill == 13 || skill == 113) ? AtRarity(skillData->bullet_hit_size, r) : 0;
    // Slow time and attack are both worked out from this list before the first hit or bullet, so
    // one target's outcome cannot change the figures for the next.
    battle.towerManager()->FindRangeTower(localPos, _covering);
    const auto& covering = _covering;
    const float slow = BattleLogic::GetBattleAttackSlowTime(user, *this, covering);
    const int32_t energyUp = towerData->energy_up;
    // Hits and bullets keep a hold on the tower, so it must be owned by a shared pointer by the
    // time it attacks.
    const auto self = std::static_pointer_cast<TowerScript>(shared_from_this());

    if (towerData->type == 1) {
        const int32_t attack = BattleLogic::GetBattleTowerAttack(battle.model, user, *this, powerUpCount(), covering);
        for (const auto& lockOn : _targetEnemy) {
            BattleDamageInfo info;
            info.towerPos = {localPos, 0.0F};
            info.isCritical = isCritical;
            info.stopTime = stopTime;
            info.energyUp = energyUp;
            info.slow = slow;
            info.knockback = knockback;
            info.splash = splash;
            info.tower = self;
            info.towerId = towerId;
            info.towerRarity = r;
            info.bonusArea = bonusArea;
            info.IsShowSplashEffect = splash > 0;
            // An enemy that died since the lock is no longer named as the target, but the blow
            // still lands at the stored place, so a splash can reach others there.
            if (lockOn->enemy->hp <= 0) {
                info.bombPos = {lockOn->localPos, 0.0F};
            } else {
                info.targetEnemy = lockOn->enemy;
                info.bombPos = {lockOn->enemy->LocalPos(), 0.0F};
            }
            battle.Damage(info, attack);
        }
    } else if (towerData->type >= 2 && towerData->type <= 8) {
        float wait = 0.0F;
        for (const auto& lockOn : _targetEnemy) {
            lockOn->isCritical = isCritical;
            lockOn->stopTime = stopTime;
            lockOn->energyUp = energyUp;
            lockOn->slowTime = slow;
            lockOn->kb = knockback;
            lockOn->splash = splash;
            lockOn->bulletHitSize = hitSize;
            lockOn->towerRarity = r;
            lockOn->isLeftAnime = _isLeftAttackAnime;
            CreateBullet(lockOn, wait);
            if (towerData->type == 6) {
                // Type 6 fires its shots one after another: three targets give waits of 0, 0.1 and
                // 0.2 s.
                wait += 0.1F;
            }
        }
        // These types throw themselves, so the figure is hidden once the bullet has been made.
        if (towerData->type == 4 || towerData->type == 5) {
            ShowTower(false);
        }
    }
    // Bullets still waiting in CreateBulletAfter hold their own share of the lock, so clearing the
    // list does not take it from them.
    _targetEnemy.clear();
}

void TowerScript::CreateBullet(std::shared_ptr<LockOn> lockon, float createWaitTime) {
    if (towerData->type == 6 || towerData->type == 8) {
        StartRoutine(CreateBulletAfter(std::move(lockon), createWaitTime));
    } else {
        LaunchBullet(std::move(lockon));
    }
}

// Takes the lock by value, because the routine runs on after AttackImpl has cleared the list.
Routine<> TowerScript::CreateBulletAfter(std::shared_ptr<LockOn> lockon, float createWaitTime) {
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(createWaitTime);
    LaunchBullet(std::move(lockon));
}

void TowerScript::LaunchBullet(std::shared_ptr<LockOn> lockon) {
    Node* parent = Battle().towerManager()->_BulletParent.Get();
    // A tower whose look throws nothing still flies its hits, unseen.
    BulletScript& bullet = bulletTemplate.empty() ? Node::Create("Bullet", parent).AddComponent<BulletScript>()
                                                  : Instantiate<BulletScript>(bulletTemplate, parent);
    std::shared_ptr<EnemyScript> enemy;
    // A delayed shot aims at where the enemy stands now, not where it was locked. If the enemy is
    // dead, the bullet gets no target and flies to the last stored place.
    if (lockon->enemy != nullptr && lockon->enemy->hp > 0) {
        lockon->localPos = lockon->enemy->LocalPos();
        enemy = lockon->enemy;
    }
    bullet.Init(enemy, lockon->localPos, std::static_pointer_cast<TowerScript>(shared_from_this()), *lockon);
}

// Works out the direction and side once, at the lock, so the figure does not turn if the enemy
// passes by during the attack. An enemy straight above or below counts as right.
void TowerScript::PlayAttackAnime(const EnemyScript& targetEnemy) {
    glm::vec2 direction = targetEnemy.LocalPos() - localPos;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // An enemy on the very spot of the tower has no direction; zero keeps the division from
    // producing invalid numbers, and the tower then attacks in place.
    direction = length > 1e-5F ? direction / length : glm::vec2(0.0F);
    _attackMoveDistance = static_cast<float>(towerData->attack_move);
    _isLeftAttackAnime = targetEnemy.LocalPos().x - localPos.x < 0.0F;
    currentAnime = _isLeftAttackAnime ? AnimeNameAttackLeft : AnimeNameAttackRight;
    _attackAnimeFinished = false;
    if (AnimationPlayer* idle = _idleAnimMesh.Get()) {
        idle->GetNode().SetActive(false);
    }
    if (AnimationPlayer* attack = _attackAnimMesh.Get()) {
        attack->GetNode().SetActive(true);
        attack->Play(currentAnime, false);
    }
    // The raised serial makes an older routine, still waiting, stop at its next check.
    StartRoutine(AttackAnimeRoutine(direction, static_cast<float>(towerData->attack_start_time) / 1000.0F,
                                    static_cast<float>(towerData->attack_return_time) / 1000.0F, ++_attackSerial));
}

void TowerScript::SetRoot(glm::vec2 offset) {
    if (Node* root = _rootScale.Get()) {
        root->transform.position = {offset, 0.0F};
    }
}

// Moves the figure and decides when the attack is over; the hit itself comes from OnFixedStep.
// After its waits the serial is compared before the root is moved or the state reset, so an
// outdated routine cannot disturb the newer attack.
Routine<> TowerScript::AttackAnimeRoutine(glm::vec2 direction, float moveTime, float returnWait, int32_t serial) {
    // The attack ends with its animation; a newer attack takes the root over from an older one still running.
    SetRoot(glm::vec2(0.0F));
    if (towerData->type == 1) {
        float clock = 0.0F;
        while (clock < moveTime) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            if (serial != _attackSerial) {
                co_return;
            }
            clock += STEP;
            // Goes out in a straight line over the move time. With a distance of 20 and 0.2 s, the
            // figure is 10 units out after 0.1 s. The way back below runs the same line in
            // reverse.
            SetRoot(direction * std::clamp(clock / std::max(moveTime, 1e-6F), 0.0F, 1.0F) * _attackMoveDistance);
        }
        SetRoot(direction * _attackMoveDistance);
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(returnWait);
        float back = 0.0F;
        while (back < ATTACK_RETURN_SEC) {
            co_await FixedStepWaitUtil::WaitForFixedStep();
            if (serial != _attackSerial) {
                co_return;
            }
            back += STEP;
            SetRoot(direction *
                    (_attackMoveDistance - std::clamp(back / ATTACK_RETURN_SEC, 0.0F, 1.0F) * _attackMoveDistance));
        }
    } else {
        co_await FixedStepWaitUtil::WaitForFixedStep();
        // Ends the attack of a self-throwing tower after a set time, whether or not its clip has
        // reported its end.
        if (_bulletAnimated && (towerData->type == 4 || towerData->type == 5)) {
            co_await FixedStepWaitUtil::WaitForFixedStepSeconds(SELF_THROW_ATTACK_SEC);
            if (serial != _attackSerial) {
                co_return;
            }
            _attackAnimeFinished = true;
        }
    }
    // Without an attack animation of its own, a tower's attack lasts its interval.
    const bool animated = _attackAnimMesh.Get() != nullptr && _attackAnimMesh->Data() != nullptr;
    float waited = 0.0F;
    const float interval = static_cast<float>(towerData->interval) / 1000.0F;
    // A tower with a clip waits for the flag alone. One without would never get it, so the
    // interval ends the wait instead.
    while (!_attackAnimeFinished && (animated || waited < interval)) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
        if (serial != _attackSerial) {
            co_return;
        }
        waited += STEP;
    }
    PlayWaitAnime();
}

// The one place that returns the tower to Searching after an attack's animation. It also brings
// the root home, in case the attack left it off centre, and swaps the attack figure for the
// looping idle one.
void TowerScript::PlayWaitAnime() {
    _state = TowerAttackState::Searching;
    SetRoot(glm::vec2(0.0F));
    currentAnime = AnimeNameIdle;
    if (AnimationPlayer* attack = _attackAnimMesh.Get()) {
        attack->GetNode().SetActive(false);
    }
    if (AnimationPlayer* idle = _idleAnimMesh.Get()) {
        idle->GetNode().SetActive(true);
        idle->Play(AnimeNameIdle, true);
    }
}

// The count is tested before the cost, so no price is asked for a fourth power-up.
bool TowerScript::PowerUpOk() const {
    const auto& battle = Battle();
    return battle.ShowPowerUp && powerUpCount() != 3 &&
           battle.model.energy.value() >=
               BattleLogic::GetPowerupCost(battle.model, User(), *towerData, powerUpCount(), bonusArea);
}

// The covering towers are gathered first because the skill's cost depends on them.
bool TowerScript::SkillOk() const {
    const auto& battle = Battle();
    battle.towerManager()->FindRangeTower(localPos, _covering);
    return battle.ShowSkillOk && !IsSkillActive() && skillInterval <= 0.0F &&
           battle.model.energy.value() >= BattleLogic::GetSkillCost(battle.model, User(), *this, _covering);
}

std::string TowerScript::SkillTimerText(const std::string& activeText) const {
    if (IsSkillActive()) {
        return "<size=75%>" + activeText;
    }
    if (skillInterval > 0.0F) {
        // Cut to hundredths, not rounded: 12.5 s becomes 1250, shown as 12 and a small 50. The
        // two-digit pad keeps 3.05 from reading as 3 and 5.
        const auto t = static_cast<int32_t>(skillInterval * 100.0F);
        return fmt::format("{}″<size=75%>{:02}</size>", t / 100, t % 100);
    }
    return "";
}

void TowerScript::HideRangeCircles() {
    for (Node* circle : {_rangeImage.Get(), _powerupRangeImage.Get()}) {
        if (circle != nullptr) {
            circle->SetActive(false);
        }
    }
}

// Does nothing at three power-ups or when the energy falls short, so a tap that comes too late is
// harmless to the model.
void TowerScript::PowerUpTower() {
    auto& battle = Battle();
    const int32_t count = powerUpCount();
    if (count > 2) {
        return;
    }
    Log::Debug(fmt::format("パワーアップ処理:{}=>{}", count, count + 1));
    const int32_t cost = BattleLogic::GetPowerupCost(battle.model, User(), *towerData, count, bonusArea);
    if (battle.model.energy.value() < cost) {
        Log::Debug(fmt::format("エネルギーが足りない。{} < {}", battle.model.energy.value(), cost));
        return;
    }
    // Has to come before the refreshes, which read the new count and energy from the model.
    // `count` is the old value from here on, which is why the slot is given a fresh
    // powerUpCount().
    BattleLogic::PowerUp(battle.model, User(), *this);
    HideRangeCircles();
    RefreshRange();
    RefreshPowerUp();
    RefreshSkill();
    if (auto* slot = towerButtonScript.Get()) {
        slot->SetPowerUp(powerUpCount());
    }
    ShowBuffEffect();
    // The chain lets one power-up act on a single phase; with separate tests, a phase just moved
    // on could match again in the same call. The routine is started on the battle, so it does not
    // hang on this tower.
    if (InTutorialPhase(TutorialPhase::_42_PLAYER_TOWER_POWERUP3)) {
        if (auto* blocker = BattleServices::Blocker()) {
            blocker->HideHighlight();
        }
        Battle().StartRoutine(TutorialPauseRoutine());
    } else if (InTutorialPhase(TutorialPhase::_40_PLAYER_TOWER_POWERUP2)) {
        Battle().StartRoutine(TutorialPauseRoutine());
        ProceedTutorial();
    } else if (InTutorialPhase(TutorialPhase::_38_PLAYER_TOWER_POWERUP)) {
        battle.battleSpeedManager()->Resume(BattleSpeedManager::PauseType::Tutorial);
        ProceedTutorial();
    }
}

// Handles the display, the tutorial and the effect only; energy and timers are dealt with in
// BattleLogic::UseSkill below. This phase of the tutorial is moved on by two steps.
void TowerScript::UseSkill() {
    Log::Debug("スキル発動!");
    HideRangeCircles();
    RefreshRange();
    RefreshPowerUp();
    RefreshSkill();
    if (InTutorialPhase(TutorialPhase::_32_PLAYER_USE_TOWER_SKILL)) {
        Battle().battleSpeedManager()->Resume(BattleSpeedManager::PauseType::Tutorial);
        ProceedTutorial();
        ProceedTutorial();
    }
    Battle().SkillEffect(*this);
}

}  // namespace Vesk

namespace Vesk::BattleLogic {

// Pays for the skill and starts its timers. It tests neither energy nor cooldown, so the caller
// has to have done so, and the tower must have skill data.
void UseSkill(BattleModel& model, const UserData& userData, TowerScript& tower) {
    const auto covering = BattleManager::Instance()->towerManager()->FindRangeTower(tower.localPos);
    model.energy.SetValue(model.energy.value() - GetSkillCost(model, userData, tower, covering));
    tower.skillIntervalCounter = 0.0F;
    // Turns the emptied counter into a full wait at once. Otherwise the tower would look ready
    // until its next poll, up to a tenth of a second later.
    tower.RefreshSkillInterval();
    // Only types 1 and 2 last for a time; for the others `skillTime` is left alone.
    if (tower.skillData->type == 1 || tower.skillData->type == 2) {
        tower.skillTime = static_cast<float>(GetSkillTime(userData, model, tower));
    }
}

}  // namespace Vesk::BattleLogic
