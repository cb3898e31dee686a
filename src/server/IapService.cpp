// Store purchases and the products earned by a video. Each store order is granted once, whichever account sends
// it; a second submission is answered 409 with the error code 3001, which the game takes as "already granted". The
// game applies the jewels and counters of a purchase itself, with the counters of the answer; what it never adds
// (the free jewels of some kinds and a pack's other contents) comes by mail.
//
// The local server has no store behind it to ask whether a receipt is genuine: the game's desktop store is a
// stand-in, and its receipts are taken as they come.

#include "data/api/IapApi.h"
#include "data/master/ItemType.h"
#include "data/master/ShopTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "server/HandlerRegistration.h"
#include "server/Mail.h"
#include "server/Schedules.h"

namespace Vesk::Server {

namespace {

constexpr int32_t ALREADY_GRANTED = 3001;

struct Purchase {
    std::string productId;
    std::string orderId;
    int32_t caller = 0;
    int64_t callTime = 0;
    bool videoWatched = false;
    bool videoSkipped = false;
    bool debug = false;
};

bool MonthlyKind(int32_t type) {
    return type == 11 || type == 13 || type == 41;
}

bool PeriodKind(int32_t type) {
    return type == 31 || type == 32;
}

/// The free jewels that the game does not give for these kinds.
bool FreeJewelsByMail(const IapData& row) {
    return (row.type >= 41 && row.type <= 69) || (row.type == 91 && row.video_reward);
}

int32_t MonthOf(int64_t time) {
    const auto parts = Timestamp::FromUnixMilliseconds(time).UtcParts();
    return parts.year * 12 + parts.month - 1;
}

/// The monthly counters belong to the month of their last purchase; a later month starts them from zero.
void StartMonthIfChanged(RequestContext& context, int64_t now) {
    if (context.state.iapMonth != MonthOf(now)) {
        context.state.show.iapStatus->iapMonthlyType.purchaseCount.clear();
        context.state.iapMonth = MonthOf(now);
    }
}

/// The server's purchase counters after this purchase.
void Count(RequestContext& context, const IapData& row, int64_t now) {
    auto& status = *context.state.show.iapStatus;
    if (MonthlyKind(row.type)) {
        StartMonthIfChanged(context, now);
        ++status.iapMonthlyType.purchaseCount[row.product_id];
    }
    if (PeriodKind(row.type)) {
        status.iapSpecificPeriodType.lastPurchaseTime[row.product_id] = now;
    }
    if (row.type == 81) {
        ++status.iapOneTimeType.purchaseCount[row.product_id];
    }
    if (row.limited) {
        ++status.iapLimitedType.purchaseCount[row.product_id];
    }
    if (row.velmor_limited) {
        ++status.iapVelmorSaleType.purchaseCount[row.product_id];
    }
    if (row.monthly_pass) {
        auto& pass = status.iapMonthlyPassStatus;
        pass.expiredAt = std::max(pass.expiredAt, now) + int64_t{std::max(row.period, 1)} * Timestamp::MS_PER_DAY;
        pass.isActive = true;
    }
}

void MailContents(RequestContext& context, const IapData& row, int64_t now) {
    const std::pair<ItemType, int32_t> contents[] = {
        {ItemType::FreeJewel, FreeJewelsByMail(row) ? row.jewel_free : 0},
        {ItemType::Coin, row.coin},
        {ItemType::Stamina, row.stamina},
        {ItemType::Constant_Gacha_Ticket, row.special_gacha_ticket},
        {ItemType::WimblerootAwakeItem, row.awake_item_wimb},
        {ItemType::CheddowickAwakeItem, row.awake_item_chdw},
        {ItemType::PomberlynAwakeItem, row.awake_item_pomb},
        {ItemType::BramblenutAwakeItem, row.awake_item_brnt},
    };
    for (const auto& [kind, amount] : contents) {
        if (amount > 0) {
            Mail::Deliver(context, Mail::Kind::StorePurchase, ItemCountData(kind, static_cast<int32_t>(kind), amount),
                          now);
        }
    }
    if (row.item_id > 0) {
        Mail::Deliver(context, Mail::Kind::StorePurchase, ItemCountData::CreateWithItemIdAndCount(row.item_id, 1), now);
    }
}

Api::IapShopAndroidApiRes Grant(RequestContext& context, const Purchase& purchase) {
    UserData& user = *context.user;
    const int64_t now = context.now.ToUnixMilliseconds();
    const auto row = IapDataHolder::Instance().FindPlatformAndProductId(purchase.productId);
    Require(row != nullptr, "no such store product: " + purchase.productId);
    Require(purchase.caller == 1 || purchase.caller == 2, "no such caller");
    if (row->video_reward) {
        Require(purchase.videoWatched || (purchase.videoSkipped && UserDataLogic::IsMonthlyPassActive(user, now)),
                "the video was neither watched nor skipped by a monthly pass");
    } else {
        Require(!purchase.orderId.empty(), "the receipt names no order");
        if (context.store.OrderGranted(purchase.orderId)) {
            throw Refused(409, "the order has been granted already", ALREADY_GRANTED);
        }
        context.store.InsertOrder(purchase.orderId, user.userId, now);
    }
    Count(context, *row, now);
    IapData applied = *row;
    if (purchase.debug) {
        // A debug purchase pays nothing, so its jewels are free ones.
        applied.jewel_free += applied.jewel_paid;
        applied.jewel_paid = 0;
    }
    UserDataLogic::ApplyIapDataPurchare(user, applied, Timestamp::FromUnixMilliseconds(purchase.callTime),
                                        static_cast<IapCaller>(purchase.caller), *context.state.show.iapStatus, now);
    MailContents(context, applied, now);
    if (row->video_reward) {
        // A video product counts for the watch-a-video missions, skipped by the monthly pass or watched, as the
        // client counts it.
        MissionDataLogic::AddWatchAdCountMissionProgress(user);
    }
    Api::IapShopAndroidApiRes answer;
    answer.iapStatus = *context.state.show.iapStatus;
    answer.purchaseTime = now;
    return answer;
}

template <class Response>
Response As(const Api::IapShopAndroidApiRes& granted) {
    Response answer;
    answer.iapStatus = granted.iapStatus;
    answer.purchaseTime = granted.purchaseTime;
    return answer;
}

Api::IapShopAndroidApiRes IapShopAndroid(RequestContext& context, const Api::IapShopAndroidApiReq& request) {
    return Grant(context, {.productId = request.receipt.productId,
                           .orderId = request.receipt.orderId,
                           .caller = request.caller,
                           .callTime = request.callTime,
                           .videoWatched = request.videoWatched,
                           .videoSkipped = request.videoSkipped});
}

Api::IapShopIosApiRes IapShopIos(RequestContext& context, const Api::IapShopIosApiReq& request) {
    return As<Api::IapShopIosApiRes>(Grant(context, {.productId = request.receipt.productId,
                                                     .orderId = request.receipt.transactionId,
                                                     .caller = request.caller,
                                                     .callTime = request.callTime,
                                                     .videoWatched = request.videoWatched,
                                                     .videoSkipped = request.videoSkipped}));
}

Api::IapShopDebugApiRes IapShopDebug(RequestContext& context, const Api::IapShopDebugApiReq& request) {
    return As<Api::IapShopDebugApiRes>(Grant(context, {.productId = request.productId,
                                                       .orderId = request.debugReceipt.iapId,
                                                       .caller = request.caller,
                                                       .callTime = request.callTime,
                                                       .videoWatched = request.videoWatched,
                                                       .videoSkipped = request.videoSkipped,
                                                       .debug = true}));
}

/// A receipt of a purchase still pending is only noted: it grants nothing and uses no order up.
Api::IapReceiptApiRes IapReceipt(RequestContext&, const Api::IapReceiptApiReq& request) {
    Require(request.androidReceipt.has_value() || request.iosReceipt.has_value(), "no receipt");
    return {};
}

Api::IapShopShowApiRes IapShopShow(RequestContext& context, const Api::IapShopShowApiReq&) {
    Api::IapShopShowApiRes answer;
    answer.iapData = Schedules::LimitedStoreSales(context.now.ToUnixMilliseconds());
    context.user->iapData = answer.iapData;
    return answer;
}

const bool REGISTERED = [] {
    Register<Api::IapShopAndroidApiReq>(&IapShopAndroid);
    Register<Api::IapShopIosApiReq>(&IapShopIos);
    Register<Api::IapShopDebugApiReq>(&IapShopDebug);
    Register<Api::IapReceiptApiReq>(&IapReceipt);
    Register<Api::IapShopShowApiReq>(&IapShopShow);
    return true;
}();

}  // namespace

void RollStoreMonth(RequestContext& context) {
    StartMonthIfChanged(context, context.now.ToUnixMilliseconds());
}

}  // namespace Vesk::Server
