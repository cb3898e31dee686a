/*
 * Checks how the coin bank fills with elapsed minutes and how the coin rush counters restart each
 * game day, both on the user record that the fixture supplies. The bank cases pass their times in
 * as offsets from one fixed instant. The coin rush cases set the clock first and install a video
 * availability callback that belongs to no user, so it has to be taken out again at the end.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/api/KeptRecords.h"
#include "data/master/ShopTables.h"
#include "data/user/CoinBank.h"
#include "data/user/CoinRush.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::LoadTable;
using Testing::Utc;

// Rate 5 a minute; bank level 1 holds 100, level 2 is the last. The bank was emptied at t0.
class CoinBankAndRushTest : public Testing::UserStateTest {
protected:
    CoinBankAndRushTest() {
        LoadTable<BankLevelDataHolder>({R"("id": 1, "coin_max": 100)", R"("id": 2, "coin_max": 500)"});
        _user->coinBankLevel.SetValue(1);
        _user->idleTreasureTime = Timestamp::FromUnixMilliseconds(_t0);
    }

    // The log entry holds its end first and its start last, so the arguments are reordered here.
    void Boost(int64_t from, int64_t to, int32_t item = 501) { _user->boostItemLogList.push_back({to, item, from}); }

    const int64_t _t0 = Utc(2026, 4, 10, 12);
};

TEST_F(CoinBankAndRushTest, BankFillsByTheMinuteTwiceAsFastInABoost) {
    struct Case {
        int64_t after;
        int32_t coins;
    };
    // Only whole minutes pay: one second short of a minute gives 0. 25 minutes would make 125 and
    // stop at 100, and a time before the last emptying gives 0 rather than a negative amount.
    const Case plain[] = {{Timestamp::MS_PER_MINUTE - 1000, 0},
                          {Timestamp::MS_PER_MINUTE, 5},
                          {10 * Timestamp::MS_PER_MINUTE, 50},
                          {25 * Timestamp::MS_PER_MINUTE, 100},
                          {-5 * Timestamp::MS_PER_MINUTE, 0}};
    for (const auto& each : plain) {
        EXPECT_EQ(CalcCoinBankCoinCount(*_user, _t0 + each.after), each.coins) << each.after;
    }
    EXPECT_EQ(GetCoinBankCoinMaxTime(*_user), _t0 + 20 * Timestamp::MS_PER_MINUTE);

    Boost(_t0 + 3 * Timestamp::MS_PER_MINUTE, _t0 + 5 * Timestamp::MS_PER_MINUTE);
    Boost(_t0, _t0 + 60 * Timestamp::MS_PER_MINUTE, 999);  // another item boosts nothing
    // Ten plain minutes give 50 and each boosted minute adds 5 more. Both ends of the boost count,
    // otherwise this would be 60.
    EXPECT_EQ(CalcCoinBankCoinCount(*_user, _t0 + 10 * Timestamp::MS_PER_MINUTE),
              65);  // the ends of minutes 3, 4 and 5
    // 17 * 5 + 3 * 5 = 100, so the boost brings the full bank forward from minute 20 to minute 17.
    EXPECT_EQ(GetCoinBankCoinMaxTime(*_user), _t0 + 17 * Timestamp::MS_PER_MINUTE);
    _user->coinBankLevel.SetValue(2);
    EXPECT_EQ(CalcCoinBankCoinCount(*_user, _t0 + 1000 * Timestamp::MS_PER_MINUTE),
              500);  // passes the cap mid-minute: the cap

    EXPECT_EQ(GetCoinBankCurrentBoostEndTime(*_user, _t0 + 4 * Timestamp::MS_PER_MINUTE),
              _t0 + 5 * Timestamp::MS_PER_MINUTE);
    // The log of item 999 still runs at minute 6 but is not reported; -1 stands for no boost.
    EXPECT_EQ(GetCoinBankCurrentBoostEndTime(*_user, _t0 + 6 * Timestamp::MS_PER_MINUTE), -1);
    EXPECT_TRUE(IsCoinBankLevelMax(*_user));
}

TEST_F(CoinBankAndRushTest, NeverEmptiedBankIsFullNotEndless) {
    _user->idleTreasureTime = Timestamp::MinValue();
    EXPECT_EQ(CalcCoinBankCoinCount(*_user, _t0), 100);
}

TEST_F(CoinBankAndRushTest, CoinRushCountersStartAgainEachGameDay) {
    SetNow(Utc(2026, 4, 10, 12));
    SetRewardVideoAvailability([] { return true; });
    const Timestamp today = Clock::UtcNow();
    Api::CoinRushTodayStatus status;
    status.clearCount = 3;
    status.videoWatchCount = 1;
    status.jewelUseCount = 1;
    SetCoinRushStatus(*_user, status, today);
    // 3 clears less 1 video and 1 jewel recovery leave 1.
    EXPECT_EQ(GetCoinRushClearCount(*_user, today), 1);  // each recovery gives a play back
    EXPECT_TRUE(CanShowCoinRushCountHealByVideo(*_user, today));
    EXPECT_FALSE(CanCoinRushCountHealByJewel(*_user, today));
    AddCoinRushCountHealLimitByVideo(*_user, today);
    EXPECT_FALSE(CanShowCoinRushCountHealByVideo(*_user, today));
    EXPECT_EQ(GetCoinRushCountHealCurrentCountByVideo(*_user, today), 2);

    const Timestamp tomorrow = Timestamp::FromUnixMilliseconds(Utc(2026, 4, 11, 4));
    SetNow(tomorrow.ToUnixMilliseconds() + Timestamp::MS_PER_MINUTE);
    EXPECT_EQ(GetCoinRushClearCount(*_user, tomorrow), 0);
    // Nothing was stored in between: reading the count on a new game day already restarts the
    // record.
    EXPECT_EQ(_user->coinRushLimitedStageInfo->lastShowTime, tomorrow);
    EXPECT_EQ(GetCoinRushCountHealCurrentCountByJewel(*_user, tomorrow), 0);
    AddCoinRushClearCount(*_user, tomorrow);
    EXPECT_EQ(GetCoinRushClearCount(*_user, tomorrow), 1);
    EXPECT_TRUE(CanCoinRushCountHealByJewel(*_user, tomorrow));

    SetRewardVideoAvailability([] { return false; });
    EXPECT_FALSE(CanShowCoinRushCountHealByVideo(*_user, tomorrow));  // recoveries left, but no video
    SetRewardVideoAvailability(nullptr);
}

TEST_F(CoinBankAndRushTest, UnwiredVideoAvailabilityIsAFault) {
    SetRewardVideoAvailability(nullptr);
    EXPECT_FALSE(CanShowCoinRushCountHealByVideo(*_user, Clock::UtcNow()));
    // A missing callback answers false and also reports exactly one fault.
    ASSERT_EQ(_faults.size(), 1u);
    _faults.clear();
}

}  // namespace
}  // namespace Vesk
