// What the boss skills, full-power kinds and reward rules do in a running battle.

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleDamageInfo.h"
#include "battle/BattleLogic.h"
#include "battle/BattleSpeedManager.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyScript.h"
#include "data/user/TutorialManager.h"

namespace Vesk::Testing {
namespace {

// Drives a started battle through the fixture, puts enemies and towers straight into it, lets
// simulated time run, then compares the battle model and the enemies' fields with worked-out
// numbers. The rows loaded by the constructor serve as defaults, and a test loads its own rows
// where it needs other figures. Session stage, layout and starting tutorial phase are set before
// Start() wherever a test needs them. Spawn and Hit then go through the battle's enemy manager, so
// rewards, shields and bonuses are worked out by the game's own code. Energy checks also need a
// running wave, and a step is 0.02 s.
class EffectsTest : public BattleSceneTest {
protected:
    EffectsTest() {
        // Bosses 201 to 205 cast skills 1 to 5 every second after a 1 s cast; 206 never casts.
        LoadTable<EnemyDataHolder>({
            R"("id": 1, "speed": 50, "attack": 3, "hp": 100, "energy": 5)",
            R"("id": 4, "speed": 0, "attack": 3, "hp": 100000, "energy": 5)",
            R"("id": 201, "boss": true, "speed": 50, "hp": 100000, "skill_type": 1, "skill_interval": 1000,
               "skill_anime": 1000, "summon_enemy_id": 1, "summon_count": 1)",
            R"("id": 202, "boss": true, "speed": 50, "hp": 100000, "skill_type": 2, "skill_interval": 1000,
               "skill_anime": 1000)",
            R"("id": 203, "boss": true, "speed": 50, "hp": 100000, "armour": 20, "skill_type": 3,
               "skill_interval": 1000, "skill_anime": 2000)",
            R"("id": 204, "boss": true, "speed": 50, "hp": 100000, "skill_type": 4, "skill_interval": 1000,
               "skill_anime": 1000)",
            R"("id": 205, "boss": true, "speed": 50, "hp": 100000, "skill_type": 5, "skill_interval": 1000,
               "skill_anime": 1000)",
            R"("id": 10001, "boss": true, "speed": 10, "hp": 100, "energy": 0)",
        });
    }

    // Loads the enemy's template first and then summons it on route 0 at the given distance. The
    // result is a plain reference that keeps nothing alive, so it must not be used once the enemy
    // has left the battle. _battle has to be set by then.
    EnemyScript& Spawn(int32_t enemyId, float distance, std::optional<EnemySummonData> summon = std::nullopt) {
        _battle->enemyManager()->LoadTemplate(enemyId);
        return *_battle->enemyManager()->SummonEnemy(enemyId, 0, 0, 1, distance, 0, summon);
    }
    // Hands the damage straight to the enemy manager, with no tower aiming or firing.
    // shared_from_this() gives a pointer to a base type, hence the cast back to EnemyScript. Only
    // the tower's id is filled in, not the tower itself, so a test about a tower's own skill has
    // to build its info by hand.
    void Hit(EnemyScript& enemy, int32_t damage, int32_t towerId = 0) {
        BattleDamageInfo info;
        info.targetEnemy = std::static_pointer_cast<EnemyScript>(enemy.shared_from_this());
        info.towerId = towerId;
        _battle->enemyManager()->DamageReceive(info, damage, 0);
    }

    // Empty until a test assigns Start() to it, which leaves room to change tables, layout or
    // phase beforehand.
    std::shared_ptr<BattleManager> _battle;
};

