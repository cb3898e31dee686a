#pragma once

// Endpoints of app-store purchases: one submission endpoint per store (and one for debug packages), the
// receipt kept for a purchase that is still pending, and the products on sale.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Record.h"
#include "data/api/NetworkRecord.h"
#include "data/api/UsersShowApi.h"

namespace Vesk::Api {

// The answer of every purchase submission: the user's counters after it.
struct IapShopAndroidApiRes : NetworkResponse {
    UsersShowApiRes::IapStatus iapStatus;
    int64_t purchaseTime = 0;  // the server's time of the purchase
    VESK_FIELDS_BASE(NetworkResponse, iapStatus, purchaseTime)
};

struct IapShopAndroidApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/iap/shop/android"};
    using Response = IapShopAndroidApiRes;

    struct AndroidReceiptData {
        std::string order;      // the purchase data text of the store's receipt
        std::string orderId;    // the order id read from that text
        std::string productId;  // the store product id
        std::string signature;  // the store's signature of the purchase data
        VESK_FIELDS(order, orderId, productId, signature)
    };

    int32_t caller = 0;  // 1 a purchase made now, 2 a pending purchase completed by the store later
    AndroidReceiptData receipt;
    int32_t userId = 0;
    int64_t callTime = 0;
    bool videoSkipped = false;
    bool videoWatched = false;
    VESK_FIELDS_BASE(NetworkRequest, caller, receipt, userId, callTime, videoSkipped, videoWatched)
};

struct IapShopIosApiRes : NetworkResponse {
    UsersShowApiRes::IapStatus iapStatus;
    int64_t purchaseTime = 0;
    VESK_FIELDS_BASE(NetworkResponse, iapStatus, purchaseTime)
};

struct IapShopIosApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/iap/shop/ios"};
    using Response = IapShopIosApiRes;

    struct IosReceiptData {
        std::string productId;
        std::string receiptData;  // the receipt's payload
        std::string transactionId;
        std::string transactionReceipt;  // the store's receipt of the transaction
        VESK_FIELDS(productId, receiptData, transactionId, transactionReceipt)
    };

    int32_t caller = 0;
    IosReceiptData receipt;
    int32_t userId = 0;
    int64_t callTime = 0;
    bool videoSkipped = false;
    bool videoWatched = false;
    VESK_FIELDS_BASE(NetworkRequest, caller, receipt, userId, callTime, videoSkipped, videoWatched)
};

struct IapShopDebugApiRes : NetworkResponse {
    UsersShowApiRes::IapStatus iapStatus;
    int64_t purchaseTime = 0;
    VESK_FIELDS_BASE(NetworkResponse, iapStatus, purchaseTime)
};

struct IapShopDebugApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/iap/shop/debug"};
    using Response = IapShopDebugApiRes;

    struct DebugReceiptData {
        std::string iapId;      // the transaction id
        int64_t timestamp = 0;  // the call time
        VESK_FIELDS(iapId, timestamp)
    };

    int32_t caller = 0;
    DebugReceiptData debugReceipt;
    int32_t userId = 0;
    int64_t callTime = 0;
    std::string productId;
    bool videoSkipped = false;
    bool videoWatched = false;
    VESK_FIELDS_BASE(NetworkRequest, caller, debugReceipt, userId, callTime, productId, videoSkipped, videoWatched)
};

struct IapReceiptApiRes : NetworkResponse {};

// The receipt of a purchase, kept by the server while the purchase is pending. Only the receipt of the
// platform the purchase was made on is set; the other is sent as null.
struct IapReceiptApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/iap/receipt"};
    using Response = IapReceiptApiRes;

    std::optional<IapShopIosApiReq::IosReceiptData> iosReceipt;
    std::optional<IapShopAndroidApiReq::AndroidReceiptData> androidReceipt;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, iosReceipt, androidReceipt, userId)
};

struct IapShopShowApiRes : NetworkResponse {
    std::vector<UsersShowApiRes::IapSchedule> iapData;
    VESK_FIELDS_BASE(NetworkResponse, iapData)
};

struct IapShopShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/iap/shop/show"};
    using Response = IapShopShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

}  // namespace Vesk::Api
