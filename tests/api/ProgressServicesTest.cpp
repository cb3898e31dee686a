// The player's, towers', formations', showcase's and tutorial's services against the real server: each call is
// applied through the game's own rules, and afterwards the server's users/show agrees with the client's state.

#include <algorithm>

#include "ApiFixture.h"
#include "api/FormationApiService.h"
#include "api/ShowcaseApiService.h"
#include "api/TowerApiService.h"
#include "api/TutorialApiService.h"
#include "api/UserApiService.h"
#include "data/api/BattleApi.h"
#include "data/master/GachaResult.h"
#include "data/user/BattleRewards.h"
#include "data/user/GachaRules.h"
#include "data/user/ItemLedger.h"
#include "data/user/PlayerLevel.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "harness/OneLaw.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

// The calls here pass no time of their own, while the comparisons and stamps use T, so the clock
// has to stay at T throughout the file.
constexpr int64_t T = ServerTest::START_TIME;

using ProgressServicesTest = ApiTest;

// The steps build on one another within one account, and each is compared with the server before
// the next, so a difference shows up at the call that caused it.
TEST_F(ProgressServicesTest, TutorialLevelStaminaAndStoryAgreeWithTheServer) {
    CompleteTutorialThroughService();
    CheckLaw(T, "tutorial/complete");

    // Enough experience and jewels for a level-up and a jewel heal.
    Grant(0, 200, 0, 1000, T);
    PointAtServer();
    // The grant is made to the server's account; the new login brings it into the client. The
    // level and the jewels must be read after this point.
    Relogin(T);
    const int32_t level = _user->playerLv.value();
    auto levelUp = UserApiService::UserLevelUp(Network());
    Succeed(levelUp, "users/levelup");
    EXPECT_EQ(_user->playerLv.value(), level + 1);
    CheckLaw(T, "users/levelup");

    // Read again after the level-up, so that whatever the level-up did to the jewels does not
    // enter the difference of 50.
    const int32_t jewels = _user->jewel.value();
    auto heal = UserApiService::StaminaHealByJewel(Network());
    Succeed(heal, "stamina/heal/jewel");
    EXPECT_EQ(_user->jewel.value(), jewels - 50) << "the settings' jewel cost";
    CheckLaw(T, "stamina/heal/jewel");

    auto video = UserApiService::StaminaHealByVideo(Network(), false);
    Succeed(video, "stamina/heal/video");
    EXPECT_EQ(_user->lastVideoStaminaHealTime.value(), T);
    CheckLaw(T, "stamina/heal/video");

    auto story = UserApiService::StoryComplete(Network(), 20001);
    Succeed(story, "story/complete");
    // Checks the client's own record of the story; the CheckLaw that follows covers the server's
    // side.
    EXPECT_TRUE(UserDataLogic::HasCompleteOnceOnlyStory(*_user, 20001));
    CheckLaw(T, "story/complete");
}

