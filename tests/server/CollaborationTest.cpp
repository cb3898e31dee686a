// The collaboration: its missions listed before it is started, the start's three points, the omikuji, the reward
// track, points for jewels, its shop, and settling it once after it has ended.

#include <map>

#include <nlohmann/json.hpp>

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/api/GachaApi.h"
#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"
#include "data/api/VelmorApi.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"

namespace Vesk::Testing {

namespace {

// Plays one collaboration through the server's calls and compares the status codes and what Show
// gives back with numbers worked out beforehand. The longest test walks a whole life cycle in
// order, from refused draw to settlement, and its steps share one balance of mission points, so
// moving a step changes the numbers after it. The others look at one thing apiece: the purchase
// counts of two shops, a mission followed by the next in its chain, and kills counted both by the
// server and by the game's own logic on _user. A refusal is often followed or preceded by the same
// request succeeding, which ties the refusal to a single condition.
constexpr int64_t T = ServerTest::START_TIME;

class CollaborationTest : public GameTest {
protected:
    /// The tutorial played, then the shipped collaboration started at T.
    void StartAfterTheTutorial() {
        // ASSERT_EQ below returns from this helper alone and needs a void function, so callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE to stop their own test as well.
        CompleteTutorial(T);
        Api::VelmorStartApiReq start;
        start.velmorScheduleId = Show(T).velmorData.id;
        start.startTime = T;
        ASSERT_EQ(Send(start).status, 200);
    }
};

TEST_F(CollaborationTest, ACollaborationIsPlayedAndSettledOnce) {
    const auto shown = Show(T);
    const auto velmor = shown.velmorData;
    ASSERT_NE(velmor.id, 0);
    EXPECT_TRUE(velmor.IsHeld(T));
    EXPECT_EQ(shown.velmorMissionProgressList.size(), 3u) << "one mission of each type, before the start";

    // The same request is sent again unchanged after the start and then accepted, so the missing
    // start is what refuses it here.
    Api::VelmorOmikujiPullApiReq pull;
    pull.omikujiId = 1;
    pull.count = 2;
    pull.pullTime = T;
    EXPECT_EQ(Send(pull).status, 400) << "not started";
    Api::VelmorStartApiReq start;
    start.velmorScheduleId = velmor.id;
    start.startTime = T;
    ASSERT_EQ(Send(start).status, 200);
    // The start is repeated on _user with the game's own logic before CheckLaw runs on the
    // account.
    UserDataLogic::VelmorStart(*_user, velmor);
    CheckLaw(T, "velmor/start");
    EXPECT_EQ(Show(T).velmorStatus.missionPoint, 3);

    const auto drawn = Send(pull);
    ASSERT_EQ(drawn.status, 200);
    EXPECT_EQ(drawn.record->result.size(), 2u);
    // Two points are asked for again while 3 - 2 = 1 is left. The refused draw must take nothing,
    // so the checks below still find 1 left and 2 used.
    pull.count = 2;
    EXPECT_EQ(Send(pull).status, 400) << "one mission point left";
    auto status = Show(T).velmorStatus;
    EXPECT_EQ(status.missionPoint, 1);
    EXPECT_EQ(status.totallyUsedMissionPoint, 2);

    // The reward track goes by the points used, not by the balance: 2 have been used by now,
    // although just 1 is left to spend.
    Vesk::VelmorRewardReceiveApiReq reward;
    reward.velmorRewardId = 1;
    reward.receiveTime = T;
    ASSERT_EQ(Send(reward).status, 200) << "two points used reach the first milestone";
    EXPECT_EQ(Send(reward).status, 400) << "received once";

    Api::VelmorPointBuyApiReq buy;
    buy.count = 2;
    buy.buyTime = T;
    EXPECT_EQ(Send(buy).status, 400) << "no jewels";
    // Twenty jewels are enough for the two points refused a line earlier, and the balance rises
    // from 1 to 1 + 2 = 3. The settlement at the end of the test relies on these 3 points.
    Grant(0, 20, 0, 0, T);
    ASSERT_EQ(Send(buy).status, 200);
    EXPECT_EQ(Show(T).velmorStatus.missionPoint, 3);

    Api::VelmorShopBuyApiReq shop;
    shop.velmorShopId = 1;
    shop.count = 1;
    EXPECT_EQ(Send(shop).status, 400) << "no collaboration event points";
    Api::VelmorMissionReceiveApiReq mission;
    mission.velmorMissionId = 2;
    EXPECT_EQ(Send(mission).status, 400) << "not cleared";

    Api::VelmorEndApiReq end;
    end.velmorScheduleId = velmor.id;
    end.missionPoint = 3;
    EXPECT_EQ(Send(end).status, 400) << "it has not ended";
    // One minute past the closing of the shop, the show offers another schedule. The unsettled
    // status has moved to unprocessedVelmorStatus by then, and velmorStatus is left with schedule
    // id 0.
    const int64_t later = velmor.shopEndTime + MINUTE;
    const auto after = Show(later);
    EXPECT_NE(after.velmorData.id, velmor.id);
    EXPECT_EQ(after.unprocessedVelmorStatus.velmorScheduleId, velmor.id);
    EXPECT_EQ(after.velmorStatus.velmorScheduleId, 0);
    end.endTime = later;
    // One point above the 3 that remain is the smallest excess. Its refusal must not use the
    // settlement up, since the correct figure is accepted right after.
    end.missionPoint = 4;
    EXPECT_EQ(Send(end).status, 400) << "more than it left";
    end.missionPoint = 3;
    const auto settled = Send(end);
    ASSERT_EQ(settled.status, 200);
    // Mission points pay twenty coins each by the settings table, as the client's end message counts them.
    EXPECT_EQ(settled.record->coin, 60);
    // The very request that has just paid 60 coins is sent again; accepting it would pay them
    // twice.
    EXPECT_EQ(Send(end).status, 400) << "settled once";
}

// Both shops are open at T and both know a row 1, so a purchase booked by its row number alone
// could land in the wrong shop's counts. The assertions at the top hold that setting in place;
// without it the test would prove nothing.
TEST_F(CollaborationTest, AShopPurchaseCountsInItsOwnShopOnlyWhileTheThemeShopIsOpenToo) {
    const auto shown = Show(T);
    ASSERT_TRUE(shown.velmorData.IsHeldEventShop(T));
    ASSERT_TRUE(shown.eventData.IsHeldEventShop(T));
    ASSERT_EQ(shown.eventData.eventTypeId, 1) << "the theme shop sells a row numbered 1, as the collaboration's id 1";
    Api::VelmorStartApiReq start;
    start.velmorScheduleId = shown.velmorData.id;
    start.startTime = T;
    ASSERT_EQ(Send(start).status, 200);
    // Event points are written straight into the stored account, so the purchase needs no play to
    // earn them first.
    EditAccount(
        [](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            state["show"]["velmorStatus"]["eventPoint"] = 20;
            return state.dump();
        },
        T);

    Api::VelmorShopBuyApiReq shop;
    shop.velmorShopId = 1;
    shop.count = 1;
    shop.buyTime = T;
    ASSERT_EQ(Send(shop).status, 200);
    const auto after = Show(T);
    // The map goes from shop row to number bought: row 1, bought once.
    EXPECT_EQ(after.velmorShopPurchaseCounts.purchaseCounts, (std::map<int32_t, int32_t>{{1, 1}}));
    EXPECT_TRUE(after.eventShopPurchaseCounts.purchaseCounts.empty()) << "the theme shop's books are its own";
    // The row costs 5 points, 20 - 5 = 15. What is left would pay for another, so the refusal
    // below comes from the row's limit and not from the price.
    EXPECT_EQ(after.velmorStatus.eventPoint, 15);
    EXPECT_EQ(Send(shop).status, 400) << "the collaboration row's limit of one is reached";
}

TEST_F(CollaborationTest, TheServerCountsCollaborationMissionsAndTheirChainsGoOn) {
    ASSERT_NO_FATAL_FAILURE(StartAfterTheTutorial());
    // Exactly the price of the single pull below, which names 300 jewels.
    Grant(0, 300, 0, 0, T);

    Api::VelmorMissionReceiveApiReq mission;
    mission.velmorMissionId = 1;
    mission.receiveTime = T;
    EXPECT_EQ(Send(mission).status, 400) << "no gacha pulled yet";
    Api::GachaPullApiReq pull;
    pull.gachaId = 1;
    pull.count = 1;
    pull.jewel = 300;
    pull.pullTime = T;
    ASSERT_EQ(Send(pull).status, 200);
    ASSERT_EQ(Send(mission).status, 200) << "the pull counted";
    EXPECT_EQ(Send(mission).status, 400) << "received once";
    const auto shown = Show(T);
    EXPECT_EQ(shown.velmorStatus.missionPoint, 5) << "three to begin with and the mission's two";
    // The list is searched for mission 2, since its place in the list is not part of what is
    // tested.
    bool chainMovedOn = false;
    for (const auto& each : shown.velmorMissionProgressList) {
        chainMovedOn = chainMovedOn || each.velmorMissionId == 2;
    }
    EXPECT_TRUE(chainMovedOn) << "the next mission of the type follows";
}

TEST_F(CollaborationTest, WonBattlesCountTheirKillsAsTheGameCountsThem) {
    ASSERT_NO_FATAL_FAILURE(StartAfterTheTutorial());
    // The helper sent the start to the server without applying it to _user, so the login brings
    // the collaboration in before the game's own counting begins.
    Relogin(T);

    // The game counts the enemies destroyed after every won battle, a coin rush's too.
    Api::BattleStartApiReq battle;
    battle.stageId = 1102;
    battle.startTime = T;
    ASSERT_EQ(Send(battle).status, 200);
    Api::BattleWinApiReq win;
    win.stageId = 1102;
    win.startTime = T;
    win.endTime = T + MINUTE;
    win.shieldPoint = 1;
    win.killScore = 7;
    ASSERT_EQ(Send(win).status, 200);
    // The server took the 7 kills from the win request; here the game's logic counts them a second
    // time on _user. Both counts are kept apart until the end of the test.
    VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(*_user, win.killScore);

    Api::CoinRushStartApiReq rush;
    rush.coinRushId = 1;
    // The rush runs from the second to the third minute, after the battle that ended at the first.
    rush.startTime = T + 2 * MINUTE;
    ASSERT_EQ(Send(rush).status, 200);
    Api::CoinRushWinApiReq rushWin;
    rushWin.coinRushId = 1;
    rushWin.coin = 10;
    rushWin.killScore = 5;
    rushWin.endTime = T + 3 * MINUTE;
    ASSERT_EQ(Send(rushWin).status, 200);
    VelmorMissionDataLogic::AddEnemyDestroyMissionProgress(*_user, rushWin.killScore);

    const auto progressOf = [](const std::vector<Api::VelmorMission>& missions) {
        for (const auto& each : missions) {
            if (each.velmorMissionId == 4) {
                return each.progress;
            }
        }
        // A missing mission gives -1, which cannot be mistaken for a mission without progress.
        return -1;
    };
    // The fixed 7 + 5 = 12 comes first: two lists that both lacked mission 4 would agree on -1 and
    // pass the comparison below.
    EXPECT_EQ(progressOf(_user->velmorMissionInfo), 12);
    EXPECT_EQ(progressOf(Show(T + 3 * MINUTE).velmorMissionProgressList), progressOf(_user->velmorMissionInfo))
        << "the server counts the kills the game counted";
}

}  // namespace

}  // namespace Vesk::Testing
