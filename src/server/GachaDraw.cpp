/*
 * Lists the towers a series can give and draws one of them, falling back on that list when the
 * regular draw finds none.
 */
#include "server/GachaDraw.h"

#include "core/Random.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/GachaRules.h"

namespace Vesk::Server {

std::vector<int32_t> GachaLineUp(int32_t seriesId) {
    std::vector<int32_t> lineUp;
    for (const auto& row : GachaTowerHolder::Instance().FindByGachaSeriesId(seriesId)) {
        if (TowerDataHolder::Instance().Find(row->tower_id, nullptr)) {
            lineUp.push_back(row->tower_id);
        }
    }
    return lineUp;
}

int32_t DrawGachaTower(int32_t seriesId, const std::vector<int32_t>& lineUp) {
    const int32_t towerId = UserDataLogic::DrawTower(seriesId);
    // A 0 from DrawTower means that it found no tower. The index then needs a line-up that is not
    // empty, which GachaPull checks before its first draw.
    return towerId != 0 ? towerId : lineUp[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(lineUp.size())))];
}

}  // namespace Vesk::Server
