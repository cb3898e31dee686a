// The login bonus, one day a day and beginning again when used up, and the campaigns that take turns by game day.

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/api/MissionApi.h"
#include "data/user/LoginBonus.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// Moves the time in the requests forward to see how the login bonus and the campaigns change with
// the game day. Receive and MailCount send one call each, and Show gives the schedules that run at
// the time asked. Schedule ids are taken from Show and used in the calls that follow, since a
// renewed bonus comes under a new id. The times within a test go forward in step with the account,
// so its calls depend on their order.
constexpr int64_t T = ServerTest::START_TIME;  // 09:00 UTC; the game day changes at 04:00

class LoginBonusAndCampaignTest : public GameTest {
protected:
    int Receive(int32_t scheduleId, int32_t day, int64_t time) {
        Api::LoginBonusReceiveApiReq request;
        request.loginBonusId = scheduleId;
        request.day = day;
        request.receiveTime = time;
        return Send(request).status;
    }

    size_t MailCount(int64_t time) {
        Api::MailboxShowApiReq show;
        show.showTime = time;
        return Send(show).record->mailboxs.size();
    }
};

TEST_F(LoginBonusAndCampaignTest, ALoginBonusGivesADayADayByMailAndBeginsAgain) {
    const auto shown = Show(T);
    ASSERT_EQ(shown.loginBonusList.size(), 1u);
    // A copy, so the first schedule's id is still at hand after later shows have moved on to
    // another.
    const auto schedule = shown.loginBonusList[0];
    EXPECT_EQ(schedule.groupId, 1);
    // Five hours back from 09:00 is 04:00, the start of the game day that T lies in.
    EXPECT_EQ(schedule.startTime, T - MINUTE * 60 * 5) << "from the change of day";
    EXPECT_TRUE(UserDataLogic::CanReceiveLoginBonus(*_user, schedule, T));

    EXPECT_EQ(Receive(schedule.id, 2, T), 400) << "day 1 comes first";
    ASSERT_EQ(Receive(schedule.id, 1, T), 200);
    // Receive talks to the server alone, so the reward day is noted on _user here, ahead of
    // CheckLaw.
    UserDataLogic::AddReceivedLoginBonus(*_user, schedule.id, At(T));
    EXPECT_EQ(Receive(schedule.id, 2, T + MINUTE), 400) << "one day a day";
    EXPECT_EQ(MailCount(T), 1u) << "the reward comes by mail";
    CheckLaw(T, "login-bonus/receive");

    ASSERT_EQ(Receive(schedule.id, 2, T + DAY), 200);
    ASSERT_EQ(Receive(schedule.id, 3, T + 2 * DAY), 200);
    // Day 3 was the last one, yet the schedule stays until the game day changes. A fresh one at
    // this moment would let its day 1 be received on the same day as day 3.
    EXPECT_EQ(Show(T + 2 * DAY).loginBonusList.at(0).id, schedule.id) << "used up, but its next day has not come";
    const auto again = Show(T + 3 * DAY).loginBonusList.at(0);
    EXPECT_NE(again.id, schedule.id) << "a fresh schedule once used up";
    ASSERT_EQ(Receive(again.id, 1, T + 3 * DAY), 200);
    EXPECT_EQ(Receive(schedule.id, 1, T + 3 * DAY), 400) << "the old schedule is gone";
    // Days 1, 2 and 3 of the old schedule and day 1 of the new one; the refused calls sent
    // nothing.
    EXPECT_EQ(MailCount(T + 3 * DAY), 4u);
}

// A schedule runs twice as many game days as its bonus has (three here), ending at the last moment of its last game
// day; once that is past, the bonus cannot be received on it, and the next look begins a fresh one, days unreceived.
TEST_F(LoginBonusAndCampaignTest, ALoginBonusRunsForItsPeriodAndIsRenewedWhenItEnds) {
    const auto schedule = Show(T).loginBonusList.at(0);
    EXPECT_EQ(schedule.startTime, T - MINUTE * 60 * 5);
    // The end itself still belongs to the period, hence the - 1: from 04:00 on the first day to
    // one millisecond before 04:00 six days later.
    EXPECT_EQ(schedule.endTime, schedule.startTime + 6 * DAY - 1) << "six game days";
    ASSERT_EQ(Receive(schedule.id, 1, T), 200);

    const int64_t lastMoment = schedule.endTime;
    EXPECT_EQ(Show(lastMoment).loginBonusList.at(0).id, schedule.id) << "still running at its last moment";
    // Day 2 is the next one due and days have passed since day 1, so the period is the one thing
    // against it. No show has come in between to replace the schedule yet.
    EXPECT_EQ(Receive(schedule.id, 2, lastMoment + 1), 400) << "its period is over";
    const auto fresh = Show(lastMoment + 1).loginBonusList.at(0);
    EXPECT_NE(fresh.id, schedule.id);
    EXPECT_EQ(fresh.startTime, lastMoment + 1) << "from the change of day";
    EXPECT_EQ(fresh.endTime, fresh.startTime + 6 * DAY - 1);
    EXPECT_EQ(Receive(fresh.id, 1, lastMoment + 1), 200) << "day 1 again";
}

TEST_F(LoginBonusAndCampaignTest, TheDaysCampaignBoostsTheBattlesThatNameIt) {
    CompleteTutorial(T);
    const auto shown = Show(T);
    ASSERT_EQ(shown.campaignData.size(), 1u);
    const auto campaign = shown.campaignData[0];
    EXPECT_TRUE(campaign.IsHelding(T));
    // Which campaign runs depends on the game day, so the expected coins follow its id. Without a
    // boost the stage pays 100, as the last check shows.
    const int32_t boosted = campaign.campaignId == 1 ? 150 : 200;

    Api::BattleWinApiReq win;
    win.stageId = 1102;
    win.startTime = T;
    win.endTime = T + MINUTE;
    win.shieldPoint = 1;
    // The schedule's own id is sent here, not the campaignId that tells which boost to expect.
    win.campaignScheduleIds = {campaign.id};
    const auto named = Send(win);
    ASSERT_EQ(named.status, 200);
    EXPECT_EQ(named.record->battleReward.coin, boosted);

    const auto tomorrow = Show(T + DAY).campaignData.at(0);
    EXPECT_NE(tomorrow.campaignId, campaign.campaignId) << "the campaigns take turns";
    // The request is used again with new times but still names the first day's schedule. The win
    // is accepted all the same and merely pays the plain 100 coins.
    win.startTime = T + DAY;
    win.endTime = T + DAY + MINUTE;
    const auto stale = Send(win);
    ASSERT_EQ(stale.status, 200);
    EXPECT_EQ(stale.record->battleReward.coin, 100) << "yesterday's schedule no longer boosts";
}

}  // namespace

}  // namespace Vesk::Testing
