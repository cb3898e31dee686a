/*
 * Checks how a purchase travels from a store to the game, from both ends. The StoreTest cases
 * drive PlatformIapManager against the fixture's recording store and play the store's answers by
 * hand. The DesktopStoreTest cases use a real DesktopStore: a scripted sheet gives the buyer's
 * answer, Poll delivers it to the listener, and the purchase stays open until it is confirmed. The
 * manager and the product table are shared by the whole process, so they are reset around each
 * test. A restart is played by dropping the store and the manager and making a new store on the
 * same folder.
 */
#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "data/master/ShopTables.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/PlatformFixture.h"
#include "platform/PlatformIapManager.h"
#include "platform/desktop/DesktopStore.h"

namespace Vesk::Testing {
namespace {

using NetworkService::PlatformIapManager;

/// A sheet that keeps each question until the test answers it.
class ScriptedSheet final : public IStorePurchaseSheet {
public:
    // The answer callbacks are kept instead of run, so a test decides when the buyer's choice
    // reaches the store.
    std::vector<std::pair<StoreProduct, std::function<void(bool)>>> asked;
    void Ask(const StoreProduct& product, std::function<void(bool)> answer) override {
        asked.emplace_back(product, std::move(answer));
    }
    // Answers the newest question and leaves it in the list, so a second call answers the same
    // question again. Something must have been asked before, because back() of an empty vector is
    // undefined.
    void Answer(bool buy) { asked.back().second(buy); }
};

/// Records every answer of a store, in order.
class RecordingListener final : public IStoreListener {
public:
    std::vector<std::string> heard;
    std::vector<StoreProduct> purchases;
    // Not owned, and null until the store reports a successful start. A test may use it only after
    // that and while the store still lives.
    IStoreController* controller = nullptr;
    void OnInitialized(IStoreController& storeController, IStoreExtensionProvider&) override {
        heard.emplace_back("initialized");
        controller = &storeController;
    }
    // Both overloads write the same text, so a test does not depend on which of the two a store
    // calls.
    void OnInitializeFailed(StoreInitializationFailureReason) override { heard.emplace_back("init failed"); }
    void OnInitializeFailed(StoreInitializationFailureReason, const std::string&) override {
        heard.emplace_back("init failed");
    }
    // Pending leaves the purchase unfinished at the store. Nothing in this listener confirms it
    // later, and the damaged-file test counts on that when it expects one open purchase.
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& purchased) override {
        heard.push_back("bought " + purchased.definitionId);
        purchases.push_back(purchased);
        return PurchaseProcessingResult::Pending;
    }
    // The reason is written as its number, so an expected "failed jewel_b 1" fixes the reason as
    // well as the product.
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason reason) override {
        heard.push_back("failed " + product.definitionId + " " + std::to_string(static_cast<int>(reason)));
    }
    // The message is dropped and no number is written, so this overload can be told apart from the
    // one with a reason.
    void OnPurchaseFailed(const StoreProduct& product, const std::string&) override {
        heard.push_back("failed " + product.definitionId);
    }
};

// Builds a purchase as a store would deliver it. The failure cases pass an empty transaction,
// since nothing was bought.
StoreProduct Bought(const std::string& id, const std::string& transaction) {
    return {.definitionId = id, .transactionId = transaction, .receipt = "{}"};
}

class StoreTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The instance outlives a single test. A start or a pending purchase left by an earlier
        // one would change what Init and Purchase do here.
        NetworkService::PlatformIapManager::ResetInstance();
        // Two products of this platform (5) out of order, and one of another platform.
        ASSERT_TRUE(IapDataHolder::Instance().Load(R"({"rows": [
            {"id": 1, "enabled": true, "platform": 5, "product_id": "jewel_b", "sort_order": 2},
            {"id": 2, "enabled": true, "platform": 5, "product_id": "jewel_a", "sort_order": 1},
            {"id": 3, "enabled": true, "platform": 1, "product_id": "android_only", "sort_order": 0}]})"));
    }
    // Undoes SetUp in reverse: the manager goes before the fixture takes down the services it was
    // started with, and the table is emptied so that later tests do not see these rows.
    void TearDown() override {
        NetworkService::PlatformIapManager::ResetInstance();
        IapDataHolder::Instance().Clear();
        PlatformTest::TearDown();
    }

    // Only the product id is filled in, because it is all the price checks vary.
    static IapData Row(const std::string& productId) {
        IapData row;
        row.product_id = productId;
        return row;
    }
};

