/*
 * Checks how stages are found, ordered, named and linked by the previous and next arrows. SetUp
 * loads worlds of several kinds and switches coin rush on, and the Next and Previous helpers turn
 * an arrow into a plain stage id. The fixture's own user is handed to the lookups explicitly;
 * overloads without a user read the installed one instead, which a single test sets and resets.
 * Arrow rules differ by world type and challenge mode, so tests change the clear records step by
 * step and ask again.
 */
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "data/master/StageTables.h"
#include "data/user/UserData.h"

namespace Vesk {
namespace {

using MasterTesting::LoadRows;
using Mode = Constants::ChallengeMode;
using Difficulty = StageData::StageDifficulty;

// Normal worlds 1 to 4 (world 2 has no hard stage), event world 10, coin-rush world 20 and ranking world 30.
class StageTablesTest : public MasterTesting::MasterFixture {
protected:
    // The base fixture has to be set up before rows are loaded. Stage 303 is listed ahead of 301
    // on purpose for the order checks, since a result in loading order would show up there.
    void SetUp() override {
        MasterFixture::SetUp();
        LoadRows<WorldDataHolder>(R"({"id":1,"enabled":true,"type":0},{"id":2,"enabled":true,"type":0},
                                     {"id":3,"enabled":true,"type":0},{"id":4,"enabled":true,"type":0},
                                     {"id":10,"enabled":true,"type":3},{"id":20,"enabled":true,"type":5},
                                     {"id":30,"enabled":true,"type":4})");
        LoadRows<StageDataHolder>(R"(
            {"id":101,"enabled":true,"world_id":1,"difficulty":0,"stage_no":1},
            {"id":102,"enabled":true,"world_id":1,"difficulty":0,"stage_no":2},
            {"id":111,"enabled":true,"world_id":1,"difficulty":1,"stage_no":1},
            {"id":112,"enabled":true,"world_id":1,"difficulty":1,"stage_no":2},
            {"id":201,"enabled":true,"world_id":2,"difficulty":0,"stage_no":1},
            {"id":303,"enabled":true,"world_id":3,"difficulty":0,"stage_no":3},
            {"id":301,"enabled":true,"world_id":3,"difficulty":0,"stage_no":1},
            {"id":302,"enabled":true,"world_id":3,"difficulty":0,"stage_no":2},
            {"id":311,"enabled":true,"world_id":3,"difficulty":1,"stage_no":1},
            {"id":312,"enabled":true,"world_id":3,"difficulty":1,"stage_no":2},
            {"id":401,"enabled":true,"world_id":4,"difficulty":0,"stage_no":1},
            {"id":411,"enabled":true,"world_id":4,"difficulty":1,"stage_no":1},
            {"id":1001,"enabled":true,"world_id":10,"difficulty":0,"stage_no":1,"event_point":10},
            {"id":1002,"enabled":true,"world_id":10,"difficulty":0,"stage_no":2,"event_point":10},
            {"id":1003,"enabled":true,"world_id":10,"difficulty":0,"stage_no":3,"event_point":10},
            {"id":1004,"enabled":true,"world_id":10,"difficulty":0,"stage_no":4,"event_point":10},
            {"id":1005,"enabled":true,"world_id":10,"difficulty":0,"stage_no":5,"event_point":10},
            {"id":1009,"enabled":true,"world_id":10,"difficulty":1,"stage_no":9,"event_point":10},
            {"id":2001,"enabled":true,"world_id":20,"difficulty":0,"stage_no":1},
            {"id":2002,"enabled":true,"world_id":20,"difficulty":0,"stage_no":2},
            {"id":2003,"enabled":true,"world_id":20,"difficulty":0,"stage_no":3},
            {"id":3001,"enabled":true,"world_id":30,"difficulty":0,"stage_no":1})");
        // Rows 1 and 3 wait for stage 101 and row 2 for stage 102, so the middle stage can be
        // locked while its neighbours are open.
        LoadRows<CoinRushDataHolder>(R"({"id":1,"enabled":true,"stage_id":2001,"unlock_stage_id":101},
                                        {"id":2,"enabled":true,"stage_id":2002,"unlock_stage_id":102},
                                        {"id":3,"enabled":true,"stage_id":2003,"unlock_stage_id":101})");
        SetCoinRushEnabled(1);
        // This one clear opens coin rush stages 2001 and 2003 but not 2002.
        _user.clearStages[101] = 1;
    }

