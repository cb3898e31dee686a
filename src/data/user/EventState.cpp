/*
 * Reads and changes the user's state for the theme event, the collaboration and the ranking
 * battle. The getters that take `now` hand out the stored schedule when it has a nonzero id and
 * passes its time check, else null. Points and purchases are then written to the user with the
 * schedule's id, so a new schedule does not inherit old counts. EventStart should run before
 * points are added, because the presence of a point entry is what marks an event as started. The
 * product counters find the open shop first, then the shop row, and store the count under the
 * row's id.
 */
#include "data/user/EventState.h"

#include <algorithm>

#include "data/api/KeptRecords.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/RuleSupport.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

Signal<> OnAddVelmorMissionPoint;

namespace {

/// Adds to a point count that never drops below 0 and that an add never takes past `limit` (one already over it
/// stays as it is).
int32_t AddPoints(int32_t points, int32_t count, int32_t limit) {
    // The sum is taken in 64 bits, so a large negative count cannot wrap before the floor applies:
    // 5 points and -8 give 0.
    if (count < 0) {
        return static_cast<int32_t>(std::max<int64_t>(int64_t{points} + count, 0));
    }
    // With a limit of 100, 95 points and a count of 10 leave room for 5 and give 100. At 120
    // points the room is -20, which the outer max turns into 0, so the points stay at 120.
    return points + std::max(std::min(count, limit - points), 0);
}

int32_t CountOf(const std::map<int32_t, int32_t>& counts, int32_t rowId) {
    const auto found = counts.find(rowId);
    return found == counts.end() ? 0 : found->second;
}

/// The theme-event shop row of a product number, or none.
std::shared_ptr<const EventShopData> ThemeRow(const Api::EventData& eventData, int32_t productId) {
    // Rows belong to the event type, so two events of one type share them. That is why the
    // purchase counts also carry the id of the event they were made in.
    return EventShopHolder::Instance().FindNo(eventData.eventTypeId, productId);
}

std::shared_ptr<const VelmorShopData> VelmorRow(const Api::VelmorApiData& velmorData, int32_t productId) {
    // The lookup uses the collaboration's id and not the schedule's, so a rerun under a new
    // schedule finds the same rows while its counts start afresh.
    return VelmorShopDataHolder::Instance().FindNo(velmorData.velmorId, productId);
}

}  // namespace

std::shared_ptr<Api::EventData> GetHeldEventData(const UserData& user, int64_t now) {
    const auto& event = user.eventData;
    // An id of 0 is treated like a missing event. The caller gets the user's own object, not a
    // copy, so changes made through it are seen by the other readers.
    return event && event->id != 0 && event->IsHeld(now) ? event : nullptr;
}

std::shared_ptr<Api::EventData> GetHeldEventShopData(const UserData& user, int64_t now) {
    const auto& event = user.eventData;
    return event && event->id != 0 && event->IsHeldEventShop(now) ? event : nullptr;
}

std::shared_ptr<Api::EventData> GetEndEventData(const UserData& user, int64_t now) {
    const auto& event = user.eventData;
    // The end of the battles is not tested here, only that the event has begun and that its shop
    // is open.
    return event && event->id != 0 && now >= event->startTime && event->IsHeldEventShop(now) ? event : nullptr;
}

bool IsEventStart(const UserData& user, int32_t eventId) {
    // The entry itself is the mark, whatever its value; an event with 0 points counts as started.
    return user.eventPoint.contains(eventId);
}

void EventStart(UserData& user, const Api::EventData& eventData) {
    if (IsEventStart(user, eventData.id)) {
        return;
    }
    // Writing the entry makes the guard above hold from now on, so a repeated call cannot erase
    // stages cleared during the event.
    user.eventPoint[eventData.id] = 0;
    // The event's stages start uncleared for this event.
    const int32_t world = EventTypeHolder::Instance().Find(eventData.eventTypeId)->world_id;
    // Only the stages of NORMAL difficulty lose their record; those of another difficulty in the
    // same world are left as they are.
    for (const auto& stage : StageDataHolder::Instance().FindByWorldId(world, StageData::StageDifficulty::NORMAL)) {
        user.clearStages.erase(stage->id);
    }
}

