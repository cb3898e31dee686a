// The player's progress endpoints, each checked for its effect and against the one law: after the call users/show
// agrees with what the client's own rules made of the answer.

#include <algorithm>

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/api/ProgressApi.h"
#include "data/master/GachaResult.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/BattleRewards.h"
#include "data/user/FormationSelection.h"
#include "data/user/GachaRules.h"
#include "data/user/ItemLedger.h"
#include "data/user/PlayerLevel.h"
#include "data/user/StageProgress.h"
#include "data/user/Stamina.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// Requests carry times counted from this instant, so the results do not depend on the day the
// tests run.
constexpr int64_t T = ServerTest::START_TIME;

using ProgressTest = GameTest;

// CompleteTutorial applies the tutorial's steps to the client one by one and sends a single
// request; the server has to arrive at the same result by itself. Level 2 costs 200 of the 250
// experience, and tower 50001 takes 40 of the 500 coins.
TEST_F(ProgressTest, TutorialCompleteReplaysTheTutorialOnce) {
    CompleteTutorial(T);
    const auto shown = Show(T);
    EXPECT_EQ(shown.coreData.level, 2);
    EXPECT_EQ(shown.coreData.tutorialProgress, 100);
    EXPECT_EQ(shown.coreData.xp, 50) << "250 won, 200 spent on level 2";
    EXPECT_EQ(shown.coreData.coin, 460) << "500 won, 40 paid for tower 50001's level 2";
    const auto tower = std::ranges::find_if(shown.towerList, [](const auto& each) { return each.id == 50001; });
    // Stops the test here if the tower is missing, since the next line reads through the iterator.
    ASSERT_NE(tower, shown.towerList.end());
    EXPECT_EQ(tower->level, 2);
    // A formation has eight places, and -1 marks an empty one.
    EXPECT_EQ(shown.formationList.at(0).towerIds, (std::vector<int32_t>{1, 2, 3, 4, 50001, -1, -1, -1}));
    ASSERT_EQ(shown.stageStatusList.size(), 1u);
    EXPECT_EQ(shown.stageStatusList[0].id, 1101);
    EXPECT_EQ(shown.stageStatusList[0].clearEvaluation, 3);
    CheckLaw(T, "tutorial/complete");

    Api::TutorialCompleteApiReq again;
    again.progress = 100;
    again.completeTime = T + MINUTE;
    EXPECT_EQ(Send(again).status, 200);
    EXPECT_EQ(Show(T + MINUTE).coreData.coin, 460) << "the replay runs once";
    again.progress = 50;
    // A finished tutorial does not go back to an earlier phase.
    EXPECT_EQ(Send(again).status, 400);
}

