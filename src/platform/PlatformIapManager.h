#pragma once

// The game's one connection to the app store's purchasing service. It registers the store products of this platform,
// runs at most one purchase at a time, and keeps every purchase the store reports as done in a pending list until the
// game server has accepted its receipt: it never confirms a purchase on its own; the purchase service does, through
// ConfirmPendingProductPurchase, once the server has answered. A purchase left unconfirmed stays open at the store and
// comes back through ProcessPurchase after the next start. One process-wide instance; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ObservableProperty.h"
#include "platform/StoreService.h"

namespace Vesk {
struct IapData;
}

namespace Vesk::NetworkService {

class PlatformIapManager final : public IStoreListener {
public:
    static PlatformIapManager& Instance();
    /// A fresh instance in place of the old one (tests, and a restart of the store stand-in).
    static void ResetInstance();

    /// Starts the store connection once; a later call, or one after a failed start, does nothing.
    void Init();

    /// The store is usable: prices can be read and purchases started.
    BoolProperty isReady{false};

    /// The localised price of the row's product; empty when the store is not ready or does not know it.
    std::string GetPriceText(const IapData& iapData) const;
    /// Starts one purchase; refused (logged, the store untouched) while another is running.
    void Purchase(const std::string& productId);
    bool IsPurchasingSomething() const { return purchasingProductId.has_value(); }
    std::optional<StoreProduct> GetPendingProductOf(const std::string& productId) const;
    bool IsPendingProduct(const std::string& productId) const;
    /// A copy of the pending list, in arrival order.
    std::vector<StoreProduct> GetPendingProducts() const { return _pendingProducts; }
    /// Confirms a pending purchase to the store and drops it; a product that is not pending makes no store call.
    void ConfirmPendingProductPurchase(const StoreProduct& product);

    /// The iOS receipt builder's way to the transaction receipt; null off iOS or before the start.
    IAppleStoreExtensions* iosExtensions() const { return _iosExtensions; }
    IStoreController* controller() const { return _controller; }
    const std::optional<std::string>& purchasingProduct() const { return purchasingProductId; }

    void OnInitialized(IStoreController& controller, IStoreExtensionProvider& extensions) override;
    void OnInitializeFailed(StoreInitializationFailureReason reason) override;
    void OnInitializeFailed(StoreInitializationFailureReason reason, const std::string& message) override;
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& purchased) override;
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason reason) override;
    void OnPurchaseFailed(const StoreProduct& product, const std::string& failureDescription) override;

private:
    void ClearPurchasingIf(const std::string& productId);

    bool _initializing = false;
    bool _inited = false;
    IStoreController* _controller = nullptr;
    IStoreExtensionProvider* _extensions = nullptr;
    IAppleStoreExtensions* _iosExtensions = nullptr;
    std::optional<std::string> purchasingProductId;
    std::vector<StoreProduct> _pendingProducts;
};

}  // namespace Vesk::NetworkService
