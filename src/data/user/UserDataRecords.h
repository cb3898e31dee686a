#pragma once

// The small records that the user state keeps beside the server's own: an owned tower, a formation, today's coin-rush
// counters, the daily plays of a limited stage, login-bonus progress, store-purchase counters and the monthly pass.
// Records with observable members are held by shared pointer in the user state, so a screen bound to one keeps it
// alive and bound while a refresh edits it in place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ObservableProperty.h"
#include "core/Time.h"

namespace Vesk {

/// One owned tower. Every member is observable so that tower icons follow level, rarity and affection changes.
class UserDataTower {
public:
    UserDataTower(int32_t towerId, int32_t rarity);
    UserDataTower(const UserDataTower&) = delete;
    UserDataTower& operator=(const UserDataTower&) = delete;

    IntProperty towerId;
    IntProperty towerLv{1};
    IntProperty rarity;
    IntProperty love{0};
    BoolProperty isNew{true};

    /// Drops every listener of the five members (a tower that leaves the collection).
    void RemoveAllListeners();
};

/// One formation. A new one has 8 slots, each -1; a slot holding 0 or less is empty. After a fill from the server the
/// slots are the array the server sent, whatever its length.
class GroupingInfo {
public:
    static constexpr int32_t SLOT_COUNT = 8;
    static constexpr int32_t EMPTY_SLOT = -1;

    GroupingInfo();
    GroupingInfo(std::string name, std::vector<int32_t> slots);
    GroupingInfo(const GroupingInfo&) = delete;
    GroupingInfo& operator=(const GroupingInfo&) = delete;

    StringProperty groupName;
    std::vector<int32_t> towerIds;

    /// The first slot holding `towerId`, -1 when none.
    int32_t GetGroupIndex(int32_t towerId) const;
    /// A new 8-slot formation with this name and the first 8 slots of this one (missing slots stay -1).
    std::shared_ptr<GroupingInfo> CreateClone() const;
    /// Takes the other's name and, slot by slot, its towers; both must hold the same number of slots.
    void OverwriteValues(const GroupingInfo& other);
    bool IsAllSlotEmpty() const;
    bool IsSameTowerIds(const GroupingInfo& other) const;
};

/// Today's coin-rush counters: plays cleared and plays given back by video and by jewels, in the game day of
/// `lastShowTime`.
class CoinRushLimitedStageInfo {
public:
    CoinRushLimitedStageInfo();
    CoinRushLimitedStageInfo(const CoinRushLimitedStageInfo&) = delete;
    CoinRushLimitedStageInfo& operator=(const CoinRushLimitedStageInfo&) = delete;

    Timestamp lastShowTime;
    IntProperty clearCount{0};
    IntProperty videoResetCount{0};
    IntProperty jewelResetCount{0};

    /// Stamps the current UTC time, then zeroes the three counters.
    void Clear();
};

/// Plays of a daily-limited stage in the game day of `lastClearedTime`.
class ChallengeLimitedStageInfo {
public:
    ChallengeLimitedStageInfo(Timestamp lastClearedTime, int32_t lastClearedDayClearCount);
    ChallengeLimitedStageInfo(const ChallengeLimitedStageInfo&) = delete;
    ChallengeLimitedStageInfo& operator=(const ChallengeLimitedStageInfo&) = delete;

    Timestamp lastClearedTime;
    IntProperty lastClearedDayClearCount;
};

/// Progress in one login-bonus schedule.
class LoginBonusInfo {
public:
    LoginBonusInfo(Timestamp lastReceivedTime, int32_t receivedDay);
    LoginBonusInfo(const LoginBonusInfo&) = delete;
    LoginBonusInfo& operator=(const LoginBonusInfo&) = delete;

    Timestamp lastReceivedTime;
    IntProperty receivedDay;
};

/// Purchases of one store product, with the time they were last changed.
struct CountLimitedProductPurchaseInfo {
    CountLimitedProductPurchaseInfo() = default;
    CountLimitedProductPurchaseInfo(Timestamp infoUpdateDate, int32_t count)
        : infoUpdateDate(infoUpdateDate), count(count) {}

    Timestamp infoUpdateDate = Timestamp::MinValue();
    int32_t count = 0;
};

struct MonthlyPassStatus {
    MonthlyPassStatus() = default;
    MonthlyPassStatus(bool isActive, int64_t expiredAt) : isActive(isActive), expiredAt(expiredAt) {}

    bool isActive = false;
    int64_t expiredAt = 0;  // Unix milliseconds
};

}  // namespace Vesk
