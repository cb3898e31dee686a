// The battle formulas against numbers worked out by hand. Unless a case says otherwise every tower is level 1 at
// rarity 1, so its attack, range and cost are the table values of BattleFixture.h.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleDamageInfo.h"
#include "battle/BattleLogic.h"
#include "data/master/TowerTables.h"

namespace Vesk::Testing {
namespace {

using BattleLogicTest = BattleRulesTest;

// The critical part is applied before the all-tower percents, so in the second case both 10 % and
// 3 % are taken from 180, not from 100. Each share is cut to a whole number before it is added,
// and the sum is held between 1 and 49999.
TEST_F(BattleLogicTest, DamageAddsEachPercentTermByItselfAndStaysWithinItsBounds) {
    struct Case {
        int32_t base;
        bool critical;
        int32_t formationCritical;
        int32_t allDamage;
        int32_t rare6;
        int32_t expected;
    };
    const Case cases[] = {
        {1, true, 0, 0, 0, 1},          // 1 + 1 / 2 = 1
        {100, true, 20, 10, 3, 203},    // 150, + 30 = 180, + 18 + 5 (5.4 cut)
        {100, false, 20, 0, 0, 100},    // the formation bonus needs a critical
        {99, false, 0, 10, 10, 117},    // 99 + 9 + 9; summed first it would be 118
        {40000, true, 0, 0, 0, 49999},  // 60000 is clamped
        {0, false, 0, 0, 0, 1},        {-5, false, 0, 50, 0, 1},
    };
    // All three percents are set again for each case, so nothing carries over from the one before.
    for (const Case& c : cases) {
        _model.formationCriticalDamage.SetValue(c.formationCritical);
        _model.allTowerDamage.SetValue(c.allDamage);
        _model.allTowerDamageRare6.SetValue(c.rare6);
        BattleDamageInfo info;
        info.isCritical = c.critical;
        const auto [damage, piercing] = BattleLogic::GetDamage(_model, c.base, info);
        EXPECT_EQ(damage, c.expected) << "base " << c.base;
        // The info sets nothing but the critical flag, so there is no piercing part to report.
        EXPECT_EQ(piercing, 0);
    }
}

// Order matters here: halving after the subtraction would turn 100 against armour 30 into 35
// instead of 20. The piercing part is added after that, and the 1 to 49999 bounds hold for the
// total, as the last case shows with 49999 + 10.
TEST_F(BattleLogicTest, ArmourHalvesFirstAndCriticalsIgnoreArmourAndShield) {
    struct Case {
        int32_t armour;
        float shield;
        int32_t damage;
        int32_t piercing;
        bool critical;
        int32_t expected;
    };
    const Case cases[] = {
        {30, -1.0F, 100, 0, false, 20},  // 100 / 2 - 30
        {30, -1.0F, 50, 0, false, 1},    // -5 becomes 1
        {30, 2.0F, 100, 0, false, 1},    // the shield leaves 1
        {30, 2.0F, 150, 0, true, 150},   // a critical keeps everything
        {30, -1.0F, 100, 5, false, 25},  // the piercing part adds after the armour
        {0, -1.0F, 100, 0, false, 100},  // no armour, no halving
        {0, -1.0F, 0, 0, false, 1},      // at least 1
        {0, -1.0F, 49999, 10, false, 49999},
    };
    for (const Case& c : cases) {
        EnemyStatus enemy;
        enemy.armour = c.armour;
        // A positive time means that the shield is up; -1 stands for no shield in these cases.
        enemy.shieldTime = c.shield;
        EXPECT_EQ(BattleLogic::GetDamageReduction(enemy, c.damage, c.piercing, c.critical), c.expected)
            << "armour " << c.armour << " damage " << c.damage;
    }
}

// Growth counts the levels above the first, 6 % hp and 2 % armour for each, so level 1 returns the
// table values and level 11 adds ten steps. For row 2 the armour gain is 9999 * 20 / 100 = 1999.8,
// cut to 1999, which gives 11998.
TEST_F(BattleLogicTest, EnemyHpAndArmourGrowWithTheLevel) {
    LoadTable<EnemyDataHolder>({R"("id": 1, "hp": 1000, "armour": 50)", R"("id": 2, "hp": 1000, "armour": 9999)",
                                R"("id": 3, "hp": 333, "armour": 0)", R"("id": 101, "hp": 1000, "boss": true)",
                                R"("id": 10001, "hp": 1000, "boss": true)"});
    struct Case {
        int32_t enemyId;
        int32_t level;
        EnemyStatus::BuffType buff;
        int32_t hp;
        int32_t armour;
    };
    const Case cases[] = {
        {1, 1, EnemyStatus::BuffType::NONE, 1000, 50},
        {1, 11, EnemyStatus::BuffType::NONE, 1600, 60},     // +60 % hp, +20 % armour
        {2, 11, EnemyStatus::BuffType::NONE, 1000, 11998},  // too hard to grow, but its armour still does
        {3, 2, EnemyStatus::BuffType::NONE, 352, 0},        // 333 * 6 / 100 = 19.98 cut to 19
        {1, 1, EnemyStatus::BuffType::HP_UP, 2000, 50},
    };
    for (const Case& c : cases) {
        const auto row = EnemyDataHolder::Instance().Find(c.enemyId);
        EXPECT_EQ(BattleLogic::GetEnemyStatus(*row, c.buff, c.level, _model, 100), std::make_pair(c.hp, c.armour))
            << "enemy " << c.enemyId << " level " << c.level;
    }
    // A coin rush multiplies bosses: the commander by hp_cap, other bosses by hp_boss.
    _model.stageId = 50001;
    // The factors come from the coin rush row of stage 50001, so the stage id and this flag are
    // set together.
    _model.isCoinRush = true;
    EXPECT_EQ(BattleLogic::GetEnemyStatus(*EnemyDataHolder::Instance().Find(101), {}, 1, _model, 100).first, 3000);
    // Rows 101 and 10001 differ in nothing but their id, so it is the id that tells the commander
    // from another boss.
    EXPECT_EQ(BattleLogic::GetEnemyStatus(*EnemyDataHolder::Instance().Find(10001), {}, 1, _model, 100).first, 10000);
    EXPECT_EQ(BattleLogic::GetEnemyStatus(*EnemyDataHolder::Instance().Find(1), {}, 1, _model, 100).first, 1000);
}

// Each power-up adds 20 % of the table attack. Percentages are summed before they are applied,
// while full power lends a flat amount afterwards.
TEST_F(BattleLogicTest, TowerAttackAddsSkillPowerUpFullPowerAndLentSupport) {
    auto close = Tower(1);
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, close, 0, {}), 100);
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, close, 1, {}), 120);
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, close, 3, {}), 160);
    close.skillTime = 1.0F;  // skill 11: +50 % at rarity 1
    // 50 % from the skill and 40 % from two power-ups make 90 % of 100; applied one after the
    // other they would give 210.
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, close, 2, {}), 190);
    close.skillTime = 0.0F;

    // Slot 0 (tower 1) at full power lends every tower a flat 40.
    _model.powerUp[0].SetValue(3);
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, close, 3, {}), 200);
    // Tower 5 has attack 50, so the lent 40 gives 90. Taken as a percentage it would give only 70.
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, Tower(5), 0, {}), 90);
    // Full power has to end here, or its 40 would also be in the two support checks below.
    _model.powerUp[0].SetValue(0);

    // A support tower lends 30 % of its own attack, worked out without anything lent to it.
    const auto support = Tower(2);
    // The list holds pointers to the local views, which must outlive the calls. It includes the
    // tower being asked about, as a tower can stand within its own coverage.
    const TowerStatus* covering[] = {&support, &close};
    // 30 % of the support tower's 200 is 60. The close range tower's own entry in the list adds
    // nothing.
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, close, 0, covering), 160);
    // A support tower does not lend to itself, so its attack stays 200 instead of becoming 260.
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_model, *_user, support, 0, covering), 200);
}

