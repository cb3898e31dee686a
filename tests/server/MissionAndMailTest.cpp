// Missions and the mailbox: the server counts what the client counts, hands over the next missions of a chain,
// pays rewards within the holding limits and mails the rest, once.

#include <nlohmann/json.hpp>

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/api/IapApi.h"
#include "data/api/MissionApi.h"
#include "data/api/ProgressApi.h"
#include "data/api/ShopApi.h"
#include "data/master/MasterTables.h"
#include "data/master/MissionTables.h"
#include "data/user/Mailbox.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StorePurchases.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// The same instant that the harness sets on the server's test clock at each start, so the times
// written into requests here and the server's own time begin together.
constexpr int64_t T = ServerTest::START_TIME;

// Keeps the client's half of the mission rules beside the server. A helper sends the call first
// and then changes _user by the client's rules, so that CheckBoth can hold the two results against
// each other.
class MissionAndMailTest : public GameTest {
protected:
    Api::MissionShowApiRes ShowMissions(int64_t time) {
        Api::MissionShowApiReq request;
        request.showTime = time;
        const auto reply = Send(request);
        EXPECT_EQ(reply.status, 200) << reply.message;
        // A refused call has already failed the expectation above; empty lists let the test run on
        // to its other checks instead of reading a record that is not there.
        return reply.record.value_or(Api::MissionShowApiRes{});
    }

    /// mission/show applied as the client's service applies it.
    void FetchMissions(int64_t time) {
        const auto shown = ShowMissions(time);
        MissionDataLogic::SetDailyMissionList(*_user, shown.daily);
        MissionDataLogic::SetNormalMissionList(*_user, shown.normal);
        MissionDataLogic::SetEventDailyMissionList(*_user, shown.eventMission.daily);
        MissionDataLogic::SetEventNormalMissionList(*_user, shown.eventMission.normal);
        _user->lastDailyMissionGetTime = At(time);
    }

    /// mission/receive and the reward, as the client's service and mission page apply them.
    int ReceiveMission(int32_t missionId, int64_t time) {
        Api::MissionReceiveApiReq request;
        request.missionId = missionId;
        request.receiveTime = time;
        const auto reply = Send(request);
        // A refusal leaves before _user is touched, so a test can send a receive that must fail
        // and still compare both sides afterwards.
        if (reply.status != 200) {
            return reply.status;
        }
        const auto row = MissionDataHolder::Instance().Find(missionId);
        auto& list =
            MissionDataLogic::GetMissionList(*_user, static_cast<MissionDataLogic::MissionCategory>(row->category));
        const bool chain = row->category == 8 || row->category == 9;
        // A mission of category 8 or 9 gives its place to its successors, while any other mission,
        // or the last of a chain, stays listed as received. Receiving mission 1 turns the normal
        // list {1} into {2}, still one entry; receiving the daily mission 101 leaves it in its
        // list with the received flag set.
        if (chain && !reply.record->nextMissions.empty()) {
            std::erase_if(list, [&](const auto& each) { return each.id == missionId; });
        } else {
            MissionDataLogic::GetMissionInfo(*_user, missionId)->received = true;
        }
        // The successors join the list of the mission just received, with the progress the server
        // gave them, which need not be zero.
        for (const auto& next : reply.record->nextMissions) {
            list.push_back(next);
        }
        MissionDataLogic::ReceiveMissionReward(*_user, {missionId}, MissionDataLogic::MissionToRewardData(*row),
                                               At(time));
        return 200;
    }

    // Needs a state whose mission lists were fetched since the last Relogin, as a login from
    // users/show makes a new _user.
    void CheckBoth(int64_t time, const std::string& call) {
        CheckLaw(time, call);
        ExpectSameMissions(*_user, ShowMissions(time), call);
    }
};

