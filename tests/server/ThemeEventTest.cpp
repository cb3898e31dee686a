// The theme event: editions in turn, taking part, points from its stages, its shop, its talks, and settling the
// points in coins once, after it has ended.

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/EventApi.h"
#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemType.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// The first test follows one edition from joining to settlement, and the second follows the
// event's missions across the change to the next edition. Time moves only through the values put
// into the requests, so passing the shop's end is a matter of sending a later time. Points tie the
// steps together: wins earn them, the shop spends them, and the rest is paid out in coins. A
// change to an earlier amount therefore changes the later expectations.
constexpr int64_t T = ServerTest::START_TIME;

using ThemeEventTest = GameTest;

TEST_F(ThemeEventTest, AnEditionIsPlayedBoughtFromAndSettledOnce) {
    const auto event = Show(T).eventData;
    ASSERT_NE(event.id, 0);
    EXPECT_EQ(event.eventTypeId, 1);
    EXPECT_TRUE(event.IsHeld(T));
    EXPECT_EQ(event.endTime - event.startTime, 14 * DAY);
    // The shop stays open for twelve hours after the event itself has ended, which is why the test
    // steps past shopEndTime to reach the next edition.
    EXPECT_EQ(event.shopEndTime - event.endTime, MINUTE * 60 * 12);
    EXPECT_EQ(event.secondHalfStartTime, 0) << "the first edition has no second half";

    Api::EventStartApiReq start;
    start.eventId = event.id + 1;
    start.startTime = T;
    EXPECT_EQ(Send(start).status, 400) << "not the current event";
    start.eventId = event.id;
    ASSERT_EQ(Send(start).status, 200);
    UserDataLogic::EventStart(*_user, event);

    Win(3001, 1, 0, T);
    Win(3001, 1, 0, T + 2 * MINUTE);
    CheckLaw(T + 3 * MINUTE, "two wins of an event stage");
    // Each win of the stage brings 10 points, so two wins make 20.
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*_user, event.id), 20);

    Api::EventBuyApiReq buy;
    buy.eventId = event.id;
    buy.eventShopId = 1;
    buy.count = 2;
    buy.buyTime = T + 4 * MINUTE;
    ASSERT_EQ(Send(buy).status, 200);
    for (int unit = 0; unit < 2; ++unit) {
        UserDataLogic::AddItem(*_user, ItemCountData(ItemType::Coin, 1, 100), At(T + 4 * MINUTE));
    }
    // Two units at 5 points each cost 10 and pay 100 coins apiece. Ten points are left for the
    // settlement.
    UserDataLogic::AddEventPoint(*_user, event.id, -10);
    UserDataLogic::AddEventProductPurchasedCount(*_user, 1, 2);
    CheckLaw(T + 4 * MINUTE, "event/buy");
    buy.count = 1;
    // The ten points left would cover one more unit at 5, so it is the limit of two that refuses
    // it.
    EXPECT_EQ(Send(buy).status, 400) << "two a customer";

    Api::EventReadApiReq read;
    read.eventId = event.id;
    read.talk = 1;
    ASSERT_EQ(Send(read).status, 200);
    EXPECT_TRUE(Show(T + 4 * MINUTE).eventStatus.isFirstTalkRead);

    Api::EventEndApiReq end;
    end.eventId = event.id;
    end.point = 10;
    end.endTime = T + 5 * MINUTE;
    EXPECT_EQ(Send(end).status, 400) << "the event has not ended";

    const int64_t later = event.shopEndTime + MINUTE;
    const auto next = Show(later);
    EXPECT_NE(next.eventData.id, event.id);
    EXPECT_EQ(next.eventData.eventTypeId, 2) << "the events take turns";
    EXPECT_GT(next.eventData.secondHalfStartTime, 0) << "every other edition has a second half";
    // Once the shop has closed, the old edition moves to unprocessedEventStatus with its 10
    // points. The current status has id 0, because the new edition has not been joined.
    EXPECT_EQ(next.unprocessedEventStatus.id, event.id);
    EXPECT_EQ(next.unprocessedEventStatus.point, 10);
    EXPECT_EQ(next.eventStatus.id, 0);

    end.endTime = later;
    end.point = 11;
    EXPECT_EQ(Send(end).status, 400) << "more points than it left";
    end.point = 10;
    // The coins are read after the refused attempt and just before the accepted one, so the
    // difference is the payment alone: 10 points at 10 coins make 100.
    const int32_t coinBefore = Show(later).coreData.coin;
    const auto settled = Send(end);
    ASSERT_EQ(settled.status, 200);
    // The settings table pays ten coins a point, the rate the client's end message announces.
    EXPECT_EQ(settled.record->coin, 100);
    EXPECT_EQ(Show(later).coreData.coin, coinBefore + 100) << "what is announced is paid";
    EXPECT_EQ(Send(end).status, 400) << "settled once";
    EXPECT_EQ(Show(later).unprocessedEventStatus.id, 0);
}

TEST_F(ThemeEventTest, TheEventsMissionsRunWithItsEdition) {
    CompleteTutorial(T);
    const auto event = Show(T).eventData;
    Api::EventStartApiReq start;
    start.eventId = event.id;
    start.startTime = T;
    ASSERT_EQ(Send(start).status, 200);
    // A call that brings no record yields an empty answer, so a failure shows up in the size
    // checks below instead of as a read of an empty optional.
    const auto missions = [&](int64_t time) {
        Api::MissionShowApiReq show;
        show.showTime = time;
        return Send(show).record.value_or(Api::MissionShowApiRes{});
    };
    ASSERT_EQ(missions(T).eventMission.normal.size(), 1u);
    Win(3001, 1, 0, T);
    const auto counted = missions(T + MINUTE * 2).eventMission.normal;
    ASSERT_EQ(counted.size(), 1u);
    // Mission progress counts points and not wins: one win of the stage gives 10.
    EXPECT_EQ(counted[0].progress, 10) << "the event points gained";
    // The account is shown at the later time before its missions are asked for, just as the first
    // test reaches the next edition through Show.
    Show(event.shopEndTime + 60000);
    const auto next = missions(event.shopEndTime + 60000).eventMission.normal;
    ASSERT_EQ(next.size(), 1u) << "the next edition lists its missions afresh";
    EXPECT_EQ(next[0].progress, 0);
}

}  // namespace

}  // namespace Vesk::Testing
