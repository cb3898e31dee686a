/*
 * Binds the velmor and omikuji tables to their JSON files and answers lookups by type or owner.
 * Most lookups pass the loaded rows through the shared Select filter, which keeps their order; the
 * shop list is then sorted again. List lookups return an empty vector when nothing matches,
 * single-row ones nullptr.
 */
#include "data/master/VelmorTables.h"

#include <algorithm>

#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/RowOrder.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(VelmorDataHolder, VelmorData, "velmor.json")
VESK_DEFINE_MASTER_TABLE(VelmorMissionDataHolder, VelmorMissionData, "velmor_mission.json")
VESK_DEFINE_MASTER_TABLE(VelmorRewardDataHolder, VelmorRewardData, "velmor_reward.json")
VESK_DEFINE_MASTER_TABLE(VelmorShopDataHolder, VelmorShopData, "velmor_shop.json")
VESK_DEFINE_MASTER_TABLE(OmikujiDataHolder, OmikujiData, "omikuji.json")
VESK_DEFINE_MASTER_TABLE(OmikujiRewardDataHolder, OmikujiRewardData, "omikuji_reward.json")

namespace {

// The predicate gets the row itself, not the pointer, so entries in rows must not be null.
template <class Row, class Keep>
std::vector<Row> Select(const std::vector<Row>& rows, Keep keep) {
    std::vector<Row> kept;
    for (const Row& row : rows) {
        if (keep(*row)) {
            kept.push_back(row);
        }
    }
    return kept;
}

}  // namespace

std::vector<VelmorMissionDataHolder::Row> VelmorMissionDataHolder::FindByType(int32_t type) {
    return Select(FindAll(), [type](const VelmorMissionData& row) { return row.type == type; });
}

// Missions of one type form a chain of consecutive ids. If 4 and 5 share a type, 4 leads to 5; a
// gap in the ids or a change of type ends the chain with nullptr.
VelmorMissionDataHolder::Row VelmorMissionDataHolder::NextMission(int32_t missionId) {
    const Row mission = Find(missionId);
    // The nullptr fallback makes a missing successor an ordinary result, whereas the current
    // mission is looked up without one and must exist.
    const Row next = Find(missionId + 1, nullptr);
    return next && next->type == mission->type ? next : nullptr;
}

std::vector<VelmorRewardDataHolder::Row> VelmorRewardDataHolder::FindByVelmorId(int32_t velmorId) {
    return Select(FindAll(), [velmorId](const VelmorRewardData& row) { return row.velmor_id == velmorId; });
}

VelmorShopDataHolder::Row VelmorShopDataHolder::FindNo(int32_t typeId, int32_t id) {
    for (const Row& row : FindAll()) {
        // Both must match, so an id listed under another velmor_id gives nullptr.
        if (row->velmor_id == typeId && row->id == id) {
            return row;
        }
    }
    return nullptr;
}

std::vector<VelmorShopDataHolder::Row> VelmorShopDataHolder::FindVelmorType(int32_t typeId) {
    std::vector<Row> rows = Select(FindAll(), [typeId](const VelmorShopData& row) { return row.velmor_id == typeId; });
    // Select leaves the rows in table order, so sort_order has to be applied afterwards.
    SortByKeyThenId(rows, [](const VelmorShopData& row) { return row.sort_order; });
    return rows;
}

std::vector<OmikujiRewardDataHolder::Row> OmikujiRewardDataHolder::FindByType(int32_t omikujiId) {
    return Select(FindAll(), [omikujiId](const OmikujiRewardData& row) { return row.omikuji_id == omikujiId; });
}

}  // namespace Vesk