int32_t GetEventPointCount(const UserData& user, int32_t eventId) {
    const auto found = user.eventPoint.find(eventId);
    return found == user.eventPoint.end() ? 0 : found->second;
}

InsertionOrderMap<int32_t, int32_t>& GetEventPointDict(UserData& user) {
    // This is the live map. Writing to it bypasses the limit in AddEventPoint, and inserting a key
    // makes IsEventStart true for that event.
    return user.eventPoint;
}

void AddEventPoint(UserData& user, int32_t eventId, int32_t count) {
    // Leaving before the map is indexed keeps a count of 0 from creating an entry, which would
    // read as a started event.
    if (count == 0) {
        return;
    }
    int32_t& points = user.eventPoint[eventId];
    points = AddPoints(points, count, UpperLimit::GetEventPointLimit());
}

bool IsEventTalkRead(const UserData& user, int32_t eventId, int32_t talkNo) {
    const auto found = user.eventRead.find(eventId);
    // One number per event is stored, and it covers the talks up to it: with 3 stored, talks 1 to
    // 3 are read and talk 4 is not.
    return found != user.eventRead.end() && found->second >= talkNo;
}

bool GetShouldSkipClosingEventAnnouncement(const UserData& user, int32_t eventId) {
    const auto found = user.shouldSkipClosingEventAnnouncement.find(eventId);
    return found != user.shouldSkipClosingEventAnnouncement.end() && found->second;
}

std::shared_ptr<Api::VelmorApiData> GetHeldVelmorData(const UserData& user, int64_t now) {
    const auto& velmor = user.velmorData;
    return velmor && velmor->id != 0 && velmor->IsHeld(now) ? velmor : nullptr;
}

std::shared_ptr<Api::VelmorApiData> GetHeldVelmorShopData(const UserData& user, int64_t now) {
    const auto& velmor = user.velmorData;
    return velmor && velmor->id != 0 && velmor->IsHeldEventShop(now) ? velmor : nullptr;
}

void VelmorStart(UserData& user, const Api::VelmorApiData& velmorData) {
    // A status that has a nonzero schedule id is kept, with its points. Otherwise a new object
    // takes the place of the old one, so a pointer taken earlier from GetVelmorStatus no longer
    // shows the user's status.
    if (!user.velmorStatus || user.velmorStatus->velmorScheduleId == 0) {
        auto status = std::make_shared<Api::VelmorStatus>();
        status->velmorScheduleId = velmorData.id;
        status->missionPoint = 3;
        user.velmorStatus = std::move(status);
    }
    // The mission list is never absent here; an empty one is what a new participation starts with.
}

bool IsVelmorStart(const UserData& user) {
    // This answers for whatever schedule the status names; it does not compare that with the
    // user's current schedule.
    return user.velmorStatus && user.velmorStatus->velmorScheduleId != 0;
}

std::shared_ptr<Api::VelmorStatus> GetVelmorStatus(const UserData& user) {
    return user.velmorStatus;
}

int32_t GetVelmorEventPoint(const UserData& user) {
    return user.velmorStatus ? user.velmorStatus->eventPoint : 0;
}

void AddVelmorEventPoint(UserData& user, int32_t count) {
    if (count == 0 || !user.velmorStatus) {
        return;
    }
    // The cap is that of the collaboration mission point, the item that the collaboration's points are shown as.
    auto& points = user.velmorStatus->eventPoint;
    points = AddPoints(points, count, UpperLimit::GetVelmorMissionPointLimit());
}

int32_t GetVelmorMissionPoint(const UserData& user) {
    return user.velmorStatus ? user.velmorStatus->missionPoint : 0;
}

void AddVelmorMissionPoint(UserData& user, int32_t addPoint) {
    if (!user.velmorStatus) {
        return;  // no collaboration status to hold the points
    }
    // Neither the limit nor 0 is applied here, so callers that must respect the limit ask
    // WillOverIfAddVelmorMissionPoint first. The total of used points is a separate field that a
    // spend here does not touch.
    user.velmorStatus->missionPoint += addPoint;
    // The signal follows the write, so listeners read the new points. It is also raised for an
    // added 0, but not when there is no status.
    if (OnAddVelmorMissionPoint.HasListeners()) {
        OnAddVelmorMissionPoint.Invoke();
    }
}

