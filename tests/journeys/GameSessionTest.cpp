// The game session that the screens' tests stand on: a new account made through the game's own login chain on the
// shipped content, its tutorial finished as the server replays it, and an account grown on the server, each seen
// the same by the client afterwards.

#include <gtest/gtest.h>

#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;

TEST_F(DriverGameTest, NewAccountFinishesItsTutorialAndGrows) {
    ASSERT_TRUE(session().StartFromSplash());
    ASSERT_TRUE(session().SignUp());
    std::shared_ptr<UserData> user = UserData::Instance();
    ASSERT_NE(user, nullptr);
    EXPECT_GT(user->userId, 0);
    EXPECT_EQ(user->tutorialPhase.value(), TutorialPhase::_0_FIRST_LOGIN);
    for (const int32_t starter : {1, 2, 3, 4}) {
        EXPECT_TRUE(user->tower.contains(starter)) << starter;
    }
    EXPECT_FALSE(user->tower.contains(50001));

    ASSERT_TRUE(session().FinishTutorial());
    user = UserData::Instance();
    EXPECT_EQ(user->tutorialPhase.value(), TutorialPhase::_100_COMPLETE);
    EXPECT_TRUE(user->tower.contains(50001)) << "the tutorial's draw";
    EXPECT_EQ(user->playerLv.value(), 2) << "the tutorial battle gives one player level";

    ASSERT_TRUE(session().Grow(123456, 5000, 77));
    user = UserData::Instance();
    EXPECT_EQ(user->coin.value(), 123456);
    EXPECT_EQ(user->freeJewel.value(), 5000);
    EXPECT_EQ(user->happyMedal.value(), 77);
    EXPECT_EQ(user->tutorialPhase.value(), TutorialPhase::_100_COMPLETE) << "the edit keeps the rest";
}

}  // namespace
}  // namespace Vesk
