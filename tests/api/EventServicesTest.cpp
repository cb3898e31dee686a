// The theme event, ranking battle, campaign and login-bonus services against the real server: each call is applied
// through the game's own rules, and afterwards the server's users/show agrees with the client's state.

#include <memory>

#include "ApiFixture.h"
#include "api/BattleApiService.h"
#include "api/EventApiService.h"
#include "api/MissionApiService.h"
#include "data/api/ShopData.h"
#include "data/user/Campaigns.h"
#include "data/user/EventState.h"
#include "data/user/LoginBonus.h"
#include "harness/OneLaw.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

// Plays an event, a ranking battle and a login bonus from their first call to their last. The show
// calls come first because they fill _user with the event or schedule whose id the later calls
// send; the login-bonus list is there without one. Points, scores and received days carry over
// from step to step, so the expected numbers hold only in this order. Reload moves a test to a
// later time, such as the next day or after the shop has closed.
constexpr int64_t T = ServerTest::START_TIME;

using EventServicesTest = ApiTest;

// The event points can be followed through the whole test: two wins bring 20, the purchase spends
// 2 x 5 = 10, and the settlement turns the last 10 into coins and removes the entry.
TEST_F(EventServicesTest, AThemeEventIsStartedPlayedBoughtFromReadAndSettled) {
    CompleteTutorialThroughService();
    auto show = EventApiService::EventShow(Network());
    Succeed(show, "event/show");
    ASSERT_TRUE(_user->eventData);
    // A copy, not a reference: the id and the shop's end time are still needed after the later
    // Reload, whatever that does to _user->eventData.
    const Api::EventData event = *_user->eventData;
    ASSERT_NE(event.id, 0);
    EXPECT_EQ(SessionData::Instance().lastEventShowTime.ToUnixMilliseconds(), T);

    auto start = EventApiService::EventStart(Network(), event, T);
    Succeed(start, "event/start");
    EXPECT_TRUE(UserDataLogic::IsEventStart(*_user, event.id));
    // Both wins come after the start and on the same event stage, one with the clock at T and one
    // two minutes later; together they bring the 20 points.
    WinThroughServices(3001, 1, T);
    WinThroughServices(3001, 1, T + 2 * MINUTE);
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*_user, event.id), 20);
    CheckLaw(T + 3 * MINUTE, "two wins of an event stage");

    // Two units of a row priced 5 points: the item twice, 10 points, two purchases counted in the theme shop.
    SetTime(T + 4 * MINUTE);
    // The shop row is built by hand. It names the event by eventTypeId, while the calls and the
    // point counts use event.id, so the two ids must not be swapped.
    ShopData row;
    row.productId = 1;
    row.eventId = event.eventTypeId;
    row.price = 5;
    row.currencyType = ItemType::EventPoint;
    row.itemData = ItemCountData(ItemType::Coin, 1, 100);
    const int32_t coins = _user->coin.value();
    // Product 1, two units. The row's values are for one unit, so coins rise by 2 x 100 = 200 and
    // points fall by 2 x 5 = 10.
    auto buy = EventApiService::EventBuy(Network(), event.id, 1, 2, row, T + 4 * MINUTE);
    Succeed(buy, "event/buy");
    EXPECT_EQ(_user->coin.value(), coins + 200);
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*_user, event.id), 10);
    EXPECT_EQ(UserDataLogic::GetPurchasedEventProduct(*_user, UserDataLogic::EventShop::Theme, 1), 2);
    // The other shop has to be open at this moment, otherwise a count of 0 in it would say nothing
    // about where the purchase was booked.
    ASSERT_TRUE(_user->velmorData && _user->velmorData->IsHeldEventShop(T + 4 * MINUTE));
    EXPECT_EQ(UserDataLogic::GetPurchasedEventProduct(*_user, UserDataLogic::EventShop::Velmor, 1), 0)
        << "the collaboration's open shop has a row 1 too; the purchase counts only in its own shop";
    CheckLaw(T + 4 * MINUTE, "event/buy");

    auto read = EventApiService::EventRead(Network(), event.id, 1, T + 4 * MINUTE);
    Succeed(read, "event/read");
    EXPECT_TRUE(UserDataLogic::IsEventTalkRead(*_user, event.id, 1));
    auto quiet = EventApiService::EventAnnouncementDisable(Network(), event.id, T + 4 * MINUTE);
    Succeed(quiet, "event/announcement/disable");
    EXPECT_TRUE(UserDataLogic::GetShouldSkipClosingEventAnnouncement(*_user, event.id));
    CheckLaw(T + 4 * MINUTE, "event/read and event/announcement/disable");

    // After its shop has closed, the event's points are settled in coins once.
    const int64_t later = event.shopEndTime + MINUTE;
    Reload(later);
    // Read after the Reload, so the difference below is the settlement alone and not something the
    // reload brought.
    const int32_t before = _user->coin.value();
    // The 10 is what is left of the 20 points after the purchase.
    auto end = EventApiService::EventEnd(Network(), event.id, 10, later);
    Succeed(end, "event/end");
    EXPECT_EQ(_user->coin.value(), before + 10 * 10) << "ten points at the settings' ten coins a point";
    // The entries must be gone from both maps; a point count of 0 left behind would fail here.
    EXPECT_FALSE(_user->eventPoint.contains(event.id));
    EXPECT_FALSE(_user->unprocessedEventPoint.contains(event.id));
    CheckLaw(later, "event/end");
}

