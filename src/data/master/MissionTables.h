/*
 * Declares the mission row and the table that serves it by id. Rows are filled from JSON by Load
 * and then shared as const, so code that looks one up reads it but does not change it.
 */
#pragma once

#include <cstdint>

#include "data/master/AbstractDataHolder.h"

namespace Vesk {

/// One mission of the four mission lists. `category` and `type` are the mission rules' MissionCategory and
/// MissionType values.
struct MissionData : AbstractData {
    int32_t required_mission_id = 0;
    int32_t category = 0;
    int32_t type = 0;
    int32_t target_number = 0;
    bool is_limited = false;
    int32_t reward_jewel = 0;
    int32_t reward_coin = 0;
    int32_t reward_xp = 0;
    int32_t reward_stamina = 0;
    int32_t reward_ticket = 0;
    int32_t reward_item_id = 0;
    int32_t reward_item_amount = 0;
    int32_t param = 0;
    int32_t category_label_id = 0;
    VESK_FIELDS_BASE(AbstractData, required_mission_id, category, type, target_number, is_limited, reward_jewel,
                     reward_coin, reward_xp, reward_stamina, reward_ticket, reward_item_id, reward_item_amount, param,
                     category_label_id)
    VESK_MASTER_ROW()
};

// Keeps including sources from instantiating the holder themselves; its member definitions sit in
// a header that only table-defining sources include.
extern template class AbstractDataHolder<MissionData>;

class MissionDataHolder final : public AbstractDataHolder<MissionData> {
    VESK_MASTER_TABLE(MissionDataHolder)
};

}  // namespace Vesk
