// Each kind of boon, once chosen, seen acting on a running battle: the base's hit points, the towers' hits and
// reach, the power-up price, the energy, the kill reward and the skills' cool time; the two kinds that raise
// nothing are only recorded.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleLogic.h"
#include "battle/EnemyScript.h"
#include "battle/SenninLogic.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "data/api/BattleStageInfo.h"

namespace Vesk::Testing {
namespace {

class BoonEffectsTest : public BattleSceneTest {
protected:
    BoonEffectsTest() {
        // Every kind adds 20; 1 and 4 stand still and are hard to kill, 6 falls at a touch and pays 50 energy.
        LoadTable<SenninDataHolder>({R"("id": 1, "type": 1, "effect": 20)", R"("id": 2, "type": 2, "effect": 20)",
                                     R"("id": 3, "type": 3, "effect": 20)", R"("id": 4, "type": 4, "effect": 20)",
                                     R"("id": 5, "type": 5, "effect": 20)", R"("id": 6, "type": 6, "effect": 20)",
                                     R"("id": 7, "type": 7, "effect": 20)", R"("id": 8, "type": 8, "effect": 20)",
                                     R"("id": 9, "type": 9, "effect": 20)"});
        LoadTable<EnemyDataHolder>({R"("id": 1, "speed": 0, "attack": 3, "hp": 100000, "energy": 5)",
                                    R"("id": 4, "speed": 0, "attack": 3, "hp": 100000, "energy": 5)",
                                    R"("id": 6, "speed": 0, "attack": 3, "hp": 1, "energy": 50)"});
        SessionData::Instance().battleStageInfo = std::make_shared<BattleStageInfo>();
        _battle = Start();
    }

    std::shared_ptr<BattleManager> _battle;
};

TEST_F(BoonEffectsTest, EachKindOfBoonActsOnTheBattleItIsChosenIn) {
    StartWave(_battle);
    _battle->AddEnergy(1000);
    auto& slot = *_battle->stageDataScript()->towerButtons.at(0);  // (500, 380), a plain slot
    TowerScript& tower = *_battle->towerManager()->DeployTower(5, glm::vec2(slot.transform.position),
                                                               *slot.GetComponent<TowerPositionButtonScript>());
    _battle->enemyManager()->LoadTemplate(4);
    _battle->enemyManager()->LoadTemplate(6);
    auto target = _battle->enemyManager()->SummonEnemy(4, 0, 0, 1, 500.0F, 0, std::nullopt);  // 80 below it

    // What one of the tower's hits takes off the standing enemy.
    const auto hit = [&] {
        const int32_t before = target->hp;
        for (int steps = 0; target->hp == before && steps < 200; ++steps) {
            Steps(1);
        }
        return before - target->hp;
    };
    // What a kill by the tower pays.
    const auto killReward = [&] {
        auto enemy = _battle->enemyManager()->SummonEnemy(6, 0, 0, 1, 900.0F, 0, std::nullopt);
        const int32_t before = _battle->model.energy.value();
        _battle->enemyManager()->DestroyEnemy(tower.towerId, *enemy, tower.localPos, 0);
        return _battle->model.energy.value() - before;
    };
    const auto powerUpPrice = [&] {
        return BattleLogic::GetPowerupCost(_battle->model, *_user, *tower.towerData, 0, tower.bonusArea);
    };
    const auto coolTime = [&] {
        Seconds(0.12);  // the tower reads its cool time again every 0.1 s
        return static_cast<int32_t>(std::lround(tower._skillBaseWaitTime * 1000.0F));
    };

    struct Case {
        int32_t type;
        std::function<int32_t()> measure;
        int32_t before;  // worked out from the rows: attack 50, reach 220, deploy cost 40, skill 11's 100 s
        int32_t after;
    };
    const Case cases[] = {
        {1, [&] { return _battle->model.hp.value(); }, 10, 30},
        {2, hit, 50, 60},
        {3, [&] { return tower.BattleRange(); }, 220, 264},
        {5, powerUpPrice, 60, 48},  // 150 % of the cost, 20 % off
        {6, [&] { return _battle->model.energy.value(); }, 0, 20},
        {8, killReward, 50, 60},
        {9, coolTime, 100000, 80000},
    };
    // The energy is measured from nothing: the other measures step the battle, which gathers energy.
    const auto measure = [&](const Case& c) {
        if (c.type == 6) {
            _battle->AddEnergy(-_battle->model.energy.value());
        }
        return c.measure();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(measure(c), c.before);
        SenninLogic::SelectSenninEffect(_battle->model, *SenninDataHolder::Instance().Find(c.type));
        EXPECT_EQ(c.measure(), c.after);
    }

    // The kinds that raise nothing leave every measure where it was.
    std::vector<int32_t> measured;
    for (const Case& c : cases) {
        measured.push_back(measure(c));
    }
    for (const int32_t type : {4, 7}) {
        SenninLogic::SelectSenninEffect(_battle->model, *SenninDataHolder::Instance().Find(type));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(measure(cases[i]), measured[i]) << cases[i].type;
    }
    EXPECT_EQ(SessionData::Instance().battleStageInfo->senninIds, (std::vector<int32_t>{1, 2, 3, 5, 6, 8, 9, 4, 7}));
}

}  // namespace
}  // namespace Vesk::Testing
