#pragma once

// What runs when, decided by the server: the tables hold no dates.

#include <vector>

#include "data/api/KeptRecords.h"

namespace Vesk::Server::Schedules {

/// Every tower marked for sale that no stage unlocks, on sale from the start of time with no end.
std::vector<Api::TowerSalesSchedule> TowerSales();

}  // namespace Vesk::Server::Schedules
