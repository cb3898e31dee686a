// The rules of the mission page and the present box on the shipped tables: the mission list's order, how one run's
// mission rewards merge under the holding limits, and which mails receive-all takes.

#include <gtest/gtest.h>

#include "data/api/KeptRecords.h"
#include "data/master/MissionTables.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "events/mission/MissionPage.h"
#include "events/present/MailboxPopup.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;

constexpr int32_t COIN_LIMIT = 999999999;

class MissionAndMailRulesTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        _user = UserData::Instance();
        ASSERT_NE(_user, nullptr);
    }

    static std::shared_ptr<const MissionData> Row(int32_t id) { return MissionDataHolder::Instance().Find(id); }

    std::shared_ptr<UserData> _user;
};

TEST_F(MissionAndMailRulesTest, RowsAreOrderedUnreceivedThenClearedThenLimitedThenById) {
    // 201: cleared; 202: cleared and received; 304: limited, not cleared; 305: limited and cleared.
    _user->missionInfo = {{.id = 201, .progress = 10}, {.id = 202, .progress = 30, .received = true}};
    _user->eventNormalMissionInfo = {{.id = 304, .progress = 1}, {.id = 305, .progress = 30}};
    const MissionRows sorted = MissionListScript::Sorted({Row(202), Row(304), Row(201), Row(305)});
    std::vector<int32_t> ids;
    for (const auto& row : sorted) {
        ids.push_back(row->id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{305, 201, 304, 202}));
}

TEST_F(MissionAndMailRulesTest, MissionRewardsMergeAndStopAtTheHoldingLimitOfWhatTheRunHolds) {
    // Mission 1 gives 1000 coins; the player has room for 1500.
    _user->coin.SetValue(COIN_LIMIT - 1500);
    const auto row = Row(1);
    const Timestamp now = Clock::Now();
    std::vector<ItemCountData> rewards;
    EXPECT_FALSE(MissionPageScript::AddDirectReceivableMissionRewards(*_user, *row, rewards, now));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].count, 1000);
    // The second 1000 would pass the limit on top of what the run already holds: left out, the first one stays.
    EXPECT_TRUE(MissionPageScript::AddDirectReceivableMissionRewards(*_user, *row, rewards, now));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].count, 1000);

    // With room for both they merge into one entry.
    _user->coin.SetValue(0);
    rewards.clear();
    EXPECT_FALSE(MissionPageScript::AddDirectReceivableMissionRewards(*_user, *row, rewards, now));
    EXPECT_FALSE(MissionPageScript::AddDirectReceivableMissionRewards(*_user, *row, rewards, now));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].count, 2000);

    // Alone past the limit: nothing is listed.
    _user->coin.SetValue(COIN_LIMIT - 10);
    rewards.clear();
    EXPECT_TRUE(MissionPageScript::AddDirectReceivableMissionRewards(*_user, *row, rewards, now));
    EXPECT_TRUE(rewards.empty());
}

Api::Mailbox Mail(int32_t id, int32_t itemId, int32_t amount) {
    Api::Mailbox mail;
    mail.mailboxId = {.id = id, .type = 1};
    mail.itemId = itemId;
    mail.amount = amount;
    return mail;
}

TEST_F(MissionAndMailRulesTest, ReceiveAllTakesEachItemInOrderUntilItsFirstMailOverTheLimit) {
    const std::vector<Api::Mailbox> candidates = {Mail(1, 1, 100), Mail(2, 4, 10), Mail(3, 1, 5000), Mail(4, 1, 50),
                                                  Mail(5, 2, 30)};
    const int64_t now = Clock::NowUnixMilliseconds();
    auto ids = [](const std::vector<Api::Mailbox>& mails) {
        std::vector<int32_t> each;
        each.reserve(mails.size());
        for (const auto& mail : mails) {
            each.push_back(mail.mailboxId.id);
        }
        return each;
    };
    struct Case {
        int32_t coinRoom;
        bool staminaExclusion;
        std::vector<int32_t> chosen;
        bool limitReached;
    };
    const Case cases[] = {
        // 100 + 5000 passes the room: the coin group stops there, and the 50 after it stays too; stamina is left.
        {5000, true, {1, 5}, true},
        // Room for everything, the switch off: every mail, grouped by item in the order each item first comes.
        {100000, false, {1, 3, 4, 2, 5}, false},
        // No room for the first coins: the whole coin group stays.
        {50, false, {2, 5}, true},
    };
    for (const Case& each : cases) {
        _user->coin.SetValue(COIN_LIMIT - each.coinRoom);
        const auto choice = MailboxPopupScript::ChooseAllReceive(*_user, candidates, each.staminaExclusion, now);
        EXPECT_EQ(ids(choice.chosen), each.chosen) << "room " << each.coinRoom;
        EXPECT_EQ(choice.limitReached, each.limitReached) << "room " << each.coinRoom;
    }
}

TEST_F(MissionAndMailRulesTest, MailsOfOneItemMergeAndTowersThatCannotAllBeKeptAreNoted) {
    const auto rewards =
        MailboxPopupScript::GetRewardListFromMailDatas({Mail(1, 1, 100), Mail(2, 2, 30), Mail(3, 1, 5)});
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].itemType, ItemType::Coin);
    EXPECT_EQ(rewards[0].count, 105);
    EXPECT_EQ(rewards[1].count, 30);

    const int32_t owned = _user->tower.begin()->first;
    int32_t notOwned = 1;
    while (_user->tower.contains(notOwned)) {
        ++notOwned;
    }
    const std::vector<ItemCountData> towers = {ItemCountData(ItemType::Tower, owned, 1),
                                               ItemCountData(ItemType::Tower, notOwned, 2),
                                               ItemCountData(ItemType::Tower, notOwned + 1000, 1)};
    const auto notes = MailboxPopupScript::GetEachReceiveItemNote(*_user, towers);
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes.contains(&towers[0])) << "a tower already owned";
    EXPECT_TRUE(notes.contains(&towers[1])) << "two of one tower";
    EXPECT_FALSE(notes.contains(&towers[2]));
}

}  // namespace
}  // namespace Vesk
