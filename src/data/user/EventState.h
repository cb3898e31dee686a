#pragma once

// The state of the three time-limited modes: the theme event (schedule, points, talks, shop, end notice), the
// collaboration event (schedule, the user's status with event and mission points, the reward track, its shop) and
// the ranking battle. Each schedule keeps its own bounds: events, collaborations and rankings exclude both ends.
// Shop purchase counts belong to one event or schedule; counts of another read as 0 and go at the next purchase.

#include <cstdint>
#include <memory>

#include "core/Signal.h"
#include "data/user/InsertionOrderMap.h"

namespace Vesk {
class UserData;
namespace Api {
struct EventData;
struct VelmorApiData;
struct VelmorStatus;
struct RankingBattleData;
}  // namespace Api
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// Raised after every change of the collaboration mission points.
extern Signal<> OnAddVelmorMissionPoint;

// Theme event; times in Unix milliseconds.
std::shared_ptr<Api::EventData> GetHeldEventData(const UserData& user, int64_t now);
/// The event while its shop is open (it stays open after the battles end).
std::shared_ptr<Api::EventData> GetHeldEventShopData(const UserData& user, int64_t now);
std::shared_ptr<Api::EventData> GetEndEventData(const UserData& user, int64_t now);
bool IsEventStart(const UserData& user, int32_t eventId);
/// After event/start: the event's points start at 0 and its world's stages lose their clear records. A second start
/// of an event already started changes nothing.
void EventStart(UserData& user, const Api::EventData& eventData);
int32_t GetEventPointCount(const UserData& user, int32_t eventId);
InsertionOrderMap<int32_t, int32_t>& GetEventPointDict(UserData& user);
/// Points never pass the limit nor drop below 0; adding 0 creates no entry.
void AddEventPoint(UserData& user, int32_t eventId, int32_t count);
bool IsEventTalkRead(const UserData& user, int32_t eventId, int32_t talkNo);
bool GetShouldSkipClosingEventAnnouncement(const UserData& user, int32_t eventId);

// Collaboration.
std::shared_ptr<Api::VelmorApiData> GetHeldVelmorData(const UserData& user, int64_t now);
std::shared_ptr<Api::VelmorApiData> GetHeldVelmorShopData(const UserData& user, int64_t now);
/// After velmor/start: a status with 3 mission points when the user has none for a schedule.
void VelmorStart(UserData& user, const Api::VelmorApiData& velmorData);
bool IsVelmorStart(const UserData& user);
std::shared_ptr<Api::VelmorStatus> GetVelmorStatus(const UserData& user);
int32_t GetVelmorEventPoint(const UserData& user);
/// Points never drop below 0 nor pass the collaboration mission point's limit.
void AddVelmorEventPoint(UserData& user, int32_t count);
int32_t GetVelmorMissionPoint(const UserData& user);
/// Adds (negative spends) without a clamp, then raises OnAddVelmorMissionPoint.
void AddVelmorMissionPoint(UserData& user, int32_t addPoint);
bool WillOverIfAddVelmorMissionPoint(const UserData& user, int32_t addPoint);
int32_t GetVelmorTotallyUsedMissionPoint(const UserData& user);
bool IsVelmorTotalRewardReceived(const UserData& userData, int32_t rewardId);
void VelmorTotalRewardReceive(UserData& userData, int32_t rewardId);
/// Whether the collaboration button shows its badge: a receivable mission while the event is held, else, while its
/// shop is open, a reward of the track reached and not received.
bool CanVelmorRewardReceive(const UserData& userData, int64_t now);
bool GetShouldSkipClosingVelmorAnnouncement(const UserData& user, int32_t scheduleId);

// Ranking battle.
std::shared_ptr<Api::RankingBattleData> GetNowHoldingRankingBattleData(const UserData& user, int64_t now);
std::shared_ptr<Api::RankingBattleData> GetLastOpendRankingBattleData(const UserData& user);

// Event shop purchase counts. `productId` is the number the shop screens pass: the `no` of a theme-event shop row,
// the id of a collaboration shop row.
enum class EventShop { Theme, Velmor };

void AddPurchasedThemeEventProduct(UserData& userData, const Api::EventData& eventData, int32_t productId,
                                   int32_t count);
void AddPurchasedVelmorEventProduct(UserData& userData, const Api::VelmorApiData& velmorData, int32_t productId,
                                    int32_t count);
/// Counts a purchase in the one open shop that has the row, the theme shop first. A purchase is never counted in
/// both shops; a product that no open shop has is not counted.
void AddEventProductPurchasedCount(UserData& userData, int32_t productId, int32_t count);
/// Counts a purchase in the given shop when it is open and has the row.
void AddEventProductPurchasedCount(UserData& userData, EventShop shop, int32_t productId, int32_t count);
int32_t GetPurchasedThemeEventProduct(const UserData& userData, const Api::EventData& eventData, int32_t productId);
int32_t GetPurchasedVelmorEventProduct(const UserData& userData, const Api::VelmorApiData& velmorData,
                                       int32_t productId);
/// The count in the one open shop that has the row (the theme shop first); 0 when none has it.
int32_t GetPurchasedEventProduct(const UserData& userData, int32_t productId);
int32_t GetPurchasedEventProduct(const UserData& userData, EventShop shop, int32_t productId);

}  // namespace Vesk::UserDataLogic
