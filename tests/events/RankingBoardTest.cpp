// The ranking board's mapping between percentile and height, on the shipped heights.

#include <gtest/gtest.h>

#include "events/ranking/RankingBoard.h"

namespace Vesk {
namespace {

TEST(RankingBoard, HeightsRunLinearlyInsideEachBand) {
    const RankingBoardHeights board;
    struct Case {
        int percentage;
        float height;
    };
    const Case cases[] = {
        {100, 100.0F}, {76, 148.0F}, {75, 150.0F}, {50, 200.0F}, {45, 220.0F}, {40, 240.0F},
        {30, 280.0F},  {20, 320.0F}, {10, 360.0F}, {1, 450.0F},  {120, 60.0F},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(board.CalcHeight(c.percentage), c.height, 0.001F) << c.percentage;
    }
    // 1 % stays short of the top height: 9 / 9.9 of the last band.
    EXPECT_LT(board.CalcHeight(1), board._height1);
}

TEST(RankingBoard, HeightGivesBackItsPercentage) {
    const RankingBoardHeights board;
    for (const int p : {100, 90, 76, 75, 60, 50, 45, 40, 33, 30, 25, 20, 15, 10, 5, 2}) {
        EXPECT_EQ(board.CalcPercentageFromHeight(board.CalcHeight(p) - 0.01F), p) << p;
    }
    EXPECT_EQ(board.CalcPercentageFromHeight(board._height1), 1);
    EXPECT_EQ(board.CalcPercentageFromHeight(1000.0F), 1);
    EXPECT_GT(board.CalcPercentageFromHeight(90.0F), 100);
}

}  // namespace
}  // namespace Vesk
