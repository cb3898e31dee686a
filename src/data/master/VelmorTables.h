/*
 * Describes six master tables as plain row structs and gives each one a holder class built on the
 * shared AbstractDataHolder template. Rows are tied together by integer columns: missions, rewards
 * and shop rows carry a velmor_id, and fortune rewards carry an omikuji_id. The holders that need
 * more than the base lookups add finders over those columns, returning one row or a vector of
 * rows. A struct, its extern template line and its holder belong together, so a new table needs
 * all three.
 */
#pragma once

// The collaboration event: its rows, missions, reward track and shop, and its fortune draw.

#include <cstdint>
#include <string>
#include <vector>

#include "data/master/AbstractDataHolder.h"

namespace Vesk {

// Each row struct names its own fields a second time in VESK_FIELDS_BASE; a field declared but
// left out of that list stays unknown to the macro.
struct VelmorData : AbstractData {
    int32_t minigame_type = 0;
    int32_t minigame_id = 0;
    int32_t price = 0;
    VESK_FIELDS_BASE(AbstractData, minigame_type, minigame_id, price)
    VESK_MASTER_ROW()
};

/// A collaboration mission; missions of one type form a chain of consecutive ids. `type` is a
/// VelmorMissionDataLogic::VelmorMissionType value.
struct VelmorMissionData : AbstractData {
    int32_t velmor_id = 0;
    int32_t type = 0;
    // NextMission steps by id, so this number does not decide which mission follows.
    int32_t type_order = 0;
    int32_t clear_count = 0;
    int32_t reward_mission_point = 0;
    int32_t category_label_id = 0;
    VESK_FIELDS_BASE(AbstractData, velmor_id, type, type_order, clear_count, reward_mission_point, category_label_id)
    VESK_MASTER_ROW()
};

struct VelmorRewardData : AbstractData {
    int32_t velmor_id = 0;
    int32_t sort_order = 0;
    int32_t milestone = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    VESK_FIELDS_BASE(AbstractData, velmor_id, sort_order, milestone, item_id, item_count)
    VESK_MASTER_ROW()
};

struct VelmorShopData : AbstractData {
    int32_t velmor_id = 0;
    int32_t sort_order = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t buy_limit = 0;
    int32_t medal = 0;
    int32_t point = 0;
    VESK_FIELDS_BASE(AbstractData, velmor_id, sort_order, item_id, item_count, buy_limit, medal, point)
    VESK_MASTER_ROW()
};

struct OmikujiData : AbstractData {
    std::string note;
    VESK_FIELDS_BASE(AbstractData, note)
    VESK_MASTER_ROW()
};

struct OmikujiRewardData : AbstractData {
    // Several rewards can share one omikuji_id, which is why FindByType returns a vector.
    int32_t omikuji_id = 0;
    int32_t sort_order = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t omikuji_count = 0;
    int32_t event_point = 0;
    int32_t weighting = 0;
    VESK_FIELDS_BASE(AbstractData, omikuji_id, sort_order, item_id, item_count, omikuji_count, event_point, weighting)
    VESK_MASTER_ROW()
};

// Keeps every including source from instantiating the template itself; each holder base then needs
// one explicit instantiation in the program.
extern template class AbstractDataHolder<VelmorData>;
extern template class AbstractDataHolder<VelmorMissionData>;
extern template class AbstractDataHolder<VelmorRewardData>;
extern template class AbstractDataHolder<VelmorShopData>;
extern template class AbstractDataHolder<OmikujiData>;
extern template class AbstractDataHolder<OmikujiRewardData>;

class VelmorDataHolder final : public AbstractDataHolder<VelmorData> {
    VESK_MASTER_TABLE(VelmorDataHolder)
};

// With missions 11 and 12 of one type, NextMission(11) gives 12; a gap in the ids or a change of
// type ends the chain there.
class VelmorMissionDataHolder final : public AbstractDataHolder<VelmorMissionData> {
public:
    std::vector<Row> FindByType(int32_t type);
    /// The mission after `missionId` in its chain (same type, id + 1), or nullptr at the chain's end.
    Row NextMission(int32_t missionId);

    VESK_MASTER_TABLE(VelmorMissionDataHolder)
};

class VelmorRewardDataHolder final : public AbstractDataHolder<VelmorRewardData> {
public:
    std::vector<Row> FindByVelmorId(int32_t velmorId);

    VESK_MASTER_TABLE(VelmorRewardDataHolder)
};

class VelmorShopDataHolder final : public AbstractDataHolder<VelmorShopData> {
public:
    // Both parameters are plain integers, so swapped arguments still compile: the collaboration
    // comes first, the row id second.
    Row FindNo(int32_t typeId, int32_t id);
    /// The rows of a collaboration by `sort_order` (equal orders in id order).
    std::vector<Row> FindVelmorType(int32_t typeId);

    VESK_MASTER_TABLE(VelmorShopDataHolder)
};

class OmikujiDataHolder final : public AbstractDataHolder<OmikujiData> {
    VESK_MASTER_TABLE(OmikujiDataHolder)
};

class OmikujiRewardDataHolder final : public AbstractDataHolder<OmikujiRewardData> {
public:
    // Selects by omikuji_id, as the parameter says; this row has no type column.
    std::vector<Row> FindByType(int32_t omikujiId);

    VESK_MASTER_TABLE(OmikujiRewardDataHolder)
};

}  // namespace Vesk
