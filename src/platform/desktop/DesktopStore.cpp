/*
 * Plays an in-app shop against a local list. Initialize must come first: it keeps the listener,
 * prices the products, reads the open purchases from disk and queues the start. InitiatePurchase
 * then checks the request and asks the sheet; on a yes the purchase goes into _open, is saved, and
 * ProcessPurchase is queued. ConfirmPendingPurchase takes it out again and saves. Every call to
 * the listener goes through Deliver into _due and runs from Poll, so an answer comes later than
 * the call that caused it.
 */
#include "platform/desktop/DesktopStore.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "core/Fault.h"
#include "core/HashUtil.h"
#include "core/StringExtension.h"
#include "core/Time.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/FrameworkDebug.h"
#include "platform/desktop/StoreSheetScript.h"

namespace Vesk {
namespace {

// The whole list of open purchases is one JSON text under this key. Save and Load must agree on
// it, or purchases already on disk are no longer found.
constexpr const char* OPEN_KEY = "open";
constexpr const char* PACKAGE_NAME = "game.vesk.desktop";

/// The stand-in's own prices, by a product's place in the list; the last repeats for longer lists.
constexpr std::array<double, 8> PRICES = {120, 370, 610, 1220, 2440, 4900, 9800, 12000};

std::string RandomHex(size_t bytes) {
    std::vector<uint8_t> data(bytes);
    if (RAND_bytes(data.data(), static_cast<int>(data.size())) != 1) {
        // Without the system's randomness the ids would repeat; the clock still keeps them apart.
        const auto now = static_cast<uint64_t>(Clock::NowUnixMilliseconds());
        // The clock's eight bytes are laid out lowest first and repeat from the ninth byte on, so
        // two calls in the same millisecond give the same text.
        for (size_t i = 0; i < bytes; ++i) {
            data[i] = static_cast<uint8_t>(now >> ((i % 8) * 8));
        }
    }
    return HashUtil::LowerHex(data);
}

// These member names are the format on disk. FromJson reads the same six, so a name changed in one
// place only makes the stored purchases unreadable.
nlohmann::ordered_json ToJson(const StoreProduct& product) {
    return {{"definitionId", product.definitionId},
            {"transactionId", product.transactionId},
            {"receipt", product.receipt},
            {"price", product.metadata.localizedPriceString},
            {"amount", product.metadata.localizedPrice},
            {"currency", product.metadata.isoCurrencyCode}};
}

// Reads one stored entry, or gives nothing when it is damaged. A missing member or a wrong type
// makes at() or get() throw, and both exceptions are caught below.
std::optional<StoreProduct> FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    StoreProduct product;
    try {
        product.definitionId = json.at("definitionId").get<std::string>();
        product.transactionId = json.at("transactionId").get<std::string>();
        product.receipt = json.at("receipt").get<std::string>();
        product.metadata.localizedPriceString = json.at("price").get<std::string>();
        product.metadata.localizedPrice = json.at("amount").get<double>();
        product.metadata.isoCurrencyCode = json.at("currency").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // ConfirmPendingPurchase finds a purchase by its transaction id and the listener needs to know
    // the product, so an entry without either is of no use.
    if (product.definitionId.empty() || product.transactionId.empty()) {
        return std::nullopt;
    }
    return product;
}

/// Polls a desktop store once a frame from the persistent scene, for as long as the store lives.
class DesktopStorePoller final : public Component {
public:
    // Watches the store's _alive flag. It expires with the store, after which the raw pointer
    // below must not be followed.
    std::weak_ptr<bool> alive;
    DesktopStore* store = nullptr;

protected:
    void OnFrame() override {
        if (!alive.expired() && store != nullptr) {
            store->Poll();
        }
    }
};

}  // namespace

DesktopStore::DesktopStore(std::filesystem::path folder, std::shared_ptr<IStorePurchaseSheet> sheet)
    : _folder(std::move(folder)), _sheet(std::move(sheet)) {
    if (!_sheet) {
        _sheet = std::make_shared<OnScreenStoreSheet>();
    }
}

DesktopStore::~DesktopStore() {
    // The node was kept across scenes, so no scene change would take it away. The reference is
    // empty when no answer was ever queued and no node was made.
    if (Node* node = _poller.Get()) {
        Destroy(*node);
    }
}

// An index past the table takes the last price. Index 3 gives 1220, shown as ¥1,220; index 10 is
// cut to 7 and gives ¥12,000.
StoreProduct::Metadata DesktopStore::PriceOf(size_t index) {
    const double price = PRICES[std::min(index, PRICES.size() - 1)];
    const auto whole = static_cast<int64_t>(price);
    std::string digits = std::to_string(whole);
    // Commas go in from the right, so the places still to come do not shift: for 12000 the only
    // place is 5 - 3 = 2.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return {.localizedPriceString = "¥" + digits, .localizedPrice = price, .isoCurrencyCode = "JPY"};
}

std::string DesktopStore::ReceiptOf(const std::string& productId, const std::string& orderId) {
    // The purchase data, its signature and the product's details nest as the Android store nests them: the receipt's
    // Payload is JSON text whose "json" member is JSON text again.
    const nlohmann::ordered_json purchase = {{"orderId", orderId},     {"packageName", PACKAGE_NAME},
                                             {"productId", productId}, {"purchaseTime", Clock::NowUnixMilliseconds()},
                                             {"purchaseState", 0},     {"purchaseToken", orderId + "." + RandomHex(8)},
                                             {"quantity", 1},          {"acknowledged", false}};
    // Dumped once and used twice: the digest below must cover exactly the bytes that go into the
    // "json" member.
    const std::string purchaseData = purchase.dump();
    // The signature member is a plain SHA-256 of the purchase text in Base64; no key takes part.
    const auto digest =
        HashUtil::Sha256(ByteView(reinterpret_cast<const uint8_t*>(purchaseData.data()), purchaseData.size()));
    const nlohmann::ordered_json details = {{"productId", productId}, {"type", "inapp"}};
    const nlohmann::ordered_json payload = {{"json", purchaseData},
                                            {"signature", StringExtension::ToBase64(digest)},
                                            {"skuDetails", nlohmann::ordered_json::array({details.dump()})}};
    const nlohmann::ordered_json receipt = {
        {"Store", "DesktopStandIn"}, {"TransactionID", orderId}, {"Payload", payload.dump()}};
    return receipt.dump();
}

void DesktopStore::Initialize(IStoreListener& listener, std::vector<std::string> consumableProductIds) {
    // Only the first call counts. The listener is held by address from here on, so it must outlive
    // the answers still queued.
    if (_started || _listener != nullptr) {
        return;
    }
    _listener = &listener;
    _products.clear();
    for (size_t i = 0; i < consumableProductIds.size(); ++i) {
        // The price follows the place in the list, so reordering the ids changes what each product
        // costs.
        _products.push_back({.definitionId = consumableProductIds[i], .metadata = PriceOf(i)});
    }
    if (!_file) {
        _file = std::make_unique<KeyValueStore>(_folder, FILE_NAME);
        Load();
    }
    Deliver([this] {
        // Set here and not in Initialize itself: until this answer runs, AllProducts is empty and
        // a purchase fails as unavailable.
        _started = true;
        _listener->OnInitialized(*this, *this);
        // A store hands back what was bought and never confirmed, once it has started.
        for (const StoreProduct& open : std::vector<StoreProduct>(_open)) {
            // The loop runs over a copy, because a listener that confirms inside this call erases
            // from _open.
            _listener->ProcessPurchase(open);
        }
    });
}

std::vector<StoreProduct> DesktopStore::AllProducts() const {
    return _started ? _products : std::vector<StoreProduct>{};
}

void DesktopStore::InitiatePurchase(const std::string& productId) {
    const auto found =
        std::ranges::find_if(_products, [&](const StoreProduct& each) { return each.definitionId == productId; });
    // An unknown product still gets an entry with its id, so the failure can say what was asked
    // for.
    const StoreProduct asked = found != _products.end() ? *found : StoreProduct{.definitionId = productId};
    const auto fail = [this, asked](StorePurchaseFailureReason reason) {
        Deliver([this, asked, reason] { _listener->OnPurchaseFailed(asked, reason); });
    };
    if (!_started || _listener == nullptr) {
        // Before Initialize there is nobody to tell, so the request is dropped without an answer.
        if (_listener != nullptr) {
            fail(StorePurchaseFailureReason::PurchasingUnavailable);
        }
        return;
    }
    if (found == _products.end()) {
        fail(StorePurchaseFailureReason::ProductUnavailable);
        return;
    }
    // One sheet at a time: _asking is set from the question until its answer.
    if (_asking.has_value()) {
        fail(StorePurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    _asking = productId;
    // Shared by all copies of the callback, so a second answer does nothing. The sheet may outlive
    // the store, hence the weak flag, which is checked before any member is touched.
    const auto answered = std::make_shared<bool>(false);
    const std::weak_ptr<bool> alive = _alive;
    _sheet->Ask(asked, [this, asked, answered, alive](bool buy) {
        if (*answered || alive.expired()) {
            return;
        }
        *answered = true;
        _asking.reset();
        if (!buy) {
            Deliver([this, asked] { _listener->OnPurchaseFailed(asked, StorePurchaseFailureReason::UserCancelled); });
            return;
        }
        StoreProduct bought = asked;
        bought.transactionId = NewTransactionId();
        bought.receipt = ReceiptOf(bought.definitionId, bought.transactionId);
        // On disk before anyone hears of it: a purchase is never lost between the sheet and the server.
        _open.push_back(bought);
        Save();
        Deliver([this, bought] { _listener->ProcessPurchase(bought); });
    });
}

void DesktopStore::ConfirmPendingPurchase(const StoreProduct& product) {
    // Matched by transaction id, since the same product can be open more than once. An unknown or
    // already confirmed id changes nothing and writes nothing.
    const auto found = std::ranges::find_if(
        _open, [&](const StoreProduct& each) { return each.transactionId == product.transactionId; });
    if (found == _open.end()) {
        return;
    }
    _open.erase(found);
    Save();
}

void DesktopStore::Poll() {
    // Only what was due when the poll began: an answer never runs inside the call that its own answer caused.
    for (size_t count = _due.size(); count > 0 && !_due.empty(); --count) {
        // Taken out of the queue before it runs, because an answer may queue more. With two due, a
        // third added by the first waits for the next poll.
        auto answer = std::move(_due.front());
        _due.pop_front();
        answer();
    }
}

// Made with the first queued answer, so turning frame polling off before Initialize leaves no node
// in the scene.
void DesktopStore::EnsurePoller() {
    if (_poller) {
        return;
    }
    Node& node = Node::Create("DesktopStore");
    KeepAcrossScenes(node);
    auto& poller = node.AddComponent<DesktopStorePoller>();
    poller.alive = _alive;
    poller.store = this;
    _poller = &node;
}

std::vector<StoreProduct> DesktopStore::OpenPurchases() const {
    return _open;
}

void DesktopStore::Deliver(std::function<void()> answer) {
    _due.push_back(std::move(answer));
    if (_pollEachFrame) {
        EnsurePoller();
    }
}

// Rewrites the full list each time, which is how a confirmed purchase leaves the disk. A failed
// write is only logged, and the purchase is still delivered.
void DesktopStore::Save() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StoreProduct& each : _open) {
        list.push_back(ToJson(each));
    }
    if (!_file->SetString(OPEN_KEY, list.dump())) {
        FrameworkDebug::LogError("DesktopStore: the open purchases could not be written; they are kept in memory");
    }
}

void DesktopStore::Load() {
    _open.clear();
    const std::string text = _file->GetString(OPEN_KEY, "[]");
    // With exceptions off, broken text parses to a discarded value, which is no array and ends in
    // the fault below. A missing key reads as an empty list instead.
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        ReportFault("DesktopStore: the open purchases on disk could not be read");
        return;
    }
    for (const auto& each : list) {
        if (auto product = FromJson(each)) {
            _open.push_back(std::move(*product));
        }
    }
}

std::string DesktopStore::NewTransactionId() {
    // An order id of the Android store's shape; a clash with an open one is drawn again.
    for (;;) {
        // Ten bytes give twenty digits, of which seventeen are used: 0123456789abcdef0123 becomes
        // DESK.0123-4567-89ab-cdef0.
        const std::string hex = RandomHex(10);
        std::string id =
            "DESK." + hex.substr(0, 4) + "-" + hex.substr(4, 4) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 5);
        const bool taken =
            std::ranges::any_of(_open, [&](const StoreProduct& each) { return each.transactionId == id; });
        if (!taken) {
            return id;
        }
    }
}

}  // namespace Vesk
