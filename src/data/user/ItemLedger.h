#pragma once

// Reading and changing every currency, item and owned thing of a user state. The server decides what the user
// receives; these rules mirror an accepted answer, clamped to the holding limits of UpperLimit.h, and tell screens
// beforehand whether an add would pass a limit. Rules change only the state they are given, except where noted
// (collaboration points and the stamina test read the installed state).

#include <cstdint>
#include <functional>

#include "core/Lifetime.h"
#include "core/ObservableProperty.h"
#include "core/Signal.h"
#include "core/Time.h"
#include "data/master/ItemCountData.h"

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

/// Raised with the tower id at the end of every AwakeTower.
extern Signal<int32_t> OnAwakeTower;

/// The held amount of a kind; jewels give the total when `totalJewelIfJewel`. Kinds that are not held read 0.
int32_t GetItemCount(const UserData& user, ItemType itemType, int32_t targetId, bool totalJewelIfJewel = false);
int32_t GetTowerCount(const UserData& user, int32_t towerId);
bool HasTower(const UserData& user, int32_t towerId);
int32_t GetTowerMedalCount(const UserData& user, int32_t towerMedalId);
int32_t GetAlbumPeaceCount(const UserData& user, int32_t albumId);
int32_t GetConstantTicketCount(const UserData& user);
int32_t GetUniqueItemCount(const UserData& user, int32_t uniqueItemId);
int32_t GetTicketCount(const UserData& user);
bool IsAlbumPeaceCompleted(const UserData& user, int32_t albumId);
/// Pieces still missing from the album picture (negative when over).
int32_t GetAlbumPeaceLimit(const UserData& userData, int32_t albumId);
/// How many sets of `setCunt` medals of a tower are still of use: the medals of the remaining awakenings (and of the
/// purchase when not owned) less those held, divided by `setCunt`; 0 at the highest rarity.
int32_t GetTowerMedalLimit(const UserData& userData, int32_t towerId, int32_t setCunt);

void AddCoin(UserData& user, int32_t count);
void AddHappyMedal(UserData& user, int32_t count);
void AddTicket(UserData& user, int32_t count);
void AddXp(UserData& user, int32_t count);
/// A negative count is refused with an error log. With `allowExceedUpperLimit` the limit does not apply.
void AddFreeJewel(UserData& user, int32_t count, bool allowExceedUpperLimit);
void AddPaidJewel(UserData& user, int32_t count, bool allowExceedUpperLimit);
void AddUniqueItem(UserData& user, int32_t uniqueItemId, int32_t count);
void AddTowerMedal(UserData& user, int32_t towerMedalId, int32_t count);
void AddAlbumPeace(UserData& user, int32_t albumId, int32_t count);
/// Adds a tower at its base rarity and counts the tower-get mission; an owned tower is left alone.
void AddTower(UserData& user, int32_t towerId);

/// Applies one item record at `now`.
void AddItem(UserData& user, const ItemCountData& itemCountData, Timestamp now);
void AddItem(UserData& user, const ItemCountData& itemCountData, int64_t now);

/// Spends jewels: paid ones only with `paid`, else free ones first. Too few held is an error log and no change.
void UseJewel(UserData& user, int32_t count, bool paid);

bool WillOverIfAddCoin(const UserData& user, int32_t count);
bool WillOverIfAddFreeJewel(const UserData& user, int32_t count);
bool WillOverIfAddPaidJewel(const UserData& user, int32_t count);
bool WillOverIfAddHappyMedal(const UserData& user, int32_t count);
bool WillOverIfAddXp(const UserData& user, int32_t count);
bool WillOverIfAddGachaTicket(const UserData& user, int32_t count);
bool WillOverIfAddUniqueItem(const UserData& user, int32_t uniqueItemId, int32_t count);
bool WillOverIfAddTowerMedal(const UserData& user, int32_t towerMedalId, int32_t count);
bool WillOverIfAddAlbumPeace(const UserData& user, int32_t albumId, int32_t count);
/// Whether adding the record would pass its limit; `now` is not used.
bool WillOverUpperLimitIfAddItem(const UserData& user, const ItemCountData& itemCountData, Timestamp now);
bool WillOverUpperLimitIfAddItem(const UserData& user, const ItemCountData& itemCountData, int64_t now);

/// The observable amount of a kind, null for kinds without one.
IntProperty* GetObservedIntProperty(UserData& userData, ItemType itemType, bool totalJewelIfJewel);
/// Listens to the amount of a kind (called at once with the current value); kinds without one are ignored.
void AddItemCountObserver(UserData& userData, ItemType itemType, const Lifetime& receiver,
                          std::function<void(const int32_t&)> listener, bool totalJewelIfJewel = false);
void RemoveItemCountObserver(UserData& userData, ItemType itemType, const Lifetime& receiver,
                             bool totalJewelIfJewel = false);

/// Applies an accepted awakening: tower medals first, happy medals for the shortfall, coins and awake items, then
/// the rarity rises by one. A tower already at its highest rarity is left alone.
void AwakeTower(UserData& user, int32_t towerId);

}  // namespace Vesk::UserDataLogic
