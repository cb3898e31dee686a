/*
 * Loads small JSON rows into the master tables and checks the lookups built on them, from ranking
 * rewards to help texts. The holders are singletons, so a test loads its rows first and then asks
 * Instance(). Many of the rows are out of order or mixed with other groups, which lets the
 * expected ids show filtering and sorting at once. Display texts come from the fixture's _texts
 * map, under keys made of a prefix and a number.
 */
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "data/master/RankingTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/master/VelmorTables.h"

namespace Vesk {
namespace {

using MasterTesting::Ids;
using MasterTesting::LoadRows;

class RankingVelmorAndTalkTablesTest : public MasterTesting::MasterFixture {};

TEST_F(RankingVelmorAndTalkTablesTest, RankingRewardBands) {
    // Rows 4 and 6 share group 1 and score rank 3, and the ranks are not in order, so the lookups
    // have to cope with a duplicate and sort for themselves.
    LoadRows<RankingRewardHolder>(R"({"id":1,"enabled":true,"reward_group":1,"score_rank":10},
                                     {"id":2,"enabled":true,"reward_group":1,"score_rank":1},
                                     {"id":3,"enabled":true,"reward_group":1,"score_rank":100,"coin":5000},
                                     {"id":4,"enabled":true,"reward_group":1,"score_rank":3,"jewel":5,"happy_medal":2},
                                     {"id":5,"enabled":true,"reward_group":2,"score_rank":5},
                                     {"id":6,"enabled":true,"reward_group":1,"score_rank":3})");
    RankingRewardHolder& rewards = RankingRewardHolder::Instance();
    // Each pair is a rank and the largest score rank of group 1 strictly below it. Among 1, 3, 10
    // and 100, rank 10 gives 3 and not itself, 4 also gives 3, 1000 gives 100, and 1 gives 0
    // because nothing lies under it.
    const std::pair<int32_t, int32_t> higher[] = {{10, 3}, {1, 0}, {100, 10}, {4, 3}, {1000, 100}};
    for (const auto& [rank, expected] : higher) {
        EXPECT_EQ(rewards.FindHigherScoreRank(1, rank), expected) << rank;
    }
    // Rank 3 is listed once although two rows hold it.
    EXPECT_EQ(rewards.FindScoreRanks(1), (std::vector<int32_t>{1, 3, 10, 100}));
    // Rows 4 and 6 both match; the first of them is returned.
    EXPECT_EQ(rewards.FindByRewardGroupAndScoreRank(1, 3)->id, 4);
    // Group 2 has only rank 5. The match is exact and does not move to a neighbouring rank.
    EXPECT_EQ(rewards.FindByRewardGroupAndScoreRank(2, 3), nullptr);
    // Only columns with an amount become items, so row 3 gives its coins and nothing else.
    EXPECT_EQ(rewards.Find(3)->CreateItemCountData(), (std::vector<ItemCountData>{{ItemType::Coin, 0, 5000}}));
    EXPECT_EQ(rewards.Find(4)->CreateItemCountData(),
              (std::vector<ItemCountData>{{ItemType::FreeJewel, 0, 5}, {ItemType::HappyMedal, 0, 2}}));
}

TEST_F(RankingVelmorAndTalkTablesTest, RankingSchedules) {
    LoadRows<RankingDataHolder>(R"({"id":7,"enabled":true,"bonus_tower_id1":1,"bonus_tower_id3":3,
                                    "bonus_tower_id6":6})");
    LoadRows<RankingScheduleHolder>(R"({"id":1,"enabled":true,"ranking_id":7,
                                        "start_time":"2024-06-01T00:00:00+00:00","end_time":"2024-06-08T00:00:00+00:00"})");
    const auto schedule = RankingScheduleHolder::Instance().Find(1);
    // The six ids keep their column positions, with 0 where the row names none, so the index still
    // tells which column an id came from.
    EXPECT_EQ(schedule->GetRankingData()->GetBonusTowerIds(), (std::array<int32_t, 6>{1, 0, 3, 0, 0, 6}));
    const int64_t start = schedule->start_time.ToUnixMilliseconds();
    const int64_t end = schedule->end_time.ToUnixMilliseconds();
    EXPECT_TRUE(schedule->IsNowHolding(start));
    EXPECT_TRUE(schedule->IsNowHolding(end));
    EXPECT_FALSE(schedule->IsNowHolding(end + 1));
    RankingScheduleHolder& schedules = RankingScheduleHolder::Instance();
    // The two checks treat the ends differently: IsNowHolding includes both, while this lookup
    // leaves both out. At the exact start the schedule is held but not found, and one millisecond
    // later it is found.
    EXPECT_EQ(schedules.GetRankingSchedule(schedule->start_time), nullptr);
    EXPECT_EQ(schedules.GetRankingSchedule(schedule->start_time.AddMilliseconds(1))->id, 1);
    EXPECT_EQ(schedules.GetRankingSchedule(schedule->end_time), nullptr);
}