// Follows mission 1 (one clear, then mission 2) and the daily mission 101 through one win at stage
// 1102. Mission 2 requires mission 1 and so is not listed at first. The refused receives in
// between must change nothing, which the later CheckBoth would show.
TEST_F(MissionAndMailTest, MissionsAreCountedReceivedOnceAndFollowedByTheirChain) {
    CompleteTutorial(T);
    FetchMissions(T);
    ASSERT_EQ(_user->missionInfo.size(), 1u);
    EXPECT_EQ(_user->missionInfo[0].id, 1) << "only the first of a chain is listed";
    ASSERT_EQ(_user->dailyMissionInfo.size(), 1u);

    EXPECT_EQ(ReceiveMission(1, T), 400) << "not cleared yet";
    // One point of shield is enough here, because these missions count the clear and not its
    // stars. Win moves the client's mission progress along with the server's.
    Win(1102, 1, 0, T);
    CheckBoth(T + MINUTE, "a win that clears missions 1 and 101");
    EXPECT_EQ(_user->missionInfo.at(0).progress, 1);

    ASSERT_EQ(ReceiveMission(1, T + MINUTE), 200);
    EXPECT_EQ(ReceiveMission(1, T + MINUTE), 400) << "a second receive";
    ASSERT_EQ(_user->missionInfo.size(), 1u);
    EXPECT_EQ(_user->missionInfo[0].id, 2) << "the chain goes on";
    ASSERT_EQ(ReceiveMission(101, T + MINUTE), 200);
    EXPECT_EQ(ReceiveMission(101, T + MINUTE), 400);
    EXPECT_EQ(ReceiveMission(999, T + MINUTE), 400) << "no such mission";
    CheckBoth(T + 2 * MINUTE, "receiving missions 1 and 101");

    // The next game day starts the daily missions over, on both sides.
    FetchMissions(T + DAY);
    // The list fetched at T + DAY has replaced the one in which mission 101 stood at progress 1
    // and received.
    EXPECT_EQ(_user->dailyMissionInfo.at(0).progress, 0);
    EXPECT_FALSE(_user->dailyMissionInfo.at(0).received);
    CheckBoth(T + DAY, "a new game day");
}

// Mission 2 pays 60 of item 7, whose limit is 50, so the reward goes to the mailbox as a whole and
// the holding stays at 0. Receiving the mail then fills the holding up to 50. The tutorial comes
// first because tower 1 may reach level 2 only once the player is level 2.
TEST_F(MissionAndMailTest, ARewardPastItsLimitComesByMailAndIsReceivedOnce) {
    CompleteTutorial(T);
    FetchMissions(T);
    Win(1102, 1, 0, T);
    ASSERT_EQ(ReceiveMission(1, T + MINUTE), 200);

    Api::TowerLevelupApiReq levelup;
    levelup.id = 1;
    levelup.newLevel = 2;
    levelup.coinCost = 20;
    levelup.levelUpTime = T + 2 * MINUTE;
    ASSERT_EQ(Send(levelup).status, 200);
    TowerDataLogic::TowerLvUp(*_user, 1, 1);
    // Mission 2 counts tower level-ups. Win does this counting for battles, but a call sent by
    // hand needs its client-side step written out, or the two mission lists would part.
    MissionDataLogic::AddTowerLevelupCountMissionProgress(*_user);
    ASSERT_EQ(ReceiveMission(2, T + 3 * MINUTE), 200);
    EXPECT_EQ(_user->gachaTicket.value(), 0) << "60 tickets pass the limit of 50; the client adds none";
    CheckBoth(T + 3 * MINUTE, "a reward past its limit");

    Api::MailboxShowApiReq show;
    show.showTime = T + 3 * MINUTE;
    const auto mails = Send(show);
    ASSERT_EQ(mails.status, 200);
    ASSERT_EQ(mails.record->mailboxs.size(), 1u);
    // Checked by the size above, since an empty mailbox would make the index invalid.
    const auto mail = mails.record->mailboxs[0];
    EXPECT_EQ(mail.itemId, 7);
    EXPECT_EQ(mail.amount, 60);
    EXPECT_NE(mail.message.find("holding limit"), std::string::npos) << "in the user's language: " << mail.message;
    _user->mailBox = mails.record->mailboxs;

    Api::MailboxReceiveApiReq receive;
    receive.mailboxIds = {mail.mailboxId};
    receive.receiveTime = T + 4 * MINUTE;
    ASSERT_EQ(Send(receive).status, 200);
    // The client is handed the full 60 and has to cut it by its own rule; CheckLaw below then
    // compares its 50 with the server's 50.
    UserDataLogic::ReceiveMail(*_user, {mail}, {ItemCountData::CreateWithItemIdAndCount(7, 60)}, T + 4 * MINUTE);
    EXPECT_EQ(Send(receive).status, 400) << "a second receive";
    receive.mailboxIds = {{.id = 77, .type = 1}};
    EXPECT_EQ(Send(receive).status, 400) << "an unknown mail";
    CheckLaw(T + 4 * MINUTE, "mailbox/receive");
    EXPECT_EQ(Show(T + 4 * MINUTE).coreData.gachaTicket, 50);

    Api::MailboxHistoryShowApiReq history;
    const auto past = Send(history);
    ASSERT_EQ(past.status, 200);
    ASSERT_EQ(past.record->histories.size(), 1u);
    // The history keeps the 60 that the mail carried, not the 50 that the holding could take.
    EXPECT_EQ(past.record->histories[0].amount, 60);
    // The request still carries T + 3 * MINUTE, the time at which it listed the mail before, so
    // the mail is gone because it was received and not because time went on.
    EXPECT_TRUE(Send(show).record->mailboxs.empty());
}

