// The ranking battle: entering, playing, the best score kept with its percentile rank, and the next edition after
// seven days with the band's reward by mail.

#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"

namespace Vesk::Testing {

namespace {

// The first edition has to be running at this instant, and the requests below are timed from it.
constexpr int64_t T = ServerTest::START_TIME;

using RankingTest = GameTest;

// Walks one edition from entry to reward. The scores show both sides of the ranking rule: a lower
// score changes nothing, a higher one replaces the rank.
TEST_F(RankingTest, TheBestScoreIsRankedAndTheEditionEndsWithItsReward) {
    const auto first = Show(T).rankingBattleData;
    ASSERT_NE(first.id, 0);
    EXPECT_EQ(first.rankingId, 1);
    EXPECT_TRUE(first.IsNowHolding(T));
    EXPECT_EQ(first.endTime - first.startTime, 7 * DAY);

    Api::RankingBattleStartApiReq start;
    start.rankingScheduleId = first.id;
    start.startTime = T;
    EXPECT_EQ(Send(start).status, 400) << "not entered";
    Api::RankingBattleInitializeApiReq enter;
    enter.rankingScheduleId = first.id + 1;
    enter.initializeTime = T;
    EXPECT_EQ(Send(enter).status, 400) << "not the current one";
    enter.rankingScheduleId = first.id;
    ASSERT_EQ(Send(enter).status, 200);
    // The same request that was refused above; entering is all that has changed in between.
    ASSERT_EQ(Send(start).status, 200);

    Api::RankingBattleLoseApiReq end;
    end.rankingScheduleId = first.id;
    end.endTime = T + 60000;
    end.highScore = 1200;
    const auto ranked = Send(end);
    ASSERT_EQ(ranked.status, 200);
    EXPECT_EQ(ranked.record->rank, 81) << "ceil(100 x 5000 / 6200)";
    end.highScore = 800;
    // By itself 800 would rank at 100 x 5000 / 5800, rounded up to 87, which is worse than 81.
    EXPECT_EQ(Send(end).record->rank, 81) << "the best score is kept";
    end.highScore = 1000000;
    // 100 x 5000 / 1005000 is about 0.5 and rounds up to 1.
    EXPECT_EQ(Send(end).record->rank, 1);
    const auto status = Show(T + 60000).rankingBattleStatus;
    EXPECT_EQ(status.highScore, 1000000);
    EXPECT_EQ(status.rank, 1);
    EXPECT_EQ(status.rankingScheduleId, first.id);

    // An edition lasts seven days and the first was already open at T, so it is over by now.
    const auto next = Show(T + 7 * DAY).rankingBattleData;
    EXPECT_NE(next.id, first.id);
    EXPECT_EQ(next.rankingId, 2) << "the rankings take turns";
    EXPECT_EQ(Show(T + 7 * DAY).rankingBattleStatus.rankingScheduleId, 0) << "the status starts over";
    Api::MailboxShowApiReq mails;
    mails.showTime = T + 7 * DAY;
    const auto mailed = Send(mails);
    // The reward table's first band reaches to rank 10 and pays 100 jewels; rank 1 falls into it,
    // and the band up to 100 with its coins does not apply.
    ASSERT_EQ(mailed.record->mailboxs.size(), 1u);
    EXPECT_EQ(mailed.record->mailboxs[0].itemId, 2) << "rank 1 earns the top band's jewels";
    EXPECT_EQ(mailed.record->mailboxs[0].amount, 100);

    Api::RankingBattleShowApiReq show;
    show.showTime = T + 7 * DAY;
    EXPECT_EQ(Send(show).record->rankingBattleData.id, next.id);
}

}  // namespace

}  // namespace Vesk::Testing
