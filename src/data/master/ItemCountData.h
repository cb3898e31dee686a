#pragma once

#include <cstdint>
#include <string>

#include "core/Record.h"
#include "data/master/ItemType.h"

namespace Vesk {

/// An item with a count: what rewards, shops, the mailbox and missions pass around. `id` is the tower id for towers
/// and tower medals, the album row id for album pieces, the item id for unique items and medal coupons, and for the
/// plain items 1 to 13 the item id (equal to the kind) or 0 when built by hand.
class ItemCountData {
public:
    ItemType itemType = ItemType::None;
    int32_t id = 0;
    int32_t count = 0;
    VESK_FIELDS(itemType, id, count)

    ItemCountData() = default;
    ItemCountData(ItemType type, int32_t itemId, int32_t itemCount) : itemType(type), id(itemId), count(itemCount) {}

    /// A value set from a master item id (which the item table must hold), with the count.
    static ItemCountData CreateWithItemIdAndCount(int32_t itemId, int32_t count);

    /// Sets kind and id from a master item id, by the item row's `type`; an unknown type leaves the value unchanged.
    void SetItemDateWithItemId(int32_t itemId);

    /// The display name; with `countEnable` followed by "x" and the count, in red markup with `isRedText`.
    std::string GetItemName(bool countEnable, bool isRedText) const;

    /// The description.
    std::string GetItemNote() const;

    bool operator==(const ItemCountData&) const = default;
};

}  // namespace Vesk
