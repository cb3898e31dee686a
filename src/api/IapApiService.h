#pragma once

// Store purchases on the server. The store keeps a purchase pending; a submission sends its receipt, and only when
// the server has accepted it, or answered that the receipt was already used (409 with error code 3001), is the
// purchase confirmed to the store. An accepted purchase is then applied to the user state; a used receipt grants
// nothing again. Any other failure leaves the purchase pending, so it can be completed later. Saving a receipt never
// confirms. Video-reward products use the same endpoint without a store or a receipt.

#include <cstdint>
#include <string>

#include "api/ApiCall.h"
#include "core/Record.h"
#include "core/Time.h"
#include "data/api/IapApi.h"
#include "data/user/StorePurchases.h"
#include "platform/StoreService.h"

namespace Vesk {
class INetworkManager;
class NetworkYieldBase;
}  // namespace Vesk

namespace Vesk::NetworkService::IapApiService {

using IapCaller = Vesk::IapCaller;

/// The store's receipt envelope, and the parts of it the server needs.
struct IAPAndroidReceipt {
    std::string Payload;
    VESK_FIELDS(Payload)
};
struct IAPAndroidPayload {
    std::string json;  // the purchase data text
    std::string orderId;
    std::string productId;
    std::vector<std::string> skuDetails;
    std::string signature;
    VESK_FIELDS(json, orderId, productId, skuDetails, signature)
};
struct IAPAndroidPayloadJson {
    std::string orderId;
    int32_t purchaseState = 0;
    VESK_FIELDS(orderId, purchaseState)
};
struct IAPIosReceipt {
    std::string Payload;
    VESK_FIELDS(Payload)
};

/// Submits a pending store purchase through this platform's store. The queue then holds true when the receipt had
/// already been used, and is empty otherwise.
ApiCall<bool> IapShop(INetworkManager& networkManager, IapCaller caller, StoreProduct product);
ApiCall<bool> IapShopAndroid(INetworkManager& networkManager, IapCaller caller, StoreProduct product);
ApiCall<bool> IapShopIos(INetworkManager& networkManager, IapCaller caller, StoreProduct product);
/// The debug route grants the paid jewels as free ones and sends no purchase events.
ApiCall<bool> IapShopDebug(INetworkManager& networkManager, IapCaller caller, StoreProduct product);

/// A video-reward product at `now`: no store, no confirmation, no paid flag and no purchase events; every error,
/// 409 included, is an error.
ApiCall<> IapWatchVideo(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                        bool videoWatched, bool videoSkipped);
ApiCall<> IapWatchVideoAndroid(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                               bool videoWatched, bool videoSkipped);
ApiCall<> IapWatchVideoIos(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                           bool videoWatched, bool videoSkipped);
ApiCall<> IapWatchVideoDebug(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                             bool videoWatched, bool videoSkipped);

/// Tells the server about a pending purchase; the purchase stays pending.
ApiCall<> IapJustSaveReceipt(INetworkManager& networkManager, StoreProduct product);
/// Replaces the store products' sale schedules; stamps the session's store show time before sending.
ApiCall<> IapShopShow(INetworkManager& networkManager);

Api::IapShopAndroidApiReq::AndroidReceiptData CreateAndroidReceiptData(const StoreProduct& product);
Api::IapShopIosApiReq::IosReceiptData CreateIosReceiptData(const StoreProduct& product);
Api::IapShopDebugApiReq::DebugReceiptData CreateDebugReceiptData(const StoreProduct& product, Timestamp callTime);

/// The server's answer that the receipt was already used: no connection failure, status 409, error code 3001.
bool IsReceiptDuplicateError(const NetworkYieldBase& api);

}  // namespace Vesk::NetworkService::IapApiService