TEST_F(EffectsTest, EachBossSkillActs) {
    _battle = Start();
    StartWave(_battle);  // energy and seals count only while a wave runs

    auto& sealer = Spawn(202, 200.0F);
    // Wait and cast end at about 2.0 s, so 0.1 s of the 5 s seal has already run down when it is
    // read; the tolerance of 0.25 covers that.
    Seconds(2.1);  // casts 1 s after it appears, seals after its 1 s cast
    EXPECT_NEAR(_battle->model.energyRecoveryStop.value(), 5.0F, 0.25F);
    // Read after the seal has begun, as energy gathered before it would spoil the comparison. The
    // 3 s that follow fit inside the roughly 4.9 s left.
    const int32_t energy = _battle->model.energy.value();
    Seconds(3.0);
    EXPECT_EQ(_battle->model.energy.value(), energy);
    // Taking the boss off the field ends its casting, so no further seal reaches the sections
    // below.
    _battle->enemyManager()->DestroyEnemy(0, sealer, {0, 0}, 0);

    auto& shield = Spawn(203, 200.0F);
    // The cast starts at about 1 s and lasts 2 s, so the shield is seen here already up during the
    // cast, not after it.
    Seconds(1.1);
    EXPECT_NEAR(shield.shieldTime, 3.0F, 0.1F);  // cast time + 1 s
    Hit(shield, 500);
    EXPECT_EQ(shield.maxHp - shield.hp, 1);  // a shielded non-critical hit does 1
    shield.Stop(2.5F, false);
    // The shield lets through a tenth of a stop: 2.5 s becomes 0.25 s.
    EXPECT_NEAR(shield.stopTime, 0.25F, 1e-5F);
    _battle->enemyManager()->DestroyEnemy(0, shield, {0, 0}, 0);

    auto& rusher = Spawn(204, 200.0F);
    Seconds(3.1);  // 1 s to its cast, 1 s cast, 1 s after it: then it runs three times as fast for 3 s
    EXPECT_TRUE(rusher.isRun());
    const float at = rusher.distance;
    Steps(10);
    // 50 units a second times 3 is 150, and 10 steps are 0.2 s, which gives 30 units. The rush
    // began at about 3.0 s and lasts 3 s, so the whole measurement lies within it.
    EXPECT_NEAR(rusher.distance - at, 30.0F, 0.01F);
    _battle->enemyManager()->DestroyEnemy(0, rusher, {0, 0}, 0);

    // Counted before the spawn, because the running wave may have enemies of its own on the field.
    const size_t before = _battle->enemyManager()->Enemies().size();
    // Row 205 names no minion, so the summon data comes with the spawn: enemy 1, two of them, 0.5
    // s apart.
    auto& caller = Spawn(205, 200.0F, EnemySummonData{1.0F, 1, 2, 0.5F});
    Seconds(2.6);
    // The three are the caller and its two minions, which appear at about 2.0 s and 2.5 s.
    ASSERT_EQ(_battle->enemyManager()->Enemies().size(), before + 3);
    const auto& minion = *_battle->enemyManager()->Enemies().back();
    EXPECT_EQ(minion.buffType, EnemyStatus::BuffType::HP_UP);
    EXPECT_EQ(minion.maxHp, 200);  // the hp buff doubles it
    (void)caller;
}

