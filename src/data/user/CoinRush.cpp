/*
 * Keeps the day's coin rush plays and give-backs in one shared record on the user state, created
 * when first needed. Nearly all access goes through Today, which clears the counters when the game
 * day has changed, so even the queries may modify the user and take it non-const. Only
 * SetCoinRushStatus writes the record directly, with the server's numbers. Whether a reward video
 * is ready comes from a callback shared by the whole process, to be installed before the video
 * query is used.
 */
#include "data/user/CoinRush.h"

#include "core/Fault.h"
#include "data/api/KeptRecords.h"
#include "data/user/GameDay.h"
#include "data/user/RuleSupport.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

// A function-local static is built on first use, so the callback can be installed at any point of
// startup.
std::function<bool()>& RewardVideoAvailability() {
    static std::function<bool()> availability;
    return availability;
}

// Calling an empty std::function throws, hence the check before the call.
bool AreRewardVideosAvailable() {
    const auto& availability = RewardVideoAvailability();
    if (!availability) {
        ReportFault("No one tells whether a reward video is available.");
        return false;
    }
    return availability();
}

/// A new game day starts the counters from 0. `stampNow` stamps `now` instead of the current time (the play count
/// queries), which Clear alone would give.
CoinRushLimitedStageInfo& Today(UserData& userData, Timestamp now, bool stampNow = false) {
    auto& info = userData.coinRushLimitedStageInfo;
    if (!info) {
        info = std::make_shared<CoinRushLimitedStageInfo>();
    }
    // Only a result of 1 clears; with any other the counters and the earlier stamp stay as they
    // are.
    if (CompareDateWithAppDateSwitchTime(now, info->lastShowTime) == 1) {
        info->Clear();
        if (stampNow) {
            info->lastShowTime = now;
        }
    }
    return *info;
}

void Increment(IntProperty& counter) {
    counter.SetValue(counter.value() + 1);
}

}  // namespace

void SetRewardVideoAvailability(std::function<bool()> areRewardVideosAvailable) {
    RewardVideoAvailability() = std::move(areRewardVideosAvailable);
}

// Today runs before the video check, so a new day is started even when no video can be shown.
bool CanShowCoinRushCountHealByVideo(UserData& userData, Timestamp now) {
    CoinRushLimitedStageInfo& today = Today(userData, now);
    if (!AreRewardVideosAvailable()) {
        return false;
    }
    // With a limit of 3, give-backs are open at counts 0, 1 and 2 and closed at 3.
    return today.videoResetCount.value() < Detail::SettingInt("coin_rush_count_heal_limit_by_video");
}

bool CanCoinRushCountHealByJewel(UserData& userData, Timestamp now) {
    return Today(userData, now).jewelResetCount.value() < Detail::SettingInt("coin_rush_count_heal_limit_by_jewel");
}

int32_t GetCoinRushCountHealCurrentCountByVideo(UserData& userData, Timestamp now) {
    return Today(userData, now).videoResetCount.value();
}

int32_t GetCoinRushCountHealCurrentCountByJewel(UserData& userData, Timestamp now) {
    return Today(userData, now).jewelResetCount.value();
}

// Five clears with one play given back by jewels and two by video leave 2 used.
int32_t GetCoinRushClearCount(UserData& userData, Timestamp now) {
    const CoinRushLimitedStageInfo& today = Today(userData, now, true);
    return today.clearCount.value() - today.jewelResetCount.value() - today.videoResetCount.value();
}

void AddCoinRushClearCount(UserData& userData, Timestamp now) {
    Increment(Today(userData, now, true).clearCount);
}

// A give-back raises its own counter and leaves clearCount alone; GetCoinRushClearCount subtracts
// it later.
void AddCoinRushCountHealLimitByJewel(UserData& userData, Timestamp now) {
    Increment(Today(userData, now).jewelResetCount);
}

void AddCoinRushCountHealLimitByVideo(UserData& userData, Timestamp now) {
    Increment(Today(userData, now).videoResetCount);
}

// Skips Today because all three counters are overwritten anyway.
void SetCoinRushStatus(UserData& userData, const Api::CoinRushTodayStatus& coinRushTodayStatus, Timestamp now) {
    auto& info = userData.coinRushLimitedStageInfo;
    if (!info) {
        info = std::make_shared<CoinRushLimitedStageInfo>();
    }
    info->clearCount.SetValue(coinRushTodayStatus.clearCount);
    info->videoResetCount.SetValue(coinRushTodayStatus.videoWatchCount);
    info->jewelResetCount.SetValue(coinRushTodayStatus.jewelUseCount);
    // Without this stamp the next query could take the old time for a past day and clear the
    // numbers just copied.
    info->lastShowTime = now;
}

}  // namespace Vesk::UserDataLogic
