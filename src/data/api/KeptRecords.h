#pragma once

// Server records that arrive in several answers and that the user state keeps as they come: schedules of
// events, collaborations, rankings, campaigns, tower sales and gachas, the day's coin-rush counters, missions
// and mail.
//
// Every time is Unix milliseconds (UTC). The time tests take "now" in the same form, or as a Timestamp, which is
// first turned into Unix milliseconds. Each schedule has bounds of its own, spelt out at each test.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Record.h"
#include "core/Time.h"

namespace Vesk {
class UserData;
struct RankingData;
}  // namespace Vesk

namespace Vesk::Api {

// Today's coin-rush counters.
struct CoinRushTodayStatus {
    int32_t userId = 0;
    int32_t clearCount = 0;       // coin-rush plays on that day
    int32_t videoWatchCount = 0;  // extra plays earned by video
    int32_t jewelUseCount = 0;    // extra plays bought with jewels
    int64_t todayDate = 0;        // the day the counters belong to
    VESK_FIELDS(userId, clearCount, videoWatchCount, jewelUseCount, todayDate)
};

struct CampaignSchedule {
    // A campaign that has just ended is still applied for this long, so that a battle started inside it keeps it.
    static constexpr int64_t GRACE_MILLISECONDS = 900000;

    int32_t id = 0;  // schedule id, sent back in battle requests
    int64_t endTime = 0;
    int32_t campaignId = 0;  // a campaign table row
    int64_t startTime = 0;
    VESK_FIELDS(id, endTime, campaignId, startTime)

    // startTime <= now < endTime
    bool IsHelding(int64_t now) const;
    bool IsHelding(const Timestamp& now) const;
    // startTime <= now < endTime + 15 minutes
    bool IsEnabled(int64_t now) const;
    bool IsEnabled(const Timestamp& now) const;
    // max(endTime - now, 0)
    float GetRemainingMilliSec(int64_t now) const;
    float GetRemainingMilliSec(const Timestamp& now) const;
};

struct TowerSalesSchedule {
    int32_t id = 0;
    int32_t towerid = 0;  // the tower on sale
    int64_t startTime = 0;
    int64_t endTime = 0;  // 0 or less: no end
    VESK_FIELDS(id, towerid, startTime, endTime)

    // startTime < now and (now < endTime or endTime <= 0)
    bool IsSale(int64_t now) const;
    bool IsSale(const Timestamp& now) const;
};

// A theme event's schedule.
struct EventData {
    int32_t id = 0;           // event schedule id
    int32_t eventTypeId = 0;  // an event type table row
    int64_t startTime = 0;
    int64_t secondHalfStartTime = 0;  // 0 or less: no second half
    int64_t endTime = 0;
    int64_t shopEndTime = 0;
    VESK_FIELDS(id, eventTypeId, startTime, secondHalfStartTime, endTime, shopEndTime)

    // startTime < now < endTime
    bool IsHeld(int64_t now) const;
    bool IsHeld(const Timestamp& now) const;
    // startTime < now < shopEndTime
    bool IsHeldEventShop(int64_t now) const;
    bool IsHeldEventShop(const Timestamp& now) const;
    // secondHalfStartTime > 0 and secondHalfStartTime < now < shopEndTime
    bool IsSecondHalfHeld(int64_t now) const;
    bool IsSecondHalfHeld(const Timestamp& now) const;
    // The challenge modes open once the last normal stage of the event's world is cleared by the user of
    // UserData::Instance, and, for an event with a second half, only while that half runs.
    bool IsChallengeModeUnlock(int64_t now) const;
    bool IsChallengeModeUnlock(const Timestamp& now) const;
    // The same for a given user state.
    bool IsChallengeModeUnlock(const UserData& user, int64_t now) const;
};

// A collaboration's schedule.
struct VelmorApiData {
    int32_t id = 0;        // collaboration schedule id
    int32_t velmorId = 0;  // a collaboration table row
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t shopEndTime = 0;
    VESK_FIELDS(id, velmorId, startTime, endTime, shopEndTime)