TEST_F(StoreTest, TheAdapterStartsOnceAndPricesOnlyWhatTheStoreKnows) {
    PlatformIapManager& iap = PlatformIapManager::Instance();
    iap.Init();
    // The store has not answered yet, so this second call must be held back by the start already
    // under way, not by isReady.
    iap.Init();
    EXPECT_EQ(store.initializeCalls, 1);
    // The order follows sort_order and not the table, where jewel_b comes first. The row
    // android_only has the lowest sort_order, so it would lead the list if the platform were not
    // checked.
    EXPECT_EQ(store.registered, (std::vector<std::string>{"jewel_a", "jewel_b"}));
    // The price is there before the start, so the empty text below can only come from the manager
    // not being ready.
    store.products = {{.definitionId = "jewel_a", .metadata = {.localizedPriceString = "¥120"}}};
    EXPECT_EQ(iap.GetPriceText(Row("jewel_a")), "");  // not ready yet
    EXPECT_FALSE(iap.isReady.value());

    // Plays the store's successful answer to Initialize.
    store.Start();
    EXPECT_TRUE(iap.isReady.value());
    EXPECT_EQ(iap.GetPriceText(Row("jewel_a")), "¥120");
    // This product was registered, but the store returned no entry for it, so it has no price even
    // when the manager is ready.
    EXPECT_EQ(iap.GetPriceText(Row("jewel_b")), "");
    iap.Init();
    EXPECT_EQ(store.initializeCalls, 1);
}

TEST_F(StoreTest, AFailedStartIsNeverRetried) {
    PlatformIapManager& iap = PlatformIapManager::Instance();
    iap.Init();
    // Goes through the listener that Init handed to the store, the way a real failure would
    // arrive.
    store.listener->OnInitializeFailed(StoreInitializationFailureReason::AppNotKnown, "no app");
    iap.Init();
    EXPECT_EQ(store.initializeCalls, 1);
    EXPECT_FALSE(iap.isReady.value());
    // Nothing is asked of a store that never started, and nothing is left running.
    iap.Purchase("jewel_a");
    EXPECT_TRUE(store.initiated.empty());
    EXPECT_FALSE(iap.IsPurchasingSomething());
}

TEST_F(StoreTest, PurchasesStayPendingUntilConfirmedOnceEach) {
    PlatformIapManager& iap = PlatformIapManager::Instance();
    iap.Init();
    store.Start();

    iap.Purchase("jewel_a");
    iap.Purchase("jewel_b");  // refused: one purchase at a time
    EXPECT_EQ(store.initiated, (std::vector<std::string>{"jewel_a"}));
    EXPECT_TRUE(iap.IsPurchasingSomething());

    // A redelivery of another product leaves the running purchase alone.
    EXPECT_EQ(iap.ProcessPurchase(Bought("jewel_b", "T0")), PurchaseProcessingResult::Pending);
    // T0 belongs to jewel_b while jewel_a is running. The manager keeps T0 as pending, but only an
    // answer for the running product may end the purchase.
    EXPECT_TRUE(iap.IsPurchasingSomething());
    EXPECT_EQ(iap.ProcessPurchase(Bought("jewel_a", "T1")), PurchaseProcessingResult::Pending);
    EXPECT_FALSE(iap.IsPurchasingSomething());
    // The same transaction again adds nothing; another transaction of the same product is kept behind the first.
    EXPECT_EQ(iap.ProcessPurchase(Bought("jewel_a", "T1")), PurchaseProcessingResult::Pending);
    EXPECT_EQ(iap.ProcessPurchase(Bought("jewel_a", "T2")), PurchaseProcessingResult::Pending);
    // Five calls to the store or manager leave T0, T1 and T2: the repeated T1 is recognised by its
    // transaction id, not by its product, or T2 would be lost too.
    ASSERT_EQ(iap.GetPendingProducts().size(), 3U);
    // Of two open transactions of one product the older is returned, so T1 comes before T2.
    EXPECT_EQ(iap.GetPendingProductOf("jewel_a")->transactionId, "T1");
    EXPECT_FALSE(iap.IsPendingProduct("android_only"));

    // Confirming while walking the copy is safe; a product no longer pending makes no store call.
    for (const StoreProduct& product : iap.GetPendingProducts()) {
        iap.ConfirmPendingProductPurchase(product);
    }
    // All three are confirmed by now, so this repeat must leave the count of store calls at 3.
    iap.ConfirmPendingProductPurchase(Bought("jewel_a", "T1"));
    ASSERT_EQ(store.confirmed.size(), 3U);
    // Confirmation follows the order of delivery, and T0 came in first.
    EXPECT_EQ(store.confirmed[0].transactionId, "T0");
    EXPECT_TRUE(iap.GetPendingProducts().empty());

    // A failure of the running product ends it; a failure of another does not.
    iap.Purchase("jewel_b");
    iap.OnPurchaseFailed(Bought("jewel_a", ""), StorePurchaseFailureReason::UserCancelled);
    EXPECT_TRUE(iap.IsPurchasingSomething());
    // The overload with a text must end the running purchase just as the one with a reason does.
    iap.OnPurchaseFailed(Bought("jewel_b", ""), "cancelled");
    EXPECT_FALSE(iap.IsPurchasingSomething());
    EXPECT_FALSE(iap.IsPendingProduct("jewel_b"));
}

