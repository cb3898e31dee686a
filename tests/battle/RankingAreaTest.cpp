// A ranking battle's bonus towers: the area each one covers stays in sight on the field, and kills inside it score
// double.

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleFieldView.h"
#include "battle/EnemyScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"

namespace Vesk::Testing {
namespace {

class RankingAreaTest : public BattleSceneTest {
protected:
    RankingAreaTest() {
        SessionData::Instance().selectedStageId = 40001;
        MakeRankingBattle();  // tower 4 is the ranking's bonus tower
        _battle = Start();
    }
    TowerScript& Deploy(int32_t towerId, int slot) {
        auto& node = *_battle->stageDataScript()->towerButtons.at(static_cast<size_t>(slot));
        EXPECT_TRUE(_battle->towerManager()->OnNewTowerButtonClick(
            *node.GetComponent<TowerPositionButtonScript>(), _battle->model.currentGroupingInfo->GetGroupIndex(towerId),
            towerId));
        return *_battle->towerManager()->allTower().back();
    }
    static Node* Area(const TowerScript& tower) { return tower._rankingBonusAreaImage.Get(); }

    std::shared_ptr<BattleManager> _battle;
};

TEST_F(RankingAreaTest, ABonusTowersAreaShowsAtItsReachWhileItsRangeIsAwayAndKillsInItScoreDouble) {
    ASSERT_TRUE(_battle->model.isRankingBattle);
    TowerScript& bonus = Deploy(4, 0);  // (500, 380), reach 220
    TowerScript& plain = Deploy(1, 2);  // (700, 380), reach 200
    Frames(2);
    ASSERT_NE(Area(plain), nullptr);
    EXPECT_FALSE(Area(plain)->ActiveSelf());  // only a bonus tower shows its area
    Node* area = Area(bonus);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->ActiveSelf());
    const float k = static_cast<float>(bonus.BattleRange()) / RANGE_SPRITE_RADIUS;
    EXPECT_FLOAT_EQ(area->transform.scale.x, k);
    EXPECT_FLOAT_EQ(area->transform.scale.y, k);

    // Chosen, the tower shows its range circle instead; let go, the area is back.
    _battle->towerManager()->SelectTower(&bonus);
    Frames(1);
    EXPECT_FALSE(area->ActiveSelf());
    _battle->towerManager()->SelectTower(nullptr);
    Frames(1);
    EXPECT_TRUE(area->ActiveSelf());

    // A kill the bonus tower covers scores 2; one outside every bonus area 1, whoever makes it.
    struct Case {
        float distance;  // along the road at y = 300
        int32_t points;
    };
    _battle->enemyManager()->LoadTemplate(1);
    for (const auto& [distance, points] : {Case{500.0F, 2}, Case{950.0F, 1}}) {
        auto enemy = _battle->enemyManager()->SummonEnemy(1, 0, 0, 1, distance, 0, std::nullopt);
        const int32_t before = _battle->model.rankingScore.value();
        _battle->enemyManager()->DestroyEnemy(1, *enemy, {700.0F, 380.0F}, 0);
        EXPECT_EQ(_battle->model.rankingScore.value() - before, points) << distance;
    }
}

}  // namespace
}  // namespace Vesk::Testing