TEST_F(MissionAndMailTest, CrownMissionsCountTheStagesWithAnExtraLevelCleared) {
    // The fixture's missions with a chain of crown missions: one crown, then two.
    _content.WriteTable("mission.json",
                        TableRows({
                            R"("id": 1, "category": 8, "type": 1, "target_number": 1, "reward_coin": 100)",
                            R"("id": 301, "category": 8, "type": 56, "target_number": 1, "reward_jewel": 50)",
                            R"("id": 302, "category": 8, "type": 56, "target_number": 2, "required_mission_id": 301,
                              "reward_jewel": 100)",
                        }));
    // The server has read the old table and this process may hold it too. Dropping the cached
    // tables and starting a new server puts both on the rewritten missions. Start also makes a new
    // GameClient, hence the new account, the login and the Relogin that fills _user from it.
    MasterTables::ClearAll();
    Start();
    _client->CreateAndLogin();
    Relogin(T);
    CompleteTutorial(T);
    FetchMissions(T);
    const auto crowns = [&](int32_t missionId) { return MissionDataLogic::GetMissionProgress(*_user, missionId); };
    EXPECT_EQ(crowns(301), 0);

    Win(1102, 1, 0, T);
    // The client does not count crowns itself, so the progress has to be fetched again after a win
    // before crowns can show a change.
    FetchMissions(T + MINUTE);
    EXPECT_EQ(crowns(301), 0) << "a win without an extra level earns no crown";
    EXPECT_EQ(ReceiveMission(301, T + MINUTE), 400);

    Win(1102, 1, 1, T + 2 * MINUTE);
    // Extra levels 1 and 2 of the same stage 1102 are both cleared by now, yet they make one crown
    // together.
    Win(1102, 1, 2, T + 4 * MINUTE);
    FetchMissions(T + 6 * MINUTE);
    EXPECT_EQ(crowns(301), 1) << "a stage gives one crown, whatever its extra levels";
    ASSERT_EQ(ReceiveMission(301, T + 6 * MINUTE), 200);
    EXPECT_EQ(crowns(302), 1) << "the next crown mission starts from the crowns already held";
    EXPECT_EQ(ReceiveMission(302, T + 6 * MINUTE), 400);

    // Stage 1201 is a second stage with an extra level cleared, which brings mission 302 to its
    // target of 2.
    Win(1201, 1, 1, T + 7 * MINUTE);
    FetchMissions(T + 9 * MINUTE);
    EXPECT_EQ(crowns(302), 2);
    EXPECT_EQ(ReceiveMission(302, T + 9 * MINUTE), 200);
    CheckBoth(T + 9 * MINUTE, "the crown missions");
}

