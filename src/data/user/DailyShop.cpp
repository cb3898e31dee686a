/*
 * Counts daily shop purchases per product and lists the towers on offer. The counts are reset
 * lazily: each read or addition first checks for a new game day, so reading can change the user
 * state too. The tower list merges timed sales with towers unlocked by a stage, then drops what is
 * owned or still locked.
 */
#include "data/user/DailyShop.h"

#include <algorithm>

#include "data/api/KeptRecords.h"
#include "data/master/TowerTables.h"
#include "data/user/GameDay.h"
#include "data/user/RuleSupport.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

/// The first count or read of a new game day starts every product from 0.
void StartGameDayIfChanged(UserData& userData) {
    // Takes the current time itself, unlike the sale list, whose caller supplies it.
    const Timestamp now = Clock::UtcNow();
    if (CompareDateWithAppDateSwitchTime(now, userData.lastDailyShopPurchaseTime) == 1) {
        userData.purchasedDailyProduct.clear();
    }
    // Stamped on every access, so the next comparison is with the last read or purchase.
    userData.lastDailyShopPurchaseTime = now;
}

}  // namespace

void AddProductPurchasedCount(UserData& userData, int32_t productId, int32_t count) {
    StartGameDayIfChanged(userData);
    userData.purchasedDailyProduct[productId] += count;
}

// Looks up with find so that reading an unbought product adds no entry.
int32_t GetProductPurchaseCount(UserData& userData, int32_t productId) {
    StartGameDayIfChanged(userData);
    const auto found = userData.purchasedDailyProduct.find(productId);
    return found == userData.purchasedDailyProduct.end() ? 0 : found->second;
}

std::vector<std::shared_ptr<const TowerData>> GetSaleTowerList(const UserData& userData, int64_t now) {
    auto& towers = TowerDataHolder::Instance();
    std::vector<int32_t> ids;
    for (const auto& sale : userData.towerSalesData) {
        if (sale.IsSale(now)) {
            ids.push_back(sale.towerid);
        }
    }
    // Towers tied to a stage are candidates even without a sale schedule.
    for (const auto& tower : towers.FindAll()) {
        if (tower->unlock_condition_stage > 0) {
            ids.push_back(tower->id);
        }
    }
    // Ownership and cleared stages are read through InstalledOr, the sales from `userData`.
    const UserData& installed = Detail::InstalledOr(userData);
    std::vector<std::shared_ptr<const TowerData>> list;
    for (const int32_t id : ids) {
        // The null fallback lets a sale whose tower is not in the table be skipped.
        const auto tower = towers.Find(id, nullptr);
        if (!tower || installed.tower.contains(id)) {
            continue;
        }
        // Applies to sale towers too: one with an unlock stage stays hidden until that stage is
        // cleared.
        if (tower->unlock_condition_stage <= 0 || HasClearedStage(installed, tower->unlock_condition_stage)) {
            list.push_back(tower);
        }
    }
    // Rarity, then id, orders every pair but a tower listed twice, whose two entries are the same.
    std::ranges::sort(list, [](const auto& a, const auto& b) {
        return a->rarity != b->rarity ? a->rarity < b->rarity : a->id < b->id;
    });
    return list;
}

// Keeps sales with an end time above 0, whether or not that end has passed.
std::vector<Api::TowerSalesSchedule> GetTowerSaleScheduleHasEnd(const UserData& userData) {
    std::vector<Api::TowerSalesSchedule> schedules;
    std::ranges::copy_if(userData.towerSalesData, std::back_inserter(schedules),
                         [](const auto& sale) { return sale.endTime > 0; });
    return schedules;
}

}  // namespace Vesk::UserDataLogic
