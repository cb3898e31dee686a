/*
 * Works out the sale and campaign schedules from the master tables and, where time matters, the
 * given moment. Nothing is stored, so the same tables and time give the same answer. Campaigns
 * builds on GameDayStart, so a campaign changes together with the game day.
 */
#include "server/Schedules.h"

#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/GameDay.h"

namespace Vesk::Server::Schedules {

std::vector<Api::TowerSalesSchedule> TowerSales() {
    std::vector<Api::TowerSalesSchedule> sales;
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        // Towers that need a stage cleared first are left out.
        if (tower->sale && tower->unlock_condition_stage == 0) {
            sales.push_back({.id = tower->id, .towerid = tower->id, .startTime = 0, .endTime = 0});
        }
    }
    return sales;
}

std::vector<Api::UsersShowApiRes::IapSchedule> LimitedStoreSales(int64_t now) {
    constexpr int64_t WINDOW = 30LL * 24 * 60 * Timestamp::MS_PER_MINUTE;
    std::vector<Api::UsersShowApiRes::IapSchedule> sales;
    for (const auto& product : IapDataHolder::Instance().FindPlatform()) {
        if (product->limited) {
            // The window is measured from each call, so it moves along with the clock; the id
            // stays that of the product.
            sales.push_back({.id = product->id,
                             .productId = product->product_id,
                             .purchaseLimit = product->purchase_limit,
                             .startTime = now - Timestamp::MS_PER_MINUTE,
                             .endTime = now + WINDOW});
        }
    }
    return sales;
}

Timestamp GameDayStart(Timestamp now) {
    // Takes the change of day that GetChangeDateTimeOffset gives for this moment and steps one day
    // back.
    return UserDataLogic::GetChangeDateTimeOffset(now.ToUtc()).AddDays(-1);
}

std::vector<Api::CampaignSchedule> Campaigns(Timestamp now) {
    const auto rows = CampaignDataHolder::Instance().FindAll();
    // Also protects the modulo below from dividing by zero.
    if (rows.empty()) {
        return {};
    }
    const Timestamp start = GameDayStart(now);
    // Numbers the day by its start, so the rows rotate daily: with 3 rows, day 20000 takes index 2
    // and day 20001 index 0.
    const int64_t day = start.ToUnixMilliseconds() / Timestamp::MS_PER_DAY;
    const auto& row = rows[static_cast<size_t>(day % static_cast<int64_t>(rows.size()))];
    return {{.id = static_cast<int32_t>(day),
             .endTime = start.AddDays(1).ToUnixMilliseconds(),
             .campaignId = row->id,
             .startTime = start.ToUnixMilliseconds()}};
}

}  // namespace Vesk::Server::Schedules
