#pragma once

// The daily shop's per-game-day purchase counts, and the towers offered for medals.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vesk {
class UserData;
struct TowerData;
namespace Api {
struct TowerSalesSchedule;
}
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// Counts a daily-shop purchase; the first count or read of a new game day starts every product from 0.
void AddProductPurchasedCount(UserData& userData, int32_t productId, int32_t count);
int32_t GetProductPurchaseCount(UserData& userData, int32_t productId);
/// The towers of the medal shop at `now`: those on sale, then those unlocked by a cleared stage, not owned, by rarity
/// and id. A tower both on sale and unlocked is listed twice.
std::vector<std::shared_ptr<const TowerData>> GetSaleTowerList(const UserData& userData, int64_t now);
std::vector<Api::TowerSalesSchedule> GetTowerSaleScheduleHasEnd(const UserData& userData);

}  // namespace Vesk::UserDataLogic
