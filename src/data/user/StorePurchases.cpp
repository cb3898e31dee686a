/*
 * Books store purchases into the user state and answers how often a product was bought and whether
 * it is still on sale or running. ApplyIapDataPurchare does the booking: jewels first, then a
 * local record chosen by product type, then the counts reported by the server, and last the
 * monthly pass. Jewels and the paid flag go to the installed state when there is one, the purchase
 * records to the state passed in. The sale period queries rely on the schedules held in the user
 * state instead.
 */
#include "data/user/StorePurchases.h"

#include <algorithm>

#include "core/Log.h"
#include "data/master/ShopTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/RuleSupport.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

Signal<> OnVelmorSaleProductPurchase;

namespace {

bool IsMonthlyLimited(int32_t type) {
    return type == 11 || type == 13 || type == 41;
}
bool IsPeriodProduct(int32_t type) {
    return type == 31 || type == 32;
}
bool IsOneTime(int32_t type) {
    return type == 81;
}

/// Products whose free jewels the client does not add: the server gives them in another form.
bool GivesNoFreeJewels(const IapData& product) {
    return (product.type >= 41 && product.type <= 69) || (product.type == 91 && product.video_reward);
}

// The time is stored with the first purchase only; later ones raise the count and leave it.
void CountOne(std::map<std::string, CountLimitedProductPurchaseInfo>& infos, const std::string& productId,
              Timestamp purchasedTime) {
    const auto found = infos.find(productId);
    if (found == infos.end()) {
        infos[productId] = CountLimitedProductPurchaseInfo(purchasedTime, 1);
    } else {
        ++found->second.count;
    }
}

/// Takes the server's count of a product, creating the entry first when it is missing.
void TakeServerCount(std::map<std::string, CountLimitedProductPurchaseInfo>& infos, const std::string& productId,
                     Timestamp callTime, const std::map<std::string, int32_t>& serverCounts) {
    // A new entry starts at 1 for the purchase being booked, and an existing one is left alone.
    // The server's count then replaces either: a local 2 becomes 3 if the server says 3, and stays
    // 2 if it does not list the product.
    infos.try_emplace(productId, CountLimitedProductPurchaseInfo(callTime, 1));
    if (const auto counted = serverCounts.find(productId); counted != serverCounts.end()) {
        infos[productId].count = counted->second;
    }
}

int32_t CountIn(const std::map<std::string, CountLimitedProductPurchaseInfo>& infos, const std::string& productId) {
    const auto found = infos.find(productId);
    return found == infos.end() ? 0 : found->second.count;
}

// The first schedule in list order wins when a product has several. The pointer leads into the
// user state's list, so it must not be kept across a change of that list.
const Api::UsersShowApiRes::IapSchedule* FirstSchedule(const UserData& userData, const std::string& productId) {
    if (!userData.iapData) {
        return nullptr;
    }
    const auto& schedules = *userData.iapData;
    const auto found =
        std::ranges::find_if(schedules, [&](const auto& schedule) { return schedule.productId == productId; });
    return found == schedules.end() ? nullptr : &*found;
}

}  // namespace

void ApplyIapDataPurchare(UserData& userData, const IapData& iapData, Timestamp callTime, IapCaller caller,
                          const Api::UsersShowApiRes::IapStatus& iapStatus, int64_t purchaseTime) {
    UserData& installed = Detail::InstalledOr(userData);
    // A product earned by watching a video does not make the user a paying one.
    if (!iapData.video_reward) {
        installed.paidUser.SetValue(true);
    }
    // A purchase that the store completes later was paid for already, so it is given in full.
    const bool pastLimits = caller == IapCaller::PURCHASING_COMPLETE;
    AddFreeJewel(installed, GivesNoFreeJewels(iapData) ? 0 : iapData.jewel_free, pastLimits);
    AddPaidJewel(installed, iapData.jewel_paid, pastLimits);

    const std::string& productId = iapData.product_id;
    // At most one of these type records is written, but the two limited checks below are
    // independent of them, so a single purchase can be counted in several maps.
    if (IsPeriodProduct(iapData.type)) {
        UpdatePeriodProductPurchasedData(userData, productId, callTime);
    } else if (IsMonthlyLimited(iapData.type)) {
        UpdateMonthlyCountLimitedProductPurchasedCount(userData, productId, callTime);
    } else if (IsOneTime(iapData.type)) {
        UpdateOneTimeTypeProductPurchasedCount(userData, productId, callTime);
    }
    if (iapData.limited) {
        TakeServerCount(userData.countLimitedProductPurchaseInfos, productId, callTime,
                        iapStatus.iapLimitedType.purchaseCount);
    }
    if (iapData.velmor_limited) {
        // The shop is looked up at the purchase time, not the call time, so a purchase completed
        // late is judged by when it was made. Video rewards count without a held shop.
        if (iapData.video_reward || GetHeldVelmorShopData(userData, purchaseTime) != nullptr) {
            AddVelmorMissionPoint(userData, iapData.mission_point);
            // Tested first because TakeServerCount would otherwise create an entry of 1 for a
            // product the server did not report.
            if (iapStatus.iapVelmorSaleType.purchaseCount.contains(productId)) {
                TakeServerCount(userData.countVelmorSaleProductPurchaseInfos, productId, callTime,
                                iapStatus.iapVelmorSaleType.purchaseCount);
            }
        }
        // Raised after points and counts are written, so listeners read the new values, but before
        // the monthly pass below is replaced. It also fires when no shop was held and nothing was
        // added.
        if (OnVelmorSaleProductPurchase.HasListeners()) {
            OnVelmorSaleProductPurchase.Invoke();
        }
    }
    Log::Debug("purchaseTime:" + std::to_string(purchaseTime));
    // Replaced on every purchase, whatever the product, so the answer passed in must carry the
    // current pass state.
    userData.monthlyPassStatus =
        MonthlyPassStatus(iapStatus.iapMonthlyPassStatus.isActive, iapStatus.iapMonthlyPassStatus.expiredAt);
}

