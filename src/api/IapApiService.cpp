/*
 * Store purchases, video rewards, receipt saving and the shop schedule each run as a coroutine
 * started through ApiCall. A purchase passes through one shared template: a builder turns the
 * store product into the route's request, the template adds the user id, sends it and decides from
 * the answer whether to confirm and what to grant. Video rewards share a second, simpler template
 * that has no confirmation step. Receipts are unpacked by the Create functions near the end, which
 * put empty values in place of text that cannot be read. In both templates the product row that
 * sets the grant is looked up only after the server has accepted.
 */
#include "api/IapApiService.h"

#include <memory>

#include "api/ServiceEvents.h"
#include "api/ServiceSupport.h"
#include "core/Json.h"
#include "core/Log.h"
#include "data/master/ShopTables.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "platform/PlatformIapManager.h"

namespace Vesk::NetworkService::IapApiService {

namespace {

using Detail::Exchange;
using Detail::Fail;
using SubmitResult = ApiResult<bool>;

// Both numbers must match for an answer to count as a used receipt; another 409 is an ordinary
// error.
constexpr int32_t RECEIPT_USED_STATUS = 409;
constexpr int32_t RECEIPT_USED_ERROR = 3001;

// Which store route a submission takes.
enum class Route { Android, Ios, Debug };

/// Sends one submission of a store purchase and settles it: the used-receipt answer is confirmed before the error
/// test, an accepted purchase is confirmed and then applied.
template <ApiRequest R>
using BuildSubmission = R (*)(IapCaller caller, const StoreProduct& product, Timestamp callTime);

// The request type and `build` vary by store while the order of steps stays the same. `product` is
// held by value because it is needed after the wait, for the confirmation, the row lookup and the
// events.
template <ApiRequest R>
Routine<> Submit(INetworkManager* network, Route route, IapCaller caller, StoreProduct product,
                 BuildSubmission<R> build, std::shared_ptr<SubmitResult> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp callTime = Detail::UtcNow();
    R request = build(caller, product, callTime);
    // The builders leave the user id unset, so it has to be filled in before sending.
    request.userId = user->userId;
    // Plain Exchange is used instead of ExchangeOrFail because the answer must be inspected before
    // an error settles the outcome.
    auto api = co_await Exchange(network, std::move(request));
    // This test has to precede IsError. Otherwise a used receipt would end as a failure, the
    // purchase would stay pending, and each new submission would meet the same answer.
    if (IsReceiptDuplicateError(*api)) {
        PlatformIapManager::Instance().ConfirmPendingProductPurchase(product);
        // The queued true is how the caller tells this success from a fresh purchase, since
        // nothing is granted on this path.
        result->queue.push_back(true);
        result->SetSuccess();
        co_return;
    }
    // Returning here without confirming is what keeps the purchase pending in the store.
    if (api->IsError()) {
        co_await Fail(result);
        co_return;
    }
    const auto answer = api->GetResult();
    // Set on each accepted submission, the debug route included, and before the row lookup, so a
    // product without a row still marks the user as paid.
    user->paidUser.SetValue(true);
    // Confirmed before the row lookup, so a product the tables do not know does not stay pending
    // after the server has accepted it.
    PlatformIapManager::Instance().ConfirmPendingProductPurchase(product);
    std::shared_ptr<const IapData> row = IapDataHolder::Instance().FindPlatformAndProductId(product.definitionId);
    if (!row) {
        // The server has granted it; the tables of this build do not know the product, so the grant shows at the
        // next login.
        Log::Error("an accepted purchase has no product row: " + product.definitionId);
        result->SetSuccess();
        co_return;
    }
    if (route == Route::Debug) {
        // The row is shared and const, so the change is made on a copy. A row with 100 paid and 20
        // free jewels grants 120 free and 0 paid.
        IapData freeRow = *row;
        freeRow.jewel_free = row->jewel_paid + row->jewel_free;
        freeRow.jewel_paid = 0;
        // The debug route applies the purchase at the server's purchase time, whereas the store
        // routes below use the time the call was made.
        UserDataLogic::ApplyIapDataPurchare(*user, freeRow, Timestamp::FromUnixMilliseconds(answer.purchaseTime),
                                            caller, answer.iapStatus, answer.purchaseTime);
    } else {
        UserDataLogic::ApplyIapDataPurchare(*user, *row, callTime, caller, answer.iapStatus, answer.purchaseTime);
        // Reached only on the store routes and with a known row, after the grant has been applied.
        ServiceEvents::Purchase(*row, product);
    }
    result->SetSuccess();
}

// The request arrives complete except for the user id, which is known only once the user has been
// taken. ExchangeOrFail is enough here because no error answer needs special treatment.
template <ApiRequest R>
Routine<> WatchVideo(INetworkManager* network, IapCaller caller, std::string productId, Timestamp now, R request,
                     std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    request.userId = user->userId;
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    const auto answer = api->GetResult();
    std::shared_ptr<const IapData> row = IapDataHolder::Instance().FindPlatformAndProductId(productId);
    if (!row) {
        // The server has already accepted, so the outcome is still a success, but nothing is
        // applied locally.
        Log::Error("an accepted video product has no product row: " + productId);
        result->SetSuccess();
        co_return;
    }
    // `now` is the caller's time, the same one the request carried as its call time.
    UserDataLogic::ApplyIapDataPurchare(*user, *row, now, caller, answer.iapStatus, answer.purchaseTime);
    result->SetSuccess();
}

/// A video reward on a store route whose receipt names the product.
template <ApiRequest R>
ApiCall<> ReceiptVideoCall(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                           bool videoWatched, bool videoSkipped) {
    R request;
    request.caller = static_cast<int32_t>(caller);
    request.callTime = now.ToUnixMilliseconds();
    // The product id is the only receipt field filled in. It is copied because the string itself
    // is moved into the coroutine below.
    request.receipt.productId = productId;
    request.videoWatched = videoWatched;
    request.videoSkipped = videoSkipped;
    return ApiCall<>::Make([&](auto result) {
        return WatchVideo(&networkManager, caller, std::move(productId), now, std::move(request), result);
    });
}

// The receipt is sent in the Android form. On success nothing changes in UserData and the store is
// not told anything.
Routine<> SaveReceiptRoutine(INetworkManager* network, StoreProduct product, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    Api::IapReceiptApiReq request;
    request.userId = user->userId;
    request.androidReceipt = CreateAndroidReceiptData(product);
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    result->SetSuccess();
}

Routine<> ShopShowRoutine(INetworkManager* network, std::shared_ptr<ApiOutcome> result) {
    std::shared_ptr<UserData> user = co_await Detail::TakeUserOrFail(result);
    if (!user) {
        co_return;
    }
    const Timestamp now = Detail::UtcNow();
    // The stamp and the request share one clock reading, and the stamp remains even if the
    // exchange fails.
    SessionData::Instance().lastIapShowTime = now;
    Api::IapShopShowApiReq request;
    request.userId = user->userId;
    request.showTime = now.ToUnixMilliseconds();
    auto api = co_await Detail::ExchangeOrFail(network, std::move(request), result);
    if (!api) {
        co_return;
    }
    user->iapData = api->GetResult().iapData;
    result->SetSuccess();
}

// Text that yields no value becomes a default T, so a damaged receipt gives empty fields instead
// of stopping the submission; judging it is left to the server.
template <class T>
T ReadOrEmpty(std::string_view text) {
    return Json::TryRead<T>(text).value_or(T{});
}

// Fills everything except the user id, which Submit adds. The signature must match
// BuildSubmission, as must those of the two builders below.
Api::IapShopAndroidApiReq BuildAndroid(IapCaller caller, const StoreProduct& product, Timestamp callTime) {
    Api::IapShopAndroidApiReq request;
    request.caller = static_cast<int32_t>(caller);
    request.callTime = callTime.ToUnixMilliseconds();
    request.receipt = CreateAndroidReceiptData(product);
    return request;
}

Api::IapShopIosApiReq BuildIos(IapCaller caller, const StoreProduct& product, Timestamp callTime) {
    Api::IapShopIosApiReq request;
    request.caller = static_cast<int32_t>(caller);
    request.callTime = callTime.ToUnixMilliseconds();
    request.receipt = CreateIosReceiptData(product);
    return request;
}

// The debug request names the product outside the receipt too, because the debug receipt built
// here carries only the transaction id and the time.
Api::IapShopDebugApiReq BuildDebug(IapCaller caller, const StoreProduct& product, Timestamp callTime) {
    Api::IapShopDebugApiReq request;
    request.caller = static_cast<int32_t>(caller);
    request.callTime = callTime.ToUnixMilliseconds();
    request.productId = product.definitionId;
    request.debugReceipt = CreateDebugReceiptData(product, callTime);
    return request;
}

}  // namespace

// The general entry point takes the Android route; the iOS and debug routes have to be called by
// name.
ApiCall<bool> IapShop(INetworkManager& networkManager, IapCaller caller, StoreProduct product) {
    return IapShopAndroid(networkManager, caller, std::move(product));
}

// The request type, the route and the builder belong together. The compiler checks that the
// builder fits the type, but not that the route does, and only Route::Debug changes what Submit
// does. `product` is moved, so the lambda can run only once.
ApiCall<bool> IapShopAndroid(INetworkManager& networkManager, IapCaller caller, StoreProduct product) {
    return ApiCall<bool>::Make([&](auto result) {
        return Submit<Api::IapShopAndroidApiReq>(&networkManager, Route::Android, caller, std::move(product),
                                                 &BuildAndroid, result);
    });
}

ApiCall<bool> IapShopIos(INetworkManager& networkManager, IapCaller caller, StoreProduct product) {
    return ApiCall<bool>::Make([&](auto result) {
        return Submit<Api::IapShopIosApiReq>(&networkManager, Route::Ios, caller, std::move(product), &BuildIos,
                                             result);
    });
}

ApiCall<bool> IapShopDebug(INetworkManager& networkManager, IapCaller caller, StoreProduct product) {
    return ApiCall<bool>::Make([&](auto result) {
        return Submit<Api::IapShopDebugApiReq>(&networkManager, Route::Debug, caller, std::move(product), &BuildDebug,
                                               result);
    });
}

// Like IapShop, this goes to the Android route.
ApiCall<> IapWatchVideo(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                        bool videoWatched, bool videoSkipped) {
    return IapWatchVideoAndroid(networkManager, caller, std::move(productId), now, videoWatched, videoSkipped);
}

ApiCall<> IapWatchVideoAndroid(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                               bool videoWatched, bool videoSkipped) {
    return ReceiptVideoCall<Api::IapShopAndroidApiReq>(networkManager, caller, std::move(productId), now, videoWatched,
                                                       videoSkipped);
}

// Differs from the Android call only in the request type, and so in which receipt carries the
// product id.
ApiCall<> IapWatchVideoIos(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                           bool videoWatched, bool videoSkipped) {
    return ReceiptVideoCall<Api::IapShopIosApiReq>(networkManager, caller, std::move(productId), now, videoWatched,
                                                   videoSkipped);
}

// With no StoreProduct at hand the debug receipt is filled in directly, and its `iapId` is the
// product id, not a transaction id as in CreateDebugReceiptData.
ApiCall<> IapWatchVideoDebug(INetworkManager& networkManager, IapCaller caller, std::string productId, Timestamp now,
                             bool videoWatched, bool videoSkipped) {
    Api::IapShopDebugApiReq request;
    request.caller = static_cast<int32_t>(caller);
    request.callTime = now.ToUnixMilliseconds();
    request.productId = productId;
    request.debugReceipt.iapId = productId;
    request.debugReceipt.timestamp = now.ToUnixMilliseconds();
    request.videoWatched = videoWatched;
    request.videoSkipped = videoSkipped;
    return ApiCall<>::Make([&](auto result) {
        return WatchVideo(&networkManager, caller, std::move(productId), now, std::move(request), result);
    });
}

ApiCall<> IapJustSaveReceipt(INetworkManager& networkManager, StoreProduct product) {
    return ApiCall<>::Make(
        [&](auto result) { return SaveReceiptRoutine(&networkManager, std::move(product), result); });
}

ApiCall<> IapShopShow(INetworkManager& networkManager) {
    return ApiCall<>::Make([&](auto result) { return ShopShowRoutine(&networkManager, result); });
}

// The receipt is JSON nested as text: the envelope's Payload is itself JSON, and that payload's
// `json` field is JSON again, so it takes three reads. If an outer read fails, the inner ones work
// on empty text and the fields taken from them stay empty, while the product id is still set.
Api::IapShopAndroidApiReq::AndroidReceiptData CreateAndroidReceiptData(const StoreProduct& product) {
    const auto receipt = ReadOrEmpty<IAPAndroidReceipt>(product.receipt);
    const auto payload = ReadOrEmpty<IAPAndroidPayload>(receipt.Payload);
    const auto purchase = ReadOrEmpty<IAPAndroidPayloadJson>(payload.json);
    Api::IapShopAndroidApiReq::AndroidReceiptData data;
    data.productId = product.definitionId;
    // The purchase text is passed on exactly as received, because the store's signature covers
    // that text and would not match a rewritten one.
    data.order = payload.json;
    // The order id comes from the innermost purchase data, not from the payload's own `orderId`
    // field.
    data.orderId = purchase.orderId;
    data.signature = payload.signature;
    return data;
}

Api::IapShopIosApiReq::IosReceiptData CreateIosReceiptData(const StoreProduct& product) {
    Api::IapShopIosApiReq::IosReceiptData data;
    data.productId = product.definitionId;
    data.receiptData = ReadOrEmpty<IAPIosReceipt>(product.receipt).Payload;
    data.transactionId = product.transactionId;
    // The Apple extensions may be absent; `transactionReceipt` then keeps its default and the rest
    // of the receipt is still sent.
    if (IAppleStoreExtensions* ios = PlatformIapManager::Instance().iosExtensions()) {
        data.transactionReceipt = ios->GetTransactionReceiptForProduct(product);
    }
    return data;
}

Api::IapShopDebugApiReq::DebugReceiptData CreateDebugReceiptData(const StoreProduct& product, Timestamp callTime) {
    Api::IapShopDebugApiReq::DebugReceiptData data;
    data.iapId = product.transactionId;
    data.timestamp = callTime.ToUnixMilliseconds();
    return data;
}

// A connection failure is ruled out first, so the status and error code are compared only when the
// server was reached.
bool IsReceiptDuplicateError(const NetworkYieldBase& api) {
    return !api.IsConnectionError() && api.GetStatusCode() == RECEIPT_USED_STATUS &&
           api.GetErrorCode() == RECEIPT_USED_ERROR;
}

}  // namespace Vesk::NetworkService::IapApiService
