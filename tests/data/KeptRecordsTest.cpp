// The time tests and texts of the records the user state keeps. Each schedule has bounds of its own: these tables
// pin every bound.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/MissionApi.h"
#include "data/master/MasterText.h"
#include "data/master/RankingTables.h"
#include "data/master/StageTables.h"
#include "data/user/UserData.h"

namespace Vesk::Api {
namespace {

// The records share the start 1000 and the end 2000, and the shops share the end 3000, so a
// different answer at the same time comes from the comparison each method uses and not from its
// data.
TEST(KeptRecords, EachScheduleHasItsOwnBounds) {
    EventData event;
    event.startTime = 1000;
    event.endTime = 2000;
    event.shopEndTime = 3000;
    VelmorApiData velmor;
    velmor.startTime = 1000;
    velmor.endTime = 2000;
    velmor.shopEndTime = 3000;
    RankingBattleData ranking{.id = 1, .rankingId = 1, .startTime = 1000, .endTime = 2000};
    CampaignSchedule campaign{.id = 1, .endTime = 2000, .campaignId = 1, .startTime = 1000};
    Gacha gacha;
    gacha.startTime = 1000;
    gacha.endTime = 2000;

    struct Case {
        int64_t now;
        bool held;      // event, collaboration and ranking: exclusive at both ends
        bool shopHeld;  // event and collaboration shops: up to the shop's end
        // The start is included and the end is not: true at 1000, false at 2000.
        bool campaignHelding;
        bool campaignEnabled;  // fifteen minutes of grace after the end
        bool gachaHolding;     // inclusive at both ends
    };
    // The times sit on each bound and one millisecond to either side where the answer changes. The
    // grace adds 15 * 60000 = 900000 to the end 2000, so a campaign is still enabled at 901999 and
    // no longer at 902000.
    const Case cases[] = {
        {999, false, false, false, false, false},    {1000, false, false, true, true, true},
        {1001, true, true, true, true, true},        {1500, true, true, true, true, true},
        {1999, true, true, true, true, true},        {2000, false, true, false, true, true},
        {2001, false, true, false, true, false},     {2999, false, true, false, true, false},
        {3000, false, false, false, true, false},    {901999, false, false, false, true, false},
        {902000, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(event.IsHeld(c.now), c.held);
        EXPECT_EQ(velmor.IsHeld(c.now), c.held);
        EXPECT_EQ(ranking.IsNowHolding(c.now), c.held);
        EXPECT_EQ(event.IsHeldEventShop(c.now), c.shopHeld);
        EXPECT_EQ(velmor.IsHeldEventShop(c.now), c.shopHeld);
        EXPECT_EQ(campaign.IsHelding(c.now), c.campaignHelding);
        EXPECT_EQ(campaign.IsEnabled(c.now), c.campaignEnabled);
        EXPECT_EQ(gacha.IsNowHolding(c.now), c.gachaHolding);

        // A timestamp is the same instant, whatever its offset.
        const Timestamp stamp = Timestamp::FromUnixMilliseconds(c.now, 540);
        EXPECT_EQ(event.IsHeld(stamp), c.held);
        EXPECT_EQ(campaign.IsEnabled(stamp), c.campaignEnabled);
        EXPECT_EQ(gacha.IsNowHolding(stamp), c.gachaHolding);
    }

    // The rest is end minus now, 2000 - 1500 = 500. After the end it stays at 0 instead of going
    // negative, even while the grace still keeps the campaign enabled.
    EXPECT_EQ(campaign.GetRemainingMilliSec(1500), 500.0f);
    EXPECT_EQ(campaign.GetRemainingMilliSec(2500), 0.0f);
}

TEST(KeptRecords, SecondHalvesSalesAndMailDeadlines) {
    EventData event;
    event.startTime = 1000;
    event.secondHalfStartTime = 1500;
    event.endTime = 2000;
    event.shopEndTime = 3000;
    // The second half excludes its own start and runs to the shop's end, not the event's: 2999
    // still counts although the event ended at 2000.
    EXPECT_FALSE(event.IsSecondHalfHeld(1500));
    EXPECT_TRUE(event.IsSecondHalfHeld(1501));
    EXPECT_TRUE(event.IsSecondHalfHeld(2999));
    EXPECT_FALSE(event.IsSecondHalfHeld(3000));
    // A start of 0 means that the event has no second half. Taken as a time, it would make 1501
    // count as held.
    event.secondHalfStartTime = 0;
    EXPECT_FALSE(event.IsSecondHalfHeld(1501));

    struct SaleCase {
        int64_t endTime;
        int64_t now;
        bool onSale;
    };
    // An end of 0 or below leaves the sale open, so even INT64_MAX is on sale. The start 1000 is
    // excluded in both forms, and a real end is excluded too.
    const SaleCase sales[] = {
        {0, 1000, false},   {0, 1001, true},     {0, INT64_MAX, true}, {-5, 1001, true},
        {2000, 1999, true}, {2000, 2000, false}, {2000, 1000, false},
    };
    for (const auto& s : sales) {
        SCOPED_TRACE(testing::Message() << s.endTime << " " << s.now);
        const TowerSalesSchedule sale{.id = 1, .towerid = 5, .startTime = 1000, .endTime = s.endTime};
        EXPECT_EQ(sale.IsSale(s.now), s.onSale);
    }

    Mailbox mail;
    EXPECT_FALSE(mail.IsExpired(INT64_MAX));  // no deadline
    mail.receiveEndTime = 2000;
    // The deadline itself still counts as in time; a mail expires one millisecond later.
    EXPECT_FALSE(mail.IsExpired(2000));
    EXPECT_TRUE(mail.IsExpired(2001));
}

TEST(KeptRecords, DebugTextsReadAsTheDebugScreensShowThem) {
    const Mission mission{.id = 12, .progress = 3, .received = true};
    // The text is compared as a whole, so the capital in True and the separators are part of what
    // must stay.
    EXPECT_EQ(mission.ToString(), "Mission:id=12, progress=3, received=True");

    Mailbox mail;
    mail.mailboxId = {.id = 4, .type = 2};
    mail.itemId = 7;
    mail.amount = 10;
    mail.message = "gift";
    mail.deliverTime = 100;
    // receiveEndTime and received are not set above, so the text also shows their defaults, 0 and
    // False.
    EXPECT_EQ(mail.ToString(),
              "Mailbox.id=4, Mailbox.type=2, itemId=7, amount=10, message=gift, deliverTime=100, receiveEndTime=0, "
              "received=False");

    LoginBonusData bonus;
    bonus.id = 8;
    bonus.startTime = 1;
    bonus.endTime = 2;
    bonus.lastReceiveTime = 3;
    bonus.receivedCount = 4;
    bonus.title = "Spring";
    bonus.loginBonusItems = {{1, 2, 300}, {2, 7, 1}};
    // The line breaks are uneven on purpose of the format: one follows lastReceiveTime, none comes
    // between receivedCount and title, and each item starts a line of its own with a leading
    // space.
    EXPECT_EQ(bonus.ToString(),
              "id:8, startTime:1, endTime:2, lastReceiveTime:3,\n receivedCount:4, title:Spring\n 1, 2, 300\n 2, 7, 1");

    // The print functions write to the debug log, and only when it is on.
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it has to be taken out again before the
    // test returns.
    Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    Log::SetEnabled(true);
    mission.Print();
    MasterJsonMetadataApiRes metadata;
    metadata.masterJsonList = {{"stage", 3, "https://files/stage"}, {"tower", 1, "https://files/tower"}};
    metadata.PrintAssetDatas();
    Log::SetEnabled(false);
    // This call comes with the log off and must add nothing. The three lines counted below are one
    // from the first Print and one for each of the two metadata entries.
    mission.Print();
    Log::SetSink({});
    // The count must hold before the lines are indexed, so a failure stops the test here. The
    // checks after it search within the line, which leaves room for text the log may put around
    // it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Mission:id=12"), std::string::npos);
    EXPECT_NE(lines[1].find("masterJson:name=stage,revision=3,url=https://files/stage"), std::string::npos);
    EXPECT_NE(lines[2].find("masterJson:name=tower"), std::string::npos);
}

TEST(KeptRecords, LookupsReachTheTablesAndTexts) {
    ASSERT_TRUE(RankingDataHolder::Instance().Load(
        R"({"rows": [{"id": 1, "enabled": true, "stage_id": 900}, {"id": 2, "enabled": true, "stage_id": 901}]})"));
    RankingBattleData ranking;
    // The lookup goes by rankingId; the schedule's own id stays unset here and plays no part.
    ranking.rankingId = 2;
    ASSERT_NE(ranking.GetRankingData(), nullptr);
    EXPECT_EQ(ranking.GetRankingData()->stage_id, 901);
    ranking.rankingId = 3;
    // A ranking id without a row gives null, so callers have to check before they read the row.
    EXPECT_EQ(ranking.GetRankingData(), nullptr);

    // The provider answers with the key in brackets, which makes the key built from the series id
    // visible in the result. It is global and is cleared at the end of the test.
    MasterText::SetProvider([](std::string_view key) { return "[" + std::string(key) + "]"; });
    Gacha gacha;
    gacha.gachaSeriesId = 14;
    EXPECT_EQ(gacha.GetGachaTitle(), "[gacha_14]");
    MasterText::SetProvider({});
}

TEST(KeptRecords, ChallengeModesOpenWithTheLastNormalStageOfTheEventWorld) {
    // The check follows a chain: the event's type names a world, the world's normal stages are
    // compared by stage_no, and the user must have cleared the highest one. The three tables below
    // supply those links.
    ASSERT_TRUE(EventTypeHolder::Instance().Load(R"({"rows": [
        {"id": 1, "enabled": true, "world_id": 50, "challenge_enabled": true},
        {"id": 2, "enabled": true, "world_id": 50, "challenge_enabled": false}]})"));
    // World 60 has the same type as world 50 and a stage numbered 9. Picking the stage by world
    // type instead of world id would choose 6001.
    ASSERT_TRUE(WorldDataHolder::Instance().Load(
        R"({"rows": [{"id": 50, "enabled": true, "type": 3}, {"id": 60, "enabled": true, "type": 3}]})"));
    // Stage 5002 is the world's last normal stage by number, though 5003 has the higher id; 5009 is a hard stage after
    // it.
    ASSERT_TRUE(StageDataHolder::Instance().Load(R"({"rows": [
        {"id": 5001, "enabled": true, "world_id": 50, "difficulty": 0, "stage_no": 1},
        {"id": 5002, "enabled": true, "world_id": 50, "difficulty": 0, "stage_no": 3},
        {"id": 5003, "enabled": true, "world_id": 50, "difficulty": 0, "stage_no": 2},
        {"id": 5009, "enabled": true, "world_id": 50, "difficulty": 1, "stage_no": 4},
        {"id": 6001, "enabled": true, "world_id": 60, "difficulty": 0, "stage_no": 9}]})"));

