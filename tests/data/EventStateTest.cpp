/*
 * Checks the event state kept on the user: which schedules are running, the points earned, the
 * start of an event, reward badges and shop purchases. The fixture gives the user one theme event
 * and one collaboration whose event periods are equal but whose shops close at different times, so
 * a test picks the open shops by choosing a time. Most calls take that time as an argument, while
 * the purchase calls read the clock, which has to be set before them. Each test starts from a
 * newly built fixture, so it may alter the schedules freely.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/api/KeptRecords.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::LoadTable;

// The theme event 55 (type 1, world 4) runs 1000 < t < 2000 with its shop to 3000; the collaboration 6 (velmor 2)
// runs 1000 < t < 2000 with its shop to 4000.
class EventStateTest : public Testing::UserStateTest {
protected:
    EventStateTest() {
        _user->eventData = std::make_shared<Api::EventData>(Api::EventData{55, 1, 1000, 0, 2000, 3000});
        _user->velmorData = std::make_shared<Api::VelmorApiData>(Api::VelmorApiData{6, 2, 1000, 2000, 4000});
        // Leads from the event's type to world 4, whose stages are the ones cleared when the event
        // starts.
        LoadTable<EventTypeHolder>({R"("id": 1, "world_id": 4)"});
        LoadTable<WorldDataHolder>({R"("id": 1, "type": 0)", R"("id": 4, "type": 3)"});
        LoadTable<StageDataHolder>({
            R"("id": 1101, "world_id": 1, "stage_no": 1)",
            R"("id": 4001, "world_id": 4, "stage_no": 1, "event_point": 5)",
            R"("id": 4009, "world_id": 4, "difficulty": 1, "stage_no": 9, "event_point": 5)",
        });
        // Theme shop rows: number 1 is row 701, number 2 row 702. Collaboration shop rows 1 and 900.
        LoadTable<EventShopHolder>(
            {R"("id": 701, "event_type_id": 1, "no": 1)", R"("id": 702, "event_type_id": 1, "no": 2)"});
        // Row id 1 is also the number of a theme shop row, which makes a purchase of 1 ambiguous
        // between the two shops.
        LoadTable<VelmorShopDataHolder>({R"("id": 1, "velmor_id": 2)", R"("id": 900, "velmor_id": 2)"});
        LoadTable<VelmorRewardDataHolder>(
            {R"("id": 31, "velmor_id": 2, "milestone": 10)", R"("id": 32, "velmor_id": 2, "milestone": 20)"});
    }
};

TEST_F(EventStateTest, EachScheduleExcludesItsEnds) {
    struct Case {
        int64_t now;
        bool held;
        bool shop;
    };
    // Both comparisons are strict: 1000 is not yet held and 2000 no longer is. The shop opens
    // together with the event and outlasts it, up to but not including 3000.
    const Case cases[] = {{1000, false, false}, {1001, true, true},  {1999, true, true},
                          {2000, false, true},  {2999, false, true}, {3000, false, false}};
    for (const auto& each : cases) {
        EXPECT_EQ(GetHeldEventData(*_user, each.now) != nullptr, each.held) << each.now;
        EXPECT_EQ(GetHeldEventShopData(*_user, each.now) != nullptr, each.shop) << each.now;
        EXPECT_EQ(GetHeldVelmorData(*_user, each.now) != nullptr, each.held) << each.now;
    }
    EXPECT_NE(GetHeldVelmorShopData(*_user, 3500), nullptr);
    // At 2500 the event is over but its shop is still open.
    EXPECT_NE(GetEndEventData(*_user, 2500), nullptr);
    _user->eventData->id = 0;  // a record with id 0 is none
    EXPECT_EQ(GetHeldEventData(*_user, 1500), nullptr);

    _user->rankingBattleData = std::make_shared<Api::RankingBattleData>(Api::RankingBattleData{3, 1, 1000, 2000});
    // The ranking battle leaves out its starting instant too.
    EXPECT_EQ(GetNowHoldingRankingBattleData(*_user, 1000), nullptr);
    EXPECT_NE(GetNowHoldingRankingBattleData(*_user, 1500), nullptr);
    // Takes no time, so it does not depend on whether the battle is running.
    EXPECT_NE(GetLastOpendRankingBattleData(*_user), nullptr);
}

TEST_F(EventStateTest, EventPointsStayWithinZeroAndTheLimit) {
    struct Case {
        int32_t held;
        int32_t count;
        int32_t expected;
    };
    // The limit is 1000. Adding stops there, but an amount already above it is not cut: 1200 + 10
    // stays 1200, while 1200 - 10 is taken from the real amount and gives 1190. Spending more than
    // is held ends at 0.
    const Case cases[] = {{980, 50, 1000}, {30, -50, 0}, {1200, 10, 1200}, {1200, -10, 1190}, {5, 10, 15}};
    for (const auto& each : cases) {
        _user->eventPoint[55] = each.held;
        AddEventPoint(*_user, 55, each.count);
        EXPECT_EQ(GetEventPointCount(*_user, 55), each.expected) << each.held << " + " << each.count;
    }
    AddEventPoint(*_user, 56, 0);
    EXPECT_FALSE(IsEventStart(*_user, 56));  // adding nothing creates no entry
    AddEventPoint(*_user, 57, 3);
    std::vector<int32_t> order;
    for (const auto& [id, points] : GetEventPointDict(*_user)) {
        order.push_back(id);
    }
    // Event 56 is missing because adding 0 made no entry, and the ids come in ascending order.
    EXPECT_EQ(order, (std::vector<int32_t>{55, 57}));
}

TEST_F(EventStateTest, StartingAnEventClearsOnlyItsWorld) {
    // One stage of world 1 and two of world 4, the second of them with another difficulty, which
    // must be cleared as well.
    _user->clearStages = {{1101, 3}, {4001, 2}, {4009, 1}};
    EventStart(*_user, *_user->eventData);
    EXPECT_TRUE(IsEventStart(*_user, 55));
    EXPECT_EQ(_user->clearStages, (std::map<int32_t, int32_t>{{1101, 3}}));
    _user->eventPoint[55] = 40;
    _user->clearStages[4001] = 3;
    // The points entry marks the event as started, so a repeated call must not wipe progress made
    // since.
    EventStart(*_user, *_user->eventData);  // a second start changes nothing
    EXPECT_EQ(GetEventPointCount(*_user, 55), 40);
    EXPECT_EQ(_user->clearStages.at(4001), 3);
    _user->eventRead[55] = 1;
    EXPECT_TRUE(IsEventTalkRead(*_user, 55, 1));
    EXPECT_FALSE(IsEventTalkRead(*_user, 55, 2));
    // An event without an entry has no talk read.
    EXPECT_FALSE(IsEventTalkRead(*_user, 56, 1));
}

TEST_F(EventStateTest, CollaborationStatusAndPoints) {
    VelmorStart(*_user, *_user->velmorData);
    ASSERT_TRUE(IsVelmorStart(*_user));
    // A new status begins with 3 mission points.
    EXPECT_EQ(GetVelmorMissionPoint(*_user), 3);
    GetVelmorStatus(*_user)->eventPoint = 50;
    VelmorStart(*_user, *_user->velmorData);  // a status with a schedule is kept
    EXPECT_EQ(GetVelmorEventPoint(*_user), 50);

    // 50 + 60 = 110 is cut to 99.
    AddVelmorEventPoint(*_user, 60);  // the cap is the mission point's, 99
    EXPECT_EQ(GetVelmorEventPoint(*_user), 99);
    AddVelmorEventPoint(*_user, -200);
    EXPECT_EQ(GetVelmorEventPoint(*_user), 0);

    // The event object is not part of the user, so the listener is tied to an object local to this
    // test, whose counter it refers to.
    const Lifetime listener;
    int32_t raised = 0;
    OnAddVelmorMissionPoint.AddListener(listener, [&] { ++raised; });
    AddVelmorMissionPoint(*_user, -5);
    // 3 - 5 = -2: unlike event points, mission points may go below zero.
    EXPECT_EQ(GetVelmorMissionPoint(*_user), -2);  // no clamp
    EXPECT_EQ(raised, 1);
    // -2 + 102 = 100 passes the limit of 99, while -2 + 101 = 99 only reaches it.
    EXPECT_TRUE(WillOverIfAddVelmorMissionPoint(*_user, 102));
    EXPECT_FALSE(WillOverIfAddVelmorMissionPoint(*_user, 101));
}

TEST_F(EventStateTest, RewardBadgeLooksAtMissionsWhileHeldThenAtTheTrack) {
    VelmorStart(*_user, *_user->velmorData);
    Api::VelmorMission mission;
    mission.canReceive = true;
    _user->velmorMissionInfo.push_back(mission);
    EXPECT_TRUE(CanVelmorRewardReceive(*_user, 1500));
    // No mission points have been used yet, so the reward track has nothing to give either.
    EXPECT_FALSE(CanVelmorRewardReceive(*_user, 2500));  // shop only: missions no longer count
    // 15 reaches the milestone of row 31 at 10 but not that of row 32 at 20, so exactly one reward
    // is waiting.
    GetVelmorStatus(*_user)->totallyUsedMissionPoint = 15;
    EXPECT_TRUE(CanVelmorRewardReceive(*_user, 2500));
    VelmorTotalRewardReceive(*_user, 31);
    EXPECT_TRUE(IsVelmorTotalRewardReceived(*_user, 31));
    // Row 31 has been taken and row 32 is still out of reach.
    EXPECT_FALSE(CanVelmorRewardReceive(*_user, 2500));
    EXPECT_FALSE(CanVelmorRewardReceive(*_user, 4000));
}

TEST_F(EventStateTest, ShopPurchasesCountOnlyInTheShopOfTheirRow) {
    SetNow(1500);  // both shops open
    // Number 1 is a row of both shops: a purchase counts in one, the theme shop first.
    AddEventProductPurchasedCount(*_user, 1, 2);
    // The theme shop is addressed by number but counted by row id: number 1 is stored under 701.
    EXPECT_EQ(_user->purchasedEventProduct->purchaseCounts.at(701), 2);
    EXPECT_TRUE(_user->purchasedVelmorEventProduct->purchaseCounts.empty());
    // Row 900 is the collaboration shop's only.
    AddEventProductPurchasedCount(*_user, 900, 1);
    // The first purchase stamps the record with the schedule it belongs to.
    EXPECT_EQ(_user->purchasedVelmorEventProduct->velmorScheduleId, 6);
    EXPECT_EQ(_user->purchasedVelmorEventProduct->purchaseCounts.at(900), 1);
    EXPECT_EQ(_user->purchasedEventProduct->purchaseCounts.size(), 1u);
    EXPECT_EQ(GetPurchasedEventProduct(*_user, 900), 1);
    EXPECT_EQ(GetPurchasedEventProduct(*_user, 1), 2);
    EXPECT_EQ(GetPurchasedEventProduct(*_user, 555), 0);  // a row no shop has reads 0
    // The shop can be named, as the purchase services know it.
    AddEventProductPurchasedCount(*_user, EventShop::Velmor, 1, 4);
    // Naming the shop reaches collaboration row 1, which the unnamed call passes over while the
    // theme shop is open. The theme count of 2 stays as it was.
    EXPECT_EQ(GetPurchasedEventProduct(*_user, EventShop::Velmor, 1), 4);
    EXPECT_EQ(GetPurchasedEventProduct(*_user, EventShop::Theme, 1), 2);

    // Counts belong to one event: a purchase in a new event replaces them, and the old event reads 0.
    const Api::EventData oldEvent = *_user->eventData;
    _user->eventData = std::make_shared<Api::EventData>(Api::EventData{56, 1, 1000, 0, 2000, 3000});
    AddEventProductPurchasedCount(*_user, 2, 1);
    EXPECT_EQ(_user->purchasedEventProduct->eventId, 56);
    // The earlier count of 2 went away when the record was taken over by event 56.
    EXPECT_EQ(GetPurchasedThemeEventProduct(*_user, oldEvent, 1), 0);
    EXPECT_EQ(GetPurchasedThemeEventProduct(*_user, *_user->eventData, 2), 1);

    SetNow(3500);                                 // only the collaboration shop is open
    AddEventProductPurchasedCount(*_user, 2, 1);  // not a collaboration row: not counted
    // Number 2 exists in the theme shop alone, and that shop closed at 3000.
    EXPECT_FALSE(_user->purchasedVelmorEventProduct->purchaseCounts.contains(2));
    // The same number now reads the collaboration's 4, because the theme shop no longer comes
    // first.
    EXPECT_EQ(GetPurchasedEventProduct(*_user, 1), 4);
}

}  // namespace
}  // namespace Vesk
