/*
 * Derives stamina from a base value, a base time and the clock, so no timer has to run.
 * UpdateStaminaAutoHeal writes the derived value, and AddStamina calls it before moving the base.
 * The queries for recovery times read the stored stamina without refreshing it, so refresh first
 * for a current answer. The cap follows the player level throughout.
 */
#include "data/user/Stamina.h"

#include <algorithm>

#include "data/user/PlayerLevel.h"
#include "data/user/RuleSupport.h"

namespace Vesk::UserDataLogic {

namespace {

int32_t Cap(const UserData& user) {
    return GetAutoHealMaxStamina(user.playerLv.value());
}

// The setting is positive; a zero would stop recovery rather than divide by it.
int64_t SpeedMinutes() {
    return std::max(Detail::SettingInt("stamina_heal_speed"), 1);
}
int64_t SpeedMilliseconds() {
    return SpeedMinutes() * Timestamp::MS_PER_MINUTE;
}

/// The stamina that auto recovery gives at `now`, from the base value and base time.
int32_t RecoveredStamina(const UserData& user, Timestamp now) {
    const int32_t cap = Cap(user);
    // Returned as it is, because the limit at the end would cut a surplus down to the cap.
    if (user.staminaRecovery >= cap) {
        return user.staminaRecovery;
    }
    const int64_t elapsed = MillisecondsBetween(user.staminaRecoveryTime, now);
    if (elapsed <= 0) {
        return user.staminaRecovery;
    }
    const int64_t speedMinutes = SpeedMinutes();
    // Only whole intervals count: at 5 minutes a point, 12.5 minutes give 2 points. The sum is
    // limited in 64 bits, so a very long absence cannot overflow it.
    const int64_t points = (elapsed / Timestamp::MS_PER_MINUTE) / speedMinutes;
    return static_cast<int32_t>(std::min<int64_t>(user.staminaRecovery + points, cap));
}

}  // namespace

void UpdateStaminaAutoHeal(UserData& user, Timestamp now) {
    if (user.stamina.value() >= Cap(user)) {
        return;  // stamina over the cap, after a level-up or a heal, stays until spent
    }
    user.stamina.SetValue(RecoveredStamina(user, now));
}

bool AddStamina(UserData& user, int32_t addStamina, Timestamp now) {
    // Recovered points have to be in the stamina before a spend is judged against it.
    UpdateStaminaAutoHeal(user, now);
    const int32_t current = user.stamina.value();
    const int64_t after = int64_t{current} + addStamina;
    // A refusal leaves the base and base time alone; only the refresh above stays.
    if (addStamina == 0 || after < 0) {
        return false;
    }
    const int32_t base = user.staminaRecovery;
    const int32_t cap = Cap(user);
    const auto newStamina = static_cast<int32_t>(std::min<int64_t>(after, INT32_MAX));
    user.stamina.SetValue(newStamina);
    user.staminaRecovery = newStamina;
    // With base 10 at 12:00 and 5 minutes a point, spending 3 at 12:12 finds 12, stores 9 and
    // moves the base time to 12:10, so the next point still comes at 12:15. If either side is at
    // the cap, the time restarts at now.
    if (current < cap && after < cap) {
        // The points recovered since the base time count as whole intervals, so the part of an interval already
        // under way keeps running.
        user.staminaRecoveryTime =
            user.staminaRecoveryTime.AddMilliseconds(int64_t{current - base} * SpeedMilliseconds());
    } else {
        user.staminaRecoveryTime = now;
    }
    return true;
}

bool AddStamina(UserData& user, int32_t addStamina, int64_t now) {
    return AddStamina(user, addStamina, Timestamp::FromUnixMilliseconds(now));
}

double GetMilliSecsToNextStaminaAutoRecover(const UserData& user) {
    const Timestamp now = Clock::UtcNow();
    if (user.stamina.value() >= Cap(user) || now <= user.staminaRecoveryTime) {
        return 0.0;
    }
    const int64_t elapsed = MillisecondsBetween(user.staminaRecoveryTime, now);
    const int64_t speedMinutes = SpeedMinutes();
    const int64_t minutes = elapsed / Timestamp::MS_PER_MINUTE;
    const int64_t intervalsDone = minutes / speedMinutes;
    // At 5 minutes a point and 12.5 minutes elapsed, 2 intervals are done, 150,000 ms have run and
    // 150,000 remain.
    const int64_t intoInterval = elapsed - intervalsDone * speedMinutes * Timestamp::MS_PER_MINUTE;
    return static_cast<double>(speedMinutes * Timestamp::MS_PER_MINUTE - intoInterval);
}

int64_t GetStaminaRecoveryCompleteTime(const UserData& user) {
    const int32_t cap = Cap(user);
    const int32_t stamina = user.stamina.value();
    if (stamina >= cap) {
        return 0;
    }
    // One point is taken off because the last term covers the interval under way: from 17 to a cap
    // of 20 it is 2 full intervals plus the remainder.
    return Clock::NowUnixMilliseconds() + int64_t{cap - stamina - 1} * SpeedMilliseconds() +
           static_cast<int64_t>(GetMilliSecsToNextStaminaAutoRecover(user));
}

bool IsStaminaAutoHealing(const UserData& user) {
    return user.stamina.value() < Cap(user);
}

void SetLastStaminaVideoHealTime(UserData& userData, int64_t time) {
    userData.lastVideoStaminaHealTime.SetValue(time);
}

// The setting is in seconds, both times are in milliseconds, and the wait must be fully exceeded.
bool CanShowStaminaHealVideo(const UserData& userData, int64_t now) {
    return userData.lastVideoStaminaHealTime.value() +
               int64_t{Detail::SettingInt("stamina_heal_by_video_interval_sec")} * 1000 <
           now;
}

int32_t GetVideoStaminaHealAmount(const UserData& userData) {
    // A quarter of the cap, rounded down, wins once it passes the setting: a cap of 50 gives 12
    // against a setting of 10.
    return std::max(Detail::SettingInt("stamina_heal_amount_by_video"), Cap(userData) / 4);
}

}  // namespace Vesk::UserDataLogic
