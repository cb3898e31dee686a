/*
 * Runs the rules for stage progress against a user held in memory: clear ranks, unlocks, daily
 * limits, battle and skip rewards, and formation frames. The fixture's constructor loads a small
 * set of worlds and stages and gives the user two towers, one formation, a finished tutorial and
 * 40 stamina at a fixed time. Tests then edit the clear records directly or send API results
 * through the reward functions, and read the outcome from the same user. Steps within a test build
 * on each other, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/api/BattleApi.h"
#include "data/api/KeptRecords.h"
#include "data/master/StageTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/FormationSelection.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Constants::ChallengeMode;
using Testing::LoadTable;
using Testing::Utc;

// Worlds 1 to 3 and 6 normal, 4 a theme event, 9 coin rush. World 3 has a first-show story (30401).
class StageProgressTest : public Testing::UserStateTest {
protected:
    StageProgressTest() {
        LoadTable<WorldDataHolder>({R"("id": 1, "type": 0)", R"("id": 2, "type": 0)", R"("id": 3, "type": 0)",
                                    R"("id": 4, "type": 3)", R"("id": 6, "type": 0)", R"("id": 9, "type": 5)"});
        // Gaps in the numbering are used by the tests: world 2 jumps from stage 1 to 4, and world
        // 4 from 2 to 5. Hard stages exist in world 1 only.
        LoadTable<StageDataHolder>({
            R"("id": 1101, "world_id": 1, "difficulty": 0, "stage_no": 1, "stamina": 10)",
            R"("id": 1102, "world_id": 1, "difficulty": 0, "stage_no": 2, "stamina": 10)",
            R"("id": 1201, "world_id": 1, "difficulty": 1, "stage_no": 1, "stamina": 20, "daily_limit": 3)",
            R"("id": 1202, "world_id": 1, "difficulty": 1, "stage_no": 2, "stamina": 20, "daily_limit": 3)",
            R"("id": 2101, "world_id": 2, "difficulty": 0, "stage_no": 1, "daily_limit": 3)",
            R"("id": 2104, "world_id": 2, "difficulty": 0, "stage_no": 4)",
            R"("id": 3101, "world_id": 3, "difficulty": 0, "stage_no": 1)",
            R"("id": 4001, "world_id": 4, "difficulty": 0, "stage_no": 1, "event_point": 5)",
            R"("id": 4002, "world_id": 4, "difficulty": 0, "stage_no": 2, "event_point": 5)",
            R"("id": 4005, "world_id": 4, "difficulty": 0, "stage_no": 5)",
            R"("id": 6107, "world_id": 6, "difficulty": 0, "stage_no": 7)",
            R"("id": 9001, "world_id": 9, "difficulty": 0, "stage_no": 1)",
        });
        // Two unlock stages in different worlds let the coin rush test tell the first condition
        // from the full list.
        LoadTable<CoinRushDataHolder>({R"("id": 1, "stage_id": 9001, "unlock_stage_id": 1102)",
                                       R"("id": 2, "stage_id": 9002, "unlock_stage_id": 2104)"});
        LoadTable<StoryDataHolder>({R"("id": 30401, "type": 3, "type_use_id": 7)"});
        LoadTable<TowerLoveDataHolder>({R"("id": 1, "love": 0)"});
        LoadTable<TowerDataHolder>({R"("id": 1, "rarity": 1)", R"("id": 2, "rarity": 1)"});
        LoadTable<EventTypeHolder>({R"("id": 1, "world_id": 4)"});
        // Both towers of the formation must be owned, because the reward tests read the love they
        // gain from these entries.
        for (const int32_t id : {1, 2}) {
            _user->tower.insert_or_assign(id, std::make_shared<UserDataTower>(id, 1));
        }
        // Towers 1 and 2 fill the first two of eight slots, and -1 marks a slot without a tower.
        _user->groupings[0] = std::make_shared<GroupingInfo>("a", std::vector<int32_t>{1, 2, -1, -1, -1, -1, -1, -1});
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        // The clock is set first because the recovery time two lines down is read from it.
        SetNow(Utc(2026, 4, 10, 12));
        _user->staminaRecovery = 40;
        _user->staminaRecoveryTime = Clock::UtcNow();
        _user->stamina.SetValue(40);
    }

    // Builds the server's answer to a won battle: 30 xp, 100 coins, 5 perfect jewels and 2 ex
    // jewels, with the given rank and event points.
    static Api::BattleWinApiRes Win(int32_t rank, int32_t eventPoint = 0) {
        Api::BattleWinApiRes win;
        win.battleReward = {30, 100, 5, 2, {1, 4}};  // one medal of tower 4
        win.clearEvaluation = rank;
        win.eventPoint = eventPoint;
        return win;
    }
};

// Full hit points or more give 3. Otherwise the rank is 2 from max x 75 / 100 upwards and 1 below
// that.
TEST_F(StageProgressTest, ClearRankFromHitPointsLeft) {
    struct Case {
        int32_t clear;
        int32_t max;
        int32_t rank;
    };
    // The division rounds down, which matters for small maxima: 3 x 75 / 100 is 2, so 2 of 3 still
    // earns rank 2 and 1 of 3 does not. With a maximum of 1 the threshold is 0, so even 0 left
    // gives 2.
    const Case cases[] = {{75, 100, 2}, {74, 100, 1}, {100, 100, 3}, {120, 100, 3},
                          {2, 3, 2},    {1, 3, 1},    {0, 1, 2}};  // integer arithmetic: 1 x 75 / 100 is 0
    for (const auto& each : cases) {
        EXPECT_EQ(GetStageClearRank(each.clear, each.max), each.rank) << each.clear << "/" << each.max;
    }
}

TEST_F(StageProgressTest, StageUnlocks) {
    _user->clearStages[1101] = 1;
    // The entry itself counts and not its value, so rank 0 is enough for HasClearedStage to return
    // true below.
    _user->clearStages[9001] = 0;  // coin rush: an entry is a clear
    struct Case {
        int32_t stageId;
        ChallengeMode mode;
        bool unlocked;
    };
    const Case cases[] = {
        {1101, ChallengeMode::OFF, true},   // the very first stage
        {1102, ChallengeMode::OFF, true},   // after a cleared one
        {2101, ChallengeMode::OFF, false},  // after world 1's last, not cleared
        {1201, ChallengeMode::OFF, false},  // hard mode waits for world 2 stage 4
        {4001, ChallengeMode::OFF, true},   // the first stage of an event world
        {4005, ChallengeMode::OFF, false},  // previous stage 4 missing and no event points
        {2104, ChallengeMode::WIMB, true},  // any challenge mode
    };
    // None of these calls changes the records, so all cases see only 1101 and 9001 as cleared.
    for (const auto& each : cases) {
        EXPECT_EQ(IsUnlockedStage(*_user, each.stageId, each.mode), each.unlocked) << each.stageId;
    }
    EXPECT_TRUE(HasClearedStage(*_user, 9001));
    EXPECT_FALSE(HasClearedStage(*_user, 1102));
    EXPECT_FALSE(HasUnlockedHardMode(*_user));
    // Clearing world 2 stage 4 opens hard mode as a whole, and with it 1201, which was locked in
    // the table above.
    _user->clearStages[2104] = 1;
    EXPECT_TRUE(HasUnlockedHardMode(*_user));
    EXPECT_TRUE(IsUnlockedStage(*_user, 1201, ChallengeMode::OFF));
    EXPECT_EQ(GetHardModeUnlockConditionStage()->id, 2104);
    EXPECT_FALSE(HasUnlockedExStageMode(*_user));
    // Ex stages hang on world 6 stage 7, and rank 2 there is already enough.
    _user->clearStages[6107] = 2;
    EXPECT_TRUE(HasUnlockedExStageMode(*_user));
}

TEST_F(StageProgressTest, ExAndChallengeRecords) {
    // 6107 opens ex mode, and the three stars on 1101 make that stage ready for its ex level and
    // for skipping.
    _user->clearStages[6107] = 3;
    _user->clearStages[1101] = 3;
    EXPECT_TRUE(IsExStageExistsStage(*_user, 1101));
    EXPECT_FALSE(IsExStageExistsStage(*_user, 1201));  // hard
    EXPECT_FALSE(IsExStageExistsStage(*_user, 4001));  // event
    EXPECT_TRUE(CanChallengeExStage(*_user, 1101));
    // 1102 has no clear record, so its ex stage stays closed although ex mode itself is open.
    EXPECT_FALSE(CanChallengeExStage(*_user, 1102));
    EXPECT_TRUE(IsUnlockedSkipStage(*_user, 1101));

    UpdateExStageClearState(*_user, 1101, 2);
    UpdateExStageClearState(*_user, 1101, 1);  // never lowered
    EXPECT_EQ(GetExStageClearedLevel(*_user, 1101), 2);
    // A cleared level is a high-water mark: with 2 recorded, level 2 counts as cleared and level 3
    // does not.
    EXPECT_TRUE(HasClearedExStageLevel(*_user, 1101, 2));
    EXPECT_FALSE(HasClearedExStageLevel(*_user, 1101, 3));

    EXPECT_FALSE(HasChallengeStageCleared(*_user, 4002, 0));  // creates the five-flag entry
    EXPECT_EQ(_user->clearChallengeStages.at(4002), (std::array<bool, 5>{}));
    // OFF is no challenge mode and has no flag, so the update leaves all five as they were.
    UpdateChallengeStageClearState(*_user, 4002, ChallengeMode::OFF);
    EXPECT_EQ(_user->clearChallengeStages.at(4002), (std::array<bool, 5>{}));
    // The updater takes the mode, the reader its index (mode - 1).
    UpdateChallengeStageClearState(*_user, 4002, ChallengeMode::POMB);
    // POMB has the value 4, so its flag sits at index 3. Passing the mode itself reads index 4,
    // the next mode's flag, which is still unset.
    EXPECT_TRUE(HasChallengeStageCleared(*_user, 4002, 3));
    EXPECT_FALSE(HasChallengeStageCleared(*_user, 4002, static_cast<int32_t>(ChallengeMode::POMB)));
    EXPECT_EQ(Count3StarStageClearRanksExceptTutorialStage(*_user), 1);  // 6107; 1101 is the tutorial's
}

// A game day does not end at midnight: 03:00 on April 11 still belongs to April 10, while 04:00
// already starts the new day.
TEST_F(StageProgressTest, DailyLimitedStagesCountPlaysOfAGameDay) {
    const Timestamp day1 = Timestamp::FromDate(2026, 4, 10, 12);
    const Timestamp day1Late = Timestamp::FromDate(2026, 4, 11, 3);
    const Timestamp day2 = Timestamp::FromDate(2026, 4, 11, 4);
    // Stage 1201 allows three plays a day. For a stage without a limit the answer is -1, which
    // callers must not mistake for zero plays left.
    EXPECT_EQ(GetRemainingStageChallangeCount(*_user, 1201, day1), 3);
    EXPECT_EQ(GetRemainingStageChallangeCount(*_user, 1101, day1), -1);  // no limit
    AddStageChallangeCountIfNeeded(*_user, 1201, 1, day1);
    AddStageChallangeCountIfNeeded(*_user, 1201, 1, day1Late);
    EXPECT_EQ(_user->challengeLimitedStageInfos.at(1201)->lastClearedDayClearCount.value(), 2);
    EXPECT_EQ(GetRemainingStageChallangeCount(*_user, 1201, day1Late), 1);
    // The remaining count depends on the time passed in: on the next day it is whole again,
    // although the stored count is still 2.
    EXPECT_EQ(GetRemainingStageChallangeCount(*_user, 1201, day2), 3);
    // The stored count starts over with the first play of a new day, so it becomes 1 and not 3.
    AddStageChallangeCountIfNeeded(*_user, 1201, 1, day2);
    EXPECT_EQ(_user->challengeLimitedStageInfos.at(1201)->lastClearedDayClearCount.value(), 1);
    EXPECT_EQ(_user->challengeLimitedStageInfos.at(1201)->lastClearedTime, day2);
    // Five more plays bring the day to six, past the limit of three, and the remaining count stops
    // at 0 instead of going negative.
    AddStageChallangeCountIfNeeded(*_user, 1201, 5, day2);
    EXPECT_EQ(GetRemainingStageChallangeCount(*_user, 1201, day2), 0);
    // A normal stage is never counted, so a limit on one always shows whole.
    AddStageChallangeCountIfNeeded(*_user, 2101, 1, day1);
    EXPECT_FALSE(_user->challengeLimitedStageInfos.contains(2101));
    EXPECT_EQ(GetRemainingStageChallangeCount(*_user, 2101, day1), 3);
}

TEST_F(StageProgressTest, WinAppliesRewardsStaminaLoveRankAndCount) {
    const int64_t start = Utc(2026, 4, 10, 12);
    const int64_t end = Utc(2026, 4, 10, 12, 3);
    // The running event has id 55, and the points of a win are added to the entry under that id.
    _user->eventData = std::make_shared<Api::EventData>();
    *_user->eventData = {55, 1, Utc(2026, 4, 1), 0, Utc(2026, 4, 20), Utc(2026, 4, 25)};
    _user->eventPoint[55] = 0;
    // BattleResult only works out what to show. The user's totals are unchanged by it, as the
    // single amounts after AddBattleReward confirm.
    const auto shown = BattleResult(*_user, 1201, Win(2, 40));
    EXPECT_EQ(shown, (BattleReward{1201, 30, 100, 20, 5, 2, 1, 40}));

    AddBattleReward(*_user, 1201, Win(2, 40), 20, start, end);
    EXPECT_EQ(_user->coin.value(), 100);
    EXPECT_EQ(_user->xp.value(), 30);
    // The user has one balance of free jewels, so 5 + 2 arrive as 7.
    EXPECT_EQ(_user->freeJewel.value(), 7);  // perfect and ex jewels together
    EXPECT_EQ(_user->towerMedal.at(4), 1);
    EXPECT_EQ(_user->eventPoint.find(55)->second, 40);
    EXPECT_EQ(_user->stamina.value(), 20);
    EXPECT_EQ(_user->tower.find(1)->second->love.value(), 1);
    EXPECT_EQ(_user->clearStages.at(1201), 2);
    // A win also counts as a play, because 1201 is a hard stage with a daily limit.
    EXPECT_EQ(_user->challengeLimitedStageInfos.at(1201)->lastClearedDayClearCount.value(), 1);

    AddBattleReward(*_user, 1201, Win(1), 20, start, end);  // a lower rank keeps the record
    EXPECT_EQ(_user->clearStages.at(1201), 2);
    EXPECT_EQ(_user->stamina.value(), 0);
    // Only the payment is refused. The rest of the win still applies, so the new rank 3 is
    // recorded while stamina stays at 0.
    AddBattleReward(*_user, 1201, Win(3), 20, start, end);  // an overspend of stamina is refused
    EXPECT_EQ(_user->stamina.value(), 0);
    EXPECT_EQ(_user->clearStages.at(1201), 3);
}

// Three runs of 10 stamina each are paid together: 40 - 3 x 10 = 10. Coins, jewels, love and the
// daily count also add up over the runs.
TEST_F(StageProgressTest, SkipPaysStaminaOnceAndGivesNoExJewels) {
    Api::BattleSkipApiRes skip;
    for (int32_t run = 0; run < 3; ++run) {
        Api::SkipResult result;
        result.battleReward = {10, 20, 1, 9, {2, 4}};
        skip.skipResult.push_back(result);
    }
    _user->clearStages[1201] = 3;
    const auto rewards = AddBattleSkipReward(*_user, 1201, skip, 10, Utc(2026, 4, 10, 12));
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0], (BattleReward{1201, 10, 20, 10, 1, 0, 2, 0}));
    EXPECT_EQ(_user->stamina.value(), 10);
    // One perfect jewel per run makes 3. The 9 ex jewels in each result are left out, as the 0 in
    // the returned reward shows.
    EXPECT_EQ(_user->freeJewel.value(), 3);
    EXPECT_EQ(_user->coin.value(), 60);
    EXPECT_EQ(_user->tower.find(2)->second->love.value(), 3);
    EXPECT_EQ(_user->challengeLimitedStageInfos.at(1201)->lastClearedDayClearCount.value(), 3);
    EXPECT_EQ(_user->clearStages.at(1201), 3);
}

// Clearing the last stage of a world opens the first stage of the next, so 1102 opens 2101 and
// 2104 opens 3101.
TEST_F(StageProgressTest, WorldMapOpensAtTheLastUnlockedWorldWhoseStoryIsTold) {
    _user->clearStages[1102] = 1;
    _user->clearStages[2104] = 1;
    EXPECT_EQ(GetLastUnlockedWorldFirstStage(*_user, 0)->id, 2101);  // world 3 waits for its first-show story
    _user->storyLog.push_back(static_cast<int32_t>(StoryId::FIRST_SHOW_WORLD_3));
    EXPECT_EQ(GetLastUnlockedWorldFirstStage(*_user, 0)->id, 3101);
    // The second argument is the difficulty. World 1 is the only one with hard stages here, so its
    // first hard stage is the answer.
    EXPECT_EQ(GetLastUnlockedWorldFirstStage(*_user, 1)->id, 1201);
    _user->clearStages.clear();
    EXPECT_EQ(GetLastUnlockedWorldFirstStage(*_user, 1), nullptr);  // the very first fails
}

TEST_F(StageProgressTest, CoinRushUnlocksAndFormationFrames) {
    EXPECT_EQ(GetCoinRushFirstUnlockConditionStage()->id, 1102);
    EXPECT_EQ(GetCoinRushUnlockConditionStageIds(), (std::vector<int32_t>{1102, 2104}));
    EXPECT_FALSE(HasUnlockedCoinRushMode(*_user));
    _user->clearStages[1102] = 1;
    EXPECT_TRUE(HasUnlockedCoinRushMode(*_user));

    // With the fixture's formation at index 0 and this one at 1, the next frame to unlock is index
    // 2.
    _user->groupings[1] = std::make_shared<GroupingInfo>();
    _user->freeJewel.SetValue(150);
    _user->jewel.SetValue(150);
    EXPECT_TRUE(CanUnlockGroupingFrame(*_user));
    // The new frame starts with empty slots, and the price lowers the paid jewels from 150 to 50.
    UnlockGroupingFrame(*_user);
    EXPECT_TRUE(_user->groupings.contains(2));
    EXPECT_TRUE(_user->groupings.at(2)->IsAllSlotEmpty());
    EXPECT_EQ(_user->jewel.value(), 50);
    EXPECT_FALSE(CanUnlockGroupingFrame(*_user));  // three formations is the most
    SetBattleSelectingGroupingIndex(*_user, 2);
    // The selection returns the stored formation itself, compared here by pointer, so edits
    // through it reach the user's data.
    EXPECT_EQ(GetBattleSelectingGroupingInfo(*_user), _user->groupings.at(2));
}

}  // namespace
}  // namespace Vesk
