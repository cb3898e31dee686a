#pragma once

// The app store's purchasing service, as the game needs it. The service is started once with the products on sale and
// a listener; it answers through the listener on the main thread, never from inside the call that caused the answer
// (a start is answered after `Initialize` has returned, a purchase after `InitiatePurchase` has returned). Every
// purchase gets exactly one answer: `ProcessPurchase` or `OnPurchaseFailed`. A purchase stays open at the store until
// `ConfirmPendingPurchase`; one left open is handed to `ProcessPurchase` again after the next start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vesk {

/// One product as the store reports it: for sale, or bought (then with a transaction id and a receipt).
struct StoreProduct {
    struct Metadata {
        std::string localizedPriceString;  // "¥ 120", as the store shows it
        double localizedPrice = 0;         // the same price as a number
        std::string isoCurrencyCode;       // ISO 4217
        bool operator==(const Metadata&) const = default;
    };

    std::string definitionId;  // the product id of the store's definition
    std::string transactionId;
    std::string receipt;  // the store's receipt text (JSON)
    Metadata metadata;
    bool operator==(const StoreProduct&) const = default;
};

enum class StoreInitializationFailureReason : int32_t {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

enum class StorePurchaseFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

/// What the listener answers for a completed purchase: finished at once, or kept open until confirmed.
enum class PurchaseProcessingResult : int32_t {
    Complete = 0,
    Pending = 1,
};

/// The running store: its products, and purchases.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    /// Every product of the start's list that the store knows, in that order.
    virtual std::vector<StoreProduct> AllProducts() const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    /// Finishes an open purchase; the store will not hand it back again.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

/// The iOS store's extension: the transaction receipt of a bought product.
class IAppleStoreExtensions {
public:
    virtual ~IAppleStoreExtensions() = default;
    virtual std::string GetTransactionReceiptForProduct(const StoreProduct& product) = 0;
};

class IStoreExtensionProvider {
public:
    virtual ~IStoreExtensionProvider() = default;
    /// Null off iOS.
    virtual IAppleStoreExtensions* GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IStoreExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(StoreInitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(StoreInitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& purchased) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason reason) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, const std::string& failureDescription) = 0;
};

class IStoreService {
public:
    virtual ~IStoreService() = default;
    /// Starts the store with consumable products; the listener must outlive the service's use of it.
    virtual void Initialize(IStoreListener& listener, std::vector<std::string> consumableProductIds) = 0;
};

}  // namespace Vesk