TEST_F(BattleLogicTest, RangeReadsTheSkillAtBaseRarityAndAddsBoonsAndPowerUps) {
    SetRarity(2, 2);  // owned rarity 2: range 305; the skill's range entry still comes from base rarity 1 (20 %)
    auto support = Tower(2);
    EXPECT_EQ(BattleLogic::GetBattleTowerRange(_model, *_user, support, 0), 305);
    support.skillTime = 1.0F;
    _model.allTowerRange.SetValue(5);
    // The 35 % is 20 from the skill, 5 from the boon and 10 from one power-up, and 106.75 is cut
    // to 106. Had the skill entry for rarity 2 been read, 40 % in place of 20 %, the result would
    // be 472.
    EXPECT_EQ(BattleLogic::GetBattleTowerRange(_model, *_user, support, 1), 411);  // 305 + 305 * 35 / 100
}

TEST_F(BattleLogicTest, TargetsAddTheActiveSkillsMulti) {
    auto tower = Tower(4);
    EXPECT_EQ(BattleLogic::GetBattleTarget(_model, *_user, tower), 2);
    tower.skillTime = 1.0F;
    // The row's multi_target of 2 plus the skill's first multi entry of 2. While skillTime is zero
    // the skill adds nothing.
    EXPECT_EQ(BattleLogic::GetBattleTarget(_model, *_user, tower), 4);
}