TEST_F(ProgressTest, BattleWinsPayTheServersRewardsAndTheClientAgrees) {
    // Asked from the client's own rule, because the stars depend on the share of the shield that
    // is left and the full value comes from the master tables.
    const int32_t fullShield = BattleLogic::GetBattleMaxHp(*_user, 0, false);
    const auto first = Win(1102, fullShield, 0, T);
    EXPECT_EQ(first.clearEvaluation, 3);
    EXPECT_EQ(first.battleReward.xp, 30);
    EXPECT_EQ(first.battleReward.coin, 100);
    EXPECT_EQ(first.battleReward.perfectJewel, 20) << "the first three stars";
    EXPECT_EQ(first.battleReward.medal.towerId, 1);
    // The stage's medals have a ratio of 150 and the amount is drawn, so both 1 and 2 are right
    // answers.
    EXPECT_GE(first.battleReward.medal.amount, 1);
    EXPECT_LE(first.battleReward.medal.amount, 2);
    CheckLaw(T + MINUTE, "a first win");
    // A level 1 player starts with 40 + 10 x 1 = 50 stamina by the fixture's level table, and 50 -
    // 10 leaves 40.
    EXPECT_EQ(Show(T + MINUTE).coreData.stamina, 40) << "the stage's 10 stamina is paid at the win";

    const auto second = Win(1102, fullShield, 0, T + 2 * MINUTE);
    EXPECT_EQ(second.battleReward.perfectJewel, 0) << "three stars pay once";
    const auto extra = Win(1102, 1, 1, T + 4 * MINUTE);
    EXPECT_EQ(extra.battleReward.exJewel, 5) << "a first clear of an extra level";
    // One point under three quarters of the full shield, in whole numbers: a full shield of 1000
    // would give 3000 / 4 - 1 = 749, which earns one star.
    const auto weak = Win(1102, fullShield * 3 / 4 - 1, 0, T + 6 * MINUTE);
    EXPECT_EQ(weak.clearEvaluation, 1);
    CheckLaw(T + 7 * MINUTE, "four wins");
    EXPECT_EQ(Show(T + 7 * MINUTE).stageStatusList.at(0).clearEvaluation, 3) << "a lower rank keeps the best";

    // A win whose start was lost is still taken; an unknown stage and negative counts are not.
    Api::BattleWinApiReq lonely;
    lonely.stageId = 1101;
    lonely.shieldPoint = 10;
    // No battle/start was sent for this win. Its reward is not applied to _user either, so the
    // client is behind from here on and the test ends without another CheckLaw.
    EXPECT_EQ(Send(lonely).status, 200);
    lonely.stageId = 9999;
    EXPECT_EQ(Send(lonely).status, 400) << _server->Errors();
    lonely.stageId = 1102;
    lonely.shieldPoint = -1;
    EXPECT_EQ(Send(lonely).status, 400);
    Api::BattleLoseApiReq lose;
    lose.stageId = 1102;
    EXPECT_EQ(Send(lose).status, 200);
}

TEST_F(ProgressTest, SkipsNeedThreeStarsStaminaAndPlaysLeft) {
    // Grants nothing, so the amounts stay as they are, but the account still goes through the
    // restart and the new login of EditAccount.
    Grant(0, 0, 0, 0, T);
    Api::BattleSkipApiReq skip;
    skip.stageId = 1102;
    skip.skipCount = 2;
    skip.startTime = T;
    EXPECT_EQ(Send(skip).status, 400) << "never cleared with three stars";

    // A full shield earns the three stars that the skip above lacked.
    Win(1102, BattleLogic::GetBattleMaxHp(*_user, 0, false), 0, T);
    skip.startTime = T + 2 * MINUTE;
    const auto reply = Send(skip);
    ASSERT_EQ(reply.status, 200) << reply.message;
    ASSERT_EQ(reply.record->skipResult.size(), 2u);
    // The stars of stage 1102 were already paid for at the win, so a skipped play gives no jewels
    // for them.
    EXPECT_EQ(reply.record->skipResult[0].battleReward.perfectJewel, 0);
    // The 10 is the stage's stamina for one play; the client takes the number of plays from the
    // answer.
    UserDataLogic::AddBattleSkipReward(*_user, 1102, *reply.record, 10, T + 2 * MINUTE);
    CheckLaw(T + 2 * MINUTE, "a skip of two plays");

    skip.skipCount = 0;
    EXPECT_EQ(Send(skip).status, 400);
    skip.skipCount = 4;
    EXPECT_EQ(Send(skip).status, 400) << "10 stamina left cannot pay 4 plays of 10";
    // Neither refusal was applied to _user, so agreement shows that the server changed nothing
    // either.
    CheckLaw(T + 3 * MINUTE, "refused skips");
}