TEST_F(MissionAndMailTest, AVideoTheMonthlyPassSkipsCountsForTheVideoMissionAsTheClientCountsIt) {
    _content.WriteTable("mission.json",
                        TableRows({
                            R"("id": 1, "category": 8, "type": 1, "target_number": 1, "reward_coin": 100)",
                            R"("id": 401, "category": 8, "type": 6, "target_number": 5, "reward_jewel": 50)",
                        }));
    MasterTables::ClearAll();
    Start();
    _client->CreateAndLogin();
    Relogin(T);
    CompleteTutorial(T);
    // The pass is written into the stored account instead of being bought. EditAccount restarts
    // the server and logs in again, so _user learns of the pass from users/show like any client.
    EditAccount(
        [](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            state["show"]["iapStatus"]["iapMonthlyPassStatus"] = {{"isActive", true}, {"expiredAt", T + DAY}};
            return state.dump();
        },
        T);
    ASSERT_TRUE(UserDataLogic::IsMonthlyPassActive(*_user, T + MINUTE));
    // Has to follow EditAccount, whose Relogin replaces _user and with it any lists fetched
    // earlier.
    FetchMissions(T);
    const auto videos = [&] { return MissionDataLogic::GetMissionProgress(*_user, 401); };
    ASSERT_EQ(videos(), 0);

    // The daily shop's video product and a video store product, both skipped by the pass: the client counts each.
    Api::ShopDailyBuyApiReq daily;
    // Row 2 of the daily shop is the product marked as a movie, so the call counts as a video
    // although the pass skips it.
    daily.dailyShopId = 2;
    daily.count = 1;
    daily.buyTime = T + MINUTE;
    daily.videoSkipped = true;
    ASSERT_EQ(Send(daily).status, 200);
    MissionDataLogic::AddWatchAdCountMissionProgress(*_user);
    Api::IapShopAndroidApiReq store;
    store.caller = 1;
    store.callTime = T + MINUTE;
    store.receipt.productId = "video_91";
    store.videoSkipped = true;
    ASSERT_EQ(Send(store).status, 200);
    MissionDataLogic::AddWatchAdCountMissionProgress(*_user);
    // The coin bank counts a watched video only, on both sides.
    Api::CoinBankOpenApiReq bank;
    bank.receiveTime = T + MINUTE;
    bank.videoSkipped = true;
    ASSERT_EQ(Send(bank).status, 200);
    // Three calls were sent but two are counted: the shop and the store product add one each, the
    // skipped coin bank none.
    EXPECT_EQ(videos(), 2);
    // Only the missions are compared. The coins and jewels these calls pay are not applied to
    // _user, so CheckLaw would report them as differences.
    ExpectSameMissions(*_user, ShowMissions(T + MINUTE), "videos skipped by the monthly pass");

    // A watched one counts the same.
    bank.receiveTime = T + 2 * MINUTE;
    // The request object is used again, so the skip flag has to be taken back before the watched
    // flag is set.
    bank.videoSkipped = false;
    bank.videoWatched = true;
    ASSERT_EQ(Send(bank).status, 200);
    MissionDataLogic::AddWatchAdCountMissionProgress(*_user);
    EXPECT_EQ(videos(), 3);
    ExpectSameMissions(*_user, ShowMissions(T + 2 * MINUTE), "a watched video");
}

}  // namespace

}  // namespace Vesk::Testing