TEST_F(BattleLogicTest, SlowTakesTheLongestActiveAuraOfTheCoveringTowers) {
    const auto thrower = Tower(3);
    // The table holds milliseconds and the result is in seconds: the thrower's own slow of 500
    // becomes 0.5 even with no tower covering it.
    EXPECT_FLOAT_EQ(BattleLogic::GetBattleAttackSlowTime(*_user, thrower, {}), 0.5F);
    auto aura = Tower(3);
    aura.skillTime = 1.0F;
    const TowerStatus* covering[] = {&aura};
    // Tower 1 has no slow of its own, so the whole 1.5 s comes from the covering tower's active
    // skill 300, whose first slow entry is 1500.
    EXPECT_FLOAT_EQ(BattleLogic::GetBattleAttackSlowTime(*_user, Tower(1), covering), 1.5F);
}

// Codes 2 to 4 follow the flags, and codes 7 and 8 the types 1 and 2. Code 9 takes even the
// support tower, while 5 and 6 refuse tower 1 despite its flag and type.
TEST_F(BattleLogicTest, FullPowerTargetCodesPickTowersByFlagAndType) {
    struct Case {
        int32_t target;
        int32_t towerId;
        bool expected;
    };
    // Tower 1: wimb, type 1; tower 2: chdw, type 10; tower 3: pomb, type 3; tower 4: brnt, type 2.
    const Case cases[] = {
        {0, 1, true}, {0, 2, false}, {1, 1, true},  {1, 2, false}, {2, 2, true},
        {3, 3, true}, {4, 4, true},  {4, 3, false}, {7, 1, true},  {7, 4, false},
        {8, 4, true}, {8, 1, false}, {9, 2, true},  {5, 1, false}, {6, 1, false},
    };
    for (const Case& c : cases) {
        // The raw string stops right after the target key so that the code can be appended as its
        // value. The row keeps id 1 in each pass.
        LoadTable<TowerFullPowerDataHolder>({R"("id": 1, "type": 10, "target": )" + std::to_string(c.target)});
        EXPECT_EQ(BattleLogic::IsFullPowerTarget(_model, *_user, 1, c.towerId), c.expected)
            << "code " << c.target << " tower " << c.towerId;
    }
}