bool WillOverIfAddVelmorMissionPoint(const UserData& user, int32_t addPoint) {
    // Landing exactly on the limit is not over it. The 64-bit sum keeps a large count from
    // wrapping to a negative number and passing the test.
    return int64_t{GetVelmorMissionPoint(user)} + addPoint > UpperLimit::GetVelmorMissionPointLimit();
}

int32_t GetVelmorTotallyUsedMissionPoint(const UserData& user) {
    return user.velmorStatus ? user.velmorStatus->totallyUsedMissionPoint : 0;
}

bool IsVelmorTotalRewardReceived(const UserData& userData, int32_t rewardId) {
    const auto& received = userData.receivedVelmorRewardIdList;
    return std::ranges::find(received, rewardId) != received.end();
}

void VelmorTotalRewardReceive(UserData& userData, int32_t rewardId) {
    // The id is appended without a search for an earlier one; a repeat would lengthen the list but
    // not change the answer of IsVelmorTotalRewardReceived.
    userData.receivedVelmorRewardIdList.push_back(rewardId);
}

bool CanVelmorRewardReceive(const UserData& userData, int64_t now) {
    const auto& velmor = userData.velmorData;
    if (!velmor || velmor->id == 0) {
        return false;
    }
    // Missions count only while the event is held. When none is receivable, the check goes on to
    // the reward track instead of answering false.
    if (velmor->IsHeld(now)) {
        const auto& missions = userData.velmorMissionInfo;
        if (std::ranges::any_of(missions, [](const auto& mission) { return mission.canReceive; })) {
            return true;
        }
    }
    if (!velmor->IsHeldEventShop(now)) {
        return false;
    }
    const int32_t used = GetVelmorTotallyUsedMissionPoint(userData);
    for (const auto& reward : VelmorRewardDataHolder::Instance().FindByVelmorId(velmor->velmorId)) {
        // A milestone is reached when the used points equal it: with 30 points used, rewards at 10
        // and 30 qualify and one at 40 does not.
        if (reward->milestone <= used && !IsVelmorTotalRewardReceived(userData, reward->id)) {
            return true;
        }
    }
    return false;
}

bool GetShouldSkipClosingVelmorAnnouncement(const UserData& user, int32_t scheduleId) {
    const auto found = user.shouldSkipClosingVelmorAnnouncement.find(scheduleId);
    return found != user.shouldSkipClosingVelmorAnnouncement.end() && found->second;
}

std::shared_ptr<Api::RankingBattleData> GetNowHoldingRankingBattleData(const UserData& user, int64_t now) {
    const auto& ranking = user.rankingBattleData;
    return ranking && ranking->id != 0 && ranking->IsNowHolding(now) ? ranking : nullptr;
}

std::shared_ptr<Api::RankingBattleData> GetLastOpendRankingBattleData(const UserData& user) {
    const auto& ranking = user.rankingBattleData;
    // No time is compared, so a ranking that has ended is still returned, unlike in
    // GetNowHoldingRankingBattleData.
    return ranking && ranking->id != 0 ? ranking : nullptr;
}

void AddPurchasedThemeEventProduct(UserData& userData, const Api::EventData& eventData, int32_t productId,
                                   int32_t count) {
    // The row is looked up before the counts are touched, so an unknown product cannot wipe the
    // counts of an earlier event. Whether the shop is open is left to the caller.
    const auto row = ThemeRow(eventData, productId);
    if (!row) {
        return;  // a product this event's shop does not sell is not counted
    }
    auto& counts = userData.purchasedEventProduct;
    // Counts of another event are replaced by a fresh object here, at the first purchase in the
    // new event, and not when the event changes.
    if (!counts || counts->eventId != eventData.id) {
        counts = std::make_shared<Api::UsersShowApiRes::EventShopPurchaseCounts>();
        counts->eventId = eventData.id;
    }
    // The key is the row's id, not the `productId` passed in; the readers translate the number in
    // the same way.
    counts->purchaseCounts[row->id] += count;
}