// The request names the price the client believes in, and the server refuses one that is too low.
// Each call is tried just outside its bounds before the valid one is sent and applied to the
// client.
TEST_F(ProgressTest, TowersLevelUpAndAwakenAtTheirPrice) {
    CompleteTutorial(T);
    Grant(1000, 0, 30, 0, T);

    Api::TowerLevelupApiReq levelup;
    levelup.id = 1;
    levelup.newLevel = 2;
    levelup.levelUpTime = T;
    // Tower 1 has rarity 1, whose level-up coin is 10, so level 2 costs 10 x 2 = 20 and 19 is one
    // coin short.
    levelup.coinCost = 19;
    EXPECT_EQ(Send(levelup).status, 400) << "below the price of 20";
    levelup.newLevel = 3;
    // Levels 2 and 3 together cost 20 + 30 = 50, so the price is met and the player's level 2 is
    // what refuses level 3.
    levelup.coinCost = 50;
    EXPECT_EQ(Send(levelup).status, 400) << "past the cap of the player's level";
    levelup.newLevel = 2;
    levelup.coinCost = 20;
    ASSERT_EQ(Send(levelup).status, 200);
    TowerDataLogic::TowerLvUp(*_user, 1, 1);
    levelup.id = 77;
    EXPECT_EQ(Send(levelup).status, 400) << "a tower not owned";
    CheckLaw(T, "tower/levelup");

    // Tower 4 awakens from rarity 1 to its highest, 2, for 20 medals (all happy medals here) and 200 coins.
    Api::TowerAwakeApiReq awake;
    // The price is that of the rarity reached: row 2 of the rarity table asks 20 medals and 200
    // coins, row 1 only 10 and 100.
    awake.id = 4;
    awake.newRarity = 2;
    awake.coinCost = 200;
    awake.happyMedalCost = 19;
    EXPECT_EQ(Send(awake).status, 400) << "medals below the price";
    awake.happyMedalCost = 20;
    ASSERT_EQ(Send(awake).status, 200);
    UserDataLogic::AwakeTower(*_user, 4);
    CheckLaw(T, "tower/awake");
    const auto shown = Show(T);
    // 30 granted less the 20 spent; the refused attempt with 19 took none.
    EXPECT_EQ(shown.coreData.happyMedal, 10);
    EXPECT_EQ(shown.coreData.coin, 460 + 1000 - 20 - 200);
    awake.newRarity = 3;
    EXPECT_EQ(Send(awake).status, 400) << "already at its highest rarity";
}

TEST_F(ProgressTest, FormationsAreBoughtAndUpdatedWithNullMembersUnchanged) {
    Api::FormationBuyApiReq buy;
    EXPECT_EQ(Send(buy).status, 400) << "no jewels";
    // Pays for the two purchases below at 100 jewels each. The grant replaces _user, so it comes
    // before any client-side change that has to last.
    Grant(0, 250, 0, 0, T);
    ASSERT_EQ(Send(buy).status, 200);
    UserDataLogic::UnlockGroupingFrame(*_user);
    ASSERT_EQ(Send(buy).status, 200);
    UserDataLogic::UnlockGroupingFrame(*_user);
    EXPECT_EQ(Send(buy).status, 400) << "three formations at most";
    CheckLaw(T, "two formation/buy");

    Api::FormationUpdateApiReq update;
    // Index 2 is the third formation, which exists only because of the two purchases above.
    update.selectedIdx = 2;
    update.formations.push_back({.idx = 0, .name = std::string("Front"), .towerIds = std::nullopt});
    // The first entry gives a name without towers and this one towers without a name, so each
    // member is shown to be left alone when it is null.
    update.formations.push_back({.idx = 1, .name = std::nullopt, .towerIds = std::vector<int32_t>{4, 3, -1}});
    ASSERT_EQ(Send(update).status, 200);
    TowerDataLogic::SetGroupName(*_user, 0, "Front");
    TowerDataLogic::SetGrouping(*_user, 1, {4, 3, -1});
    UserDataLogic::SetBattleSelectingGroupingIndex(*_user, 2);
    CheckLaw(T, "formation/update");
    const auto shown = Show(T);
    EXPECT_EQ(shown.formationList.at(0).towerIds, (std::vector<int32_t>{1, 2, 3, 4, -1, -1, -1, -1}));
    EXPECT_EQ(shown.coreData.selectedFormationIdx, 2);

    // A tower placed twice, a tower not owned, and nine places where a formation has eight.
    const std::vector<std::vector<int32_t>> refused = {{1, 1}, {77}, {1, 2, 3, 4, -1, -1, -1, -1, -1}};
    for (const auto& towers : refused) {
        Api::FormationUpdateApiReq bad;
        bad.selectedIdx = 0;
        // The new name is valid by itself. CheckLaw at the end would find it if the server had
        // stored the name before refusing the towers.
        bad.formations.push_back({.idx = 0, .name = std::string("Changed"), .towerIds = towers});
        EXPECT_EQ(Send(bad).status, 400) << towers.size();
    }
    Api::FormationUpdateApiReq missing;
    missing.selectedIdx = 5;
    EXPECT_EQ(Send(missing).status, 400) << "no formation 5";
    CheckLaw(T, "refused formation updates");
}

