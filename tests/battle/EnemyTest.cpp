// Enemies: walking, the status effects with their resistances and shield, knockback, escapes, kill rewards, boss
// skills, the HP meter and the tutorial's first kill.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleDamageInfo.h"
#include "battle/BattleSpeedManager.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyScript.h"
#include "battle/SafeSort.h"
#include "data/user/TutorialManager.h"
#include "engine/animation/Animation.h"

namespace Vesk::Testing {
namespace {

class EnemyTest : public BattleSceneTest {
protected:
    EnemyScript& Spawn(int32_t enemyId, float distance = 0.0F, int32_t sub = 0) {
        _battle->enemyManager()->LoadTemplate(enemyId);
        return *_battle->enemyManager()->SummonEnemy(enemyId, 0, sub, 1, distance, 0, std::nullopt);
    }
    std::shared_ptr<BattleManager> _battle = Start();
};

TEST_F(EnemyTest, StatusEffectsScaleByResistanceAndShieldAndNeverShortenAStrongerOne) {
    auto& quick = Spawn(3);  // resists every slow, half of each stop
    quick.Slow(2.0F);
    EXPECT_LE(quick.slowTime, 0.0F);
    quick.Stop(2.5F, false);
    EXPECT_FLOAT_EQ(quick.stopTime, 1.25F);
    EXPECT_EQ(quick.state(), EnemyScript::State::STOP_NORMAL);
    quick.Stop(5.0F, false);  // an ordinary stop cannot renew a running one
    EXPECT_FLOAT_EQ(quick.stopTime, 1.25F);
    quick.Stop(5.0F, true);  // a skill's longer stop can
    EXPECT_FLOAT_EQ(quick.stopTime, 2.5F);

    auto& walker = Spawn(1);
    walker.shieldTime = 1.0F;
    walker.Stop(2.5F, false);
    EXPECT_NEAR(walker.stopTime, 0.25F, 1e-6F);
    walker.shieldTime = -1.0F;
    walker.Slow(3.0F);
    walker.Slow(1.0F);
    EXPECT_FLOAT_EQ(walker.slowTime, 3.0F);

    // A stop that resistance brings to nothing changes nothing: no stopped state without a timer to leave it.
    auto& stubborn = Spawn(103);
    stubborn.Stop(2.5F, true);
    EXPECT_EQ(stubborn.state(), EnemyScript::State::NORMAL);
    const float before = stubborn.distance;
    Steps(1);
    EXPECT_GT(stubborn.distance, before);
}

TEST_F(EnemyTest, KnockbackMovesBackTwoUnitsAStepAndTheLargerPendingOneWins) {
    auto& walker = Spawn(1, 100.0F);
    walker.Knockback(35);
    Steps(8);  // 16 units back, 19 pending
    EXPECT_FLOAT_EQ(walker.distance, 84.0F);
    walker.Knockback(10);  // smaller than the 19 pending: ignored
    Steps(10);
    EXPECT_FLOAT_EQ(walker.distance, 65.0F);  // the last step moves 1 unit
    Steps(1);
    EXPECT_FLOAT_EQ(walker.distance, 66.0F);  // walking again: 50 units a second

    auto& nearEntry = Spawn(1, 1.5F);
    nearEntry.Knockback(10);
    Steps(5);
    EXPECT_FLOAT_EQ(nearEntry.distance, 0.0F);
}

TEST_F(EnemyTest, ASlowedRunningEnemyWalksAtOneAndAHalfSpeedAndEscapesHurtTheBase) {
    auto& walker = Spawn(1);
    walker.Slow(10.0F);
    walker.SetRun(true);
    Steps(50);
    EXPECT_NEAR(walker.distance, 75.0F, 1e-3F);
    const int32_t hp = _battle->model.hp.value();
    auto& late = Spawn(1, 999.5F);
    (void)late;
    Steps(1);
    EXPECT_EQ(_battle->model.hp.value(), hp - 3);
    EXPECT_EQ(_battle->enemyManager()->Enemies().size(), 1U);
}

TEST_F(EnemyTest, KillsPayEnergyWithTheAttackersAndTheBoonsBonusOnce) {
    auto& walker = Spawn(1);  // worth 5
    _battle->model.energyUp.SetValue(30);
    const int32_t energy = _battle->model.energy.value();
    BattleDamageInfo info;
    info.targetEnemy = _battle->enemyManager()->Enemies().back();
    info.energyUp = 20;
    _battle->enemyManager()->DamageReceive(info, 60, 0);
    EXPECT_EQ(walker.hp, 40);
    EXPECT_EQ(_battle->model.energy.value(), energy);
    _battle->enemyManager()->DamageReceive(info, 60, 0);
    EXPECT_EQ(_battle->model.energy.value(), energy + 5 + 5 * 50 / 100);  // 7
    EXPECT_EQ(_battle->model.destroyCount.value(), 1);
    _battle->enemyManager()->DamageReceive(info, 60, 0);  // a dead enemy takes nothing more
    EXPECT_EQ(_battle->model.destroyCount.value(), 1);
    EXPECT_TRUE(walker.IsFlyingOff());
}

TEST_F(EnemyTest, TheHpMeterShowsTheShareOfHpAndTheRunningDebuff) {
    LoadTable<EnemyDataHolder>({R"("id": 1, "speed": 50, "hp": 1000)"});
    auto& walker = Spawn(1);
    auto& meter = *walker.GetComponent<EnemyHpMeterScript>();
    Steps(1);
    EXPECT_FALSE(meter.meterShown);
    walker.hp = 999;
    Steps(1);
    EXPECT_TRUE(meter.meterShown);
    EXPECT_EQ(meter.fillWidth, 51);
    walker.hp = 19;
    walker.slowTime = 1.0F;
    walker.stopTime = 1.0F;
    Steps(1);
    EXPECT_EQ(meter.fillWidth, 0);
    EXPECT_TRUE(meter.meterShown);
    EXPECT_EQ(meter.debuff(), EnemyHpMeterScript::Debuff::Stop);
}

TEST_F(EnemyTest, ABossCastsInsideTheWindowSummonsAtItsDistanceAndCastsFacingLeftIfItNeverTurned) {
    // The road runs along y = 300 from x = 0: the cast needs x >= 40, distance >= 200 and 500 left.
    auto& boss = Spawn(101, 150.0F);
    auto& skills = *boss.GetComponent<EnemyBossScript>();
    // Casting before it ever moved sideways, it has no facing of its own: it faces left.
    boss.SetState(EnemyScript::State::SKILL);
    ASSERT_NE(boss._skillAnimRoot.Get(), nullptr);
    EXPECT_EQ(boss._skillAnimRoot->CurrentClip(), boss._skillAnimRoot->Data()->ClipIndex(EnemyScript::AnimeLeft));
    boss.SetState(EnemyScript::State::NORMAL);
    Seconds(1.1);  // walked past 200, and the 1 s interval has passed
    EXPECT_EQ(skills.SkillCount(), 1);
    EXPECT_EQ(boss.state(), EnemyScript::State::SKILL);
    const float castAt = boss.distance;
    int steps = 0;
    while (_battle->enemyManager()->Enemies().size() < 2 && steps < 100) {
        Steps(1);
        ++steps;
    }
    EXPECT_LE(steps, 50);                    // within the 1 s cast time, which began a few steps before
    EXPECT_FLOAT_EQ(boss.distance, castAt);  // it stood while casting
    ASSERT_EQ(_battle->enemyManager()->Enemies().size(), 2U);
    EXPECT_FLOAT_EQ(_battle->enemyManager()->Enemies()[1]->distance, castAt + 50.0F);
    Seconds(0.5);
    EXPECT_EQ(_battle->enemyManager()->Enemies().size(), 3U);
    // Killed before its next cast ends: no more minions, and the cast never comes back.
    Seconds(2.6);
    EXPECT_EQ(skills.SkillCount(), 2);
    _battle->enemyManager()->DestroyEnemy(0, boss, {0, 0}, 0);
    Seconds(2.0);
    EXPECT_EQ(_battle->enemyManager()->Enemies().size(), 2U);  // the two minions of the first cast
}

TEST_F(EnemyTest, TwoKillsWithinASecondMoveTheTutorialOnOnce) {
    _user->tutorialPhase.SetValue(TutorialPhase::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY);
    TutorialManager::SetProgressReport(std::make_shared<QuietTutorialReport>());
    for (int i = 0; i < 2; ++i) {
        Spawn(1);
        BattleDamageInfo info;
        info.targetEnemy = _battle->enemyManager()->Enemies().back();
        _battle->enemyManager()->DamageReceive(info, 500, 0);
    }
    Frames(60);  // 1.2 s of real time
    EXPECT_EQ(_user->tutorialPhase.value(),
              TutorialManager::GetNextPhase(TutorialPhase::_26_PLAYER_WAIT_FOR_DEFEAT_FIRST_ENEMY));
    EXPECT_TRUE(_battle->battleSpeedManager()->IsPaused(BattleSpeedManager::PauseType::Tutorial));
    TutorialManager::SetProgressReport(nullptr);
}

TEST(SafeSortTest, AComparisonThatTreatsNearValuesAsEqualStillGivesAPermutationInOrderOfRows) {
    std::mt19937 random(7);
    std::vector<float> values(300);
    for (auto& value : values) {
        value = static_cast<float>(random() % 4000) / 10.0F;
    }
    auto sorted = values;
    std::vector<float> scratch;
    SafeSort(sorted, scratch, [](float a, float b) { return static_cast<int>(a - b) < 0; });
    auto expected = values;
    std::ranges::sort(expected);
    auto got = sorted;
    std::ranges::sort(got);
    EXPECT_EQ(got, expected);
    for (size_t i = 1; i < sorted.size(); ++i) {
        EXPECT_LT(sorted[i - 1], sorted[i] + 1.0F) << i;  // never a whole unit out of order
    }
}

}  // namespace
}  // namespace Vesk::Testing
