/*
 * Answers time questions about the server's schedules and mails, and turns missions and mails into
 * text for the debug log. Each Timestamp overload converts its argument and calls the int64_t
 * overload, so a bound is written in one place. The tests read the record's own fields; the
 * challenge-mode test also needs the master tables and the user's cleared stages. Whether the
 * exact start and end count differs between records, so one record's test cannot stand in for
 * another's.
 */
#include "data/api/KeptRecords.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/ValueText.h"
#include "data/master/MasterText.h"
#include "data/master/RankingTables.h"
#include "data/master/StageTables.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"

namespace Vesk::Api {

bool CampaignSchedule::IsHelding(int64_t now) const {
    // With startTime 1000 and endTime 2000, 1000 and 1999 pass and 2000 fails, so a campaign
    // starting at 2000 does not overlap this one.
    return startTime <= now && now < endTime;
}

bool CampaignSchedule::IsHelding(const Timestamp& now) const {
    return IsHelding(now.ToUnixMilliseconds());
}

bool CampaignSchedule::IsEnabled(int64_t now) const {
    // With endTime 2000 this holds through 901999, while IsHelding is already false from 2000 on.
    return startTime <= now && now < endTime + GRACE_MILLISECONDS;
}

bool CampaignSchedule::IsEnabled(const Timestamp& now) const {
    return IsEnabled(now.ToUnixMilliseconds());
}

float CampaignSchedule::GetRemainingMilliSec(int64_t now) const {
    // The subtraction runs in int64_t and only the difference becomes a float, which is exact up
    // to 16777216 ms, about 4.6 hours; longer spans are rounded. The grace time is not counted.
    return static_cast<float>(std::max<int64_t>(endTime - now, 0));
}

float CampaignSchedule::GetRemainingMilliSec(const Timestamp& now) const {
    return GetRemainingMilliSec(now.ToUnixMilliseconds());
}

bool TowerSalesSchedule::IsSale(int64_t now) const {
    // Without the endTime <= 0 case, a sale with no end would never be on.
    return startTime < now && (now < endTime || endTime <= 0);
}

bool TowerSalesSchedule::IsSale(const Timestamp& now) const {
    return IsSale(now.ToUnixMilliseconds());
}

bool EventData::IsHeld(int64_t now) const {
    return startTime < now && now < endTime;
}

bool EventData::IsHeld(const Timestamp& now) const {
    return IsHeld(now.ToUnixMilliseconds());
}

bool EventData::IsHeldEventShop(int64_t now) const {
    // endTime plays no part, so the shop can stay open after IsHeld has turned false.
    return startTime < now && now < shopEndTime;
}

bool EventData::IsHeldEventShop(const Timestamp& now) const {
    return IsHeldEventShop(now.ToUnixMilliseconds());
}

bool EventData::IsSecondHalfHeld(int64_t now) const {
    // The first check is needed because a start of 0 lies before any present time and would pass
    // as a running second half.
    return secondHalfStartTime > 0 && secondHalfStartTime < now && now < shopEndTime;
}

bool EventData::IsSecondHalfHeld(const Timestamp& now) const {
    return IsSecondHalfHeld(now.ToUnixMilliseconds());
}

bool EventData::IsChallengeModeUnlock(const UserData& user, int64_t now) const {
    const auto eventType = EventTypeHolder::Instance().Find(eventTypeId, nullptr);
    if (eventType == nullptr || !eventType->challenge_enabled) {
        return false;
    }

    // The event world's last normal stage, by stage number, opens the challenge modes.
    std::shared_ptr<const StageData> lastNormalStage;
    // Stage numbers are not compared here: each match replaces the one before, so the result rests
    // on the order in which the holder returns the stages. Difficulties 0, 0, 1 pick the second
    // stage.
    for (const auto& stage : StageDataHolder::Instance().FindByEventWorldId(eventType->world_id)) {
        if (stage->difficulty == 0) {
            lastNormalStage = stage;
        }
    }
    // A world without a stage of difficulty 0 keeps the modes locked; the null test must come
    // before the id is read.
    if (lastNormalStage == nullptr || !UserDataLogic::HasClearedStage(user, lastNormalStage->id)) {
        return false;
    }
    // Without a second half no time is tested, so this stays true outside the event's own period;
    // IsHeld answers that separately.
    return secondHalfStartTime <= 0 || IsSecondHalfHeld(now);
}

bool EventData::IsChallengeModeUnlock(int64_t now) const {
    const auto user = UserData::Instance();
    return user != nullptr && IsChallengeModeUnlock(*user, now);
}

bool EventData::IsChallengeModeUnlock(const Timestamp& now) const {
    return IsChallengeModeUnlock(now.ToUnixMilliseconds());
}

bool VelmorApiData::IsHeld(int64_t now) const {
    return startTime < now && now < endTime;
}

bool VelmorApiData::IsHeld(const Timestamp& now) const {
    return IsHeld(now.ToUnixMilliseconds());
}

bool VelmorApiData::IsHeldEventShop(int64_t now) const {
    return startTime < now && now < shopEndTime;
}

bool VelmorApiData::IsHeldEventShop(const Timestamp& now) const {
    return IsHeldEventShop(now.ToUnixMilliseconds());
}

bool RankingBattleData::IsNowHolding(int64_t now) const {
    return startTime < now && now < endTime;
}

bool RankingBattleData::IsNowHolding(const Timestamp& now) const {
    return IsNowHolding(now.ToUnixMilliseconds());
}

std::shared_ptr<const RankingData> RankingBattleData::GetRankingData() const {
    return RankingDataHolder::Instance().Find(rankingId, nullptr);
}

bool Gacha::IsNowHolding(int64_t now) const {
    return startTime <= now && now <= endTime;
}

bool Gacha::IsNowHolding(const Timestamp& now) const {
    return IsNowHolding(now.ToUnixMilliseconds());
}

std::string Gacha::GetGachaTitle() const {
    return MasterText::Get(fmt::format("gacha_{}", gachaSeriesId));
}

std::string Mission::ToString() const {
    return fmt::format("Mission:id={}, progress={}, received={}", id, progress, ValueText(received));
}

void Mission::Print() const {
    Log::Debug(ToString());
}

bool Mailbox::IsExpired(int64_t now) const {
    // The 0 test comes first, or a mail without a deadline would count as expired. With a deadline
    // of 2000, the mail expires at 2001.
    return receiveEndTime != 0 && receiveEndTime < now;
}

bool Mailbox::IsExpired(const Timestamp& now) const {
    return IsExpired(now.ToUnixMilliseconds());
}

std::string Mailbox::ToString() const {
    return fmt::format(
        "Mailbox.id={}, Mailbox.type={}, itemId={}, amount={}, message={}, deliverTime={}, receiveEndTime={}, "
        "received={}",
        mailboxId.id, mailboxId.type, itemId, amount, message, deliverTime, receiveEndTime, ValueText(received));
}

void Mailbox::Print() const {
    Log::Debug(ToString());
}

}  // namespace Vesk::Api