// Coins, jewels and medals are granted once and spent step by step, so the balances are read right
// before the call that uses them.
TEST_F(ProgressServicesTest, TowerGrowthAndFormationsAgreeWithTheServer) {
    CompleteTutorialThroughService();
    Grant(5000, 500, 100, 0, T);
    PointAtServer();
    Relogin(T);

    const int32_t coins = _user->coin.value();
    // The cap is the player's level (2 after the tutorial) and the tower's love level.
    const int32_t price = TowerDataLogic::GetTowerLvUpCoin(*_user, 1, 1);
    auto levelUp = TowerApiService::TowerLevelup(Network(), 1, 1);
    Succeed(levelUp, "tower/levelup");
    EXPECT_EQ(TowerDataLogic::GetUserTower(*_user, 1).towerLv.value(), 2);
    EXPECT_EQ(_user->coin.value(), coins - price);
    CheckLaw(T, "tower/levelup");

    // No medals of tower 1 are held: happy medals pay the whole awakening.
    const int32_t happy = _user->happyMedal.value();
    // Taken before the awakening for the same reason, since the rarity it depends on changes from
    // 1 to 2.
    const int32_t need = TowerDataLogic::GetTowerAwakeMedal(*_user, 1);
    auto awake = TowerApiService::TowerAwake(Network(), 1);
    Succeed(awake, "tower/awake");
    EXPECT_EQ(TowerDataLogic::GetUserTower(*_user, 1).rarity.value(), 2);
    EXPECT_EQ(_user->happyMedal.value(), happy - need);
    CheckLaw(T, "tower/awake");

    auto buy = FormationApiService::FormationBuy(Network());
    Succeed(buy, "formation/buy");
    EXPECT_EQ(_user->groupings.size(), 2u);
    CheckLaw(T, "formation/buy");

    // Two entries for the two formations now held. The first leaves towerIds unset and changes its
    // name alone; the second replaces all eight slots, with -1 for an empty one.
    std::vector<Api::FormationUpdateApiReq::FormationUpdateInfo> infos(2);
    infos[0].idx = 0;
    infos[0].name = "front";
    infos[1].idx = 1;
    infos[1].name = "back";
    infos[1].towerIds = std::vector<int32_t>{2, 3, -1, -1, -1, -1, -1, -1};
    // The last argument is the index of the formation to select, which the check on
    // selectedFormationIdx reads back.
    auto update = FormationApiService::FormationUpdate(Network(), infos, 1);
    Succeed(update, "formation/update");
    EXPECT_EQ(_user->groupings.at(0)->groupName.value(), "front");
    // These are the slots the formation had before the update: five towers and three empty places.
    EXPECT_EQ(_user->groupings.at(0)->towerIds, (std::vector<int32_t>{1, 2, 3, 4, 50001, -1, -1, -1}))
        << "a null slot list keeps the slots";
    EXPECT_EQ(_user->groupings.at(1)->towerIds, (std::vector<int32_t>{2, 3, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(_user->selectedFormationIdx.value(), 1);
    CheckLaw(T, "formation/update");

    // The most formations is 3: after the third, a buy sends nothing and says so.
    auto third = FormationApiService::FormationBuy(Network());
    Succeed(third, "formation/buy");
    auto refused = FormationApiService::FormationBuy(Network());
    // Run checks that the call finishes; Succeed would not do, because a failure is the expected
    // result.
    ASSERT_TRUE(Run(refused));
    EXPECT_TRUE(refused.result->IsFailure());
    // The count covers the whole test, so it also shows that no earlier call opened the error
    // screen.
    EXPECT_EQ(screen->inits, 0) << "a refused buy is no network error";
    EXPECT_EQ(_user->groupings.size(), 3u);
    CheckLaw(T, "formation/buy refused");
}

TEST_F(ProgressServicesTest, ShowcaseSavedIsShownAgain) {
    CompleteTutorialThroughService();
    // ShowcaseSave is given no showcase, so what it sends has to be in the user state before the
    // call.
    _user->showcase = std::make_shared<Api::UsersShowApiRes::Showcase>();
    _user->showcase->ViewModeBgId = 1;
    // A negative and a zero coordinate are included, so a lost sign or a zero taken for "not set"
    // could show up.
    _user->showcase->towerPositions = {{.towerId = 1, .x = 10, .y = -20}, {.towerId = 50001, .x = 0, .y = 5}};
    auto save = ShowcaseApiService::ShowcaseSave(Network());
    Succeed(save, "showcase/save");

    // Puts an empty showcase in place of the saved one, so the positions checked below must have
    // come from the server's answer.
    _user->showcase = std::make_shared<Api::UsersShowApiRes::Showcase>();
    auto show = ShowcaseApiService::ShowcaseShow(Network());
    Succeed(show, "showcase/show");
    ASSERT_EQ(_user->showcase->towerPositions.size(), 2u);
    EXPECT_EQ(_user->showcase->towerPositions[0].y, -20);
    EXPECT_EQ(_user->showcase->towerPositions[1].towerId, 50001);
    CheckLaw(T, "showcase/show");
}

TEST_F(ProgressServicesTest, DeletedAccountIsGoneFromTheServer) {
    auto remove = UserApiService::UserDelete(Network());
    Succeed(remove, "users/delete");
    // Sends the request directly to look at the HTTP status itself. Anything but 200 passes, since
    // the test does not depend on which error is given.
    Api::UsersShowApiReq show;
    show.showTime = T;
    EXPECT_NE(Send(show).status, 200) << "the account no longer answers";
}

}  // namespace

}  // namespace Vesk::Testing