class DesktopStoreTest : public StoreTest {
protected:
    // Each call opens the same folder with the same sheet, so making a second store after the
    // first is gone acts as a restart of the game.
    std::unique_ptr<DesktopStore> MakeStore() {
        auto made = std::make_unique<DesktopStore>(folder / "store", sheet);
        // With polling by frame switched off, answers arrive only where a test calls Poll, and the
        // moments before and after can be checked.
        made->SetPollEachFrame(false);
        return made;
    }
    // Shared with each store a test makes, so it outlasts them. Its list of questions grows across
    // restarts, and Answer still reaches the newest one.
    std::shared_ptr<ScriptedSheet> sheet = std::make_shared<ScriptedSheet>();
};

TEST_F(DesktopStoreTest, AnswersComeAfterTheCallAndExactlyOnce) {
    auto desktop = MakeStore();
    RecordingListener listener;
    desktop->Initialize(listener, {"jewel_a", "jewel_b"});
    EXPECT_TRUE(listener.heard.empty());  // never from inside Initialize
    desktop->Poll();
    ASSERT_EQ(listener.heard, (std::vector<std::string>{"initialized"}));
    const auto products = listener.controller->AllProducts();
    ASSERT_EQ(products.size(), 2U);
    // Two different prices show that each product has a price of its own.
    EXPECT_NE(products[0].metadata.localizedPriceString, products[1].metadata.localizedPriceString);

    desktop->InitiatePurchase("jewel_a");
    desktop->InitiatePurchase("jewel_b");  // while the sheet asks: refused
    desktop->InitiatePurchase("unknown");
    // Only jewel_a reached the sheet. The other two were refused before the buyer was asked,
    // jewel_b with reason 1 and the unknown product with reason 2.
    ASSERT_EQ(sheet->asked.size(), 1U);
    sheet->Answer(true);
    sheet->Answer(true);  // a sheet that answers twice still buys once
    // Still only "initialized": refusals and the purchase alike wait for the next Poll, so a
    // listener is not called from inside its own request.
    EXPECT_EQ(listener.heard.size(), 1U);
    desktop->Poll();
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"initialized", "failed jewel_b 1", "failed unknown 2", "bought jewel_a"}));

    desktop->InitiatePurchase("jewel_b");
    sheet->Answer(false);
    desktop->Poll();
    // The second Poll has nothing left to deliver. The four earlier entries plus one refusal by
    // the buyer make 5, and a repeated answer would make 6.
    desktop->Poll();
    EXPECT_EQ(listener.heard.back(), "failed jewel_b 4");
    EXPECT_EQ(listener.heard.size(), 5U);
}

