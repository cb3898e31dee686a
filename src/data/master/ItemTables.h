#pragma once

// The item, album and medal-coupon tables.

#include <cstdint>
#include <string>
#include <vector>

#include "data/master/AbstractDataHolder.h"
#include "data/master/ItemType.h"

namespace Vesk {

struct ItemData : AbstractData {
    /// 0 plain item (id = its ItemType), 1 tower, 2 tower medal, 3 unique item, 4 medal coupon.
    int32_t type = 0;
    int32_t limit = 0;
    VESK_FIELDS_BASE(AbstractData, type, limit)
    VESK_MASTER_ROW()

    std::string name() const;
    std::string note() const;
    bool IsUniqueItem() const;
};

struct AlbumData : AbstractData {
    int32_t rk = 0;
    int32_t no = 0;
    bool for_event = false;
    bool limited = false;
    VESK_FIELDS_BASE(AbstractData, rk, no, for_event, limited)
    VESK_MASTER_ROW()

    std::string name() const;
};

struct MedalCouponData : AbstractData {
    int32_t gacha_ticket = 0;
    VESK_FIELDS_BASE(AbstractData, gacha_ticket)
    VESK_MASTER_ROW()
};

struct MedalCouponItemData : AbstractData {
    int32_t coupon_id = 0;
    int32_t medal_item_id = 0;
    int32_t amount = 0;
    VESK_FIELDS_BASE(AbstractData, coupon_id, medal_item_id, amount)
    VESK_MASTER_ROW()

    int32_t TowerId() const { return medal_item_id - TOWER_MEDAL_ITEM_ID_BASE; }
};

extern template class AbstractDataHolder<ItemData>;
extern template class AbstractDataHolder<AlbumData>;
extern template class AbstractDataHolder<MedalCouponData>;
extern template class AbstractDataHolder<MedalCouponItemData>;

class ItemDataHolder final : public AbstractDataHolder<ItemData> {
    VESK_MASTER_TABLE(ItemDataHolder)
};

class AlbumDataHolder final : public AbstractDataHolder<AlbumData> {
    VESK_MASTER_TABLE(AlbumDataHolder)
};

class MedalCouponDataHolder final : public AbstractDataHolder<MedalCouponData> {
    VESK_MASTER_TABLE(MedalCouponDataHolder)
};

class MedalCouponItemDataHolder final : public AbstractDataHolder<MedalCouponItemData> {
public:
    using AbstractDataHolder<MedalCouponItemData>::Find;

    /// The medals a coupon can become, in id order.
    std::vector<Row> FindWithCouponId(int32_t couponId);

    /// The first row in id order of that coupon and medal item id, or nullptr.
    Row Find(int32_t couponId, int32_t medalId);

    VESK_MASTER_TABLE(MedalCouponItemDataHolder)
};

}  // namespace Vesk