// The first check returns 5000 uncut, so the limit of 999 seen below belongs to the halved price
// and not to the table price.
TEST_F(BattleLogicTest, SkillCostHalvesForRankingBonusAndBonusAreaAndFullPowerSavings) {
    // Not a ranking battle: the table price.
    EXPECT_EQ(BattleLogic::GetSkillCost(_model, *_user, 4), 5000);
    MakeRankingBattle();  // tower 4 is the ranking's bonus tower
    struct Case {
        std::string cost;
        int32_t expected;
    };
    // Halving cuts 3 to 1 and raises the 0 left from 1 back to 1; 5000 becomes 2500 and is held at
    // 999. Cost 40 has to stay last, because the bonus area check after the loop starts from the
    // row it leaves loaded.
    for (const Case& c : {Case{"1", 1}, Case{"3", 1}, Case{"5000", 999}, Case{"40", 20}}) {
        // Rows 11 and 300 are given again because towers 1 and 3 are built from them further down.
        LoadTable<TowerBattleSkillDataHolder>({R"("id": 40, "type": 1, "cost": [)" + c.cost + "]",
                                               R"("id": 11, "type": 1, "cost": [40], "interval": [100])",
                                               R"("id": 300, "type": 1, "cost": [3])"});
        EXPECT_EQ(BattleLogic::GetSkillCost(_model, *_user, 4), c.expected) << c.cost;
    }
    // On its bonus area as well the halving applies twice: 40 -> 20 -> 10.
    auto bonus = Tower(4);
    bonus.bonusArea = true;
    EXPECT_EQ(BattleLogic::GetSkillCost(_model, *_user, bonus, {}), 10);

    // A full-power type-60 tower covering it saves 30 %: 40 / 2 on the bonus area, then 70 * 20 / 100.
    _model.isRankingBattle = false;
    auto close = Tower(1);
    close.bonusArea = true;
    const auto saver = Tower(3);
    const TowerStatus* covering[] = {&saver, &close};
    // Tower 3 already covers the tower here but is not at full power, so the price is just 40 / 2.
    EXPECT_EQ(BattleLogic::GetSkillCost(_model, *_user, close, covering), 20);
    // Slot 2 holds tower 3, and a count of 3 is full power.
    _model.powerUp[2].SetValue(3);
    EXPECT_EQ(BattleLogic::GetSkillCost(_model, *_user, close, covering), 14);
    // Savings of 100 % or more leave 1.
    LoadTable<TowerFullPowerDataHolder>(
        {R"("id": 1, "type": 10, "target": 9)", R"("id": 3, "type": 60, "target": 0, "energy": [100])"});
    // 20 * 0 / 100 is 0, which is raised to 1, so a skill is never free here.
    EXPECT_EQ(BattleLogic::GetSkillCost(_model, *_user, close, covering), 1);
}

TEST_F(BattleLogicTest, CoolTimeReductionIsCappedAt81Percent) {
    const auto close = Tower(1);  // interval 100
    // At 81 the time is 100 * 19 / 100 = 19, and 95 gives the same. A negative boon is ignored and
    // does not lengthen the wait to 110.
    for (const auto& [boon, expected] : {std::pair{0, 100}, {50, 50}, {81, 19}, {95, 19}, {-10, 100}}) {
        _model.skillCoolTime.SetValue(boon);
        EXPECT_EQ(BattleLogic::GetSkillCoolTime(*_user, _model, close), expected) << boon;
    }
}

TEST_F(BattleLogicTest, SkillTimeGrowsOnTheAlreadyRaisedTimeForEachType17Slot) {
    const auto close = Tower(1);  // 10 s
    EXPECT_EQ(BattleLogic::GetSkillTime(*_user, _model, close), 10);
    _model.powerUp[1].SetValue(3);  // tower 2, +50 %
    EXPECT_EQ(BattleLogic::GetSkillTime(*_user, _model, close), 15);
    _model.powerUp[3].SetValue(3);  // tower 4, +50 % of 15
    // Half of 15 is 7.5, so 22.5 is cut to 22. Adding both percentages first would give 20.
    EXPECT_EQ(BattleLogic::GetSkillTime(*_user, _model, close), 22);
}