void AddPurchasedVelmorEventProduct(UserData& userData, const Api::VelmorApiData& velmorData, int32_t productId,
                                    int32_t count) {
    const auto row = VelmorRow(velmorData, productId);
    if (!row) {
        return;
    }
    auto& counts = userData.purchasedVelmorEventProduct;
    // The schedule id decides, so a later schedule of the same collaboration starts with empty
    // counts.
    if (!counts || counts->velmorScheduleId != velmorData.id) {
        counts = std::make_shared<Api::UsersShowApiRes::VelmorShopPurchaseCounts>();
        counts->velmorScheduleId = velmorData.id;
    }
    counts->purchaseCounts[row->id] += count;
}

void AddEventProductPurchasedCount(UserData& userData, int32_t productId, int32_t count) {
    const int64_t now = Detail::UtcNowMilliseconds();
    const auto theme = GetHeldEventShopData(userData, now);
    // A product number may exist in both shops. The theme shop then takes the purchase and the
    // return keeps the collaboration from counting it too.
    if (theme && ThemeRow(*theme, productId)) {
        AddPurchasedThemeEventProduct(userData, *theme, productId, count);
        return;
    }
    if (const auto velmor = GetHeldVelmorShopData(userData, now)) {
        AddPurchasedVelmorEventProduct(userData, *velmor, productId, count);
    }
}

void AddEventProductPurchasedCount(UserData& userData, EventShop shop, int32_t productId, int32_t count) {
    const int64_t now = Detail::UtcNowMilliseconds();
    // The named shop settles a number that both shops use. If that shop is closed, nothing is
    // counted, and the other one is not tried.
    if (shop == EventShop::Theme) {
        if (const auto theme = GetHeldEventShopData(userData, now)) {
            AddPurchasedThemeEventProduct(userData, *theme, productId, count);
        }
    } else if (const auto velmor = GetHeldVelmorShopData(userData, now)) {
        AddPurchasedVelmorEventProduct(userData, *velmor, productId, count);
    }
}

int32_t GetPurchasedThemeEventProduct(const UserData& userData, const Api::EventData& eventData, int32_t productId) {
    const auto& counts = userData.purchasedEventProduct;
    const auto row = ThemeRow(eventData, productId);
    // Stale counts are read as 0 and left in place, since this function must not change the user.
    if (!counts || counts->eventId != eventData.id || !row) {
        return 0;
    }
    return CountOf(counts->purchaseCounts, row->id);
}

int32_t GetPurchasedVelmorEventProduct(const UserData& userData, const Api::VelmorApiData& velmorData,
                                       int32_t productId) {
    const auto& counts = userData.purchasedVelmorEventProduct;
    const auto row = VelmorRow(velmorData, productId);
    if (!counts || counts->velmorScheduleId != velmorData.id || !row) {
        return 0;
    }
    return CountOf(counts->purchaseCounts, row->id);
}

int32_t GetPurchasedEventProduct(const UserData& userData, int32_t productId) {
    const int64_t now = Detail::UtcNowMilliseconds();
    const auto theme = GetHeldEventShopData(userData, now);
    // The shops are tried in the same order as in AddEventProductPurchasedCount, so the count read
    // is the one that a purchase at this moment would raise.
    if (theme && ThemeRow(*theme, productId)) {
        return GetPurchasedThemeEventProduct(userData, *theme, productId);
    }
    if (const auto velmor = GetHeldVelmorShopData(userData, now)) {
        return GetPurchasedVelmorEventProduct(userData, *velmor, productId);
    }
    return 0;
}

int32_t GetPurchasedEventProduct(const UserData& userData, EventShop shop, int32_t productId) {
    const int64_t now = Detail::UtcNowMilliseconds();
    if (shop == EventShop::Theme) {
        const auto theme = GetHeldEventShopData(userData, now);
        return theme ? GetPurchasedThemeEventProduct(userData, *theme, productId) : 0;
    }
    const auto velmor = GetHeldVelmorShopData(userData, now);
    return velmor ? GetPurchasedVelmorEventProduct(userData, *velmor, productId) : 0;
}

}  // namespace Vesk::UserDataLogic
