/*
 * Turns master item rows into names, notes and item-count values. A text request on ItemCountData
 * mainly goes to the item row its kind points at; that row builds a text key, and MasterText
 * resolves it. The texts of the collaboration item also depend on which event the player holds
 * now. Lookups fill an empty table from its packaged copy first, and the one-argument Find throws
 * for an id without an enabled row, so ids passed in must exist in the tables.
 */
#include "data/master/ItemTables.h"

#include <string>

#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/GachaResult.h"
#include "data/master/ItemCountData.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"

namespace Vesk {

// The header declares these holders as extern templates, so other sources link against the single
// instantiation made here. A holder declared there without its line here fails to link.
VESK_DEFINE_MASTER_TABLE(ItemDataHolder, ItemData, "item.json")
VESK_DEFINE_MASTER_TABLE(AlbumDataHolder, AlbumData, "album.json")
VESK_DEFINE_MASTER_TABLE(MedalCouponDataHolder, MedalCouponData, "medal_coupon.json")
VESK_DEFINE_MASTER_TABLE(MedalCouponItemDataHolder, MedalCouponItemData, "medal_coupon_item.json")

namespace {

// The fortune-draw minigame type of the collaboration held now, which picks the collaboration item's texts.
std::optional<int32_t> HeldVelmorMinigameType() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    if (!user) {
        return std::nullopt;
    }
    // Whether an event counts as held depends on the current time, so the same item can change its
    // texts, or lose them, between two calls.
    const auto held = UserDataLogic::GetHeldVelmorData(*user, Clock::NowUnixMilliseconds());
    if (!held) {
        return std::nullopt;
    }
    // The nullptr fallback selects the Find that does not throw: a held event without a row gives
    // no type, and the item's texts come out empty.
    const auto velmor = VelmorDataHolder::Instance().Find(held->velmorId, nullptr);
    if (!velmor) {
        return std::nullopt;
    }
    return velmor->minigame_type;
}

std::string ItemName(int32_t itemId) {
    return ItemDataHolder::Instance().Find(itemId)->name();
}
std::string ItemNote(int32_t itemId) {
    return ItemDataHolder::Instance().Find(itemId)->note();
}

// Covers 1 to 8 and 10 to 13. Kind 9 is left out because its name follows the held event. For the
// kinds that pass, the enum value is itself the item id, so callers look the row up by kind and
// `id` may be 0.
bool IsPlainItemWithRow(ItemType type) {
    const auto value = static_cast<int32_t>(type);
    return (value >= static_cast<int32_t>(ItemType::Coin) &&
            value <= static_cast<int32_t>(ItemType::Constant_Gacha_Ticket)) ||
           (value >= static_cast<int32_t>(ItemType::WimblerootAwakeItem) &&
            value <= static_cast<int32_t>(ItemType::BramblenutAwakeItem));
}

}  // namespace

// Row 100012 of type 1 gives the key "tower_12"; row 200012 of type 2 puts that same tower text
// into the medal pattern.
std::string ItemData::name() const {
    switch (type) {
        case 1:
            return MasterText::Get("tower_" + std::to_string(id - TOWER_ITEM_ID_BASE));
        case 2:
            return MasterText::Format("item_note_tower_medal_name",
                                      {MasterText::Get("tower_" + std::to_string(id - TOWER_MEDAL_ITEM_ID_BASE))});
        default:
            return MasterText::Get("item_" + std::to_string(id));
    }
}

std::string ItemData::note() const {
    // These ids have an empty note. They are sorted out before a key is built, so the text
    // provider is not asked for them.
    switch (id) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 19:
            return {};
        default:
            break;
    }
    if (type == 2) {
        return MasterText::Format("item_note_tower_medal_note", {name()});
    }
    if (type == 1) {
        return MasterText::Get("tower_note_" + std::to_string(id - TOWER_ITEM_ID_BASE));
    }
    if (id == static_cast<int32_t>(ItemType::VelmorMissionPoint)) {
        const std::optional<int32_t> minigameType = HeldVelmorMinigameType();
        return minigameType ? MasterText::Get("velmor_event_item_note_" + std::to_string(*minigameType))
                            : std::string();
    }
    return MasterText::Get("item_note_" + std::to_string(id));
}

// Besides types 3 and 4, ids 8 and 10 to 13 count as unique whatever their type, although
// IsPlainItemWithRow also accepts those kinds.
bool ItemData::IsUniqueItem() const {
    return type == 3 || type == 4 || id == static_cast<int32_t>(ItemType::Constant_Gacha_Ticket) ||
           (id >= static_cast<int32_t>(ItemType::WimblerootAwakeItem) &&
            id <= static_cast<int32_t>(ItemType::BramblenutAwakeItem));
}

// With `rk` 3 and `no` 2 this is the text of "album_3" followed by "(2)".
std::string AlbumData::name() const {
    return MasterText::FormatPattern("{0}({1})", {MasterText::Get("album_" + std::to_string(rk)), std::to_string(no)});
}

