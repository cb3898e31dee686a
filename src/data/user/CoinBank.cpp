/*
 * Works out the coin bank's content on demand from the time it was last emptied, so no running
 * total is stored. The count and the time of being full both step through whole minutes with the
 * same helper, which keeps the two answers in agreement. Boosts are read from the log of used
 * items, so past boosts still count for the minutes they covered.
 */
#include "data/user/CoinBank.h"

#include <algorithm>

#include "data/master/ShopTables.h"
#include "data/user/RuleSupport.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

struct BankRule {
    int64_t emptied = 0;  // Unix milliseconds
    int64_t cap = 0;
    int64_t rate = 0;  // coins a minute
};

// The level, and with it the cap, is read through InstalledOr, but the emptying time is taken from
// `userData` itself.
BankRule RuleOf(const UserData& userData) {
    const UserData& installed = Detail::InstalledOr(userData);
    return {userData.idleTreasureTime.ToUnixMilliseconds(),
            BankLevelDataHolder::Instance().Find(installed.coinBankLevel.value())->coin_max,
            Detail::SettingInt("coin_bank_amount_per_minute")};
}

/// The coins of minute `minute` after the emptying: twice the rate when the end of that minute lies in a boost.
int64_t CoinsOfMinute(const UserData& userData, const BankRule& rule, int64_t minute) {
    // Only the end of the minute is tested. At a rate of 10, a boost running from 30,000 to 60,000
    // ms after the emptying makes minute 1 worth 20; one ending at 59,999 leaves it at 10.
    const bool boosted = IsInCoinBankBoostEffect(userData, rule.emptied + minute * Timestamp::MS_PER_MINUTE);
    return boosted ? 2 * rule.rate : rule.rate;
}

}  // namespace

bool IsInCoinBankBoostEffect(const UserData& userData, int64_t time) {
    const int32_t boostItem = Detail::SettingInt("coin_bank_boost_item_id");
    return std::ranges::any_of(userData.boostItemLogList, [&](const auto& log) {
        return log.itemId == boostItem && log.startTime <= time && time <= log.endTime;
    });
}

int32_t CalcCoinBankCoinCount(const UserData& userData, int64_t now) {
    const BankRule rule = RuleOf(userData);
    // Division drops the minute under way: 119,999 ms count as 1. A `now` before the emptying
    // gives no full minute and so 0 coins.
    const int64_t minutes = (now - rule.emptied) / Timestamp::MS_PER_MINUTE;
    if (minutes < 1 || rule.rate <= 0) {
        return 0;
    }
    int64_t sum = 0;
    // Stopping at the cap spares a long-untouched bank from walking through all its minutes.
    for (int64_t minute = 1; minute <= minutes && sum < rule.cap; ++minute) {
        sum += CoinsOfMinute(userData, rule, minute);
    }
    // The last minute can overshoot: cap 100 at rate 30 sums to 120 and is cut to 100. The inner
    // max keeps the bounds in order, which std::clamp requires.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::max<int64_t>(rule.cap, 0)));
}

int64_t GetCoinBankCoinMaxTime(const UserData& userData) {
    const BankRule rule = RuleOf(userData);
    // Also guarantees that the loop below ends, since a rate of 0 would never reach the cap.
    if (rule.cap <= 0 || rule.rate <= 0) {
        return rule.emptied;  // an empty cap is full at once; a bank that gains nothing is given no later time
    }
    int64_t sum = 0;
    int64_t minute = 0;
    while (sum < rule.cap) {
        ++minute;
        sum += CoinsOfMinute(userData, rule, minute);
    }
    return rule.emptied + minute * Timestamp::MS_PER_MINUTE;
}

// If boosts overlap, the first in the log decides, even when a later one ends after it.
int64_t GetCoinBankCurrentBoostEndTime(const UserData& userData, int64_t now) {
    const int32_t boostItem = Detail::SettingInt("coin_bank_boost_item_id");
    for (const auto& log : userData.boostItemLogList) {
        if (log.itemId == boostItem && log.startTime <= now && now <= log.endTime) {
            return log.endTime;
        }
    }
    return -1;
}

// Takes the last row of FindAll as the top level, so it relies on the table's order.
bool IsCoinBankLevelMax(const UserData& userData) {
    const auto levels = BankLevelDataHolder::Instance().FindAll();
    return !levels.empty() && userData.coinBankLevel.value() == levels.back()->id;
}

}  // namespace Vesk::UserDataLogic