TEST_F(DesktopStoreTest, EachPurchaseHasItsOwnIdAndANestedAndroidReceipt) {
    auto desktop = MakeStore();
    RecordingListener listener;
    desktop->Initialize(listener, {"jewel_a"});
    desktop->Poll();
    std::set<std::string> ids;
    // The purchases follow each other quickly, so ids taken from a coarse clock alone would repeat
    // and the set would end up smaller than 20.
    for (int i = 0; i < 20; ++i) {
        desktop->InitiatePurchase("jewel_a");
        sheet->Answer(true);
        desktop->Poll();
    }
    ASSERT_EQ(listener.purchases.size(), 20U);
    for (const StoreProduct& bought : listener.purchases) {
        ids.insert(bought.transactionId);
        // The receipt's Payload is JSON text, whose "json" is JSON text again: the purchase data.
        const auto receipt = nlohmann::json::parse(bought.receipt);
        // Reading each layer as a string before parsing it is part of the check:
        // get<std::string>() throws if the store had nested a plain object there.
        const auto payload = nlohmann::json::parse(receipt.at("Payload").get<std::string>());
        const auto purchase = nlohmann::json::parse(payload.at("json").get<std::string>());
        EXPECT_EQ(purchase.at("orderId"), bought.transactionId);
        EXPECT_EQ(purchase.at("productId"), "jewel_a");
        EXPECT_EQ(purchase.at("purchaseState"), 0);
        EXPECT_FALSE(payload.at("signature").get<std::string>().empty());
        EXPECT_EQ(payload.at("skuDetails").size(), 1U);
    }
    EXPECT_EQ(ids.size(), 20U);
}

TEST_F(DesktopStoreTest, UnconfirmedPurchasesComeBackAfterARestartUntilConfirmed) {
    {
        auto desktop = MakeStore();
        // The services and the manager work with this store through a raw pointer. The manager is
        // therefore reset inside the same block, before the store is destroyed at its end.
        PlatformServices::Install({.store = desktop.get()});
        PlatformIapManager& iap = PlatformIapManager::Instance();
        iap.Init();
        desktop->Poll();
        ASSERT_TRUE(iap.isReady.value());
        for (const char* product : {"jewel_a", "jewel_b"}) {
            iap.Purchase(product);
            sheet->Answer(true);
            desktop->Poll();
        }
        ASSERT_EQ(iap.GetPendingProducts().size(), 2U);
        // Confirms one of the two, so the next start can show that the store remembers
        // confirmations as well as open purchases.
        iap.ConfirmPendingProductPurchase(*iap.GetPendingProductOf("jewel_a"));
        // The game ends here: the stand-in and the adapter go, the purchase of jewel_b is still open.
        PlatformIapManager::ResetInstance();
    }
    std::string kept;
    {
        auto desktop = MakeStore();
        PlatformServices::Install({.store = desktop.get()});
        PlatformIapManager& iap = PlatformIapManager::Instance();
        iap.Init();
        // Init alone brings nothing back. Open purchases are delivered by Poll, after the start
        // has been reported.
        EXPECT_TRUE(iap.GetPendingProducts().empty());
        desktop->Poll();
        ASSERT_EQ(iap.GetPendingProducts().size(), 1U);
        const StoreProduct again = iap.GetPendingProducts()[0];
        EXPECT_EQ(again.definitionId, "jewel_b");
        EXPECT_FALSE(again.receipt.empty());
        // Remembered across the next restart, to show that a redelivery keeps its transaction id
        // and does not get a new one.
        kept = again.transactionId;
        // A start that is interrupted again before the confirmation changes nothing.
        PlatformIapManager::ResetInstance();
    }
    {
        auto desktop = MakeStore();
        PlatformServices::Install({.store = desktop.get()});
        PlatformIapManager& iap = PlatformIapManager::Instance();
        iap.Init();
        desktop->Poll();
        ASSERT_EQ(iap.GetPendingProducts().size(), 1U);
        EXPECT_EQ(iap.GetPendingProducts()[0].transactionId, kept);
        iap.ConfirmPendingProductPurchase(iap.GetPendingProducts()[0]);
        PlatformIapManager::ResetInstance();
    }
    auto desktop = MakeStore();
    RecordingListener listener;
    desktop->Initialize(listener, {"jewel_a", "jewel_b"});
    desktop->Poll();
    // With both purchases confirmed, the fourth start reports only itself. One that was still open
    // would add a "bought" entry here.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized"}));
}

TEST_F(DesktopStoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(folder / "store");
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the store is made.
    std::ofstream(folder / "store" / DesktopStore::FILE_NAME) << "{not json";
    auto desktop = MakeStore();
    RecordingListener listener;
    desktop->Initialize(listener, {"jewel_a"});
    desktop->Poll();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized"}));
    desktop->InitiatePurchase("jewel_a");
    sheet->Answer(true);
    desktop->Poll();
    // The store must still work after the damaged start, so a new purchase is recorded and stays
    // open.
    EXPECT_EQ(desktop->OpenPurchases().size(), 1U);
}

}  // namespace
}  // namespace Vesk::Testing
