// Each kind of skill effect and of full power seen acting on a running battle: a close-range tower uses its skill, or
// stands fully powered up, and its next hits, its reach, its skill or the energy show what changes (damage, reach,
// criticals, stops, knockbacks, slows, splashes, extra targets, bosses first, the bonus on stopped enemies; the full
// power's attack, reach, targets, skill time, automatic energy and skill cost).

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"

namespace Vesk::Testing {
namespace {

class SkillEffectsTest : public BattleSceneTest {
public:
    SkillEffectsTest() {
        // 4 stands still and is hard to kill; 9 is a boss that stands still and casts nothing.
        LoadTable<EnemyDataHolder>({R"("id": 1, "speed": 0, "attack": 3, "hp": 100000, "energy": 5)",
                                    R"("id": 4, "speed": 0, "attack": 3, "hp": 100000, "energy": 5)",
                                    R"("id": 9, "boss": true, "speed": 0, "attack": 3, "hp": 100000)"});
    }

    /// A fresh battle whose tower 5 (close range, attack 50, reach 220, one target) has the skill row given, with
    /// `towerExtra` added to its own row.
    void Begin(const std::string& skillRow, const std::string& towerExtra) {
        LoadTable<TowerBattleSkillDataHolder>({skillRow});
        const std::string id = skillRow.substr(skillRow.find(':') + 1, skillRow.find(',') - skillRow.find(':') - 1);
        // The formation's other towers only have to exist.
        LoadTable<TowerDataHolder>({R"("id": 1, "rarity": 1, "type": 1, "cost": 100, "attack": 100, "range": 200)",
                                    R"("id": 2, "rarity": 1, "type": 10, "cost": 80, "attack": 200, "range": 300)",
                                    R"("id": 3, "rarity": 1, "type": 3, "cost": 60, "attack": 80, "range": 250)",
                                    R"("id": 4, "rarity": 1, "type": 2, "cost": 40, "attack": 50, "range": 220)",
                                    R"("id": 5, "rarity": 1, "type": 1, "cost": 40, "attack": 50, "range": 220,
                                       "multi_target": 1, "interval": 1000, "attack_start_time": 300,
                                       "full_power_id": 4, "skill_id": )" +
                                        id + towerExtra});
        ResetEngine();
        battle = Start();
        StartWave(battle);
    }
    EnemyScript& Spawn(int32_t enemyId, float distance) {
        battle->enemyManager()->LoadTemplate(enemyId);
        return *battle->enemyManager()->SummonEnemy(enemyId, 0, 0, 1, distance, 0, std::nullopt);
    }
    /// Tower 5 on slot 0 (500, 380), its skill used at once.
    TowerScript& PlaceAndUseSkill() {
        battle->model.energy.SetValue(5000);
        auto& slot = *battle->stageDataScript()->towerButtons.at(0);
        EXPECT_TRUE(battle->towerManager()->OnNewTowerButtonClick(
            *slot.GetComponent<TowerPositionButtonScript>(), battle->model.currentGroupingInfo->GetGroupIndex(5), 5));
        TowerScript& tower = *battle->towerManager()->allTower().back();
        tower.UseSkill();
        Steps(1);
        EXPECT_TRUE(tower.IsSkillActive());
        return tower;
    }
    /// Tower 5 on slot 0, fully powered up (its full-power row is the table's row 4).
    TowerScript& PlaceFullyPowered() {
        battle->model.energy.SetValue(5000);
        auto& slot = *battle->stageDataScript()->towerButtons.at(0);
        const int32_t group = battle->model.currentGroupingInfo->GetGroupIndex(5);
        EXPECT_TRUE(
            battle->towerManager()->OnNewTowerButtonClick(*slot.GetComponent<TowerPositionButtonScript>(), group, 5));
        battle->model.powerUp.at(static_cast<size_t>(group)).SetValue(3);
        Steps(1);
        return *battle->towerManager()->allTower().back();
    }
    /// What the next hit takes off `enemy` (0 when none comes within 4 s).
    int32_t NextHit(EnemyScript& enemy) {
        const int32_t before = enemy.hp;
        for (int steps = 0; enemy.hp == before && steps < 200; ++steps) {
            Steps(1);
        }
        return before - enemy.hp;
    }