void UpdatePeriodProductPurchasedData(UserData& userData, const std::string& productId, Timestamp purchasedDate) {
    userData.periodProductPurchasedDate[productId] = purchasedDate;
}

// The product runs for one day less than its period, counted in full days from the moment of
// purchase: a period of 30 ends exactly 29 times 24 hours later, and that instant is already
// outside. Unknown products and ones never bought give false.
bool PeriodProductEnabled(const UserData& userData, const std::string& productId, Timestamp now) {
    const auto found = userData.periodProductPurchasedDate.find(productId);
    if (found == userData.periodProductPurchasedDate.end()) {
        return false;
    }
    const auto product = IapDataHolder::Instance().FindPlatformAndProductId(productId);
    if (!product) {
        return false;
    }
    return now < found->second.AddMilliseconds(int64_t{product->period - 1} * Timestamp::MS_PER_DAY);
}

void UpdateMonthlyCountLimitedProductPurchasedCount(UserData& userData, const std::string& productId,
                                                    Timestamp purchasedTime) {
    auto& infos = userData.monthlyCountLimitedProductPurchaseInfos;
    const auto found = infos.find(productId);
    if (found == infos.end()) {
        infos[productId] = CountLimitedProductPurchaseInfo(purchasedTime, 1);
        return;
    }
    auto& info = found->second;
    // Two purchases in May make 2, and the next one in June starts again at 1. The stored stamp is
    // read here, so it may only be overwritten afterwards.
    info.count = info.infoUpdateDate.Parts().month == purchasedTime.Parts().month ? info.count + 1 : 1;
    // The stamp follows every purchase, so that the count is read against the month it belongs to.
    info.infoUpdateDate = purchasedTime;
}

// A count from another month reads as 0 but stays stored; the next purchase resets it.
int32_t GetMonthlyCountLimitedProductPurchasedCount(const UserData& userData, const std::string& productId,
                                                    Timestamp now) {
    const auto& infos = userData.monthlyCountLimitedProductPurchaseInfos;
    const auto found = infos.find(productId);
    if (found == infos.end() || found->second.infoUpdateDate.Parts().month != now.Parts().month) {
        return 0;
    }
    return found->second.count;
}

void UpdateOneTimeTypeProductPurchasedCount(UserData& userData, const std::string& productId, Timestamp purchasedTime) {
    CountOne(userData.oneTimeTypeProductPurchaseInfos, productId, purchasedTime);
}

void UpdateCountLimitedProductPurchasedCount(UserData& userData, const std::string& productId,
                                             Timestamp purchasedTime) {
    CountOne(userData.countLimitedProductPurchaseInfos, productId, purchasedTime);
}

void UpdateCountVelmorSaleProductPurchasedCount(UserData& userData, const std::string& productId,
                                                Timestamp purchasedTime) {
    CountOne(userData.countVelmorSaleProductPurchaseInfos, productId, purchasedTime);
}

int32_t GetCountLimitedProductPurchasedCount(const UserData& userData, const std::string& productId,
                                             Timestamp /*now*/) {
    return CountIn(userData.countLimitedProductPurchaseInfos, productId);
}

int32_t GetCountVelmorSaleProductPurchasedCount(const UserData& userData, const std::string& productId,
                                                Timestamp /*now*/) {
    return CountIn(userData.countVelmorSaleProductPurchaseInfos, productId);
}

// The count decides, not the entry, so an entry holding 0 still allows the purchase.
bool CanOneTimeTypePurchace(const UserData& userData, const std::string& productId) {
    return CountIn(userData.oneTimeTypeProductPurchaseInfos, productId) <= 0;
}

// Both ends of the period belong to the sale, and a product without a schedule is never in one.
bool IsLimitedIapSalesPeriod(const UserData& userData, const std::string& productId, int64_t now) {
    const auto* schedule = FirstSchedule(userData, productId);
    return schedule != nullptr && schedule->startTime <= now && now <= schedule->endTime;
}

int64_t GetLimitedIapEndTime(const UserData& userData, const std::string& productId) {
    const auto* schedule = FirstSchedule(userData, productId);
    return schedule ? schedule->endTime : 0;
}

// 0 stands for a product without a schedule here, as it does for the end time above.
int32_t GetLimitedIapPurchaseLimit(const UserData& userData, const std::string& productId) {
    const auto* schedule = FirstSchedule(userData, productId);
    return schedule ? schedule->purchaseLimit : 0;
}

// Takes a mutable state because finding the pass expired also clears its active flag. The exact
// expiry time still counts as running, and a pass that has not expired is active only if the
// stored flag says so.
bool IsMonthlyPassActive(UserData& userData, int64_t now) {
    if (userData.monthlyPassStatus.expiredAt >= now) {
        return userData.monthlyPassStatus.isActive;
    }
    userData.monthlyPassStatus.isActive = false;
    return false;
}

// Not limited at 0: an expiry at 5,000 read at 8,000 gives -3,000.
int64_t GetMonthlyPassRemainingTime(const UserData& userData, int64_t now) {
    return userData.monthlyPassStatus.expiredAt - now;
}

}  // namespace Vesk::UserDataLogic
