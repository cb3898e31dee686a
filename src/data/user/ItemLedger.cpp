/*
 * Keeps the user's holdings: it reads, adds, spends and limit-checks them by item kind. AddItem,
 * GetItemCount and WillOverUpperLimitIfAddItem pick the rule for a kind and pass it on to the
 * specific functions. Plain currencies live in observable properties, while counted items live in
 * maps from id to count, where a missing id means 0. The jewel total is stored beside its free and
 * paid parts and has to be updated with them. Adds cut off what does not fit without telling the
 * caller, so a caller that cares asks the matching WillOver function first. AwakeTower builds on
 * these adds, spending with negative counts.
 */
#include "data/user/ItemLedger.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/Constants.h"
#include "data/master/TowerTables.h"
#include "data/user/EventState.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/RuleSupport.h"
#include "data/user/Stamina.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UpperLimit.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

// Raised by AwakeTower with the tower's id, after the costs are taken and the rarity is raised.
Signal<int32_t> OnAwakeTower;

namespace {

int32_t HeldIn(const std::map<int32_t, int32_t>& held, int32_t id) {
    // A search rather than an index keeps a mere read from creating an entry.
    const auto found = held.find(id);
    return found == held.end() ? 0 : found->second;
}

int32_t ClampToInt(int64_t value) {
    // Callers add in 64 bits and narrow here, so a sum beyond the int range stops at its end
    // instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The rule of the plain currencies: nothing more once at or over the limit, else up to the limit. A negative count
/// also lands at or below the limit, so a value over it (one the server sent) can drop by more than the count.
void AddUpToLimit(IntProperty& amount, int32_t count, int32_t limit) {
    // With a limit of 1000, 990 plus 20 gives 1000, and 1200 plus 20 stays at 1200. A count of -50
    // on 1200 passes this test and ends at 1000. There is no floor at 0, unlike in AddToEntry, so
    // the caller checks the balance before spending.
    if (count > 0 && amount.value() >= limit) {
        return;
    }
    amount.SetValue(ClampToInt(std::min<int64_t>(int64_t{amount.value()} + count, limit)));
}

/// The rule of counted entries (unique items, tower medals): never below 0 nor, by an add, above the limit.
void AddToEntry(std::map<int32_t, int32_t>& held, int32_t id, int32_t count, int32_t limit) {
    if (count == 0) {
        return;
    }
    int32_t& entry = held[id];
    const int64_t sum = int64_t{entry} + count;
    // The limit matters only for an add and the floor only for a removal. An entry of 3 with -5
    // becomes 0. An entry already over the limit is brought down to it by an add: 120 plus 1 with
    // a limit of 99 gives 99.
    entry = ClampToInt(count < 0 ? std::max<int64_t>(sum, 0) : std::min<int64_t>(sum, limit));
}

/// The rule of jewels: a kind at or over its limit takes nothing more, else it fills up to the limit.
void AddJewelsUpToLimit(IntProperty& amount, int32_t count, int32_t limit) {
    // The count is not negative here, since both jewel adds refuse that beforehand. A kind that
    // was taken over its limit by an add allowed to exceed it keeps its value.
    if (amount.value() >= limit) {
        return;
    }
    amount.SetValue(ClampToInt(std::min<int64_t>(int64_t{amount.value()} + count, limit)));
}

bool WillPass(int64_t current, int32_t count, int32_t limit) {
    // Filling up exactly to the limit does not count as passing: at 95 of 100, a count of 5
    // answers false and 6 answers true. The 64-bit `current` widens the sum.
    return current + count > limit;
}

void LogJewels(const UserData& user, std::string_view pattern, int32_t count) {
    // The patterns number their arguments: 0 is the count, 1 the total, 2 the paid and 3 the free
    // jewels. They are checked at run time, not when compiling, so a malformed one throws here.
    // Call this after the amounts are set, as it reads them from the user.
    Log::Debug(
        fmt::format(fmt::runtime(pattern), count, user.jewel.value(), user.paidJewel.value(), user.freeJewel.value()));
}

/// Items 8 and 10 to 13 are held under their own kind, whatever id a record carries.
int32_t HeldItemId(const ItemCountData& item) {
    // The number of the item kind serves as the key in the unique items. The other kinds stored
    // there keep the id of their record.
    switch (item.itemType) {
        case ItemType::Constant_Gacha_Ticket:
        case ItemType::WimblerootAwakeItem:
        case ItemType::CheddowickAwakeItem:
        case ItemType::PomberlynAwakeItem:
        case ItemType::BramblenutAwakeItem:
            return static_cast<int32_t>(item.itemType);
        default:
            return item.id;
    }
}

}  // namespace

int32_t GetItemCount(const UserData& user, ItemType itemType, int32_t targetId, bool totalJewelIfJewel) {
    switch (itemType) {
        case ItemType::Coin:
            return user.coin.value();
        case ItemType::FreeJewel:
            // For both jewel kinds the flag switches from the one kind to the total of free and
            // paid.
            return totalJewelIfJewel ? user.jewel.value() : user.freeJewel.value();
        case ItemType::HappyMedal:
            return user.happyMedal.value();
        case ItemType::Stamina:
            return user.stamina.value();
        case ItemType::Gacha_Ticket:
            return user.gachaTicket.value();
        case ItemType::Constant_Gacha_Ticket:
            // The ticket has a single entry under its kind's number, so `targetId` is ignored.
            return HeldIn(user.uniqueItems, static_cast<int32_t>(ItemType::Constant_Gacha_Ticket));
        case ItemType::WimblerootAwakeItem:
        case ItemType::CheddowickAwakeItem:
        case ItemType::PomberlynAwakeItem:
        case ItemType::BramblenutAwakeItem:
        case ItemType::UniqueItem:
        case ItemType::MedalCoupon:
            // The awakening items are read under `targetId` as given, while AddItem stores them
            // under their kind's number. Callers must pass that number here to find them.
            return HeldIn(user.uniqueItems, targetId);
        case ItemType::Tower:
            return GetTowerCount(user, targetId);
        case ItemType::TowerMedal:
            return HeldIn(user.towerMedal, targetId);
        case ItemType::Album:
            return HeldIn(user.albumPeace, targetId);
        case ItemType::Paid_Jewel:
            return totalJewelIfJewel ? user.jewel.value() : user.paidJewel.value();
        default:
            // Kinds without a case, such as experience and event points, read as 0 even when the
            // user has some.
            return 0;
    }
}

int32_t GetTowerCount(const UserData& user, int32_t towerId) {
    // A tower is owned once or not at all, so the count is 1 or 0.
    return user.tower.contains(towerId) ? 1 : 0;
}
bool HasTower(const UserData& user, int32_t towerId) {
    return user.tower.contains(towerId);
}
int32_t GetTowerMedalCount(const UserData& user, int32_t towerMedalId) {
    return HeldIn(user.towerMedal, towerMedalId);
}
int32_t GetAlbumPeaceCount(const UserData& user, int32_t albumId) {
    return HeldIn(user.albumPeace, albumId);
}
int32_t GetConstantTicketCount(const UserData& user) {
    return HeldIn(user.uniqueItems, static_cast<int32_t>(ItemType::Constant_Gacha_Ticket));
}
int32_t GetUniqueItemCount(const UserData& user, int32_t uniqueItemId) {
    return HeldIn(user.uniqueItems, uniqueItemId);
}
int32_t GetTicketCount(const UserData& user) {
    return user.gachaTicket.value();
}

bool IsAlbumPeaceCompleted(const UserData& user, int32_t albumId) {
    // A count above the limit is also complete.
    return GetAlbumPeaceCount(user, albumId) >= UpperLimit::GetAlbumPeaceCountLimit();
}

int32_t GetAlbumPeaceLimit(const UserData& userData, int32_t albumId) {
    // The result is the number of pieces still missing. It turns negative when more are held than
    // the limit.
    return UpperLimit::GetAlbumPeaceCountLimit() - GetAlbumPeaceCount(userData, albumId);
}

int32_t GetTowerMedalLimit(const UserData& userData, int32_t towerId, int32_t setCunt) {
    const auto row = TowerDataHolder::Instance().Find(towerId);
    const auto owned = userData.tower.find(towerId);
    const bool isOwned = owned != userData.tower.end();
    // An owned tower may have been awakened beyond the rarity in its master row, so its own rarity
    // decides which steps remain.
    const int32_t rarity = isOwned ? owned->second->rarity.value() : row->rarity;
    int32_t result = 0;
    if (rarity < Constants::TOWER_MAX_RARITY) {
        // The medals for the steps still ahead are added up, plus the purchase price if the tower
        // is not owned, less the medals held. Say the steps cost 20 and 50, the price is 10 and 15
        // are held: 65 medals are needed. In sets of 10 the division gives 6, as it drops the
        // rest. Holding more than is needed can give a negative result.
        int64_t needed = 0;
        // The row of a rarity is taken to hold the cost of reaching it, so the sum starts one
        // above the present rarity and includes the highest.
        for (int32_t next = rarity + 1; next <= Constants::TOWER_MAX_RARITY; ++next) {
            needed += RarityDataHolder::Instance().Find(next)->awake_medal;
        }
        if (!isOwned) {
            needed += RarityDataHolder::Instance().Find(row->rarity)->price_medal;
        }
        needed -= GetTowerMedalCount(userData, towerId);
        // A set count below one would divide by zero; count single medals then.
        result = ClampToInt(needed / std::max(setCunt, 1));
    }
    Log::Debug(fmt::format("GetTowerMedalLimit result:{0} towerid:{1} count:{2}", result, towerId, setCunt));
    return result;
}

void AddCoin(UserData& user, int32_t count) {
    AddUpToLimit(user.coin, count, UpperLimit::GetCoinLimit());
}

void AddHappyMedal(UserData& user, int32_t count) {
    AddUpToLimit(user.happyMedal, count, UpperLimit::GetHappyMedalLimit());
}

void AddTicket(UserData& user, int32_t count) {
    AddUpToLimit(user.gachaTicket, count, UpperLimit::GetGachaTicketLimit());
}

void AddXp(UserData& user, int32_t count) {
    if (count == 0) {
        return;
    }
    const int32_t limit = UpperLimit::GetXpLimit();
    // At or over the limit nothing changes, not even for a negative count, which differs from
    // AddUpToLimit.
    if (user.xp.value() < limit) {
        user.xp.SetValue(ClampToInt(std::min<int64_t>(int64_t{user.xp.value()} + count, limit)));
    }
}

void AddFreeJewel(UserData& user, int32_t count, bool allowExceedUpperLimit) {
    // Spending goes through UseJewel, which also decides between free and paid jewels; a negative
    // count here is logged and changes nothing.
    if (count < 0) {
        Log::Error(fmt::format("AddFreeJewel:countは正を想定しています。count={}", count));
        return;
    }
    // With the flag set, only the int range bounds the amount. A later add without the flag then
    // leaves such an amount as it is.
    if (allowExceedUpperLimit) {
        user.freeJewel.SetValue(ClampToInt(int64_t{user.freeJewel.value()} + count));
    } else {
        AddJewelsUpToLimit(user.freeJewel, count, UpperLimit::GetFreeJewelLimit());
    }
    // The total is worked out again from both parts, so it has to come after the free jewels are
    // set. Adding `count` to it instead would be wrong whenever the limit cut the add short.
    user.jewel.SetValue(ClampToInt(int64_t{user.freeJewel.value()} + user.paidJewel.value()));
    LogJewels(user, "無償ジュエル{0}個追加。追加後ジュエル数：総数{1}, 有償{2}, 無償{3}", count);
}

void AddPaidJewel(UserData& user, int32_t count, bool allowExceedUpperLimit) {
    if (count < 0) {
        Log::Error("AddPaidJewel:countは正を想定しています。");
        return;
    }
    if (allowExceedUpperLimit) {
        user.paidJewel.SetValue(ClampToInt(int64_t{user.paidJewel.value()} + count));
    } else {
        AddJewelsUpToLimit(user.paidJewel, count, UpperLimit::GetPaidJewelLimit());
    }
    // As with free jewels, the total follows from what was really stored.
    user.jewel.SetValue(ClampToInt(int64_t{user.freeJewel.value()} + user.paidJewel.value()));
    LogJewels(user, "有償ジュエル{0}個追加。追加後ジュエル数：総数{1}, 有償{2}, 無償{3}", count);
}

void AddUniqueItem(UserData& user, int32_t uniqueItemId, int32_t count) {
    if (count == 0) {
        return;
    }
    // The limit is looked up only for an add. A removal passes 0, which AddToEntry does not use
    // for a negative count.
    AddToEntry(user.uniqueItems, uniqueItemId, count, count > 0 ? UpperLimit::GetUniqueItemLimit(uniqueItemId) : 0);
}

void AddTowerMedal(UserData& user, int32_t towerMedalId, int32_t count) {
    if (count == 0) {
        return;
    }
    AddToEntry(user.towerMedal, towerMedalId, count, count > 0 ? UpperLimit::GetTowerMedalLimit(towerMedalId) : 0);
}

void AddAlbumPeace(UserData& user, int32_t albumId, int32_t count) {
    if (count == 0) {
        return;
    }
    const int32_t most = UpperLimit::GetAlbumPeaceCountLimit();
    int32_t& held = user.albumPeace[albumId];
    // With a limit of 9, 8 pieces and a count of 3 add 1. A negative count adds 0, so pieces
    // cannot be taken away here. Indexing above creates the entry even when nothing is added.
    held += std::max(std::min(count, most - held), 0);
    // This holds for any nonzero call that finds the album complete, not just for the one that
    // completes it.
    if (held >= most) {
        MissionDataLogic::AddAlbumComepleteCountMissionProgress(user);
    }
}

void AddTower(UserData& user, int32_t towerId) {
    // An owned tower is left untouched, with its rarity, and nothing is paid out in its place
    // here.
    if (HasTower(user, towerId)) {
        Log::Debug("すでにタワーを所持しています。");
        return;
    }
    const auto row = TowerDataHolder::Instance().Find(towerId);
    // A new tower begins at the rarity of its master row. It is stored before the mission progress
    // is updated, so code called there finds it among the user's towers.
    user.tower.insert_or_assign(row->id, std::make_shared<UserDataTower>(row->id, row->rarity));
    MissionDataLogic::AddTowerGetCountMissionProgress(user);
}

void AddItem(UserData& user, const ItemCountData& itemCountData, Timestamp now) {
    // The count has no effect for a tower, which is added once. Of the kinds below, only stamina
    // and event points use `now`.
    const int32_t count = itemCountData.count;
    switch (itemCountData.itemType) {
        case ItemType::Coin:
            AddCoin(user, count);
            break;
        case ItemType::FreeJewel:
            AddFreeJewel(user, count, false);
            break;
        case ItemType::HappyMedal:
            AddHappyMedal(user, count);
            break;
        case ItemType::Stamina:
            AddStamina(user, count, now);
            break;
        case ItemType::Xp:
            AddXp(user, count);
            break;
        // Outside the shop's period the points are dropped. The period is looked up through
        // Detail::InstalledOr(user), while the points go to `user` itself.
        case ItemType::EventPoint:
            // Event points of this kind are the collaboration shop's currency; theme-event points come from battles.
            if (GetHeldVelmorShopData(Detail::InstalledOr(user), now.ToUnixMilliseconds()) != nullptr) {
                AddVelmorEventPoint(user, count);
            }
            break;
        case ItemType::Gacha_Ticket:
            AddTicket(user, count);
            break;
        case ItemType::Constant_Gacha_Ticket:
        case ItemType::WimblerootAwakeItem:
        case ItemType::CheddowickAwakeItem:
        case ItemType::PomberlynAwakeItem:
        case ItemType::BramblenutAwakeItem:
        case ItemType::UniqueItem:
        case ItemType::MedalCoupon:
            // HeldItemId chooses the key, and the limit check uses it too, so both look at the
            // same entry.
            AddUniqueItem(user, HeldItemId(itemCountData), count);
            break;
        case ItemType::VelmorMissionPoint:
            // Unlike most kinds here, this one is not cut to its limit;
            // WillOverUpperLimitIfAddItem is the place to find out beforehand.
            AddVelmorMissionPoint(user, count);
            break;
        case ItemType::Tower:
            AddTower(user, itemCountData.id);
            break;
        case ItemType::TowerMedal:
            AddTowerMedal(user, itemCountData.id, count);
            break;
        case ItemType::Album:
            AddAlbumPeace(user, itemCountData.id, count);
            break;
        case ItemType::Paid_Jewel:
            AddPaidJewel(user, count, false);
            break;
        default:
            break;
    }
}

void AddItem(UserData& user, const ItemCountData& itemCountData, int64_t now) {
    AddItem(user, itemCountData, Timestamp::FromUnixMilliseconds(now));
}

void UseJewel(UserData& user, int32_t count, bool paid) {
    if (count == 0) {
        return;
    }
    if (paid) {
        // Paid mode looks at the paid jewels alone; free ones do not make up a shortage. On a
        // shortage nothing is changed, and the caller learns of it from the log only.
        if (user.paidJewel.value() < count) {
            Log::Error("UseJewel:ジュエルの数が足りませんでした。");
            return;
        }
        user.paidJewel.SetValue(user.paidJewel.value() - count);
    } else {
        if (user.jewel.value() < count) {
            Log::Error("UseJewel:ジュエルの数が足りませんでした。");
            return;
        }
        const int32_t free = user.freeJewel.value();
        // Free jewels go first and paid ones cover the rest. With 30 free and 100 paid, a cost of
        // 50 takes 30 free and 20 paid, leaving 0 and 80.
        if (free >= count) {
            user.freeJewel.SetValue(free - count);
        } else if (free <= 0) {
            // Without free jewels the whole cost is paid, and the free amount is not written at
            // all.
            user.paidJewel.SetValue(user.paidJewel.value() - count);
        } else {
            user.paidJewel.SetValue(user.paidJewel.value() - (count - free));
            user.freeJewel.SetValue(0);
        }
    }
    // Whichever way was taken, the two parts together lost `count`, so the total drops by the same
    // number and still matches their sum.
    user.jewel.SetValue(user.jewel.value() - count);
    LogJewels(user, "ジュエル{0}個消費。消費後ジュエル数：総数{1}, 有償{2}, 無償{3}", count);
}

bool WillOverIfAddCoin(const UserData& user, int32_t count) {
    // True means that AddCoin would lose a part of the count: at 95 of 100, adding 10 stores 5.
    // The functions below ask the same for their own amounts and limits.
    return WillPass(user.coin.value(), count, UpperLimit::GetCoinLimit());
}
bool WillOverIfAddFreeJewel(const UserData& user, int32_t count) {
    // Free and paid jewels have separate limits; the total is not compared with one.
    return WillPass(user.freeJewel.value(), count, UpperLimit::GetFreeJewelLimit());
}
bool WillOverIfAddPaidJewel(const UserData& user, int32_t count) {
    return WillPass(user.paidJewel.value(), count, UpperLimit::GetPaidJewelLimit());
}
bool WillOverIfAddHappyMedal(const UserData& user, int32_t count) {
    return WillPass(user.happyMedal.value(), count, UpperLimit::GetHappyMedalLimit());
}
bool WillOverIfAddXp(const UserData& user, int32_t count) {
    return WillPass(user.xp.value(), count, UpperLimit::GetXpLimit());
}
bool WillOverIfAddGachaTicket(const UserData& user, int32_t count) {
    return WillPass(user.gachaTicket.value(), count, UpperLimit::GetGachaTicketLimit());
}
bool WillOverIfAddUniqueItem(const UserData& user, int32_t uniqueItemId, int32_t count) {
    // An item not held yet counts from 0, and the limit is that of the individual item.
    return WillPass(GetUniqueItemCount(user, uniqueItemId), count, UpperLimit::GetUniqueItemLimit(uniqueItemId));
}
bool WillOverIfAddTowerMedal(const UserData& user, int32_t towerMedalId, int32_t count) {
    return WillPass(GetTowerMedalCount(user, towerMedalId), count, UpperLimit::GetTowerMedalLimit(towerMedalId));
}
bool WillOverIfAddAlbumPeace(const UserData& user, int32_t albumId, int32_t count) {
    return WillPass(GetAlbumPeaceCount(user, albumId), count, UpperLimit::GetAlbumPeaceCountLimit());
}

bool WillOverUpperLimitIfAddItem(const UserData& user, const ItemCountData& itemCountData, Timestamp /*now*/) {
    const int32_t count = itemCountData.count;
    // The cases mirror AddItem, so the answer concerns the same amount that the add would change.
    // `now` plays no part in it.
    switch (itemCountData.itemType) {
        case ItemType::Coin:
            return WillOverIfAddCoin(user, count);
        case ItemType::FreeJewel:
            return WillOverIfAddFreeJewel(user, count);
        case ItemType::HappyMedal:
            return WillOverIfAddHappyMedal(user, count);
        case ItemType::Xp:
            return WillOverIfAddXp(user, count);
        case ItemType::Gacha_Ticket:
            return WillOverIfAddGachaTicket(user, count);
        case ItemType::Paid_Jewel:
            return WillOverIfAddPaidJewel(user, count);
        case ItemType::Stamina:
            // A stamina drink is refused only once stamina is already over the limit, whatever it adds.
            return Detail::InstalledOr(user).stamina.value() > UpperLimit::GetStaminaDrinkLimit();
        case ItemType::Constant_Gacha_Ticket:
        case ItemType::WimblerootAwakeItem:
        case ItemType::CheddowickAwakeItem:
        case ItemType::PomberlynAwakeItem:
        case ItemType::BramblenutAwakeItem:
        case ItemType::UniqueItem:
            return WillOverIfAddUniqueItem(user, HeldItemId(itemCountData), count);
        case ItemType::VelmorMissionPoint:
            return WillOverIfAddVelmorMissionPoint(user, count);
        case ItemType::TowerMedal:
            return WillOverIfAddTowerMedal(user, itemCountData.id, count);
        case ItemType::Album:
            return WillOverIfAddAlbumPeace(user, itemCountData.id, count);
        default:
            // Kinds without a case, such as towers and event points, are not reported as over.
            return false;
    }
}

bool WillOverUpperLimitIfAddItem(const UserData& user, const ItemCountData& itemCountData, int64_t now) {
    return WillOverUpperLimitIfAddItem(user, itemCountData, Timestamp::FromUnixMilliseconds(now));
}

IntProperty* GetObservedIntProperty(UserData& userData, ItemType itemType, bool totalJewelIfJewel) {
    // The pointer leads into `userData` and is valid as long as that object lives. Kinds counted
    // in maps have no property of their own and give null, so they cannot be observed this way.
    switch (itemType) {
        case ItemType::Coin:
            return &userData.coin;
        case ItemType::FreeJewel:
            return totalJewelIfJewel ? &userData.jewel : &userData.freeJewel;
        case ItemType::HappyMedal:
            return &userData.happyMedal;
        case ItemType::Stamina:
            return &userData.stamina;
        case ItemType::Xp:
            return &userData.xp;
        case ItemType::Gacha_Ticket:
            return &userData.gachaTicket;
        case ItemType::Paid_Jewel:
            return totalJewelIfJewel ? &userData.jewel : &userData.paidJewel;
        default:
            return nullptr;
    }
}

void AddItemCountObserver(UserData& userData, ItemType itemType, const Lifetime& receiver,
                          std::function<void(const int32_t&)> listener, bool totalJewelIfJewel) {
    // For a kind without a property the listener is dropped without notice.
    if (IntProperty* amount = GetObservedIntProperty(userData, itemType, totalJewelIfJewel)) {
        amount->AddListener(receiver, std::move(listener));
    }
}

void RemoveItemCountObserver(UserData& userData, ItemType itemType, const Lifetime& receiver, bool totalJewelIfJewel) {
    // Pass the same `totalJewelIfJewel` as when adding. With another value a jewel listener is
    // looked for on the wrong property and stays registered.
    if (IntProperty* amount = GetObservedIntProperty(userData, itemType, totalJewelIfJewel)) {
        amount->RemoveListeners(receiver);
    }
}

void AwakeTower(UserData& user, int32_t towerId) {
    const auto row = TowerDataHolder::Instance().Find(towerId);
    // The tower must be owned, as the result of the search is used directly. `owned` refers into
    // the map, so nothing may remove the tower before its rarity is raised below.
    const auto& owned = user.tower.find(towerId)->second;
    // At the highest rarity of its row the tower stays as it is, and nothing is charged or
    // signalled.
    if (owned->rarity.value() >= row->rarity_max) {
        return;
    }
    // The costs are those of the rarity before the awakening, so they are read before anything changes.
    const int32_t coinCost = TowerDataLogic::GetTowerAwakeCoin(user, towerId);
    const int32_t medalNeed = TowerDataLogic::GetTowerAwakeMedal(user, towerId);
    const auto awakeItems = TowerDataLogic::GetTowerAwakeItem(user, towerId);
    const int32_t medalsHeld = GetTowerMedalCount(user, towerId);
    // The tower's own medals go first and happy medals fill the gap. If 50 are needed and 30 held,
    // 30 tower medals and 20 happy medals are spent; with 80 held it is 50 and 0. The held count
    // is read before this line because the next one still needs the old value.
    AddTowerMedal(user, towerId, -std::min(medalNeed, medalsHeld));
    AddHappyMedal(user, -std::max(medalNeed - medalsHeld, 0));
    // Neither happy medals nor coins are checked for a sufficient balance here; the caller does
    // that before awakening.
    AddCoin(user, -coinCost);
    for (const ItemCountData& item : awakeItems) {
        // The costs are looked up under the same key that AddItem stores them under.
        AddUniqueItem(user, HeldItemId(item), -item.count);
    }
    owned->rarity.SetValue(owned->rarity.value() + 1);
    MissionDataLogic::AddTowerAwakeCountMissionProgress(user);
    // The signal comes last, so listeners see the new rarity and the reduced holdings.
    if (OnAwakeTower.HasListeners()) {
        OnAwakeTower.Invoke(towerId);
    }
}

}  // namespace Vesk::UserDataLogic