    std::shared_ptr<BattleManager> battle;
};

TEST_F(SkillEffectsTest, EachKindOfSkillEffectActsWhileTheSkillRuns) {
    // All skills last 30 s. The target stands at x 500 on the road, 80 below the tower, unless a case moves it.
    struct Case {
        const char* skill;
        const char* towerExtra;
        std::function<void(SkillEffectsTest&)> check;
    };
    const Case cases[] = {
        {R"("id": 11, "type": 1, "time": [30], "attack": [50])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             EXPECT_EQ(t.NextHit(t.Spawn(4, 500.0F)), 75);
         }},
        {R"("id": 10, "type": 1, "time": [30], "attack": [20], "range": [20])", "",
         [](SkillEffectsTest& t) {
             EXPECT_EQ(t.PlaceAndUseSkill().BattleRange(), 264);
             EXPECT_EQ(t.NextHit(t.Spawn(4, 500.0F)), 60);
         }},
        {R"("id": 12, "type": 1, "time": [30], "range": [50])", "",
         [](SkillEffectsTest& t) {
             EXPECT_EQ(t.PlaceAndUseSkill().BattleRange(), 330);
             // 300 along the road is 215 from the tower: out of its own reach, in the skill's.
             EXPECT_EQ(t.NextHit(t.Spawn(4, 800.0F)), 50);
         }},
        {R"("id": 23, "type": 1, "time": [30], "critical": [100])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             EXPECT_EQ(t.NextHit(t.Spawn(4, 500.0F)), 75);
         }},
        {R"("id": 223, "type": 1, "time": [30])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             EXPECT_EQ(t.NextHit(target), 75);
             EXPECT_EQ(t.NextHit(target), 75);
         }},
        {R"("id": 24, "type": 1, "time": [30], "stop_rate": [100])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             t.NextHit(target);
             EXPECT_NEAR(target.stopTime, 2.5F, 0.05F);
         }},
        {R"("id": 224, "type": 1, "time": [30])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             t.NextHit(target);
             EXPECT_NEAR(target.stopTime, 2.5F, 0.05F);
         }},
        {R"("id": 222, "type": 1, "time": [30])", R"(, "kb": 20)",
         [](SkillEffectsTest& t) {
             // Without the skill a knockback of 20 comes every third attack; with it, every attack.
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             t.NextHit(target);
             t.Steps(12);
             EXPECT_FLOAT_EQ(target.distance, 480.0F);
         }},
        {R"("id": 22, "type": 1, "time": [30], "kb": [30])", "",
         [](SkillEffectsTest& t) {
             // The strength is the skill's; the rate stays 35 an attack, so the third attack knocks back.
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             t.NextHit(target);
             t.NextHit(target);
             t.Steps(20);
             EXPECT_FLOAT_EQ(target.distance, 500.0F);
             t.NextHit(target);
             t.Steps(20);
             EXPECT_FLOAT_EQ(target.distance, 470.0F);
         }},
        {R"("id": 21, "type": 1, "time": [30], "slow": [1500])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             t.NextHit(target);
             EXPECT_NEAR(target.slowTime, 1.5F, 0.05F);
         }},
        {R"("id": 121, "type": 1, "time": [30], "attack": [50], "slow": [1500])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             EXPECT_EQ(t.NextHit(target), 75);
             EXPECT_NEAR(target.slowTime, 1.5F, 0.05F);
         }},
        {R"("id": 300, "type": 1, "time": [30], "slow": [1500])", "",
         [](SkillEffectsTest& t) {
             // The aura reaches the towers the skill's tower covers, itself among them.
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             t.NextHit(target);
             EXPECT_NEAR(target.slowTime, 1.5F, 0.05F);
         }},
        {R"("id": 20, "type": 1, "time": [30], "splash": [100])", "",
         [](SkillEffectsTest& t) {
             // The target at 700 is in reach (215 away); its neighbour at 715 is not, but lies in the splash.
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 700.0F);
             auto& neighbour = t.Spawn(4, 715.0F);
             EXPECT_EQ(t.NextHit(target), 50);
             t.Seconds(1.0);
             EXPECT_EQ(neighbour.maxHp - neighbour.hp, 37);  // 75 % of the hit
         }},
        {R"("id": 41, "type": 1, "time": [30], "damage_up_to_stop": [100])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& target = t.Spawn(4, 500.0F);
             target.Stop(30.0F, true);
             EXPECT_EQ(t.NextHit(target), 100);
         }},
        {R"("id": 12, "type": 1, "time": [30], "multi": [1])", "",
         [](SkillEffectsTest& t) {
             t.PlaceAndUseSkill();
             auto& first = t.Spawn(4, 500.0F);
             auto& second = t.Spawn(4, 450.0F);
             EXPECT_EQ(t.NextHit(first), 50);
             EXPECT_EQ(second.maxHp - second.hp, 50);  // struck by the same attack
         }},
        {R"("id": 12, "type": 1, "time": [30], "boss_first": true)", "",
         [](SkillEffectsTest& t) {
             // The walker is nearer the base, but the boss is struck first.
             t.PlaceAndUseSkill();
             auto& boss = t.Spawn(9, 450.0F);
             auto& walker = t.Spawn(4, 550.0F);
             EXPECT_EQ(t.NextHit(boss), 50);
             EXPECT_EQ(walker.hp, walker.maxHp);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Begin(c.skill, c.towerExtra);
        c.check(*this);
    }
}

