/*
 * Drives a battle from its first wave wait to its last kill around one shared list, _enemyList.
 * Init loads the templates and must finish first, because SummonEnemy refuses an id without one.
 * StartWave then launches EnemyCreate, which steps the groups through EnemyGroupLogic, CreateEnemy
 * and SummonEnemy; each summon appends to the list. Hits enter at DamageReceive and kills pass on
 * to DestroyEnemy, while an enemy at the end of its route comes in through EscapeEnemy. Both exits
 * take the enemy off the list, and EnemyCreate polls that list to learn that the wave is over.
 */
#include "battle/EnemyManager.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "battle/BattleConstants.h"
#include "battle/BattleDamageInfo.h"
#include "battle/BattleEffects.h"
#include "battle/BattleFieldView.h"
#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "core/Fault.h"
#include "core/Log.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"

namespace Vesk {

namespace {

// The instance is dereferenced without a test, so whatever calls this needs a live BattleManager.
BattleManager& Battle() {
    return *BattleManager::Instance();
}

// Without user data this answers false, which also shields Phase(): that one dereferences the
// user, so ask here first and let && cut the test short.
bool InTutorial() {
    const auto user = UserData::Instance();
    return user != nullptr && !TutorialManager::HasFinishedTutorial(*user);
}

TutorialPhase Phase() {
    return UserData::Instance()->tutorialPhase.value();
}

void ProceedTutorial() {
    const auto phase = TutorialManager::ProceedTutorialPhase(*UserData::Instance());
    Log::Debug(fmt::format("進捗進める:{}", static_cast<int32_t>(phase)));
}

}  // namespace

// Until Init has set the pointer, callers get an empty list. It is static, so the returned
// reference outlives the call.
const std::vector<NewWaveData>& EnemyManager::Waves() const {
    static const std::vector<NewWaveData> none;
    return _newWaveData != nullptr ? *_newWaveData : none;
}

int32_t EnemyManager::WaveCount() const {
    return static_cast<int32_t>(Waves().size());
}

// Ids of zero or below mean "no enemy" and are skipped, so callers can pass a lookup's result
// straight in. A failed load stores nothing: a later call tries again, and a summon of that id
// faults in SummonEnemy.
void EnemyManager::LoadTemplate(int32_t enemyId) {
    if (enemyId <= 0 || enemyTemplates.contains(enemyId)) {
        return;
    }
    const std::string address = fmt::format("Local/EnemyVariant/Enemy_{0}", enemyId);
    auto loaded = BattleManager::EnemyTemplateSource()(address, enemyId);
    if (!loaded) {
        ReportFault("no enemy template at " + address);
        return;
    }
    enemyTemplates[enemyId] = *loaded;
    Log::Debug(fmt::format("Enemy_{}をロードしました", enemyId));
}

Routine<> EnemyManager::Init() {
    // Taken before anything else, as Waves() and WaveCount() below read through this pointer.
    _newWaveData = &Battle().newWaveData();
    currentWaveIndex = 0;
    auto& model = Battle().model;
    // The model counts waves from 1, currentWaveIndex from 0; EnemyCreate keeps the same offset
    // when it moves on.
    model.currentWave.SetValue(1);
    model.maxWave.SetValue(WaveCount());
    // Every enemy a stage can put on the field, summons included, whichever sub-route names it: a summon whose
    // template is missing would have nothing to create.
    const auto summonOf = [](int32_t enemyId) {
        // An enemy without a data row yields 0, which LoadTemplate ignores.
        const auto row = EnemyDataHolder::Instance().Find(enemyId, nullptr);
        return row != nullptr ? row->summon_enemy_id : 0;
    };
    for (const auto& wave : Waves()) {
        for (const auto& group : wave.enemy) {
            for (const int32_t id : {group.enemyId0, group.enemyId1, group.enemyId2}) {
                if (id > 0) {
                    LoadTemplate(id);
                    LoadTemplate(summonOf(id));
                }
            }
            // A group can carry summon data of its own beside the enemy's data row, so that id and
            // what it summons are loaded too.
            if (group.enemySummonData && group.enemySummonData->summonEnemyId > 0) {
                LoadTemplate(group.enemySummonData->summonEnemyId);
                LoadTemplate(summonOf(group.enemySummonData->summonEnemyId));
            }
        }
    }
    WaveWaitMode();
    co_return;
}

// Puts the battle in its pause between waves and shows what comes next. Init calls it for the
// first wave and EnemyCreate for the later ones, after currentWaveIndex has moved on.
void EnemyManager::WaveWaitMode() {
    auto& battle = Battle();
    battle.mode = BattleManager::WaveWait;
    // Leaves before the modulo below, which would divide by zero on an empty list.
    if (WaveCount() == 0) {
        return;
    }
    // In a ranking battle the index runs past the list and wraps: with 7 waves, index 9 shows
    // entry 2.
    const int32_t listIndex = currentWaveIndex % WaveCount();
    if (auto* layout = battle.stageDataScript()) {
        layout->ShowEnemyRouteAndButton(Waves()[static_cast<size_t>(listIndex)]);
    }
    BattleServices::PlayBgm(battle.model.battleBgm);
    Log::Debug(fmt::format("ウェーブ待機:{} {}", currentWaveIndex, listIndex));
}

void EnemyManager::StartWave() {
    auto& battle = Battle();
    // A start is ignored while a wave runs or the battle is ending, so that two EnemyCreate
    // routines don't advance the same index.
    if (_waveRunning || battle.mode == BattleManager::WaveRunning || battle.mode == BattleManager::Finishing) {
        return;
    }
    BattleServices::PlaySe(ISoundManager::Se::Battle_Start);
    battle.model.recoveryEnergy.SetValue(false);
    if (auto* layout = battle.stageDataScript()) {
        layout->HideEnemyRouteAndButton();
    }
    StartRoutine(EnemyCreate(currentWaveIndex));
}

// Carries one wave from its first spawn to the hand-over. The stages follow each other strictly:
// spawn until the groups are used up, let the field empty, then either advance to the next wait or
// mark the list as finished.
Routine<> EnemyManager::EnemyCreate(int32_t waveIndex) {
    auto& battle = Battle();
    _waveRunning = true;
    battle.mode = BattleManager::WaveRunning;
    const auto& wave = Waves()[static_cast<size_t>(waveIndex % WaveCount())];
    std::vector<EnemyGroupState> states;
    states.reserve(wave.enemy.size());
    for (size_t i = 0; i < wave.enemy.size(); ++i) {
        // The state keeps the unwrapped wave index, by which CreateEnemy recognises a repeated
        // list, and a pointer to the group in the layout's own list, not to a copy.
        states.push_back({waveIndex, static_cast<int32_t>(i), 0, wave.enemy[i].count, &wave.enemy[i]});
    }
    int64_t k = 0;
    while (true) {
        // Time is computed from the step count instead of being summed, so rounding errors don't
        // pile up over a long wave. The first pass runs at 0, so a group with start time 0 spawns
        // without waiting a step.
        const double t = static_cast<double>(k) * Time::FIXED_STEP;
        bool all = true;
        for (auto& state : states) {
            // The call has to stand left of &&. With "all" first, one unfinished group would
            // short-circuit the rest, and the later groups would miss their step.
            all = EnemyGroupLogic(state, t) && all;
        }
        if (all) {
            break;
        }
        ++k;
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    Log::Debug(fmt::format("敵はすべてだしきった:{}", Time::FrameCount()));
    // The field is looked at only after this wait, so a wave lasts at least four seconds beyond
    // its last spawn, even if its enemies are dead by then.
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(3.0);
    while (LivingEnemyCount() > 0) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
    Log::Debug("生きている敵はいない:");
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(1.0);
    // Cleared ahead of the exits below, so none of them leaves the flag set.
    _waveRunning = false;
    // A base that fell, or a countdown that ended the battle meanwhile, ends the wave machine here: the end flow owns
    // the battle from now on.
    if (battle.model.hp.value() <= 0 || battle.mode == BattleManager::Finishing || battle.IsClearFlag()) {
        co_return;
    }
    // A ranking battle always goes on; otherwise the last list entry ends the sequence. With 7
    // waves, index 5 advances and index 6 takes the else branch.
    if (battle.model.isRankingBattle || waveIndex < WaveCount() - 1) {
        if (InTutorial() && Phase() == TutorialPhase::_45_PLAYER_WAIT_FOR_CLEAR_WAVE_1) {
            ProceedTutorial();
            // Holds the next wave back until the tutorial's phase has gone past 51. The phase is
            // read afresh at each check, as it is moved on from elsewhere during the wait.
            co_await WaitUntil{[] { return static_cast<int32_t>(Phase()) > 50; }};
            co_await WaitUntil{[] { return static_cast<int32_t>(Phase()) > 51; }};
        }
        ++currentWaveIndex;
        battle.model.currentWave.SetValue(currentWaveIndex + 1);
        // PemberlynPower indexes the list without wrapping, so it may run only while the index is
        // inside it.
        if (currentWaveIndex < WaveCount()) {
            co_await PemberlynPower();
        }
        // Asked again because the battle can end while the popup is open; WaveWaitMode would then
        // overwrite the Finishing mode.
        if (battle.mode == BattleManager::Finishing || battle.IsClearFlag()) {
            co_return;
        }
        WaveWaitMode();
    } else {
        // Only half of the clear condition: IsClear() also wants the enemy list to be empty.
        _isEnemyFinish = true;
    }
}

// Offers the boon choice ahead of a wave that is marked for it, and returns at once for the
// others. The caller stays suspended until the popup routine is done.
Routine<> EnemyManager::PemberlynPower() {
    auto& battle = Battle();
    if (!Waves()[static_cast<size_t>(currentWaveIndex)].pomberlyn) {
        co_return;
    }
    battle.mode = BattleManager::BoonChoice;
    battle.towerManager()->SelectTower(nullptr);
    co_await battle.PomberlynPopupCoro();
    // Restores the mode only if it is still the one set above, so an ending that arrived during
    // the popup keeps its own mode.
    if (battle.mode == BattleManager::BoonChoice) {
        battle.mode = BattleManager::WaveRunning;
    }
}

// Creates at most one enemy per call and returns true once the group has used up its count.
// Enemies that fall due together, for instance with an interval of 0, therefore come out on
// successive steps.
bool EnemyManager::EnemyGroupLogic(EnemyGroupState& state, double time) {
    if (state.count >= state.max) {
        return true;
    }
    // Enemy number n, counted from 0, is due at start plus n intervals: with start 2 and interval
    // 1.5 the third one comes at 5.
    if (time >=
        static_cast<double>(state.group->startTime) + static_cast<double>(state.group->interval) * state.count) {
        CreateEnemy(state);
        return state.count >= state.max;
    }
    return false;
}

// Works out the level for one turn of a group, then sends up to three enemies along the sub-routes
// of the group's route.
void EnemyManager::CreateEnemy(EnemyGroupState& state) {
    auto& battle = Battle();
    // Counted before the checks below can return. A turn with an unusable route is thereby still
    // spent; otherwise the group would never finish and the wave would not end.
    ++state.count;
    const auto& group = *state.group;
    int32_t lv = group.enemyLv;
    // From the first repeat on, the group's own level is replaced. With 7 waves, index 7 gets
    // RANKING_ENEMY_WAVE7_LV itself and index 9 gets two RANKING_ENEMY_LVUP more, so the level
    // climbs per wave, not per pass through the list.
    if (state.waveIndex >= WaveCount()) {
        lv = (state.waveIndex - WaveCount()) * BattleConstants::RANKING_ENEMY_LVUP +
             BattleConstants::RANKING_ENEMY_WAVE7_LV;
    }
    const auto stage = StageDataHolder::Instance().Find(battle.stageId, nullptr);
    // The extra and the challenge levels are added to whichever level was chosen above, and both
    // can apply together. Without a stage row neither does.
    if (battle.model.exLevel == 1 && stage != nullptr) {
        lv += stage->ex_enemy_lv;
    }
    if (SessionData::Instance().selectedChallengeMode != Constants::ChallengeMode::OFF && stage != nullptr) {
        if (const auto challenge = EventChallengeHolder::Instance().Find(stage->stage_no, nullptr)) {
            lv += challenge->challenge_enemy_lv;
        }
    }
    const auto& routes = battle.newWaveRoute();
    if (group.routeIndex < 0 || group.routeIndex >= static_cast<int32_t>(routes.size())) {
        Log::Error(fmt::format("ウェーブデータとルートラインが一致しません: route {}", group.routeIndex));
        return;
    }
    const auto& route = routes[static_cast<size_t>(group.routeIndex)];
    const int32_t ids[] = {group.enemyId0, group.enemyId1, group.enemyId2};
    // The slot number is the sub-route number: if enemyId0 is empty, enemyId1 still walks
    // sub-route 1.
    for (int32_t sub = 0; sub < 3; ++sub) {
        if (ids[sub] <= 0) {
            continue;
        }
        // Tested after the empty-slot check, so a route with a single sub-route is fine as long as
        // only the first slot is filled. Enemies created earlier in this loop stay on the field.
        if (sub >= static_cast<int32_t>(route.enemyRoutes.size())) {
            Log::Error(fmt::format("ウェーブデータとルートラインが一致しません: route {} sub-route {}",
                                   group.routeIndex, sub));
            return;
        }
        SummonEnemy(ids[sub], group.routeIndex, sub, lv, 0.0F, static_cast<int32_t>(group.buffType),
                    group.enemySummonData);
    }
}

// Builds the node and its components, then enters the enemy in the list. It returns null, after
// reporting a fault, when the template isn't loaded. A distance above 0 starts the enemy part of
// the way along its route.
std::shared_ptr<EnemyScript> EnemyManager::SummonEnemy(int32_t enemyId, int32_t routeIndex, int32_t subRouteIndex,
                                                       int32_t enemyLv, float distance, int32_t buffType,
                                                       std::optional<EnemySummonData> summonData) {
    const auto found = enemyTemplates.find(enemyId);
    if (found == enemyTemplates.end()) {
        ReportFault(fmt::format("enemy {} was summoned without its template", enemyId));
        return nullptr;
    }
    auto& battle = Battle();
    Node& node = Node::Create(fmt::format("Enemy_{}_{}", enemyId, _enemyNo), _enemyParent.Get());
    node.tag = "Enemy";
    // Has to be on the node before enemy.Init, which looks the meter up there and keeps what it
    // finds; added later, it would never be set up or updated.
    node.AddComponent<EnemyHpMeterScript>();
    auto& enemy = node.AddComponent<EnemyScript>();
    if (found->second.bossComponent) {
        node.AddComponent<EnemyBossScript>();
    }
    enemy.Init(enemyId, _enemyNo, battle.stageDataScript()->layout, routeIndex, subRouteIndex, enemyLv, distance,
               static_cast<EnemyStatus::BuffType>(buffType), summonData);
    // Where the field is drawn, the enemy gets its figure before it takes a step.
    if (battle.GetComponent<BattleFieldView>() != nullptr) {
        node.AddComponent<EnemyFigureView>().Dress();
    }
    // The list takes a share in the component, so an entry remains a valid object until it is
    // erased.
    auto shared = std::static_pointer_cast<EnemyScript>(enemy.shared_from_this());
    _enemyList.push_back(shared);
    // Init has placed the node on its route by now, so the entry effect appears where the boss
    // stands.
    if (enemy.enemyData->boss) {
        BattleServices::PlaySe(ISoundManager::Se::Battle_BOSS);
        battle.ShowBossEntryEffect(node.transform.position);
    }
    // Raised only for an enemy that was really made; the number goes into both the node's name and
    // the enemy itself.
    ++_enemyNo;
    return shared;
}

// Clearing keeps the vector's capacity, so a caller that passes the same one each time avoids new
// allocations.
void EnemyManager::FindAttackableEnemy(glm::vec2 localPos, int32_t range,
                                       std::vector<std::shared_ptr<EnemyScript>>& out) const {
    out.clear();
    const auto r = static_cast<float>(range);
    for (const auto& enemy : _enemyList) {
        if (enemy->hp <= 0) {
            continue;
        }
        const glm::vec2 d = enemy->LocalPos() - localPos;
        // Squares are compared to save the root, and the edge is outside: with range 100, an
        // offset of (60, 80) gives 10000 < 10000 and is left out.
        if (d.x * d.x + d.y * d.y < r * r) {
            out.push_back(enemy);
        }
    }
}

std::vector<std::shared_ptr<EnemyScript>> EnemyManager::FindAttackableEnemy(glm::vec2 localPos, int32_t range) const {
    std::vector<std::shared_ptr<EnemyScript>> out;
    FindAttackableEnemy(localPos, range, out);
    return out;
}

size_t EnemyManager::LivingEnemyCount() const {
    return static_cast<size_t>(
        std::count_if(_enemyList.begin(), _enemyList.end(), [](const auto& enemy) { return enemy->hp != 0; }));
}

// The result is a copy, so enemies may be killed while a caller walks it; Enemies() hands out the
// list itself, which shrinks under such a loop.
std::vector<std::shared_ptr<EnemyScript>> EnemyManager::FindAllEnemy() const {
    std::vector<std::shared_ptr<EnemyScript>> out;
    for (const auto& enemy : _enemyList) {
        if (enemy->hp != 0) {
            out.push_back(enemy);
        }
    }
    return out;
}

// Settles one hit in a fixed order: skill bonus, reduction, hp, side effects, coins, kill. A
// target that is gone or already at 0 hp is ignored, so a late second hit can't pay its reward
// twice.
void EnemyManager::DamageReceive(const BattleDamageInfo& info, int32_t damage, int32_t piercingDamage) {
    EnemyScript* target = info.targetEnemy.get();
    if (target == nullptr || target->hp <= 0) {
        return;
    }
    auto& battle = Battle();
    // The slow and stop timers are read before this hit adds its own, so a hit gains nothing from
    // the slow or stop it brings along. A bonus of -1 marks "no matching skill".
    if (info.tower != nullptr && info.tower->IsSkillActive() && info.tower->skillData != nullptr) {
        const int32_t skill = info.tower->skillData->id;
        int32_t bonus = -1;
        if ((skill == 40 || skill == 140) && target->slowTime > 0.0F) {
            bonus = AtRarity(info.tower->skillData->damage_up_to_slow, info.towerRarity);
        } else if ((skill == 41 || skill == 141) && target->stopTime > 0.0F) {
            bonus = AtRarity(info.tower->skillData->damage_up_to_stop, info.towerRarity);
        }
        // With damage 150 and bonus 25 the product is 187.5, and 187 goes on to the reduction.
        if (bonus >= 0) {
            // Not an integer division: the bonus is a float factor, and the product is truncated once.
            damage = static_cast<int32_t>(static_cast<double>(damage) * (1.0 + static_cast<double>(bonus) / 100.0));
        }
    }
    const int32_t dealt = BattleLogic::GetDamageReduction(*target, damage, piercingDamage, info.isCritical);
    // The loss is capped at the remaining hp, while the number on screen is not: 120 dealt to an
    // enemy with 30 hp takes 30, adds 30 to damageCoin and shows 120.
    const int32_t taken = std::min(dealt, target->hp);
    target->hp -= taken;
    target->damageCoin += taken;
    battle.CreateHitEffect(target->GetNode());
    battle.CreateDamageText(target->GetNode(), dealt, info.isCritical, info.isSkill);
    if (info.slow > 0.0F) {
        target->Slow(info.slow);
    }
    if (info.stopTime > 0.0F) {
        target->Stop(info.stopTime, info.isSkill);
    }
    if (info.knockback > 0) {
        target->Knockback(info.knockback);
    }
    BattleServices::PlaySe(info.isCritical ? ISoundManager::Se::Battle_CriticalDamage
                                           : ISoundManager::Se::Battle_Damage);
    // Each full 800 of damage taken pays one coin and the rest is carried to the next hit: at
    // 2000, two coins are paid and 400 stays.
    if (battle.model.isCoinRush && target->damageCoin >= DAMAGE_COIN) {
        const int32_t c = target->damageCoin;
        target->damageCoin = c % DAMAGE_COIN;
        BattleLogic::AddCoin(battle.model, c / DAMAGE_COIN);
        // Fewer coins are drawn than paid: 4000 pays 5 and shows 4000 / 1600 = 2. The picture is
        // limited to 8, reached at 12800.
        const int32_t shown = c < 2 * DAMAGE_COIN ? 1 : std::min(c / (2 * DAMAGE_COIN), 8);
        for (int32_t k = 0; k < shown; ++k) {
            battle.CreateCoinEffect(target->GetNode().WorldPosition(), 0.05F * static_cast<float>(k));
        }
    }
    if (target->hp <= 0) {
        // Keep the target alive through the kill: it leaves the list inside.
        const auto keep = info.targetEnemy;
        DestroyEnemy(info.towerId, *target, {info.towerPos.x, info.towerPos.y}, info.energyUp);
        BattleServices::PlaySe(ISoundManager::Se::Battle_EnemyDown);
        if (InTutorial() && Phase() == TutorialPhase::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY) {
            StartRoutine(TutorialFirstKill());
        }
    }
}

Routine<> EnemyManager::TutorialFirstKill() {
    co_await WaitRealSeconds{1.0};
    // Two kills within the second both start this wait; only the first may move the tutorial on.
    if (!InTutorial() || Phase() != TutorialPhase::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY) {
        co_return;
    }
    Battle().battleSpeedManager()->Pause(BattleSpeedManager::PauseType::Tutorial);
    ProceedTutorial();
}

// Takes a killed enemy out of play and pays for it: energy in any battle, score in a ranking
// battle, coins in a coin rush. The caller must hold the enemy, because erasing the entry gives up
// the list's share while the object is still used below.
void EnemyManager::DestroyEnemy(int32_t towerId, EnemyScript& enemy, glm::vec2 fromLocalPos, int32_t energyUp) {
    auto& battle = Battle();
    auto& model = battle.model;
    const auto user = UserData::Instance();
    enemy.hp = 0;
    std::erase_if(_enemyList, [&](const auto& e) { return e.get() == &enemy; });
    // Counts kills alone; EscapeEnemy leaves this number as it is.
    model.destroyCount.SetValue(model.destroyCount.value() + 1);

    const int32_t base = enemy.enemyData->energy;
    // A sum of percentages: the hit's own, the battle's, and what qualifying slots add below.
    int32_t up = energyUp + model.energyUp.value();
    for (int32_t slot = 0; slot < BattleModel::SLOT_COUNT; ++slot) {
        const int32_t slotTower = model.SlotTowerId(slot);
        // A slot contributes only with a power-up value of 3 or more and a tower in it, and only
        // if a tower made the kill.
        if (model.powerUp[static_cast<size_t>(slot)].value() <= 2 || slotTower <= 0 || towerId <= 0) {
            continue;
        }
        const auto full = TowerDataHolder::Instance().Find(slotTower)->fullPowerData();
        if (full->type == 14 && BattleLogic::IsFullPowerTarget(model, *user, slotTower, towerId)) {
            up += AtRarity(full->energy, BattleLogic::OwnedRarity(*user, slotTower));
        }
    }
    // A sum of zero or less pays the plain base, so negative modifiers don't reduce the reward.
    const int32_t reward = up <= 0 ? base : base + BattleLogic::Percent(base, up);

    if (model.isRankingBattle) {
        if (battle.mode == BattleManager::Finishing) {
            Log::Debug("タイムアップのため、スコア加算されず");
        } else {
            int32_t points = enemy.enemyData->boss ? 10 : 1;
            const auto covering = battle.towerManager()->FindRangeTower(enemy.LocalPos());
            // The bonus doubles once, however many towers are counted: 2 for an ordinary enemy, 20
            // for a boss.
            if (BattleLogic::GetRankingBonusCount(model, *user, covering) > 0) {
                Log::Debug(fmt::format("ボーナスScore2倍効果。さらに+{}", points));
                points *= 2;
            }
            model.rankingScore.SetValue(model.rankingScore.value() + points);
        }
    }
    if (model.isCoinRush) {
        int32_t coins = 2;
        // Goes by the boss component, which comes from the template, whereas the score above goes
        // by the boss flag in the data row.
        if (enemy.GetComponent<EnemyBossScript>() != nullptr) {
            if (enemy.enemyData->id == BattleLogic::ENEMY_ID_CAP) {
                // Fills the purse up to the stage's maximum: with a maximum of 5000 and 1200 in
                // hand, this adds 3800.
                coins = CoinRushDataHolder::Instance().FindByStageId(model.stageId)->max_coin - model.coin.value();
                Log::Debug(fmt::format("司令撃破 加算コイン：{}", coins));
            } else {
                coins = 100;
                Log::Debug(fmt::format("ボス撃破 加算コイン：{}", coins));
            }
            battle.CreateCoinEffectBoss(enemy.GetNode().WorldPosition());
        } else {
            battle.CreateCoinEffect(enemy.GetNode().WorldPosition(), 0.0F);
        }
        BattleLogic::AddCoin(model, coins);
    }
    battle.AddEnergy(reward);
    // The node outlives its list entry: it flies away from the given point and destroys itself
    // later.
    enemy.DestroyEnemy(fromLocalPos);
}

// Called from the enemy's own fixed step at the end of its route. It costs the base life and pays
// no energy, score or coins.
void EnemyManager::EscapeEnemy(EnemyScript& enemy) {
    const glm::vec3 pos = enemy.GetNode().transform.position;
    enemy.hp = 0;
    // Holds the object past the erase, since its data and node are still needed below.
    const auto keep = std::static_pointer_cast<EnemyScript>(enemy.shared_from_this());
    std::erase_if(_enemyList, [&](const auto& e) { return e.get() == &enemy; });
    Battle().DamageLife(enemy.enemyData->attack, pos);
    DestroyNow(enemy.GetNode());
}

}  // namespace Vesk
