#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/user/GameDay.h"
#include "data/user/PlayerLevel.h"
#include "data/user/Stamina.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::Utc;

Timestamp At(int64_t unixMilliseconds) {
    return Timestamp::FromUnixMilliseconds(unixMilliseconds);
}
Timestamp UtcAt(int32_t day, int32_t hour, int32_t minute = 0, int32_t second = 0) {
    return Timestamp::FromDate(2026, 4, day, hour, minute, second);
}

class GameDayAndStaminaTest : public Testing::UserStateTest {};

TEST_F(GameDayAndStaminaTest, TheGameDayTurnsAtTheChangeHour) {
    struct Case {
        Timestamp later;
        Timestamp earlier;
        int32_t expected;
    };
    const Case cases[] = {
        {UtcAt(10, 4), UtcAt(10, 3, 59), 1},
        {UtcAt(10, 3, 59), UtcAt(10, 4), -1},
        {UtcAt(10, 23, 59), UtcAt(10, 4), 0},
        {UtcAt(11, 3, 59), UtcAt(10, 4), 0},
        {UtcAt(11, 4), UtcAt(10, 4), 1},
        // A time read in another offset is the same instant: the game day is the UTC one.
        {UtcAt(10, 3, 59).ToOffset(9 * 60), UtcAt(10, 4).ToOffset(-5 * 60), -1},
        // A time never set is an earlier game day than any set one, and comparing it does not overflow.
        {UtcAt(10, 4), Timestamp::MinValue(), 1},
        {Timestamp::MinValue(), Timestamp::MinValue(), 0},
        {At(INT64_MAX), At(INT64_MIN), 1},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(CompareDateWithAppDateSwitchTime(each.later, each.earlier), each.expected)
            << each.later.ToIso8601() << " vs " << each.earlier.ToIso8601();
    }
}

TEST_F(GameDayAndStaminaTest, NextChangeOfGameDay) {
    EXPECT_EQ(GetChangeDateTimeOffset(UtcAt(10, 3)), UtcAt(10, 4));
    EXPECT_EQ(GetChangeDateTimeOffset(UtcAt(10, 4)), UtcAt(11, 4));
    EXPECT_EQ(GetChangeDateTimeOffset(UtcAt(10, 10)), UtcAt(11, 4));
    EXPECT_EQ(GetChangeDateTimeOffset(UtcAt(30, 23)), Timestamp::FromDate(2026, 5, 1, 4));
    // The pages pass the time in the machine's offset; the change is still the UTC hour's.
    for (const int32_t offset : {9 * 60, -10 * 60}) {
        EXPECT_EQ(GetChangeDateTimeOffset(UtcAt(10, 3).ToOffset(offset)), UtcAt(10, 4)) << offset;
        EXPECT_EQ(GetChangeDateTimeOffset(UtcAt(10, 20).ToOffset(offset)), UtcAt(11, 4)) << offset;
    }
}

TEST_F(GameDayAndStaminaTest, AutoRecoveryFromTheBaseNeverMovesTheBase) {
    // Level 1: cap 50; speed 5 minutes; base 10 at 12:00 on day 10.
    struct Case {
        Timestamp now;
        int32_t stamina;
    };
    const Case cases[] = {
        {UtcAt(10, 12, 4, 59), 10}, {UtcAt(10, 12, 5), 11}, {UtcAt(10, 12, 14, 59), 12},
        {UtcAt(10, 16), 50},        {UtcAt(10, 11), 10},  // a clock behind the server recovers nothing
    };
    for (const auto& each : cases) {
        _user->stamina.SetValue(0);
        _user->staminaRecovery = 10;
        _user->staminaRecoveryTime = UtcAt(10, 12);
        UpdateStaminaAutoHeal(*_user, each.now);
        EXPECT_EQ(_user->stamina.value(), each.stamina) << each.now.ToIso8601();
        EXPECT_EQ(_user->staminaRecovery, 10);
        EXPECT_EQ(_user->staminaRecoveryTime, UtcAt(10, 12));
    }
    _user->stamina.SetValue(70);  // over the cap after a heal: stays until spent
    UpdateStaminaAutoHeal(*_user, UtcAt(10, 20));
    EXPECT_EQ(_user->stamina.value(), 70);
}

