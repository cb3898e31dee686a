#include "server/Schedules.h"

#include "data/master/TowerTables.h"

namespace Vesk::Server::Schedules {

std::vector<Api::TowerSalesSchedule> TowerSales() {
    std::vector<Api::TowerSalesSchedule> sales;
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        if (tower->sale && tower->unlock_condition_stage == 0) {
            sales.push_back({.id = tower->id, .towerid = tower->id, .startTime = 0, .endTime = 0});
        }
    }
    return sales;
}

}  // namespace Vesk::Server::Schedules