    // The switch is a master setting, so a test can turn coin rush off by loading the row again
    // with another value.
    void SetCoinRushEnabled(int32_t value) {
        MasterTesting::LoadSettings(R"({"key":"coin_rush_enabled","enabled":true,"int_value":)" +
                                    std::to_string(value) + "}");
    }

    // Gives 0 for "no arrow", which cannot clash with a real stage because no row has id 0.
    int32_t Next(int32_t stageId, Mode mode = Mode::OFF) {
        const auto stage = StageDataHolder::Instance().FindNextStageOf(_user, stageId, mode);
        return stage ? stage->id : 0;
    }
    int32_t Previous(int32_t stageId, Mode mode = Mode::OFF) {
        const auto stage = StageDataHolder::Instance().FindPreviousStageOf(_user, stageId, mode);
        return stage ? stage->id : 0;
    }

    // This user is never installed, so only lookups that receive it as an argument see its
    // records.
    UserData _user;
};

// Reduces rows to their ids in the order received, so one comparison checks both content and
// order.
std::vector<int32_t> Ids(const std::vector<StageDataHolder::Row>& stages) {
    std::vector<int32_t> ids;
    ids.reserve(stages.size());
    for (const auto& stage : stages) {
        ids.push_back(stage->id);
    }
    return ids;
}

// Normal arrows do not ask whether a stage is unlocked: the user has cleared 101 only, yet 201
// still leads to 301.
TEST_F(StageTablesTest, NormalArrowsRunThroughTheWorldsOfOneDifficulty) {
    struct Case {
        int32_t stage;
        int32_t next;
        int32_t previous;
    };
    const Case cases[] = {
        {101, 102, 0},    // the very first stage has nothing before it
        {102, 201, 101},  // the last of a world leads to stage 1 of the next world
        {201, 301, 102},  // stage 1 goes back to the highest stage of the world before
        {301, 302, 201},  //
        {303, 401, 302},  //
        {312, 411, 311},  // hard stages keep to hard stages
        {311, 312, 0},    // world 2 has no hard stage at all
        {401, 0, 303},    // the last world has no next world
        {411, 0, 312},    //
        {3001, 0, 0},     // ranking stages have no arrows
    };
    // Both directions are checked for every row, because a step forward is not always undone by a
    // step back.
    for (const Case& c : cases) {
        EXPECT_EQ(Next(c.stage), c.next) << c.stage;
        EXPECT_EQ(Previous(c.stage), c.previous) << c.stage;
    }
}

TEST_F(StageTablesTest, CoinRushArrowsStopAtALockedStage) {
    // The arrow does not jump over the locked stage: 2003 is already open through stage 101, and
    // still 2001 leads nowhere.
    EXPECT_EQ(Next(2001), 0);  // 2002 waits for stage 102
    _user.clearStages[102] = 2;
    EXPECT_EQ(Next(2001), 2002);
    EXPECT_EQ(Next(2002), 2003);
    // 2003 is the last stage of its world and 2001 the first, so the arrows end there.
    EXPECT_EQ(Next(2003), 0);
    EXPECT_EQ(Previous(2002), 2001);
    EXPECT_EQ(Previous(2001), 0);
}

// With the setting at 0 the unlock condition is ignored. Stage 102 is not cleared here, and the
// arrow still reaches 2002.
TEST_F(StageTablesTest, CoinRushStagesNavigateAsNormalStagesWhileCoinRushIsOff) {
    SetCoinRushEnabled(0);
    EXPECT_EQ(Next(2001), 2002);  // locked or not
    EXPECT_EQ(Previous(2002), 2001);
}

// The condition depends on the mode: ALL needs three stars on the target stage, the character
// modes need its ALL challenge cleared, and OFF needs nothing.
TEST_F(StageTablesTest, ChallengeArrowsSkipStagesNotYetCleared) {
    EXPECT_EQ(Next(1003, Mode::POMB), 0);
    // The first flag belongs to ALL, and setting it opens the character modes on 1005.
    _user.clearChallengeStages[1005] = {true, false, false, false, false};
    _user.clearStages[1004] = 3;  // three stars do not open the character modes
    // 1004 has its stars but no ALL flag, so the search passes over it and stops at 1005.
    EXPECT_EQ(Next(1003, Mode::POMB), 1005);
    EXPECT_EQ(Next(1003, Mode::ALL), 1004);
    EXPECT_EQ(Next(1003, Mode::OFF), 1004);
    // Event worlds are walked by stage number across gaps and difficulties, so 5 leads to 9
    // although that stage is marked hard.
    EXPECT_EQ(Next(1005, Mode::OFF), 1009);

    _user.clearStages[1001] = 3;
    EXPECT_EQ(Previous(1004, Mode::ALL), 1001);  // 1003 and 1002 lack three stars
    // No stage below 1004 has its ALL flag set, so the search runs out. From 1009 it succeeds,
    // because 1005 has the flag.
    EXPECT_EQ(Previous(1004, Mode::WIMB), 0);
    EXPECT_EQ(Previous(1009, Mode::BRNT), 1005);
    EXPECT_EQ(Previous(1004, Mode::OFF), 1003);
    EXPECT_EQ(Previous(1001, Mode::ALL), 0);
}

// Covers the overloads that take no user. The fixture's own user plays no part here, and with
// nothing installed the arrow behaves as for an empty account.
TEST_F(StageTablesTest, ArrowsOfTheInstalledUser) {
    StageDataHolder& stages = StageDataHolder::Instance();
    EXPECT_EQ(stages.FindNextStageOf(2001, Mode::OFF), nullptr);  // a fresh account has cleared nothing
    auto installed = std::make_shared<UserData>();
    installed->clearStages[102] = 1;
    UserData::Load(installed);
    // The installed user has cleared 102, the condition of 2002, so the same call now finds the
    // stage.
    EXPECT_EQ(stages.FindNextStageOf(2001, Mode::OFF)->id, 2002);
    EXPECT_EQ(stages.FindPreviousStageOf(201, Mode::OFF)->id, 102);
    // Has to run before the next test: CoinRushRowsAndTheirUnlock expects no installed user.
    UserData::ResetInstance();
}

TEST_F(StageTablesTest, WorldListsKeepOneDifficultyUnlessTheWorldHasEventStages) {
    StageDataHolder& stages = StageDataHolder::Instance();
    // Sorted by stage number, although 303 was loaded first.
    EXPECT_EQ(Ids(stages.FindByWorldId(3, Difficulty::NORMAL)), (std::vector<int32_t>{301, 302, 303}));
    EXPECT_EQ(Ids(stages.FindByWorldId(3, Difficulty::HARD)), (std::vector<int32_t>{311, 312}));
    // The requested difficulty is ignored for a world with event stages, so asking for HARD also
    // returns the five normal ones.
    EXPECT_EQ(Ids(stages.FindByWorldId(10, Difficulty::HARD)),
              (std::vector<int32_t>{1001, 1002, 1003, 1004, 1005, 1009}));
    // Here difficulties are mixed and the stage number leads: both stages 1, then both stages 2,
    // then 303, with the normal stage ahead of the hard one.
    EXPECT_EQ(Ids(stages.FindByEventWorldId(3)), (std::vector<int32_t>{301, 311, 302, 312, 303}));
    EXPECT_EQ(stages.FindByStageInfo(3, Difficulty::HARD, 2)->id, 312);
    EXPECT_EQ(stages.FindByStageInfo(2, Difficulty::HARD, 1), nullptr);
    // An event stage is identified by world and number alone, so 1009 is found without naming its
    // difficulty.
    EXPECT_EQ(stages.FindByEventStageInfo(10, 9)->id, 1009);
    EXPECT_EQ(stages.FindByEventStageInfo(10, 7), nullptr);
}

// The world type chooses the text template: normal worlds fill in world and stage number, event
// worlds the stage number only, and ranking worlds use a fixed text.
TEST_F(StageTablesTest, StageKindsAndNames) {
    _texts["stage_name_normal"] = "{0}-{1}";
    _texts["stage_name_event"] = "Event {0}";
    _texts["stage_name_hard"] = " (hard)";
    _texts["stage_name_ranking"] = "Ranking";
    LoadRows<StageDataHolder>(R"({"id":1,"enabled":true,"world_id":3,"stage_no":2,"difficulty":1},
                                 {"id":7,"enabled":true,"world_id":10,"stage_no":7},
                                 {"id":9,"enabled":true,"world_id":10,"stage_no":9,"difficulty":5},
                                 {"id":30,"enabled":true,"world_id":30,"stage_no":1},
                                 {"id":20,"enabled":true,"world_id":20,"stage_no":1})");
    StageDataHolder& stages = StageDataHolder::Instance();
    // Row 1 is a hard stage, but the hard suffix is not added to a normal world's name. Row 9 in
    // the event world does get it.
    EXPECT_EQ(stages.Find(1)->GetStageName(), "3-2");
    EXPECT_EQ(stages.Find(7)->GetStageName(), "Event 7");
    EXPECT_EQ(stages.Find(9)->GetStageName(), "Event 9 (hard)");
    EXPECT_EQ(stages.Find(30)->GetStageName(), "Ranking");
    // Coin rush has no template of its own and borrows the one for events.
    EXPECT_EQ(stages.Find(20)->GetStageName(), "Event 1");
    EXPECT_EQ(stages.Find(1)->GetDifficultyText(), "むずかしい");
    EXPECT_EQ(stages.Find(7)->GetDifficultyText(), "ふつう");
    // Difficulty 5 is outside the known values, so the text says that the difficulty is unknown
    // instead of failing. Row 7 leaves the column out and counts as normal.
    EXPECT_EQ(stages.Find(9)->GetDifficultyText(), "なんいどふめい");
    EXPECT_TRUE(stages.Find(1)->IsNormalStage());
    EXPECT_TRUE(stages.Find(7)->IsEventStage());
    EXPECT_TRUE(stages.Find(30)->IsRankingStage());
    EXPECT_TRUE(stages.Find(20)->IsCoinRushStage());
    // The comparison is strict, so a hard stage is not above HARD; the second method includes
    // equality.
    EXPECT_TRUE(stages.Find(1)->IsMoreDifficultThan(Difficulty::NORMAL));
    EXPECT_FALSE(stages.Find(1)->IsMoreDifficultThan(Difficulty::HARD));
    EXPECT_TRUE(stages.Find(1)->IsMoreOrEqualDifficultThan(Difficulty::HARD));
}

TEST_F(StageTablesTest, CoinRushRowsAndTheirUnlock) {
    CoinRushDataHolder& coinRush = CoinRushDataHolder::Instance();
    EXPECT_EQ(coinRush.FindByStageId(2002)->id, 2);
    // Rows 1 and 3 both wait for stage 101, and the lookup returns the first of them.
    EXPECT_EQ(coinRush.FindByUnlockStageId(101)->id, 1);
    EXPECT_EQ(coinRush.FindByStageId(101), nullptr);
    EXPECT_EQ(coinRush.Find(2)->GetStageData()->id, 2002);
    EXPECT_TRUE(coinRush.Find(1)->IsUnlock(_user));
    EXPECT_FALSE(coinRush.Find(2)->IsUnlock(_user));
    // The fixture's user has cleared 101, but this overload looks only at the installed user.
    // Without one the stage counts as locked.
    EXPECT_FALSE(coinRush.Find(1)->IsUnlock());  // no user state installed
}

TEST_F(StageTablesTest, ChallengeRewardsAndStories) {
    LoadRows<EventChallengeHolder>(
        R"({"id":3,"enabled":true,"reward1":10,"reward2":20,"reward3":30,"reward4":40,"reward5":50})");
    const auto challenge = EventChallengeHolder::Instance().Find(3);
    // Each challenge mode reads its own reward column, ALL the first and BRNT the fifth, and OFF
    // earns 0 because it is not a challenge.
    const std::pair<Mode, int32_t> rewards[] = {{Mode::OFF, 0},   {Mode::ALL, 10},  {Mode::WIMB, 20},
                                                {Mode::CHDW, 30}, {Mode::POMB, 40}, {Mode::BRNT, 50}};
    for (const auto& [mode, reward] : rewards) {
        EXPECT_EQ(challenge->GetReward(mode), reward) << static_cast<int>(mode);
    }

    LoadRows<StoryDataHolder>(R"({"id":1,"enabled":true,"type":1,"type_use_id":6},
                                 {"id":2,"enabled":true,"type":3,"type_use_id":6})");
    _texts["help_popup_text_6"] = "Clear {0} first";
    // For a story of type 1 the text key is built from type_use_id, here 6, and the argument fills
    // {0}. Story 2 has the same id but type 3, so its message is empty even though the text
    // exists.
    EXPECT_EQ(StoryDataHolder::Instance().Find(1)->GetMessagePopupText({"1-3"}), "Clear 1-3 first");
    EXPECT_EQ(StoryDataHolder::Instance().Find(2)->GetMessagePopupText({"1-3"}), "");
    EXPECT_EQ(StoryDataHolder::Instance().Find(2)->GetStoryType(), StoryType::CHARA_TALK);
    EXPECT_EQ(StoryDataHolder::Instance().Find(99), nullptr);
}

}  // namespace
}  // namespace Vesk