TEST_F(SkillEffectsTest, EachNumberedVariantActsAsTheKindItShares) {
    // The variants a skill table may use for the same effects: each is seen to do what its kind does.
    const auto strikes = [](int32_t hit) {
        return [hit](SkillEffectsTest& t) {
            t.PlaceAndUseSkill();
            EXPECT_EQ(t.NextHit(t.Spawn(4, 500.0F)), hit);
        };
    };
    const auto reaches = [](int32_t range, float distance, int32_t hit) {
        return [=](SkillEffectsTest& t) {
            EXPECT_EQ(t.PlaceAndUseSkill().BattleRange(), range);
            EXPECT_EQ(t.NextHit(t.Spawn(4, distance)), hit);
        };
    };
    const auto stops = [](SkillEffectsTest& t) {
        t.PlaceAndUseSkill();
        auto& target = t.Spawn(4, 500.0F);
        t.NextHit(target);
        EXPECT_NEAR(target.stopTime, 2.5F, 0.05F);
    };
    const auto splashes = [](SkillEffectsTest& t) {
        t.PlaceAndUseSkill();
        auto& target = t.Spawn(4, 700.0F);
        auto& neighbour = t.Spawn(4, 715.0F);
        EXPECT_EQ(t.NextHit(target), 50);
        t.Seconds(1.0);
        EXPECT_EQ(neighbour.maxHp - neighbour.hp, 37);
    };
    const auto knocksBack = [](SkillEffectsTest& t) {
        t.PlaceAndUseSkill();
        auto& target = t.Spawn(4, 500.0F);
        for (int i = 0; i < 3; ++i) {
            t.NextHit(target);
        }
        t.Steps(20);
        EXPECT_FLOAT_EQ(target.distance, 470.0F);
    };
    const auto slows = [](SkillEffectsTest& t) {
        t.PlaceAndUseSkill();
        auto& target = t.Spawn(4, 500.0F);
        t.NextHit(target);
        EXPECT_NEAR(target.slowTime, 1.5F, 0.05F);
    };
    const auto bonusOnStopped = [](SkillEffectsTest& t) {
        t.PlaceAndUseSkill();
        auto& target = t.Spawn(4, 500.0F);
        target.Stop(30.0F, true);
        EXPECT_EQ(t.NextHit(target), 100);
    };
    struct Case {
        const char* skill;
        std::function<void(SkillEffectsTest&)> check;
    };
    const Case cases[] = {
        {R"("id": 110, "type": 1, "time": [30], "attack": [20], "range": [20])", reaches(264, 500.0F, 60)},
        {R"("id": 111, "type": 1, "time": [30], "attack": [50])", strikes(75)},
        {R"("id": 51, "type": 1, "time": [30], "attack": [50])", strikes(75)},
        {R"("id": 151, "type": 1, "time": [30], "attack": [50])", strikes(75)},
        {R"("id": 112, "type": 1, "time": [30], "range": [50])", reaches(330, 800.0F, 50)},
        {R"("id": 123, "type": 1, "time": [30], "critical": [100])", strikes(75)},
        {R"("id": 124, "type": 1, "time": [30], "stop_rate": [100])", stops},
        {R"("id": 122, "type": 1, "time": [30], "kb": [30])", knocksBack},
        {R"("id": 121, "type": 1, "time": [30], "slow": [1500])", slows},
        {R"("id": 120, "type": 1, "time": [30], "splash": [100])", splashes},
        {R"("id": 52, "type": 1, "time": [30], "splash": [100])", splashes},
        {R"("id": 152, "type": 1, "time": [30], "splash": [100])", splashes},
        {R"("id": 141, "type": 1, "time": [30], "damage_up_to_stop": [100])", bonusOnStopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Begin(c.skill, "");
        c.check(*this);
    }
}

TEST_F(SkillEffectsTest, EachFullPowerKindActsOnceTheTowerIsFullyPoweredUp) {
    // Fully powered up, tower 5 strikes for 50 + 60 % = 80 and reaches 220 + 30 % = 286 before any full power; its
    // skill (11) costs 100 and lasts 30 s. Every row targets every tower (9), the tower itself among them.
    struct Case {
        const char* fullPower;
        std::function<void(SkillEffectsTest&)> check;
    };
    const auto attackUp = [](SkillEffectsTest& t) {
        t.PlaceFullyPowered();
        EXPECT_EQ(t.NextHit(t.Spawn(4, 500.0F)), 120);
    };
    const auto rangeUp = [](SkillEffectsTest& t) { EXPECT_EQ(t.PlaceFullyPowered().BattleRange(), 316); };
    const Case cases[] = {
        {R"("id": 4, "type": 0, "target": 9)",
         [](SkillEffectsTest& t) {
             EXPECT_EQ(t.PlaceFullyPowered().BattleRange(), 286);
             EXPECT_EQ(t.NextHit(t.Spawn(4, 500.0F)), 80);
         }},
        {R"("id": 4, "type": 10, "target": 9, "attack": [40])", attackUp},
        {R"("id": 4, "type": 15, "target": 9, "attack": [40])", attackUp},
        {R"("id": 4, "type": 11, "target": 9, "range": [30])", rangeUp},
        {R"("id": 4, "type": 16, "target": 9, "range": [30])", rangeUp},
        {R"("id": 4, "type": 12, "target": 9, "attack": [40], "range": [30])",
         [&](SkillEffectsTest& t) {
             attackUp(t);
             EXPECT_EQ(t.battle->towerManager()->allTower().back()->BattleRange(), 316);
         }},
        {R"("id": 4, "type": 13, "target": 9, "multi": [1])",
         [](SkillEffectsTest& t) {
             t.PlaceFullyPowered();
             auto& first = t.Spawn(4, 500.0F);
             auto& second = t.Spawn(4, 450.0F);
             EXPECT_EQ(t.NextHit(first), 80);
             EXPECT_EQ(second.maxHp - second.hp, 80);
         }},
        {R"("id": 4, "type": 17, "target": 9, "skill_time_addition": [50])",
         [](SkillEffectsTest& t) {
             TowerScript& tower = t.PlaceFullyPowered();
             tower.UseSkill();
             t.Steps(1);
             EXPECT_NEAR(tower.skillTime, 45.0F, 0.05F);
         }},
        {R"("id": 4, "type": 19, "target": 0, "energy_up_auto": [2900])",
         [](SkillEffectsTest& t) {
             t.PlaceFullyPowered();
             const int32_t energy = t.battle->model.energy.value();
             t.Steps(10);
             EXPECT_EQ(t.battle->model.energy.value(), energy + 10);  // one a step, never more
         }},
        {R"("id": 4, "type": 60, "target": 0, "energy": [30])",
         [](SkillEffectsTest& t) {
             TowerScript& tower = t.PlaceFullyPowered();
             const int32_t energy = t.battle->model.energy.value();
             tower.UseSkill();
             t.Steps(1);
             EXPECT_EQ(energy - t.battle->model.energy.value(), 70);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullPower);
        LoadTable<TowerFullPowerDataHolder>({c.fullPower});
        Begin(R"("id": 11, "type": 1, "cost": [100], "time": [30], "interval": [100])", "");
        c.check(*this);
    }
}

}  // namespace
}  // namespace Vesk::Testing
