#pragma once

// What runs when, decided by the server: the tables hold no dates.

#include <vector>

#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/api/UsersShowApi.h"

namespace Vesk::Server::Schedules {

/// Every tower marked for sale that no stage unlocks, on sale from the start of time with no end.
std::vector<Api::TowerSalesSchedule> TowerSales();

/// The sale window of every limited store product: on sale from a minute ago for 30 days, moving on with each show.
std::vector<Api::UsersShowApiRes::IapSchedule> LimitedStoreSales(int64_t now);

/// The campaign of the game day of `now`: the campaigns take turns, one game day each, in id order. The schedule
/// runs from that day's change of day to the next; its id is the day's number.
std::vector<Api::CampaignSchedule> Campaigns(Timestamp now);

/// The start of the game day of `now`: the last change of day at or before it.
Timestamp GameDayStart(Timestamp now);

}  // namespace Vesk::Server::Schedules
