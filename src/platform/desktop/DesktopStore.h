#pragma once

// The store on a desktop, where no money changes hands. It sells this platform's store products at prices of its own,
// asks the buyer on a small sheet that says plainly that nothing is charged, and answers like a real store: the start
// after Initialize has returned, every purchase exactly once (bought or failed) and never from inside
// InitiatePurchase, each purchase with a transaction id of its own and a receipt in the Android store's nested form.
// A bought purchase stays open, on disk, until it is confirmed; a new stand-in on the same folder hands the open ones
// back after its start. Answers are delivered by Poll, once a frame.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "platform/StoreService.h"

namespace Vesk {

class KeyValueStore;
class Node;

/// Asks the buyer whether to buy; `answer` is called once, true to buy.
class IStorePurchaseSheet {
public:
    virtual ~IStorePurchaseSheet() = default;
    virtual void Ask(const StoreProduct& product, std::function<void(bool buy)> answer) = 0;
};

class DesktopStore final : public IStoreService, public IStoreController, public IStoreExtensionProvider {
public:
    /// The file beside the player's other device data that holds the open purchases.
    static constexpr const char* FILE_NAME = "store-purchases.json";

    /// `folder` is where the open purchases are kept; `sheet` asks the buyer (null: the on-screen sheet).
    explicit DesktopStore(std::filesystem::path folder, std::shared_ptr<IStorePurchaseSheet> sheet = nullptr);
    ~DesktopStore() override;

    void Initialize(IStoreListener& listener, std::vector<std::string> consumableProductIds) override;
    std::vector<StoreProduct> AllProducts() const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    IAppleStoreExtensions* GetAppleExtensions() override { return nullptr; }

    /// Delivers the answers that are due. By default a node of its own, kept across scenes, calls it once a frame;
    /// a test that polls by hand turns that off.
    void Poll();
    void SetPollEachFrame(bool each) { _pollEachFrame = each; }

    /// The stand-in's price of a product: its own table by the product's place in the list.
    static StoreProduct::Metadata PriceOf(size_t index);
    /// The receipt text of a purchase, as the Android store nests it.
    static std::string ReceiptOf(const std::string& productId, const std::string& orderId);

    /// Purchases bought and not yet confirmed, as kept on disk.
    std::vector<StoreProduct> OpenPurchases() const;

private:
    void Deliver(std::function<void()> answer);
    void Save();
    void Load();
    std::string NewTransactionId();
    void EnsurePoller();

    std::filesystem::path _folder;
    std::shared_ptr<IStorePurchaseSheet> _sheet;
    std::unique_ptr<KeyValueStore> _file;
    IStoreListener* _listener = nullptr;
    bool _started = false;
    std::vector<StoreProduct> _products;
    std::vector<StoreProduct> _open;
    std::deque<std::function<void()>> _due;
    std::optional<std::string> _asking;
    bool _pollEachFrame = true;
    Ref<Node> _poller;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Vesk