TEST_F(EffectsTest, ABossCastsAtMostFiftyTimes) {
    LoadTable<EnemyDataHolder>({R"("id": 1, "speed": 0, "hp": 100)",
                                R"("id": 201, "boss": true, "speed": 0, "hp": 100000, "skill_type": 1,
                                   "summon_enemy_id": 1, "summon_count": 1)"});
    _battle = Start();
    auto& boss = Spawn(201, 300.0F);
    // Fifty casts take about 50 s, so the remaining 10 s would show a fifty-first.
    Seconds(60.0);  // every cast: no wait, the minion, 1 s
    EXPECT_EQ(boss.GetComponent<EnemyBossScript>()->SkillCount(), EnemyBossScript::MAX_SKILL_COUNT);
    // The boss and its 50 minions. With speed 0 none of them walks off the road, and no wave is
    // started that could add others.
    EXPECT_EQ(_battle->enemyManager()->Enemies().size(), 51U);
    // Reaching the limit must not leave the boss stuck in its casting state.
    EXPECT_EQ(boss.state(), EnemyScript::State::NORMAL);
}

TEST_F(EffectsTest, FullPowerKindsActOnEnergyAccrualAndKillEnergy) {
    LoadTable<TowerFullPowerDataHolder>({
        R"("id": 1, "type": 14, "target": 9, "energy": [100])",
        R"("id": 2, "type": 18, "target": 0, "energy_up_auto": [2900])",
        R"("id": 3, "type": 60, "target": 0, "energy": [30])",
        R"("id": 4, "type": 17, "target": 9, "skill_time_addition": [50])",
    });
    _battle = Start();
    Spawn(4, 10.0F);
    StartWave(_battle);
    // Tower 2's automatic energy: 100 + 2900 a step makes one energy each step, but never more than one.
    auto& supply = *_battle->towerManager()->DeployTower(
        2, {300, 380}, *_battle->stageDataScript()->towerButtons[1]->GetComponent<TowerPositionButtonScript>());
    // powerUp is indexed by tower id less one, so index 1 is tower 2; the value 3 is full power.
    _battle->model.powerUp[1].SetValue(3);
    const int32_t energy = _battle->model.energy.value();
    Steps(10);
    EXPECT_EQ(_battle->model.energy.value(), energy + 10);
    (void)supply;
    // Tower 1 at full power doubles kill energy for every tower: 5 becomes 10.
    _battle->model.powerUp[0].SetValue(3);
    auto& walker = Spawn(1, 100.0F);
    const int32_t beforeKill = _battle->model.energy.value();
    // The kill is credited to tower 5, not tower 1, which shows that the bonus reaches other
    // towers' kills: 5 + 5 * 100 / 100 = 10. Row 3's 30 % stays out because powerUp[2] is not
    // raised here. No step runs between the two readings, so tower 2's automatic energy cannot mix
    // in.
    Hit(walker, 1000, 5);
    EXPECT_EQ(_battle->model.energy.value(), beforeKill + 10);
}

TEST_F(EffectsTest, CoinRushPaysCoinsForDamageAndTheCommanderFillsTheCap) {
    // Chosen before Start(), so the battle begins on the coin stage.
    SessionData::Instance().selectedStageId = 50001;
    _battle = Start();
    LoadTable<EnemyDataHolder>({R"("id": 4, "speed": 0, "hp": 100000, "energy": 5)",
                                R"("id": 10001, "boss": true, "speed": 10, "hp": 100, "energy": 0)"});
    auto& target = Spawn(4, 10.0F);
    // The figures fit one coin per 800 damage: 2500 pays 3 coins for 2400 and keeps the other 100
    // in damageCoin. The next hit then has 13100 to count, which pays 16 coins.
    Hit(target, 2500);
    EXPECT_EQ(_battle->model.coin.value(), 3);
    EXPECT_EQ(target.damageCoin, 100);
    Hit(target, 13000);
    EXPECT_EQ(_battle->model.coin.value(), 3 + 16);
    auto& commander = Spawn(10001, 10.0F);
    EXPECT_EQ(commander.maxHp, 1000);  // hp_cap 10
    // At that rate 5000 damage would pay about 6 coins, so the jump from 19 to exactly 500 comes
    // from the commander's fall.
    Hit(commander, 5000);
    EXPECT_EQ(_battle->model.coin.value(), 500);
    // Its base takes no damage.
    const int32_t hp = _battle->model.hp.value();
    _battle->DamageLife(5, {});
    EXPECT_EQ(_battle->model.hp.value(), hp);
}

TEST_F(EffectsTest, TheSlowBonusSkillRaisesHitsOnSlowedEnemiesOnly) {
    LoadTable<TowerBattleSkillDataHolder>({
        R"("id": 11, "type": 1, "cost": [40], "interval": [100], "time": [10], "attack": [50])",
        R"("id": 12, "type": 1, "cost": [30], "interval": [20], "time": [5])",
        R"("id": 300, "type": 1, "cost": [3], "interval": [20], "time": [5])",
        R"("id": 40, "type": 1, "cost": [5], "interval": [20], "time": [5], "damage_up_to_slow": [50])",
    });
    _battle = Start();
    auto& slowed = Spawn(4, 10.0F);
    auto& plain = Spawn(4, 20.0F);
    // Set directly, so no resistance scales it. No step runs before the hits, so neither this
    // timer nor the skill's runs down.
    slowed.slowTime = 2.0F;
    auto& tower = *_battle->towerManager()->DeployTower(
        4, {500, 380}, *_battle->stageDataScript()->towerButtons[0]->GetComponent<TowerPositionButtonScript>());
    // A positive skill time makes the skill count as running without UseSkill() or its energy
    // cost.
    tower.skillTime = 3.0F;
    for (EnemyScript* enemy : {&slowed, &plain}) {
        BattleDamageInfo info;
        info.targetEnemy = std::static_pointer_cast<EnemyScript>(enemy->shared_from_this());
        // The bonus belongs to the tower's running skill, so the info must carry the tower itself.
        // Both enemies get the same info apart from the target, leaving the slow as the one
        // difference.
        info.tower = std::static_pointer_cast<TowerScript>(tower.shared_from_this());
        info.towerRarity = 1;
        // An odd number makes the rounding visible: 101 * 1.5 is 151.5, which is cut to 151.
        _battle->enemyManager()->DamageReceive(info, 101, 0);
    }
    EXPECT_EQ(slowed.maxHp - slowed.hp, 151);  // 101 * 1.5, cut once
    EXPECT_EQ(plain.maxHp - plain.hp, 101);
}

TEST_F(EffectsTest, TheTutorialTakesTheStartTapOnlyInItsPhasesAndLetsTheDragOntoItsSlotOnly) {
    // The report is shared static state, so the last line of the test clears it; a return before
    // that would leave it set for later tests.
    TutorialManager::SetProgressReport(std::make_shared<QuietTutorialReport>());
    _user->tutorialPhase.SetValue(TutorialPhase::_23_PLAYER_PLACE_TOWER);
    _battle = Start();
    Drag(Icon(0), {300.0F, 380.0F});  // slot 1: not the slot of this phase
    EXPECT_TRUE(_battle->towerManager()->allTower().empty());
    Drag(Icon(0), {500.0F, 380.0F});
    EXPECT_EQ(_battle->towerManager()->allTower().size(), 1U);
    EXPECT_EQ(_user->tutorialPhase.value(), TutorialPhase::_24_GUIDE_START_WAVE_1);
    // Placing the tower moved the phase to 24, where the start tap is refused and the battle stays
    // in WaveWait.
    StartWave(_battle);
    EXPECT_EQ(_battle->mode, BattleManager::WaveWait);
    _user->tutorialPhase.SetValue(TutorialPhase::_25_PLAYER_START_WAVE_1);
    StartWave(_battle);
    EXPECT_EQ(_battle->mode, BattleManager::WaveRunning);
    EXPECT_EQ(_user->tutorialPhase.value(), TutorialPhase::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY);
    TutorialManager::SetProgressReport(nullptr);
}

TEST_F(EffectsTest, TheAppGoingAwayMidDragCancelsIt) {
    _battle = Start();
    Push(InputEventType::PointerDown, Icon(0));
    Push(InputEventType::PointerMove, BattleScene::FieldToScreen({500.0F, 340.0F}));
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.5);
    Push(InputEventType::Minimise, {});
    Push(InputEventType::Restore, {});
    // Going away between waves also opens the pause popup, whose pause holds after the drag's slow-down is gone.
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.0);
    EXPECT_TRUE(_battle->battleSpeedManager()->IsPaused(BattleSpeedManager::PauseType::PausePopup));
    // The release arrives after the drag was cancelled, so it must not place a tower.
    Push(InputEventType::PointerUp, BattleScene::FieldToScreen({500.0F, 340.0F}));
    EXPECT_TRUE(_battle->towerManager()->allTower().empty());
}

}  // namespace
}  // namespace Vesk::Testing

