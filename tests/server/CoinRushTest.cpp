// Coin rush: unlocking, the day's plays, the raw coins boosted on the server as on the client, and more plays.

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/BattleApi.h"
#include "data/user/BattleRewards.h"
#include "data/user/CoinRush.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// The start falls at 09:00 UTC and the game day turns at 04:00, so the minute offsets below stay
// within one game day and T + DAY lands in the next.
constexpr int64_t T = ServerTest::START_TIME;

class CoinRushTest : public GameTest {
protected:
    // Returns the bare HTTP status, so a refused start can be expected as 400 without ending the
    // test.
    int Start(int64_t time) {
        Api::CoinRushStartApiReq start;
        start.coinRushId = 1;
        start.startTime = time;
        return Send(start).status;
    }

    /// A won coin rush, applied as the client's service applies it (no campaign, no monthly pass here).
    int WinWith(int32_t coin, int64_t time) {
        Api::CoinRushWinApiReq win;
        win.coinRushId = 1;
        win.coin = coin;
        win.endTime = time;
        const auto reply = Send(win);
        // A refused win returns before `_user` is touched, so the local copy changes only for wins
        // the server accepted.
        if (reply.status != 200) {
            return reply.status;
        }
        Api::BattleWinApiRes local;
        local.battleReward.xp = 5;
        // The raw coins go in here, the same number that was sent; any boost is left to
        // AddBattleReward.
        local.battleReward.coin = coin;
        local.clearEvaluation = 1;
        // The day's counters are copied from the reply, while the reward below is worked out
        // locally.
        UserDataLogic::SetCoinRushStatus(*_user, reply.record->coinRushTodayStatus, At(time));
        UserDataLogic::AddBattleReward(*_user, 5001, local, 0, time, time);
        return 200;
    }

    // Exactly one of the two ways to pay is set: true means jewels, false means a watched video.
    int Recover(bool jewel, int64_t time) {
        Api::CoinRushRecoveryApiReq recovery;
        recovery.jewelUsed = jewel;
        recovery.videoWatched = !jewel;
        recovery.recoveryTime = time;
        return Send(recovery).status;
    }
};

TEST_F(CoinRushTest, PlaysAreCountedByGameDayAndCoinsPaidAsTheClientPaysThem) {
    EXPECT_EQ(Start(T), 400) << "its unlock stage is not cleared";
    Win(1102, 1, 0, T);
    ASSERT_EQ(Start(T + 2 * MINUTE), 200);
    EXPECT_EQ(WinWith(1001, T + 3 * MINUTE), 400) << "more than the coin rush holds";
    // The refused 1001 leaves the run open, so this win needs no second start.
    ASSERT_EQ(WinWith(500, T + 3 * MINUTE), 200);
    CheckLaw(T + 3 * MINUTE, "coinrush/win");
    EXPECT_EQ(Show(T + 3 * MINUTE).stageStatusList.size(), 2u) << "the coin rush stage counts as cleared";

    ASSERT_EQ(Start(T + 4 * MINUTE), 200);
    ASSERT_EQ(WinWith(10, T + 5 * MINUTE), 200);
    EXPECT_EQ(Start(T + 6 * MINUTE), 400) << "two plays a day";
    EXPECT_EQ(Recover(true, T + 6 * MINUTE), 400) << "no jewels for a play";
    Grant(0, 40, 0, 0, T + 6 * MINUTE);
    ASSERT_EQ(Recover(true, T + 6 * MINUTE), 200);
    EXPECT_EQ(Recover(true, T + 6 * MINUTE), 400) << "one play for jewels a day";
    ASSERT_EQ(Recover(false, T + 6 * MINUTE), 200);
    EXPECT_EQ(Recover(false, T + 6 * MINUTE), 400) << "one play by video a day";
    ASSERT_EQ(Start(T + 7 * MINUTE), 200);
    const auto shown = Show(T + 7 * MINUTE);
    EXPECT_EQ(shown.coreData.jewelFree, 10);
    // Wins are counted, not starts: the third run has begun but is not won, so the count stays at
    // 2.
    EXPECT_EQ(shown.coinRushTodayStatus.clearCount, 2);
    EXPECT_EQ(shown.coinRushTodayStatus.jewelUseCount, 1);
    EXPECT_EQ(shown.coinRushTodayStatus.videoWatchCount, 1);

    const auto nextDay = Show(T + DAY);
    EXPECT_EQ(nextDay.coinRushTodayStatus.clearCount, 0) << "a new game day starts the counters over";
    // Accepted without a recovery, and although yesterday's third run was never finished.
    EXPECT_EQ(Start(T + DAY), 200);
}

}  // namespace

}  // namespace Vesk::Testing
