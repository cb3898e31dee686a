// Route geometry and the layout format.

#include <stdexcept>

#include <gtest/gtest.h>

#include "battle/StageData.h"

namespace Vesk {
namespace {

TEST(StageDataTest, RoutePositionsFollowTheSectionsAndClampToTheEnds) {
    const EnemyRoute single({{0.0F, 0.0F}, {100.0F, 0.0F}});
    EXPECT_EQ(single.GetEnemyPos(50.0F), glm::vec2(50.0F, 0.0F));
    EXPECT_EQ(single.GetEnemyPos(-5.0F), glm::vec2(0.0F, 0.0F));
    EXPECT_EQ(single.GetEnemyPos(110.0F), glm::vec2(100.0F, 0.0F));

    // The first section is a 3-4-5 triangle, so its length is exactly 50; the second rises 60.
    // sectionDistance holds each section's own length, not a running total, and maxDistance is
    // their sum.
    const EnemyRoute bent({{0.0F, 0.0F}, {30.0F, 40.0F}, {30.0F, 100.0F}});
    EXPECT_EQ(bent.sectionDistance, (std::vector<float>{50.0F, 60.0F}));
    EXPECT_FLOAT_EQ(bent.maxDistance, 110.0F);
    EXPECT_EQ(bent.GetEnemyPos(50.0F), glm::vec2(30.0F, 40.0F));
    // 80 is 30 past the corner at 50, so y is 40 + 30.
    EXPECT_EQ(bent.GetEnemyPos(80.0F), glm::vec2(30.0F, 70.0F));
}

TEST(StageDataTest, ALayoutTakesTheDefaultsOfANewGroupAndRefusesBrokenShapes) {
    const auto layout = StageLayout::Parse(R"({"stageId": 2003,
        "routes": [{"lines": [[[0, 0], [10, 0]]], "startButton": {"position": [1, 2], "target": [3, 4]}}],
        "slots": [{"position": [5, 6], "areaType": 2}],
        "waves": [{"pomberlyn": true, "enemy": [{"routeIndex": 0}]}]})");
    // Stops the test here if the count is wrong, because the next line indexes wave[0].
    ASSERT_EQ(layout->wave.size(), 1U);
    const auto& group = layout->wave[0].enemy[0];
    // The JSON group sets only routeIndex, so these values are the defaults.
    EXPECT_EQ(group.enemyId0, 1);
    EXPECT_EQ(group.enemyLv, 1);
    EXPECT_EQ(group.count, 1);
    EXPECT_FLOAT_EQ(group.interval, 0.5F);
    EXPECT_FALSE(group.enemySummonData.has_value());
    EXPECT_EQ(layout->slots[0].areaType, 2);
    EXPECT_EQ(StageLayout::Address(2003), "Local/StageDataVariant/W2/StageData_2003");

    // In turn: an array at the root, a line with one point, a route with no lines, a position with
    // one coordinate, and a buffType of 7.
    for (const char* broken : {
             "[]",
             R"({"routes": [{"lines": [[[0, 0]]], "startButton": {"position": [1, 2], "target": [3, 4]}}]})",
             R"({"routes": [{"lines": [], "startButton": {"position": [1, 2], "target": [3, 4]}}]})",
             R"({"slots": [{"position": [5]}]})",
             R"({"waves": [{"enemy": [{"buffType": 7}]}]})",
         }) {
        // The exception's type is left open, and the streamed text shows which layout was
        // accepted.
        EXPECT_ANY_THROW(StageLayout::Parse(broken)) << broken;
    }
}

}  // namespace
}  // namespace Vesk