TEST_F(EventServicesTest, ARankingBattleIsEnteredOnceAndKeepsItsBestScore) {
    CompleteTutorialThroughService();
    auto show = BattleApiService::RankingBattleShow(Network());
    Succeed(show, "ranking-battle/show");
    ASSERT_TRUE(_user->rankingBattleData);
    // Kept in a local because every later call and check in this test refers to this schedule.
    const int32_t schedule = _user->rankingBattleData->id;
    ASSERT_NE(schedule, 0);
    EXPECT_EQ(SessionData::Instance().lastRankingBattleShowTime.ToUnixMilliseconds(), T);

    // A status left from another schedule: the start enters this one first, from a score and rank of 0.
    _user->rankingBattleStatus = std::make_shared<Api::UsersShowApiRes::RankingBattleStatus>(
        Api::UsersShowApiRes::RankingBattleStatus{.highScore = 999999, .rank = 3, .rankingScheduleId = schedule + 100});
    auto run = NewRun(1102, T);
    auto start = BattleApiService::RankingBattleStart(Network(), schedule, run);
    Succeed(start, "ranking-battle/start");
    EXPECT_EQ(_user->rankingBattleStatus->rankingScheduleId, schedule);
    EXPECT_EQ(_user->rankingBattleStatus->highScore, 0) << "another schedule's score does not carry over";
    EXPECT_EQ(_user->rankingBattleStatus->rank, 0);

    auto lose = BattleApiService::RankingBattleLose(Network(), schedule, run, 1200,
                                                    Timestamp::FromUnixMilliseconds(T + MINUTE));
    Succeed(lose, "ranking-battle/lose");
    // The loss writes the end time it was given into the shared run object.
    EXPECT_EQ(run->endTime, T + MINUTE);
    EXPECT_EQ(_user->rankingBattleStatus->highScore, 1200);
    EXPECT_EQ(_user->rankingBattleStatus->rank, 81);
    // The same run is reported again with 800 points. The client keeps the larger score, so 1200
    // stays, and CheckLaw then asks the server for the same.
    auto worse =
        BattleApiService::RankingBattleLose(Network(), schedule, run, 800, Timestamp::FromUnixMilliseconds(T + MINUTE));
    Succeed(worse, "ranking-battle/lose");
    EXPECT_EQ(_user->rankingBattleStatus->highScore, 1200) << "the best score is kept";
    CheckLaw(T + MINUTE, "ranking-battle/lose");
}

TEST_F(EventServicesTest, TheDaysCampaignAndTheLoginBonus) {
    auto campaigns = BattleApiService::CampaignShow(Network());
    Succeed(campaigns, "campaign/show");
    ASSERT_EQ(_user->campaignScheduleList.size(), 1u);
    EXPECT_TRUE(UserDataLogic::IsCampaignHelding(*_user, T));
    EXPECT_EQ(SessionData::Instance().lastCampaignShowTime.ToUnixMilliseconds(), T);

    // No call in this test loads the list; it is part of the user state. The size is asserted
    // before element 0 is read.
    ASSERT_EQ(_user->loginBonusList.size(), 1u);
    const int32_t schedule = _user->loginBonusList[0].id;
    // Set by the optional callback, which shows that the caller is told of the success. The second
    // receive leaves the callback out.
    bool told = false;
    auto receive = LoginBonusApiService::LoginBonusReceive(Network(), schedule, Timestamp::FromUnixMilliseconds(T),
                                                           [&] { told = true; });
    Succeed(receive, "login-bonus/receive");
    EXPECT_TRUE(told);
    EXPECT_EQ(UserDataLogic::GetLoginBonusLastReceivedIndex(*_user, schedule), 1);
    CheckLaw(T, "login-bonus/receive");

    // The next day sends day 2.
    Reload(T + DAY);
    auto next = LoginBonusApiService::LoginBonusReceive(Network(), schedule, Timestamp::FromUnixMilliseconds(T + DAY));
    Succeed(next, "login-bonus/receive day 2");
    EXPECT_EQ(UserDataLogic::GetLoginBonusLastReceivedIndex(*_user, schedule), 2);
    CheckLaw(T + DAY, "login-bonus/receive day 2");
}

}  // namespace

}  // namespace Vesk::Testing