TEST_F(ProgressTest, LevelUpStaminaHealsAndStories) {
    Api::UsersLevelupApiReq levelup;
    levelup.newLevel = 2;
    levelup.levelUpTime = T;
    EXPECT_EQ(Send(levelup).status, 400) << "no experience yet";
    // Level 2 asks for 200 experience, so 220 pays for one level and leaves 20. The 100 jewels are
    // for the stamina heal further down.
    Grant(0, 100, 0, 220, T);
    levelup.newLevel = 3;
    EXPECT_EQ(Send(levelup).status, 400) << "not the next level";
    levelup.newLevel = 2;
    ASSERT_EQ(Send(levelup).status, 200);
    UserDataLogic::LvUp(*_user, T);
    CheckLaw(T, "users/levelup");

    // Spend stamina first, so that the heals show.
    Win(1102, 1, 0, T);
    Api::StaminaHealJewelApiReq jewel;
    jewel.healTime = T + 2 * MINUTE;
    // Both bounds are tried by one: 49 jewels against a cost of 50, then 31 stamina against a heal
    // of 30.
    jewel.jewelCost = 49;
    jewel.healAmount = 30;
    EXPECT_EQ(Send(jewel).status, 400) << "below the jewel price";
    jewel.jewelCost = 50;
    jewel.healAmount = 31;
    EXPECT_EQ(Send(jewel).status, 400) << "more than the setting heals";
    jewel.healAmount = 30;
    ASSERT_EQ(Send(jewel).status, 200);
    UserDataLogic::UseJewel(*_user, 50, false);
    UserDataLogic::AddStamina(*_user, 30, T + 2 * MINUTE);
    CheckLaw(T + 2 * MINUTE, "stamina/heal/jewel");

    Api::StaminaHealVideoApiReq video;
    video.watchTime = T + 3 * MINUTE;
    // Taken from the client's rule, so the request holds the amount a real client would ask for.
    video.healAmount = UserDataLogic::GetVideoStaminaHealAmount(*_user);
    video.videoSkipped = true;
    EXPECT_EQ(Send(video).status, 400) << "skipped without a monthly pass";
    video.videoSkipped = false;
    video.videoWatched = true;
    ASSERT_EQ(Send(video).status, 200);
    UserDataLogic::SetLastStaminaVideoHealTime(*_user, T + 3 * MINUTE);
    UserDataLogic::AddStamina(*_user, video.healAmount, T + 3 * MINUTE);
    // One minute after the accepted video, while the fixture's interval is 600 seconds.
    video.watchTime = T + 4 * MINUTE;
    EXPECT_EQ(Send(video).status, 400) << "the video's interval has not passed";
    CheckLaw(T + 4 * MINUTE, "stamina/heal/video");

    Api::StoryCompleteApiReq story;
    story.readId = 12;
    ASSERT_EQ(Send(story).status, 200);
    // The same story is sent twice; both calls succeed, and the log must still hold a single 12.
    ASSERT_EQ(Send(story).status, 200);
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*_user, 12);
    EXPECT_EQ(Show(T + 4 * MINUTE).storyLog, std::vector<int32_t>{12});
    CheckLaw(T + 4 * MINUTE, "story/complete");
}

}  // namespace

}  // namespace Vesk::Testing
