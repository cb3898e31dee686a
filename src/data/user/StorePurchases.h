#pragma once

// Store (in-app) purchases on the client: what an accepted purchase gives, the counters of period, monthly-limited,
// count-limited, one-time and collaboration-sale products, the limited sale windows, and the monthly pass.

#include <cstdint>
#include <string>

#include "core/Signal.h"
#include "core/Time.h"
#include "data/api/UsersShowApi.h"

namespace Vesk {
class UserData;
struct IapData;
}  // namespace Vesk

namespace Vesk {

/// The kind of a store purchase submission: one the user just made, or a pending one the store completed later.
enum class IapCaller : int32_t { NORMAL = 1, PURCHASING_COMPLETE = 2 };

}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// Raised for every purchase of a collaboration-limited product.
extern Signal<> OnVelmorSaleProductPurchase;

/// Applies a purchase that the server accepted, with the counters of its answer. Jewels go to the installed state;
/// a purchase completed later passes the holding limits.
void ApplyIapDataPurchare(UserData& userData, const IapData& iapData, Timestamp callTime, IapCaller caller,
                          const Api::UsersShowApiRes::IapStatus& iapStatus, int64_t purchaseTime);

void UpdatePeriodProductPurchasedData(UserData& userData, const std::string& productId, Timestamp purchasedDate);
/// True until `period` - 1 days after the last purchase.
bool PeriodProductEnabled(const UserData& userData, const std::string& productId, Timestamp now);
/// Counts a purchase in its month (only the month number is compared, not the year) and stamps the purchase.
void UpdateMonthlyCountLimitedProductPurchasedCount(UserData& userData, const std::string& productId,
                                                    Timestamp purchasedTime);
int32_t GetMonthlyCountLimitedProductPurchasedCount(const UserData& userData, const std::string& productId,
                                                    Timestamp now);
void UpdateOneTimeTypeProductPurchasedCount(UserData& userData, const std::string& productId, Timestamp purchasedTime);
void UpdateCountLimitedProductPurchasedCount(UserData& userData, const std::string& productId, Timestamp purchasedTime);
void UpdateCountVelmorSaleProductPurchasedCount(UserData& userData, const std::string& productId,
                                                Timestamp purchasedTime);
int32_t GetCountLimitedProductPurchasedCount(const UserData& userData, const std::string& productId, Timestamp now);
int32_t GetCountVelmorSaleProductPurchasedCount(const UserData& userData, const std::string& productId, Timestamp now);
bool CanOneTimeTypePurchace(const UserData& userData, const std::string& productId);
/// The sale window of a limited product (both ends included); times in Unix milliseconds.
bool IsLimitedIapSalesPeriod(const UserData& userData, const std::string& productId, int64_t now);
int64_t GetLimitedIapEndTime(const UserData& userData, const std::string& productId);
int32_t GetLimitedIapPurchaseLimit(const UserData& userData, const std::string& productId);

/// Whether the pass is active at `now`; once past `expiredAt` it is marked inactive until the next fill.
bool IsMonthlyPassActive(UserData& userData, int64_t now);
int64_t GetMonthlyPassRemainingTime(const UserData& userData, int64_t now);

}  // namespace Vesk::UserDataLogic
