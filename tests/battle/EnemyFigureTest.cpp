// An enemy's figure as the enemy plays it: the walk turned to its side, the cast in place of the walk, stops and
// rushes, and the fall that spins the figure and leaves its shadow behind.

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/EnemyScript.h"
#include "engine/animation/Animation.h"

namespace Vesk::Testing {
namespace {

/// Route 0 runs right to left, route 1 left to right.
const char* const TWO_WAY_LAYOUT = R"({
  "stageId": 1001,
  "routes": [
    {"lines": [[[1000, 300], [0, 300]]], "startButton": {"position": [940, 420], "target": [800, 300]}},
    {"lines": [[[0, 500], [1000, 500]]], "startButton": {"position": [60, 620], "target": [200, 500]}}
  ],
  "slots": [{"position": [500, 380], "areaType": 0}],
  "waves": [{"pomberlyn": false, "enemy": [{"routeIndex": 0, "enemyId0": 1, "startTime": 0, "count": 1}]}]
})";

class EnemyFigureTest : public BattleSceneTest {
protected:
    EnemyFigureTest() {
        layoutText = TWO_WAY_LAYOUT;
        _battle = Start();
    }
    EnemyScript& Spawn(int32_t enemyId, int32_t route, float distance) {
        _battle->enemyManager()->LoadTemplate(enemyId);
        return *_battle->enemyManager()->SummonEnemy(enemyId, route, 0, 1, distance, 0, std::nullopt);
    }
    static std::string_view Clip(const AnimationPlayer& player) {
        const int clip = player.CurrentClip();
        return clip >= 0 ? std::string_view(player.Data()->clips[static_cast<size_t>(clip)].name) : "";
    }

    std::shared_ptr<BattleManager> _battle;
};

TEST_F(EnemyFigureTest, TheWalkTurnsToTheSideTheEnemyStepsTowards) {
    struct Case {
        int32_t route;
        const char* clip;
    };
    for (const auto& [route, clip] : {Case{0, EnemyScript::AnimeLeft}, Case{1, EnemyScript::AnimeRight}}) {
        EnemyScript& enemy = Spawn(1, route, 100.0F);
        ASSERT_NE(enemy._animRoot.Get(), nullptr) << route;
        EXPECT_EQ(enemy._currentAnimeNo, -1) << route;  // no facing before the first sideways step
        Steps(1);
        EXPECT_EQ(Clip(*enemy._animRoot), clip) << route;
        EXPECT_EQ(enemy._currentAnimeNo, enemy._animRoot->Data()->ClipIndex(clip)) << route;
        EXPECT_TRUE(enemy._animRoot->IsPlaying()) << route;
    }
}

TEST_F(EnemyFigureTest, ACastShowsTheCastFacingTheWalksWayAndAStopOrARushActsOnThePlayers) {
    EnemyScript& boss = Spawn(101, 1, 10.0F);  // walks right; the first cast comes only after 200 units
    Steps(1);
    AnimationPlayer& walk = *boss._animRoot;
    ASSERT_NE(boss._skillAnimRoot.Get(), nullptr);
    AnimationPlayer& skill = *boss._skillAnimRoot;
    EXPECT_FALSE(skill.GetNode().ActiveSelf());  // hidden until a cast

    boss.SetState(EnemyScript::State::SKILL);
    EXPECT_FALSE(walk.GetNode().ActiveSelf());
    EXPECT_TRUE(walk.IsPaused());
    EXPECT_TRUE(skill.GetNode().ActiveSelf());
    EXPECT_EQ(Clip(skill), EnemyScript::AnimeRight);

    // Stopped while casting, both stand still; when the stop runs out the cast moves again.
    boss.Stop(0.1F, true);
    EXPECT_EQ(boss.state(), EnemyScript::State::STOP_SKILL);
    EXPECT_TRUE(skill.IsPaused());
    Seconds(0.2);
    EXPECT_EQ(boss.state(), EnemyScript::State::SKILL);
    EXPECT_TRUE(skill.IsPlaying());

    // The cast over, the walk is back and the cast's player hidden and stopped.
    boss.SetState(EnemyScript::State::NORMAL);
    EXPECT_TRUE(walk.GetNode().ActiveSelf());
    EXPECT_TRUE(walk.IsPlaying());
    EXPECT_FALSE(skill.GetNode().ActiveSelf());
    EXPECT_EQ(skill.CurrentClip(), -1);

    // A plain stop pauses the walk; it walks on when the stop is over.
    boss.Stop(0.1F, false);
    EXPECT_TRUE(walk.IsPaused());
    Seconds(0.2);
    EXPECT_TRUE(walk.IsPlaying());

    // A rush plays the walk three times as fast, and its end brings the pace back.
    boss.SetRun(true);
    EXPECT_FLOAT_EQ(walk.rate, 3.0F);
    boss.SetRun(false);
    EXPECT_FLOAT_EQ(walk.rate, 1.0F);
}

TEST_F(EnemyFigureTest, AFallenEnemySpinsItsFigureOneAndAHalfTurnsASecondAndLeavesItsShadow) {
    EnemyScript& enemy = Spawn(1, 1, 400.0F);
    Steps(1);
    ASSERT_NE(enemy._shadow.Get(), nullptr);
    ASSERT_NE(enemy._rotationRoot.Get(), nullptr);
    EXPECT_TRUE(enemy._shadow->ActiveSelf());
    _battle->enemyManager()->DestroyEnemy(0, enemy, {400.0F, 600.0F}, 0);  // the tower stands above it: it falls down
    EXPECT_FALSE(enemy._shadow->ActiveSelf());
    Frames(10);
    ASSERT_GT(enemy._destroyTime, 0.0F);
    EXPECT_NEAR(enemy._rotationRoot->transform.rotation, -540.0F * enemy._destroyTime, 1e-3F);
    EXPECT_FLOAT_EQ(enemy.GetNode().transform.rotation, 0.0F);  // the bar and the marks do not spin
    EXPECT_LT(enemy.GetNode().transform.position.y, 500.0F);
}

}  // namespace
}  // namespace Vesk::Testing