TEST_F(RankingVelmorAndTalkTablesTest, CollaborationMissionChains) {
    LoadRows<VelmorMissionDataHolder>(R"({"id":10,"enabled":true,"type":1},{"id":11,"enabled":true,"type":1},
                                         {"id":12,"enabled":true,"type":3},{"id":13,"enabled":true,"type":3},
                                         {"id":20,"enabled":true,"type":1})");
    VelmorMissionDataHolder& missions = VelmorMissionDataHolder::Instance();
    // Row 20 is the next of type 1 after 11, yet NextMission(11) below does not return it: a chain
    // ends where the following row changes type, and no later row of the same type is searched
    // for.
    EXPECT_EQ(Ids(missions.FindByType(1)), (std::vector<int32_t>{10, 11, 20}));
    EXPECT_EQ(missions.NextMission(10)->id, 11);
    EXPECT_EQ(missions.NextMission(11), nullptr);  // 12 follows in id but is of another type
    EXPECT_EQ(missions.NextMission(13), nullptr);
    EXPECT_EQ(missions.NextMission(20), nullptr);
}

TEST_F(RankingVelmorAndTalkTablesTest, CollaborationShopRewardsAndDraws) {
    LoadRows<VelmorShopDataHolder>(R"({"id":1,"enabled":true,"velmor_id":2,"sort_order":5},
                                      {"id":2,"enabled":true,"velmor_id":2,"sort_order":1},
                                      {"id":3,"enabled":true,"velmor_id":3,"sort_order":0},
                                      {"id":4,"enabled":true,"velmor_id":2,"sort_order":5},
                                      {"id":5,"enabled":true,"velmor_id":2,"sort_order":1})");
    VelmorShopDataHolder& shop = VelmorShopDataHolder::Instance();
    // Sorted by sort_order, with ties in id order: 2 and 5 share 1, then 1 and 4 share 5.
    EXPECT_EQ(Ids(shop.FindVelmorType(2)), (std::vector<int32_t>{2, 5, 1, 4}));
    EXPECT_EQ(shop.FindNo(2, 4)->id, 4);
    // Row 4 exists but belongs to velmor_id 2; both values have to match.
    EXPECT_EQ(shop.FindNo(3, 4), nullptr);

    LoadRows<VelmorRewardDataHolder>(R"({"id":1,"enabled":true,"velmor_id":2},{"id":2,"enabled":true,"velmor_id":3},
                                        {"id":3,"enabled":true,"velmor_id":2})");
    EXPECT_EQ(Ids(VelmorRewardDataHolder::Instance().FindByVelmorId(2)), (std::vector<int32_t>{1, 3}));
    LoadRows<OmikujiRewardDataHolder>(
        R"({"id":1,"enabled":true,"omikuji_id":4},{"id":2,"enabled":true,"omikuji_id":5})");
    EXPECT_EQ(Ids(OmikujiRewardDataHolder::Instance().FindByType(5)), std::vector<int32_t>{2});
}

TEST_F(RankingVelmorAndTalkTablesTest, TalkLinesInGroupOrder) {
    // The message key ends in the row id and the name key in talk_chara, so row 3 finds both of
    // these texts.
    _texts = {{"talk_3", "Hello"}, {"talk_chara_name_2", "Cheddowick"}};
    LoadRows<TalkDataHolder>(R"({"id":1,"enabled":true,"group_no":5,"group_order":2},
                                {"id":2,"enabled":true,"group_no":6,"group_order":1},
                                {"id":3,"enabled":true,"group_no":5,"group_order":1,"talk_chara":2})");
    const auto lines = TalkDataHolder::Instance().FindGroupNo(5);
    // group_order decides, not the id: row 3 has order 1 and comes before row 1 with order 2.
    EXPECT_EQ(Ids(lines), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(lines[0]->GetMessage(), "Hello");
    EXPECT_EQ(lines[0]->GetTalkCharaName(), "Cheddowick");
}

TEST_F(RankingVelmorAndTalkTablesTest, SystemMessagesReadOnlyLoadedRows) {
    // Reading the message table never loads its packaged copy: with no reader installed any load would be a fault.
    EXPECT_TRUE(SystemMsgDataHolder::Instance().GetSystemMessage(1).empty());
    LoadRows<SystemMsgDataHolder>(R"({"id":4,"enabled":true,"group_id":1},{"id":2,"enabled":true,"group_id":1},
                                     {"id":3,"enabled":true,"group_id":2})");
    // The messages come in id order although row 4 was loaded first. No texts are set in this
    // test, so each message shows as its key.
    EXPECT_EQ(SystemMsgDataHolder::Instance().GetSystemMessage(1),
              (std::vector<std::string>{"system_msg_content_2", "system_msg_content_4"}));
    EXPECT_TRUE(SystemMsgDataHolder::Instance().GetSystemMessage(9).empty());
}

TEST_F(RankingVelmorAndTalkTablesTest, HelpPagesAndTips) {
    _texts = {{"user_help_3", "How to play"}, {"tips_2", "Tap to place"}};
    LoadRows<UserHelpDataHolder>(R"({"id":3,"enabled":true,"group_id":1},{"id":1,"enabled":true,"group_id":1},
                                    {"id":2,"enabled":true,"group_id":2})");
    const auto pages = UserHelpDataHolder::Instance().FindUserHelpDatas(1);
    // Pages are sorted by id whatever the load order, which makes pages[1] row 3, the one with a
    // text.
    EXPECT_EQ(Ids(pages), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(pages[1]->GetText(), "How to play");
    LoadRows<TipsDataHolder>(R"({"id":2,"enabled":true,"group":1,"no":1})");
    // The key uses the id, 2, and not the no column, which is 1 here.
    EXPECT_EQ(TipsDataHolder::Instance().Find(2)->message(), "Tap to place");
}

}  // namespace
}  // namespace Vesk