namespace Vesk::Testing {
namespace {

TEST_F(EffectsTest, TheTutorialsHooksMoveItsPhaseOnFromTheBattle) {
    TutorialManager::SetProgressReport(std::make_shared<QuietTutorialReport>());
    // Two waves are needed: the end of this test watches the index move from 0 to 1.
    layoutText = R"({"stageId": 1001,
      "routes": [{"lines": [[[0, 300], [1000, 300]]], "startButton": {"position": [60, 420], "target": [200, 300]}}],
      "slots": [{"position": [500, 380]}, {"position": [300, 380]}],
      "waves": [{"enemy": [{"enemyId0": 1}]}, {"pomberlyn": true, "enemy": [{"enemyId0": 1}]}]})";
    _user->tutorialPhase.SetValue(TutorialPhase::_25_PLAYER_START_WAVE_1);
    _battle = Start();
    StartWave(_battle);
    auto& tower = *_battle->towerManager()->DeployTower(
        1, {500, 380}, *_battle->stageDataScript()->towerButtons[0]->GetComponent<TowerPositionButtonScript>());
    // The skill step: the tap resumes the tutorial's pause and moves two phases on.
    _user->tutorialPhase.SetValue(TutorialPhase::_32_PLAYER_USE_TOWER_SKILL);
    // The phase is set by hand, so the pause that UseSkill() is expected to lift must be made by
    // hand too.
    _battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::Tutorial);
    tower.UseSkill();
    EXPECT_FALSE(_battle->battleSpeedManager()->IsPaused(BattleSpeedManager::PauseType::Tutorial));
    EXPECT_EQ(_user->tutorialPhase.value(),
              TutorialManager::GetNextPhase(TutorialManager::GetNextPhase(TutorialPhase::_32_PLAYER_USE_TOWER_SKILL)));
    Frames(30);
    // The first power-up step resumes and moves on.
    _user->tutorialPhase.SetValue(TutorialPhase::_38_PLAYER_TOWER_POWERUP);
    _battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::Tutorial);
    // Enough energy for the price, as the step moves on through a real power-up.
    _battle->model.energy.SetValue(1000);
    tower.PowerUpTower();
    EXPECT_FALSE(_battle->battleSpeedManager()->IsPaused(BattleSpeedManager::PauseType::Tutorial));
    EXPECT_EQ(_user->tutorialPhase.value(), TutorialManager::GetNextPhase(TutorialPhase::_38_PLAYER_TOWER_POWERUP));

    // Waiting for wave 1 to clear: the wave machine moves the phase on, then waits for the tutorial to pass 51.
    _battle->enemyManager()->DestroyEnemy(0, *_battle->enemyManager()->Enemies()[0], {0, 0}, 0);
    _user->tutorialPhase.SetValue(TutorialPhase::_45_PLAYER_WAIT_FOR_CLEAR_WAVE_1);
    Seconds(4.5);
    EXPECT_EQ(_user->tutorialPhase.value(),
              TutorialManager::GetNextPhase(TutorialPhase::_45_PLAYER_WAIT_FOR_CLEAR_WAVE_1));
    // The phase has moved on, yet the wave index and mode stay put until the tutorial is past 51;
    // setting phase 52 below releases them within three frames.
    EXPECT_EQ(_battle->mode, BattleManager::WaveRunning);
    EXPECT_EQ(_battle->enemyManager()->currentWaveIndex, 0);
    _user->tutorialPhase.SetValue(TutorialPhase::_52_WAIT_CHOOSER);
    Frames(3);
    EXPECT_EQ(_battle->enemyManager()->currentWaveIndex, 1);
    EXPECT_EQ(_battle->mode, BattleManager::WaveWait);  // no boon popup hangs on the scene yet
    TutorialManager::SetProgressReport(nullptr);
}

}  // namespace
}  // namespace Vesk::Testing
