// The mission, mailbox, notice, review, item and daily-shop services against the real server: each call is applied
// through the game's own rules, and afterwards the server's users/show agrees with the client's state.

#include <memory>

#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/ItemApiService.h"
#include "api/MissionApiService.h"
#include "api/ShopApiService.h"
#include "api/TowerApiService.h"
#include "data/api/MissionApi.h"
#include "data/master/MissionTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/Mailbox.h"
#include "harness/OneLaw.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

// One time base for the file: calls and checks use T or T plus whole minutes, so stamps can be
// compared exactly instead of within a margin.
constexpr int64_t T = ServerTest::START_TIME;

// Adds to the API fixture the steps these tests share: receiving a mission on both sides,
// comparing the mission lists, and putting items into the account.
class MissionMailAndItemServicesTest : public ApiTest {
protected:
    /// Receives a mission through the service, then adds its reward as the mission page does.
    void Receive(int32_t missionId, int64_t time) {
        auto call = MissionApiService::MissionReceive(Network(), missionId, Timestamp::FromUnixMilliseconds(time));
        Succeed(call, "mission/receive");
        // The answer carries a success flag of its own, checked apart from the success of the
        // call.
        EXPECT_TRUE(call.result->success.value());
        // The mission id must have a row in the mission table, since the result is dereferenced to
        // work out the reward.
        const auto row = MissionDataHolder::Instance().Find(missionId);
        // The service call leaves the reward to its caller. Without this step the client would
        // lack what the server has already given, and the comparison after it would differ.
        MissionDataLogic::ReceiveMissionReward(*_user, {missionId}, MissionDataLogic::MissionToRewardData(*row),
                                               Timestamp::FromUnixMilliseconds(time));
    }

    // The mission lists get a comparison of their own on top of CheckLaw. The server's lists are
    // fetched into a separate record, so the client's state is compared and not overwritten. The
    // time must be the one the client's state has reached.
    void CheckMissions(int64_t time, const std::string& call) {
        CheckLaw(time, call);
        Api::MissionShowApiReq show;
        show.showTime = time;
        ExpectSameMissions(*_user, *Send(show).record, call);
    }

    // Replaces the account's whole item list; items held before are dropped, not added to. The
    // reload afterwards brings the edited list into the client, so pointers into the old state
    // should not be kept across this call.
    void GiveItems(nlohmann::json items) {
        EditAccount(
            [&](const std::string& text) {
                auto state = nlohmann::json::parse(text);
                state["show"]["itemList"] = items;
                return state.dump();
            },
            T);
        Reload(T);
    }
};

TEST_F(MissionMailAndItemServicesTest, MissionsAreReceivedAlongTheirChainAndMailsOnce) {
    CompleteTutorialThroughService();
    auto show = MissionApiService::MissionShow(Network());
    Succeed(show, "mission/show");
    // The size is asserted first because the checks further down index element 0.
    ASSERT_EQ(_user->missionInfo.size(), 1u);
    ASSERT_EQ(_user->dailyMissionInfo.size(), 1u);
    EXPECT_EQ(_user->lastDailyMissionGetTime.ToUnixMilliseconds(), T) << "stamped with the show time sent";

    WinThroughServices(1102, 1, T);
    CheckMissions(T + MINUTE, "a win that clears missions 1 and 101");
    // Mission 1 leaves the list and mission 2 takes its place, so the size stays 1 while the id
    // changes.
    Receive(1, T + MINUTE);
    ASSERT_EQ(_user->missionInfo.size(), 1u);
    EXPECT_EQ(_user->missionInfo[0].id, 2) << "a normal mission with a successor gives way to it";
    Receive(101, T + MINUTE);
    ASSERT_EQ(_user->dailyMissionInfo.size(), 1u);
    EXPECT_TRUE(_user->dailyMissionInfo[0].received) << "a daily mission stays, received";
    CheckMissions(T + MINUTE, "mission/receive");

    // Mission 2's 60 tickets pass the limit of 50: the server mails them.
    SetTime(T + 2 * MINUTE);
    auto levelUp = TowerApiService::TowerLevelup(Network(), 1, 1);
    Succeed(levelUp, "tower/levelup");
    // The level-up call does not count towards the mission on the client, so the progress is added
    // by hand before mission 2 is received.
    MissionDataLogic::AddTowerLevelupCountMissionProgress(*_user);
    Receive(2, T + 3 * MINUTE);
    // The reward is not split: 0 + 60 is over 50, so none of the 60 tickets is added here and all
    // of them go to the mailbox.
    EXPECT_EQ(_user->gachaTicket.value(), 0);
    ASSERT_EQ(_user->missionInfo.size(), 1u);
    EXPECT_TRUE(_user->missionInfo[0].received) << "the last of a chain stays, received";
    CheckMissions(T + 3 * MINUTE, "a reward past its limit");

    SetTime(T + 4 * MINUTE);
    auto mails = MailBoxApiService::MailboxShow(Network());
    Succeed(mails, "mailbox/show");
    ASSERT_EQ(_user->mailBox.size(), 1u);
    EXPECT_TRUE(_user->existsSomethingInMailbox.value());
    // A copy, because ReceiveMail below changes the user state that holds the original.
    const Api::Mailbox mail = _user->mailBox[0];
    auto receive = MailBoxApiService::MailboxReceive(Network(), {mail.mailboxId}, T + 4 * MINUTE);
    Succeed(receive, "mailbox/receive");
    EXPECT_EQ(_user->mailBox.size(), 1u) << "the present box applies the mails itself";
    // Applies the mail on the client, which the service call has left undone, as the unchanged
    // mailbox size shows. The reward is built from the mail's own item id and amount, and CheckLaw
    // then compares the result with the server.
    UserDataLogic::ReceiveMail(*_user, {mail}, {ItemCountData::CreateWithItemIdAndCount(mail.itemId, mail.amount)},
                               T + 4 * MINUTE);
    CheckLaw(T + 4 * MINUTE, "mailbox/receive");

    auto history = MailBoxApiService::MailboxHistoryShow(Network());
    Succeed(history, "mailbox/history/show");
    ASSERT_EQ(_user->mailBoxHistory.size(), 1u);
    // The amount is the full 60, which confirms that the reward went through the mailbox in one
    // piece.
    EXPECT_EQ(_user->mailBoxHistory[0].amount, 60);
    // Asks the server again: a mail that has been received must not be offered a second time.
    auto empty = MailBoxApiService::MailboxShow(Network());
    Succeed(empty, "mailbox/show");
    EXPECT_TRUE(_user->mailBox.empty());
    EXPECT_FALSE(_user->existsSomethingInMailbox.value()) << "an empty mailbox clears the badge";
}