    // This user state is passed in directly and never installed, so the calls below do not depend
    // on the global one.
    UserData user;
    EventData event;
    event.eventTypeId = 1;
    event.startTime = 1000;
    event.endTime = 2000;
    event.shopEndTime = 3000;

    EXPECT_FALSE(event.IsChallengeModeUnlock(user, 1500));
    // Clearing 5003, the highest normal id, and 5009, the highest number but a hard stage, must
    // not be enough.
    user.clearStages[5003] = 1;
    user.clearStages[5009] = 3;
    EXPECT_FALSE(event.IsChallengeModeUnlock(user, 1500)) << "the last by stage number is 5002";
    user.clearStages[5002] = 2;
    EXPECT_TRUE(event.IsChallengeModeUnlock(user, 1500));

    // With a second half, only while it runs.
    event.secondHalfStartTime = 1800;
    EXPECT_FALSE(event.IsChallengeModeUnlock(user, 1500));
    // The needed stage was already cleared at the refused time 1500, so the time alone makes the
    // difference: 1900 lies after the second half's start 1800.
    EXPECT_TRUE(event.IsChallengeModeUnlock(user, 1900));

    // An event type without challenges, or one the table lacks, never opens them.
    event.eventTypeId = 2;
    // Time and cleared stages are the same as in the passing check before, so the event type alone
    // closes the modes.
    EXPECT_FALSE(event.IsChallengeModeUnlock(user, 1900));
    event.eventTypeId = 99;
    EXPECT_FALSE(event.IsChallengeModeUnlock(user, 1900));

    // Without an installed user state nothing is cleared.
    UserData::ResetInstance();
    // Type 1 is put back so that the missing clears are the one reason left for the refusal. The
    // overload without a user argument reads the installed state.
    event.eventTypeId = 1;
    EXPECT_FALSE(event.IsChallengeModeUnlock(1900));
}

}  // namespace
}  // namespace Vesk::Api