    // startTime < now < endTime
    bool IsHeld(int64_t now) const;
    bool IsHeld(const Timestamp& now) const;
    // startTime < now < shopEndTime
    bool IsHeldEventShop(int64_t now) const;
    bool IsHeldEventShop(const Timestamp& now) const;
};

// The user's state in a collaboration.
struct VelmorStatus {
    int32_t velmorScheduleId = 0;  // 0: the user has not started the collaboration
    bool coinConverted = false;    // the points were already paid out as coins
    int32_t eventPoint = 0;
    int32_t missionPoint = 0;
    bool shouldSkipClosingAnnouncement = false;
    int32_t totallyUsedMissionPoint = 0;  // mission points spent so far: the reward-track progress
    VESK_FIELDS(velmorScheduleId, coinConverted, eventPoint, missionPoint, shouldSkipClosingAnnouncement,
                totallyUsedMissionPoint)
};

// One of the user's collaboration missions.
struct VelmorMission {
    int32_t velmorMissionId = 0;  // a collaboration mission table row
    bool canReceive = false;
    int32_t progress = 0;
    int32_t type = 0;
    VESK_FIELDS(velmorMissionId, canReceive, progress, type)
};

// A ranking battle's schedule.
struct RankingBattleData {
    int32_t id = 0;         // ranking schedule id
    int32_t rankingId = 0;  // a ranking table row
    int64_t startTime = 0;
    int64_t endTime = 0;
    VESK_FIELDS(id, rankingId, startTime, endTime)

    // startTime < now < endTime
    bool IsNowHolding(int64_t now) const;
    bool IsNowHolding(const Timestamp& now) const;
    // The ranking table row of rankingId; empty when there is none.
    std::shared_ptr<const RankingData> GetRankingData() const;
};

struct GachaItem {
    int32_t rarity = 0;
    int32_t towerId = 0;
    VESK_FIELDS(rarity, towerId)
};

// One gacha on show.
struct Gacha {
    int32_t id = 0;  // gacha schedule id, sent when pulling
    int64_t startTime = 0;
    int64_t endTime = 0;
    int32_t gachaSeriesId = 0;  // a gacha series table row
    int32_t jewel = 0;          // price
    int32_t rarity1Ratio = 0;   // chances in percent
    int32_t rarity2Ratio = 0;
    int32_t rarity3Ratio = 0;
    bool otokuPurchased = false;  // the discounted pull was used
    std::vector<GachaItem> items;
    VESK_FIELDS(id, startTime, endTime, gachaSeriesId, jewel, rarity1Ratio, rarity2Ratio, rarity3Ratio, otokuPurchased,
                items)

    // startTime <= now <= endTime: on show at exactly its start and its end
    bool IsNowHolding(int64_t now) const;
    bool IsNowHolding(const Timestamp& now) const;
    // The text "gacha_<series>".
    std::string GetGachaTitle() const;
};

// One mission of the four mission lists.
struct Mission {
    int32_t id = 0;  // a mission table row
    int32_t progress = 0;
    bool received = false;
    VESK_FIELDS(id, progress, received)

    std::string ToString() const;
    // Writes ToString() to the debug log.
    void Print() const;
};

// One mail of the mailbox.
struct Mailbox {
    // The key of one mail, also sent back when receiving it.
    struct MailboxId {
        int32_t id = 0;
        int32_t type = 0;
        VESK_FIELDS(id, type)
    };

    MailboxId mailboxId;
    int32_t itemId = 0;
    int32_t amount = 0;
    std::string message;
    int64_t deliverTime = 0;
    int64_t receiveEndTime = 0;  // 0: no deadline
    bool received = false;
    VESK_FIELDS(mailboxId, itemId, amount, message, deliverTime, receiveEndTime, received)

    // receiveEndTime != 0 and receiveEndTime < now
    bool IsExpired(int64_t now) const;
    bool IsExpired(const Timestamp& now) const;
    std::string ToString() const;
    // Writes ToString() to the debug log.
    void Print() const;
};

// One mail already received.
struct MailboxHistory {
    int32_t amount = 0;
    int32_t itemId = 0;
    std::string message;
    int64_t receiveTime = 0;
    VESK_FIELDS(amount, itemId, message, receiveTime)
};

}  // namespace Vesk::Api
