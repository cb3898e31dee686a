/*
 * Runs in-app purchases as an exchange with the store: Init passes the product ids and this object
 * as listener, and OnInitialized brings back the controller that price lookups and purchases go
 * through. Purchase marks one product as running, and ProcessPurchase or OnPurchaseFailed lifts
 * that mark. A reported purchase goes into _pendingProducts and is answered with Pending;
 * ConfirmPendingProductPurchase later takes it out and tells the store.
 */
#include "platform/PlatformIapManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/master/ShopTables.h"
#include "framework/FrameworkDebug.h"
#include "platform/PlatformServices.h"

namespace Vesk::NetworkService {
namespace {

std::unique_ptr<PlatformIapManager>& Slot() {
    static std::unique_ptr<PlatformIapManager> instance;
    return instance;
}

}  // namespace

PlatformIapManager& PlatformIapManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<PlatformIapManager>();
    }
    return *slot;
}

// References taken from Instance() earlier end here. The next Instance() starts with an empty
// pending list and needs its own Init.
void PlatformIapManager::ResetInstance() {
    Slot().reset();
}

void PlatformIapManager::Init() {
    if (_initializing || _inited) {
        return;
    }
    std::vector<std::string> productIds;
    for (const auto& row : IapDataHolder::Instance().FindPlatform()) {
        FrameworkDebug::Log("初期化課金ID:{}", row->product_id);
        productIds.push_back(row->product_id);
    }
    // Set before the store is asked, so a store that answered from inside the call would still be heard as started.
    _initializing = true;
    PlatformServices::Current().store->Initialize(*this, std::move(productIds));
}

std::string PlatformIapManager::GetPriceText(const IapData& iapData) const {
    if (!isReady.value() || _controller == nullptr) {
        return {};
    }
    for (const StoreProduct& product : _controller->AllProducts()) {
        if (product.definitionId == iapData.product_id) {
            return product.metadata.localizedPriceString;
        }
    }
    return {};
}

void PlatformIapManager::Purchase(const std::string& productId) {
    if (purchasingProductId.has_value()) {
        FrameworkDebug::LogError(
            "購入処理中に他のものを購入しようとした。PlatformIapManagerを呼び出し側で呼ぶ前にチェックしてください。");
        return;
    }
    if (_controller == nullptr) {
        // The store never started: nothing to ask, and no purchase is left running that would never end.
        FrameworkDebug::LogError("PlatformIapManager: Purchase before the store was ready");
        return;
    }
    FrameworkDebug::Log("Purchase {}", productId);
    // Marked before the store is asked: if the store answers from inside InitiatePurchase,
    // ClearPurchasingIf finds the mark and lifts it. Marked afterwards, it would stay set and
    // block later purchases.
    purchasingProductId = productId;
    _controller->InitiatePurchase(productId);
}

// Gives a copy of the first match, so with two open transactions of one product it is the one that
// arrived earlier; once that is confirmed, the next call gives the other.
std::optional<StoreProduct> PlatformIapManager::GetPendingProductOf(const std::string& productId) const {
    const auto found = std::ranges::find_if(_pendingProducts,
                                            [&](const StoreProduct& each) { return each.definitionId == productId; });
    if (found == _pendingProducts.end()) {
        return std::nullopt;
    }
    return *found;
}

bool PlatformIapManager::IsPendingProduct(const std::string& productId) const {
    return GetPendingProductOf(productId).has_value();
}

void PlatformIapManager::ConfirmPendingProductPurchase(const StoreProduct& product) {
    // A pending purchase is the same purchase when its transaction matches; its receipt text may have been copied.
    const auto found = std::ranges::find_if(_pendingProducts, [&](const StoreProduct& each) {
        return each.definitionId == product.definitionId && each.transactionId == product.transactionId;
    });
    if (found == _pendingProducts.end()) {
        return;
    }
    // Moved out before the erase, which ends the element, and off the list before the store is
    // called, so a lookup made during that call no longer sees it as pending.
    StoreProduct confirmed = std::move(*found);
    _pendingProducts.erase(found);
    if (_controller != nullptr) {
        _controller->ConfirmPendingPurchase(confirmed);
    }
}

void PlatformIapManager::OnInitialized(IStoreController& controller, IStoreExtensionProvider& extensions) {
    _controller = &controller;
    _extensions = &extensions;
    _iosExtensions = extensions.GetAppleExtensions();
    _initializing = false;
    _inited = true;
    // Raised last, so code that sees it true finds the controller and extensions in place.
    isReady.SetValue(true);
    FrameworkDebug::Log("<color=yellow>Inited PlatformIapManager.</color>");
}

// _initializing stays set after a failure, which is what turns later Init calls away.
void PlatformIapManager::OnInitializeFailed(StoreInitializationFailureReason reason) {
    FrameworkDebug::Log("<color=yellow>Failed to Init PlatformIapManager. Reason = {} </color>",
                        static_cast<int32_t>(reason));
}

void PlatformIapManager::OnInitializeFailed(StoreInitializationFailureReason reason, const std::string& message) {
    FrameworkDebug::Log("<color=yellow>Failed to Init PlatformIapManager. Reason = {}, message = {} </color>",
                        static_cast<int32_t>(reason), message);
}

PurchaseProcessingResult PlatformIapManager::ProcessPurchase(const StoreProduct& purchased) {
    ClearPurchasingIf(purchased.definitionId);
    const bool known = std::ranges::any_of(
        _pendingProducts, [&](const StoreProduct& each) { return each.transactionId == purchased.transactionId; });
    // A transaction delivered twice is kept once: if T1 is already listed, a second T1 leaves the
    // list as it is. Two different transactions of the same product are both kept.
    if (!known) {
        _pendingProducts.push_back(purchased);
    }
    return PurchaseProcessingResult::Pending;
}

void PlatformIapManager::OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason /*reason*/) {
    ClearPurchasingIf(product.definitionId);
}

void PlatformIapManager::OnPurchaseFailed(const StoreProduct& product, const std::string& /*failureDescription*/) {
    ClearPurchasingIf(product.definitionId);
}

// A result for another product leaves the mark alone: while A is being bought, a leftover purchase
// of B may arrive, and it must not let a second purchase start.
void PlatformIapManager::ClearPurchasingIf(const std::string& productId) {
    if (purchasingProductId.has_value() && *purchasingProductId == productId) {
        purchasingProductId.reset();
    }
}

}  // namespace Vesk::NetworkService