TEST_F(MissionMailAndItemServicesTest, NoticeAndReviewAreKept) {
    auto notice = NoticeApiService::NoticeShow(Network());
    Succeed(notice, "notice/show");
    // Only the start of the address is compared, because the port is not a constant.
    EXPECT_TRUE(_user->noticeUrl.starts_with("http://127.0.0.1:")) << _user->noticeUrl;
    // This test does not complete the tutorial, unlike the mission test above, and the flag
    // depends on that.
    EXPECT_FALSE(_user->noticeForceDisplay) << "not during the tutorial";
    EXPECT_EQ(_user->noticeLastAccessed, T);

    auto review = ReviewApiService::ReviewCheck(Network());
    Succeed(review, "review/check");
    EXPECT_TRUE(_user->review.value());
    CheckLaw(T, "review/check");
}

TEST_F(MissionMailAndItemServicesTest, ItemsAreSpentBeforeSendingAndTheBoostIsKept) {
    // Two boosts and one coupon, so that one use leaves a boost to count (2 - 1 = 1).
    GiveItems(nlohmann::json::array({{{"id", 501}, {"amount", 2}}, {{"id", 301}, {"amount", 1}}}));
    auto boost = ItemApiService::UseCoinBankBoostItem(Network(), 501, 1, Timestamp::FromUnixMilliseconds(T));
    Succeed(boost, "item/boost-item/use");
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(*_user, 501), 1);
    ASSERT_EQ(_user->boostItemLogList.size(), 1u);
    // The boost is logged with its end and not its length: used at T, it runs until 60 minutes
    // later.
    EXPECT_EQ(_user->boostItemLogList[0].endTime, T + 60 * MINUTE);
    CheckLaw(T, "item/boost-item/use");

    // A coupon for tower 1's medals names them by the server's medal id, and the caller's record keeps it.
    auto medals = std::make_shared<ItemCountData>(ItemType::TowerMedal, 1, 10);
    auto coupon = ItemApiService::UseMedalCouponItem(Network(), 301, medals, Timestamp::FromUnixMilliseconds(T));
    Succeed(coupon, "item/medal-coupon/use");
    // The record was made with id 1 and comes back with 200001. The count on the next line is
    // still looked up by the tower's id, so the two ids must not be mixed up.
    EXPECT_EQ(medals->id, 200001);
    EXPECT_EQ(UserDataLogic::GetItemCount(*_user, ItemType::TowerMedal, 1), 10);
    CheckLaw(T, "item/medal-coupon/use");
}

TEST_F(MissionMailAndItemServicesTest, TheDailyShopCountsItsPurchasesAndChargesOnlyPaidRows) {
    // Gives 100 jewels, the starting point for the prices checked below.
    GrantAndReload(0, 100, 0, 0, T);
    WinThroughServices(1102, 1, T);
    SetTime(T + 2 * MINUTE);
    ShopData stamina;
    stamina.productId = 1;
    stamina.price = 20;
    // One purchase holds 10 stamina, so a count of 2 gives 20.
    stamina.itemData = ItemCountData(ItemType::Stamina, 4, 10);
    const int32_t staminaBefore = _user->stamina.value();
    auto buy = ShopApiService::ShopDailyBuy(Network(), stamina, 2, T + 2 * MINUTE, false, false);
    Succeed(buy, "shop/daily/buy");
    // Two purchases at 20 jewels take 40 from the 100.
    EXPECT_EQ(_user->jewel.value(), 60);
    EXPECT_EQ(_user->stamina.value(), staminaBefore + 20);
    CheckLaw(T + 2 * MINUTE, "shop/daily/buy");

    ShopData coins;
    coins.productId = 2;
    coins.price = 0;
    // The row is marked as a video row and the call passes true for its video argument; here the
    // two agree.
    coins.movie = true;
    coins.itemData = ItemCountData(ItemType::Coin, 1, 100);
    // Read just before the call, so the difference of 100 belongs to this purchase alone.
    const int32_t coinsBefore = _user->coin.value();
    auto video = ShopApiService::ShopDailyBuy(Network(), coins, 1, T + 2 * MINUTE, true, false);
    Succeed(video, "shop/daily/buy by video");
    EXPECT_EQ(_user->coin.value(), coinsBefore + 100);
    EXPECT_EQ(_user->jewel.value(), 60) << "a video row costs nothing";
    CheckLaw(T + 2 * MINUTE, "shop/daily/buy by video");
}

}  // namespace

}  // namespace Vesk::Testing
