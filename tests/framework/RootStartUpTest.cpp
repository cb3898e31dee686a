#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"

namespace Vesk {
namespace {

class RootStartUpTest : public Testing::FrameworkTest {};

TEST_F(RootStartUpTest, TheFrameRateIsSetAsTheStartUpEndsAndCountedEachRealSecond) {
    GameManager::InstantiateRootTemplate();
    GameManager& root = *GameManager::Instance();
    EXPECT_EQ(GameManager::TargetFrameRate(), 0);
    EXPECT_FALSE(GameManager::IsInitDone());
    Frames(5, 0.1);
    EXPECT_FALSE(GameManager::IsInitDone());  // five frames after the fitting
    Frames(1, 0.1);
    EXPECT_TRUE(GameManager::IsInitDone());
    EXPECT_EQ(GameManager::TargetFrameRate(), GameManager::TARGET_FRAME_RATE);
    EXPECT_TRUE(root.showFps());

    // Empty until a whole second of real time has passed, whatever the time scale.
    Time::SetTimeScale(0);
    EXPECT_EQ(root.fpsText(), "");
    Frames(3, 0.1);
    EXPECT_EQ(root.fpsText(), "");
    Frames(1, 0.1);
    EXPECT_EQ(root.fpsText(), "10 fps");
    Frames(4, 0.25);
    EXPECT_EQ(root.fpsText(), "4 fps");
}

}  // namespace
}  // namespace Vesk