std::vector<MedalCouponItemDataHolder::Row> MedalCouponItemDataHolder::FindWithCouponId(int32_t couponId) {
    std::vector<Row> rows;
    for (const Row& row : FindAll()) {
        if (row->coupon_id == couponId) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Scans the whole table, since rows are keyed by their own id and not by this pair. A missing pair
// does not throw as the one-argument Find does, so callers must test the result before using it.
MedalCouponItemDataHolder::Row MedalCouponItemDataHolder::Find(int32_t couponId, int32_t medalId) {
    for (const Row& row : FindAll()) {
        if (row->coupon_id == couponId && row->medal_item_id == medalId) {
            return row;
        }
    }
    return nullptr;
}

ItemCountData ItemCountData::CreateWithItemIdAndCount(int32_t itemId, int32_t count) {
    ItemCountData value;
    value.SetItemDateWithItemId(itemId);
    value.count = count;
    return value;
}

// The row's type decides how the id is split: 200007 of type 2 becomes TowerMedal with id 7, while
// 3 of type 0 becomes HappyMedal with id 3. `count` is left alone. The lookup comes first, so an
// id without a row throws before the value changes.
void ItemCountData::SetItemDateWithItemId(int32_t itemId) {
    const auto row = ItemDataHolder::Instance().Find(itemId);
    switch (row->type) {
        case 0:
            itemType = static_cast<ItemType>(itemId);
            id = itemId;
            break;
        case 1:
            itemType = ItemType::Tower;
            id = itemId - TOWER_ITEM_ID_BASE;
            break;
        case 2:
            itemType = ItemType::TowerMedal;
            id = itemId - TOWER_MEDAL_ITEM_ID_BASE;
            break;
        case 3:
            itemType = ItemType::UniqueItem;
            id = itemId;
            break;
        case 4:
            itemType = ItemType::MedalCoupon;
            id = itemId;
            break;
        default:
            break;
    }
}

std::string ItemCountData::GetItemName(bool countEnable, bool isRedText) const {
    std::string name;
    if (IsPlainItemWithRow(itemType)) {
        name = ItemName(static_cast<int32_t>(itemType));
    } else {
        switch (itemType) {
            case ItemType::VelmorMissionPoint: {
                const std::optional<int32_t> minigameType = HeldVelmorMinigameType();
                if (minigameType) {
                    name = MasterText::Get("velmor_event_item_" + std::to_string(*minigameType));
                }
                break;
            }
            // Towers and medals hold the bare tower id, so the base taken off by
            // SetItemDateWithItemId goes back on: tower 12 is row 100012, its medal row 200012.
            case ItemType::Tower:
                name = ItemName(id + TOWER_ITEM_ID_BASE);
                break;
            case ItemType::TowerMedal:
                name = ItemName(id + TOWER_MEDAL_ITEM_ID_BASE);
                break;
            case ItemType::Album: {
                const auto album = AlbumDataHolder::Instance().Find(id);
                name = MasterText::Format("common_album_piece", {MasterText::Get("album_" + std::to_string(album->rk)),
                                                                 std::to_string(album->no)});
                break;
            }
            // Paid jewels share the name of free jewels, so the row read is 2, not 19.
            case ItemType::Paid_Jewel:
                name = ItemName(static_cast<int32_t>(ItemType::FreeJewel));
                break;
            case ItemType::UniqueItem:
            case ItemType::MedalCoupon:
                name = ItemName(id);
                break;
            // Kinds without a case keep an empty name, but the count is still added below: a count
            // of 5 then gives just "x5".
            default:
                break;
        }
    }
    if (!countEnable) {
        return name;
    }
    if (!isRedText) {
        return name + "x" + std::to_string(count);
    }
    return name + MasterText::FormatPattern("<color=red>x{0}</color>", {std::to_string(count)});
}

std::string ItemCountData::GetItemNote() const {
    if (IsPlainItemWithRow(itemType)) {
        return ItemNote(static_cast<int32_t>(itemType));
    }
    switch (itemType) {
        case ItemType::VelmorMissionPoint:
        case ItemType::UniqueItem:
        case ItemType::MedalCoupon:
            return ItemNote(id);
        case ItemType::Tower:
            return ItemNote(id + TOWER_ITEM_ID_BASE);
        case ItemType::TowerMedal:
            return ItemNote(id + TOWER_MEDAL_ITEM_ID_BASE);
        case ItemType::Album:
            // The piece suffix is the same text in every language.
            return MasterText::Get("album_" + std::to_string(id / 100)) +
                   MasterText::FormatPattern("のピース({0})", {std::to_string(id % 10)});
        case ItemType::Paid_Jewel:
            return ItemNote(static_cast<int32_t>(ItemType::FreeJewel));
        default:
            return {};
    }
}

int32_t GachaResult::GetTowerRarity() const {
    return TowerDataHolder::Instance().Find(_towerId)->rarity;
}

// A new tower returns before any table is read. A duplicate takes two lookups, tower to rarity and
// rarity to payout, and either one throws when its row is missing.
int32_t GachaResult::GetHappyMedalCount() const {
    if (!_duplicated) {
        return 0;
    }
    return RarityDataHolder::Instance().Find(GetTowerRarity())->happy_medal;
}

}  // namespace Vesk
