// Two months of a player who logs in every day and takes part in whatever is held: with nobody running a calendar,
// every kind of edition rolls over on its own at users/show, and what the player earned in each is settled exactly
// once afterwards (event points and collaboration points in coins, a ranking band's reward by mail).

#include <map>
#include <set>

#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/api/EventApi.h"
#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"
#include "data/api/VelmorApi.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

constexpr int64_t T = ServerTest::START_TIME;  // 09:00 UTC; the game day changes at 04:00
constexpr int DAYS = 61;
/// The mail type of a ranking band's reward.
constexpr int32_t RANKING_REWARD_MAIL = 5;

using CalendarTest = GameTest;

TEST_F(CalendarTest, TwoMonthsOfDailyLoginsRollEveryEditionOverAndSettleIt) {
    std::set<int32_t> events, velmors, rankings, loginBonuses;
    std::set<int32_t> campaignsSeen;
    std::map<int32_t, int32_t> eventPointsLeft;  // edition id to the points the player holds in it
    std::set<int32_t> eventsSettled, velmorsSettled, rankingsEntered;
    size_t rankingMails = 0;

    for (int day = 0; day < DAYS; ++day) {
        const int64_t now = T + day * DAY;
        const Api::UsersShowApiRes shown = Show(now);

        // What ended is settled first, once.
        if (shown.unprocessedEventStatus.id != 0) {
            const int32_t id = shown.unprocessedEventStatus.id;
            ASSERT_EQ(shown.unprocessedEventStatus.point, eventPointsLeft[id]) << "day " << day;
            Api::EventEndApiReq end;
            end.eventId = id;
            end.point = shown.unprocessedEventStatus.point;
            end.endTime = now;
            const auto settled = Send(end);
            ASSERT_EQ(settled.status, 200) << "day " << day;
            EXPECT_EQ(settled.record->coin, eventPointsLeft[id] * 10) << "ten coins a point, as the settings say";
            EXPECT_EQ(Send(end).status, 400) << "settled once";
            EXPECT_TRUE(eventsSettled.insert(id).second);
        }
        if (shown.unprocessedVelmorStatus.velmorScheduleId != 0) {
            const auto& left = shown.unprocessedVelmorStatus;
            Api::VelmorEndApiReq end;
            end.velmorScheduleId = left.velmorScheduleId;
            end.eventPoint = left.eventPoint;
            end.missionPoint = left.missionPoint;
            end.endTime = now;
            ASSERT_EQ(Send(end).status, 200) << "day " << day;
            EXPECT_EQ(Send(end).status, 400) << "settled once";
            EXPECT_TRUE(velmorsSettled.insert(left.velmorScheduleId).second);
        }

        // Whatever is held now is taken part in.
        const Api::EventData& event = shown.eventData;
        ASSERT_NE(event.id, 0) << "a theme event or its shop is always there, day " << day;
        events.insert(event.id);
        if (event.IsHeld(now) && shown.eventStatus.id != event.id) {
            Api::EventStartApiReq start;
            start.eventId = event.id;
            start.startTime = now;
            ASSERT_EQ(Send(start).status, 200) << "day " << day;
            UserDataLogic::EventStart(*_user, event);
            eventPointsLeft[event.id] = 0;
        }
        if (event.IsHeld(now)) {
            eventPointsLeft[event.id] += Win(3001, 1, 0, now).eventPoint;
        }

        const Api::VelmorApiData& velmor = shown.velmorData;
        ASSERT_NE(velmor.id, 0) << "day " << day;
        velmors.insert(velmor.id);
        if (velmor.IsHeld(now) && shown.velmorStatus.velmorScheduleId != velmor.id) {
            Api::VelmorStartApiReq start;
            start.velmorScheduleId = velmor.id;
            start.startTime = now;
            ASSERT_EQ(Send(start).status, 200) << "day " << day;
        }

        const Api::RankingBattleData& ranking = shown.rankingBattleData;
        ASSERT_NE(ranking.id, 0) << "day " << day;
        rankings.insert(ranking.id);
        if (ranking.IsNowHolding(now) && !rankingsEntered.contains(ranking.id)) {
            Api::RankingBattleInitializeApiReq enter;
            enter.rankingScheduleId = ranking.id;
            enter.initializeTime = now;
            ASSERT_EQ(Send(enter).status, 200) << "day " << day;
            Api::RankingBattleLoseApiReq score;
            score.rankingScheduleId = ranking.id;
            score.endTime = now + MINUTE;
            score.highScore = 5000;
            ASSERT_EQ(Send(score).status, 200) << "day " << day;
            rankingsEntered.insert(ranking.id);
        }

        ASSERT_EQ(shown.loginBonusList.size(), 1u) << "day " << day;
        const auto& bonus = shown.loginBonusList.front();
        loginBonuses.insert(bonus.id);
        int32_t received = 0;
        for (const auto& status : shown.loginBonusStatusList) {
            received = status.loginBonusId == bonus.id ? status.receivedCount : received;
        }
        Api::LoginBonusReceiveApiReq receive;
        receive.loginBonusId = bonus.id;
        receive.day = received + 1;
        receive.receiveTime = now;
        ASSERT_EQ(Send(receive).status, 200) << "one login bonus day a day, day " << day;

        for (const auto& campaign : shown.campaignData) {
            campaignsSeen.insert(campaign.id);
        }

        // Everything that came by mail is taken, so each day's new mails can be counted.
        Api::MailboxShowApiReq mails;
        mails.showTime = now;
        const auto box = Send(mails);
        ASSERT_EQ(box.status, 200);
        Api::MailboxReceiveApiReq take;
        take.receiveTime = now;
        for (const auto& mail : box.record->mailboxs) {
            rankingMails += mail.mailboxId.type == RANKING_REWARD_MAIL ? 1 : 0;
            take.mailboxIds.push_back(mail.mailboxId);
        }
        if (!take.mailboxIds.empty()) {
            ASSERT_EQ(Send(take).status, 200) << "day " << day;
        }
    }

    // Theme events last 14 days and their shops 12 hours more; collaborations 10 days; rankings 7 days; the
    // login bonus has 7 days and begins again.
    EXPECT_GE(events.size(), 4u);
    EXPECT_GE(velmors.size(), 5u);
    EXPECT_GE(rankings.size(), 8u);
    EXPECT_GE(loginBonuses.size(), 8u);
    EXPECT_GE(campaignsSeen.size(), 2u) << "the campaigns rotate by game day";
    // Every edition but the one still running was settled, each once.
    EXPECT_EQ(eventsSettled.size(), events.size() - 1);
    EXPECT_EQ(velmorsSettled.size(), velmors.size() - 1);
    EXPECT_EQ(rankingMails, rankingsEntered.size() - 1) << "one band reward for each ended ranking entered";
}

}  // namespace

}  // namespace Vesk::Testing