// The price is 1.5, 2 and 3 times the table cost for counts 0, 1 and 2, and stays at 3 times from
// there on. Tower 4 is used because it is also the ranking's bonus tower, which adds a 30 % saving
// in the last case.
TEST_F(BattleLogicTest, PowerUpCostRisesWithTheCountAndItsSavingIsCappedAt90Percent) {
    const auto row = TowerDataHolder::Instance().Find(4);  // cost 40
    struct Case {
        int32_t count;
        bool bonusArea;
        int32_t boon;
        bool ranking;
        int32_t expected;
    };
    const Case cases[] = {
        {0, false, 0, false, 60},   {1, false, 0, false, 80}, {2, false, 0, false, 120},
        {7, false, 0, false, 120},  {0, true, 0, false, 42},  // 60 * 70 / 100
        {0, false, -20, false, 60},                           // a negative saving adds nothing
        {2, true, 50, true, 12},                              // 30 + 30 + 50 = 110, capped at 90: 120 * 10 / 100
    };
    for (const Case& c : cases) {
        // Nothing in the loop turns the ranking battle off again, so a case that needs it has to
        // come after those that do not.
        if (c.ranking) {
            MakeRankingBattle();
        }
        _model.powerUpCost.SetValue(c.boon);
        EXPECT_EQ(BattleLogic::GetPowerupCost(_model, *_user, *row, c.count, c.bonusArea), c.expected)
            << "count " << c.count;
    }
}

// The count belongs to the tower's slot in the model, not to the view, so one constant view serves
// for the whole test. The second power-up costs 200 instead of 150 because the first has already
// raised the count.
TEST_F(BattleLogicTest, PowerUpPaysAndCountsAndRemovalResetsTheCount) {
    const auto tower = Tower(1);
    _model.energy.SetValue(500);
    BattleLogic::PowerUp(_model, *_user, tower);
    BattleLogic::PowerUp(_model, *_user, tower);
    EXPECT_EQ(_model.energy.value(), 500 - 150 - 200);
    EXPECT_EQ(_model.powerUp[0].value(), 2);
    BattleLogic::UnDeply(_model, *_user, tower);
    EXPECT_EQ(_model.powerUp[0].value(), 0);
}

TEST_F(BattleLogicTest, CoinsStopAtTheStagesCapAndTheRankingBonusCountsCoveringBonusTowers) {
    _model.stageId = 50001;
    EXPECT_EQ(BattleLogic::AddCoin(_model, 450), 450);
    // The call returns the new total: 450 + 100 would be 550, and the coin rush row's max_coin
    // holds it at 500.
    EXPECT_EQ(BattleLogic::AddCoin(_model, 100), 500);

    // This also moves the model from the coin rush stage to 40001, the stage that the ranking row
    // names.
    MakeRankingBattle();
    const auto bonus = Tower(4);
    const auto other = Tower(1);
    const TowerStatus* covering[] = {&other, &bonus};
    EXPECT_EQ(BattleLogic::GetRankingBonusCount(_model, *_user, covering), 1);
    _model.stageId = 1001;
    // The ranking flag is still set, so it is the stage id not matching the ranking row that
    // brings the count to 0.
    EXPECT_EQ(BattleLogic::GetRankingBonusCount(_model, *_user, covering), 0);
}

// The three other owned towers stay at rarity 1 and add nothing, which leaves 2.
TEST_F(BattleLogicTest, RarityLevelSixTowersEachAddOnePercent) {
    SetRarity(1, 6);
    SetRarity(3, 6);
    EXPECT_EQ(BattleLogic::GetRare6AttackBonus(*_user), 2);
}

}  // namespace
}  // namespace Vesk::Testing
