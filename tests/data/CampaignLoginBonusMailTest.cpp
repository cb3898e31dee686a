/*
 * Checks which campaigns run at a given moment, when a login bonus can be received again, and how
 * mails are listed, received and kept as history. The functions under test take the user and the
 * current time as arguments, so most cases simply pass another time in milliseconds. The fixture
 * supplies the campaigns, their schedules and a seven-day bonus group, and puts the tutorial at
 * its end, without which no campaign would show.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/api/KeptRecords.h"
#include "data/master/ShopTables.h"
#include "data/user/Campaigns.h"
#include "data/user/LoginBonus.h"
#include "data/user/Mailbox.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using CampaignType = CampaignData::CampaignType;
using Constants::ChallengeMode;
using Testing::LoadTable;
using Testing::Utc;

class CampaignLoginBonusMailTest : public Testing::UserStateTest {
protected:
    CampaignLoginBonusMailTest() {
        LoadTable<CampaignDataHolder>({R"("id": 1, "campaign_type": 10)", R"("id": 2, "campaign_type": 21)"});
        // Schedules 11 (campaign 1) and 12 (campaign 2) run 1000 <= t < 2000.
        _user->campaignScheduleList = {{11, 2000, 1, 1000}, {12, 2000, 2, 1000}, {13, 5000000, 1, 4000000}};
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        // Login bonus group 3 has 7 days.
        std::vector<std::string> days;
        for (int32_t day = 1; day <= 7; ++day) {
            // Only the inner columns are built here; the loop below wraps each in braces and adds
            // the enabled flag.
            days.push_back(R"("id": )" + std::to_string(day) + R"(, "group": 3, "day": )" + std::to_string(day));
        }
        std::string text = R"({"rows": [)";
        for (std::size_t i = 0; i < days.size(); ++i) {
            // The comma goes before every row but the first. The std::string is needed because two
            // character pointers cannot be added.
            text += (i ? "," : "") + std::string(R"({"enabled": true, )") + days[i] + "}";
        }
        // An EXPECT, since the ASSERT macros contain a return and cannot be used in a constructor.
        EXPECT_TRUE(LoginBonusDataHolder::Instance().Load(text + "]}"));
    }
};

TEST_F(CampaignLoginBonusMailTest, CampaignWindowsAndTypes) {
    // The start counts as inside the window and the end does not: 1000 and 1999 find both
    // campaigns, 2000 finds none.
    EXPECT_EQ(GetHeldingCampaignIds(*_user, 1000), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(GetHeldingCampaignScheduleIds(*_user, 1999), (std::vector<int32_t>{11, 12}));
    EXPECT_TRUE(GetHeldingCampaignIds(*_user, 2000).empty());
    // This query goes on for 15 minutes (900000 ms) after the end, so 899999 past it still counts
    // and 900000 does not. It answers with schedule ids: 11 is the schedule of campaign 1.
    EXPECT_EQ(GetEnabledCampaignIds(*_user, 2000 + 899999, CampaignType::NormalBattle, ChallengeMode::OFF),
              std::vector<int32_t>{11});
    EXPECT_TRUE(GetEnabledCampaignIds(*_user, 2000 + 900000, CampaignType::NormalBattle, ChallengeMode::OFF).empty());
    // Event battles in a challenge mode take no campaign; normal battles do.
    EXPECT_EQ(
        GetHeldingCampaignScheduleIdsWithCampaignType(*_user, 1500, CampaignType::EventHardBattle, ChallengeMode::OFF),
        std::vector<int32_t>{12});
    EXPECT_TRUE(
        GetHeldingCampaignScheduleIdsWithCampaignType(*_user, 1500, CampaignType::EventHardBattle, ChallengeMode::WIMB)
            .empty());
    EXPECT_EQ(
        GetHeldingCampaignScheduleIdsWithCampaignType(*_user, 1500, CampaignType::NormalBattle, ChallengeMode::WIMB),
        std::vector<int32_t>{11});
    EXPECT_EQ(GetHeldingCampaignData(*_user, 1500).size(), 2u);
    EXPECT_TRUE(IsCampaignHelding(*_user, 1500));
    // The remaining time is in seconds: (2000 - 1500) / 1000 = 0.5. A campaign without a schedule
    // has 0 left.
    EXPECT_FLOAT_EQ(GetCampaignRemainingSec(*_user, 1, 1500), 0.5f);
    EXPECT_FLOAT_EQ(GetCampaignRemainingSec(*_user, 7, 1500), 0.0f);

    _user->tutorialPhase.SetValue(TutorialPhase::_52_WAIT_CHOOSER);  // no campaign during the tutorial
    EXPECT_TRUE(GetHeldingCampaignData(*_user, 1500).empty());
    EXPECT_TRUE(
        GetHeldingCampaignScheduleIdsWithCampaignType(*_user, 1500, CampaignType::NormalBattle, ChallengeMode::OFF)
            .empty());
}

TEST_F(CampaignLoginBonusMailTest, LoginBonusTurnsAtItsScheduleTimeOfDay) {
    // The fields are end time, bonus group, schedule id and start time. The id 40 is the key of
    // the received status below, and the 10:00 UTC of the start is the hour at which each bonus
    // day turns.
    const Api::UsersShowApiRes::LoginBonusSchedule schedule{Utc(2026, 5, 1), 3, 40, Utc(2026, 4, 1, 10)};
    _user->loginBonusList = {schedule};
    // The schedule already counts at its exact start, and is gone one millisecond after its end.
    EXPECT_EQ(GetLoginBonusList(*_user, Utc(2026, 4, 1, 10)).size(), 1u);
    EXPECT_TRUE(GetLoginBonusList(*_user, Utc(2026, 5, 1) + 1).empty());
    EXPECT_TRUE(CanReceiveLoginBonus(*_user, schedule, Utc(2026, 4, 5)));  // never received

    struct Case {
        int64_t lastReceived;
        int64_t now;
        bool receivable;
    };
    // A bonus day runs from 10:00 to 10:00 UTC. A receipt at 09:00 still belongs to the day
    // before, so the next one opens an hour later; a receipt at 11:00 blocks until 10:00 the next
    // morning. One made exactly at 10:00 belongs to the new day.
    const Case cases[] = {
        {Utc(2026, 4, 5, 9), Utc(2026, 4, 5, 9, 59), false},  {Utc(2026, 4, 5, 9), Utc(2026, 4, 5, 10), true},
        {Utc(2026, 4, 5, 11), Utc(2026, 4, 6, 9, 59), false}, {Utc(2026, 4, 5, 11), Utc(2026, 4, 6, 10), true},
        {Utc(2026, 4, 5, 10), Utc(2026, 4, 6, 10), true},     {Utc(2026, 4, 5, 10, 30), Utc(2026, 4, 5, 11), false},
    };
    for (const auto& each : cases) {
        _user->loginBonusStatusList[40] =
            std::make_shared<LoginBonusInfo>(Timestamp::FromUnixMilliseconds(each.lastReceived), 2);
        EXPECT_EQ(CanReceiveLoginBonus(*_user, schedule, each.now), each.receivable) << each.lastReceived;
        // The home page records a receipt in the machine's offset; the day still turns at the schedule's UTC time.
        for (const int32_t offset : {-11 * 60, 14 * 60}) {
            // The instant stays the same and only the offset differs. At +14:00 a receipt at 11:00
            // UTC on 5 April reads as 01:00 on the 6th, so taking the day from the local parts
            // would give a wrong answer.
            _user->loginBonusStatusList[40] =
                std::make_shared<LoginBonusInfo>(Timestamp::FromUnixMilliseconds(each.lastReceived, offset), 2);
            EXPECT_EQ(CanReceiveLoginBonus(*_user, schedule, each.now), each.receivable)
                << each.lastReceived << " at offset " << offset;
        }
    }
    // The group has seven days in the table, so a count of 7 closes the bonus however much time
    // has passed.
    _user->loginBonusStatusList[40]->receivedDay.SetValue(7);  // every day of the group received
    EXPECT_FALSE(CanReceiveLoginBonus(*_user, schedule, Utc(2026, 4, 20)));

    LoginBonusSchedule master;
    master.id = 41;
    master.group_id = 3;
    master.start_time = *Timestamp::ParseIso8601("2026-04-01T19:00:00+09:00");  // 10:00 UTC
    _user->loginBonusStatusList[41] = std::make_shared<LoginBonusInfo>(Timestamp::FromDate(2026, 4, 5, 11), 1);
    // The start time here carries +09:00 and reads 19:00, but the day must turn at the same
    // instant, 10:00 UTC.
    EXPECT_FALSE(CanReceiveLoginBonusJson(*_user, master, Utc(2026, 4, 6, 9)));
    EXPECT_TRUE(CanReceiveLoginBonusJson(*_user, master, Utc(2026, 4, 6, 10)));

    // Id 42 has no status yet, so the first receipt creates one and the second raises its count to
    // 2 and moves the last time. An id never received answers 0.
    AddReceivedLoginBonus(*_user, 42, Timestamp::FromDate(2026, 4, 6, 10));
    AddReceivedLoginBonus(*_user, 42, Timestamp::FromDate(2026, 4, 7, 10));
    EXPECT_EQ(GetLoginBonusLastReceivedIndex(*_user, 42), 2);
    EXPECT_EQ(_user->loginBonusStatusList.at(42)->lastReceivedTime, Timestamp::FromDate(2026, 4, 7, 10));
    EXPECT_EQ(GetLoginBonusLastReceivedIndex(*_user, 99), 0);
}

TEST_F(CampaignLoginBonusMailTest, MailboxListsAndReceives) {
    // The id is reused as amount and message, so a mail can be recognised in the results. A
    // mailbox id is a pair of id and type.
    const auto mail = [](int32_t id, int32_t type, int64_t delivered, bool received) {
        Api::Mailbox each;
        each.mailboxId = {id, type};
        each.itemId = 1;
        each.amount = id;
        each.message = "m" + std::to_string(id);
        each.deliverTime = delivered;
        each.received = received;
        return each;
    };
    // Two mails share id 5 and differ in type, so a match on the id alone would take both.
    _user->mailBox = {mail(5, 1, 100, false), mail(3, 1, 200, false), mail(2, 1, 200, false), mail(9, 1, 300, true),
                      mail(5, 2, 50, false)};
    std::vector<int32_t> listed;
    for (const auto& each : GetMailData(*_user)) {
        listed.push_back(each.mailboxId.id);
    }
    // Newest delivery first, and equal times by ascending id: 2 and 3 at 200, then 5 at 100 and
    // the other 5 at 50. Mail 9 is already received and is not listed.
    EXPECT_EQ(listed, (std::vector<int32_t>{2, 3, 5, 5}));

    // The items are passed apart from the mails, and they are what raises the coins: 3 + 5 = 8 in
    // one record.
    const auto history = ReceiveMail(*_user, {mail(3, 1, 200, false), mail(5, 1, 100, false)},
                                     {ItemCountData(ItemType::Coin, 1, 8)}, 777);
    EXPECT_EQ(_user->coin.value(), 8);
    // The returned history is looked up by mail id, 3 and 5, not by position.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(3).message, "m3");
    EXPECT_EQ(history.at(5).receiveTime, 777);
    EXPECT_EQ(_user->mailBox.size(), 3u);  // the mail 5 of the other type stays
    // The flag stays up because unreceived mails remain; it drops once the box is emptied below.
    EXPECT_TRUE(_user->existsSomethingInMailbox.value());
    ReceiveMail(*_user, _user->mailBox, {}, 900);
    EXPECT_TRUE(_user->mailBox.empty());
    EXPECT_FALSE(_user->existsSomethingInMailbox.value());

    const auto sorted = GeMailHistoryData(*_user);
    // Two entries from the first call and three from the second: the second mail with id 5 does
    // not replace the first in the history.
    ASSERT_EQ(sorted.size(), 5u);
    // Latest receipt first: three entries at 900, then m3 and m5 at 777.
    EXPECT_EQ(sorted.front().receiveTime, 900);
    EXPECT_EQ(sorted.back().message, "m5");  // equal times keep their order
    EXPECT_EQ(sorted[3].message, "m3");
}

}  // namespace
}  // namespace Vesk