TEST_F(GameDayAndStaminaTest, SpendingKeepsTheIntervalUnderWayAndOverspendIsRefused) {
    _user->staminaRecovery = 10;
    _user->staminaRecoveryTime = UtcAt(10, 12);
    SetNow(UtcAt(10, 12, 14, 59).ToUnixMilliseconds());
    EXPECT_TRUE(AddStamina(*_user, -10, UtcAt(10, 12, 14, 59)));
    EXPECT_EQ(_user->stamina.value(), 2);
    EXPECT_EQ(_user->staminaRecovery, 2);
    EXPECT_EQ(_user->staminaRecoveryTime, UtcAt(10, 12, 10));
    EXPECT_DOUBLE_EQ(GetMilliSecsToNextStaminaAutoRecover(*_user), 1000.0);
    // Full at 48 more points: 47 whole intervals after the next point.
    EXPECT_EQ(GetStaminaRecoveryCompleteTime(*_user),
              UtcAt(10, 12, 14, 59).ToUnixMilliseconds() + 47LL * 300000 + 1000);
    EXPECT_TRUE(IsStaminaAutoHealing(*_user));

    EXPECT_FALSE(AddStamina(*_user, -3, UtcAt(10, 12, 14, 59)));
    EXPECT_FALSE(AddStamina(*_user, 0, UtcAt(10, 12, 14, 59)));
    EXPECT_EQ(_user->stamina.value(), 2);
    EXPECT_EQ(_user->staminaRecoveryTime, UtcAt(10, 12, 10));

    // Crossing the cap starts recovery afresh from the moment of the change.
    EXPECT_TRUE(AddStamina(*_user, 60, UtcAt(10, 12, 20)));
    EXPECT_EQ(_user->stamina.value(), 64);  // 2 + 2 recovered by 12:20 + 60
    EXPECT_EQ(_user->staminaRecoveryTime, UtcAt(10, 12, 20));
    EXPECT_TRUE(AddStamina(*_user, -10, UtcAt(10, 12, 21).ToUnixMilliseconds()));
    EXPECT_EQ(_user->stamina.value(), 54);  // still at or over the cap: nothing to recover
    EXPECT_EQ(_user->staminaRecoveryTime, UtcAt(10, 12, 21));
    EXPECT_EQ(GetStaminaRecoveryCompleteTime(*_user), 0);
    EXPECT_FALSE(IsStaminaAutoHealing(*_user));
    EXPECT_DOUBLE_EQ(GetMilliSecsToNextStaminaAutoRecover(*_user), 0.0);
}

TEST_F(GameDayAndStaminaTest, NoTimeToRecoveryWhileTheBaseLiesAhead) {
    _user->stamina.SetValue(5);
    _user->staminaRecovery = 5;
    _user->staminaRecoveryTime = UtcAt(10, 13);
    SetNow(UtcAt(10, 12).ToUnixMilliseconds());
    EXPECT_DOUBLE_EQ(GetMilliSecsToNextStaminaAutoRecover(*_user), 0.0);
}

TEST_F(GameDayAndStaminaTest, LevelUpGivesTheNewCapBeforeTheLevelRises) {
    _user->playerLv.SetValue(9);
    _user->xp.SetValue(1050);  // level 10 needs 1000
    _user->stamina.SetValue(30);
    _user->staminaRecovery = 30;
    _user->staminaRecoveryTime = UtcAt(10, 12);
    EXPECT_EQ(GetNextXp(9), 1000);
    EXPECT_TRUE(IsLvUp(*_user));
    EXPECT_TRUE(LvUp(*_user, UtcAt(10, 12).ToUnixMilliseconds()));
    EXPECT_EQ(_user->playerLv.value(), 10);
    EXPECT_EQ(_user->xp.value(), 50);
    EXPECT_EQ(_user->stamina.value(), 170);  // 30 + the level-10 cap 140, past the cap
    // The old cap (130) decided: 30 -> 170 crosses it, so the base time is the level-up time.
    EXPECT_EQ(_user->staminaRecoveryTime, UtcAt(10, 12));

    _user->xp.SetValue(999999);
    EXPECT_EQ(GetNextXp(10), -1);
    EXPECT_FALSE(IsLvUp(*_user));
    EXPECT_FALSE(LvUp(*_user, UtcAt(10, 12).ToUnixMilliseconds()));
    EXPECT_EQ(_user->playerLv.value(), 10);
    EXPECT_EQ(GetMaxHp(3), 1003);
    EXPECT_EQ(GetStartEnergy(3), 3);
}

TEST_F(GameDayAndStaminaTest, VideoHealAmountAndInterval) {
    EXPECT_EQ(GetVideoStaminaHealAmount(*_user), 12);  // level 1 cap 50: max(10, 50 / 4)
    _user->playerLv.SetValue(10);
    EXPECT_EQ(GetVideoStaminaHealAmount(*_user), 35);
    SetLastStaminaVideoHealTime(*_user, 1'000'000);
    EXPECT_FALSE(CanShowStaminaHealVideo(*_user, 1'600'000));
    EXPECT_TRUE(CanShowStaminaHealVideo(*_user, 1'600'001));
}

}  // namespace
}  // namespace Vesk
