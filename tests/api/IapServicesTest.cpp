// Store purchases through the desktop store and the real server: a purchase is confirmed to the store only after the
// server accepted it or answered that its receipt was used, and one interrupted at any step is granted exactly once
// after a restart.

#include <algorithm>
#include <memory>

#include "ApiFixture.h"
#include "api/IapApiService.h"
#include "api/MissionApiService.h"
#include "data/master/MasterTables.h"
#include "data/master/ShopTables.h"
#include "data/user/ItemLedger.h"
#include "harness/OneLaw.h"
#include "platform/PlatformIapManager.h"
#include "platform/PlatformServices.h"
#include "platform/desktop/DesktopStore.h"

namespace Vesk::Testing {

namespace {

using namespace NetworkService;

constexpr int64_t T = ServerTest::START_TIME;

/// The buyer who always says yes.
class YesSheet final : public IStorePurchaseSheet {
public:
    void Ask(const StoreProduct& /*product*/, std::function<void(bool)> answer) override { answer(true); }
};

class IapServicesTest : public ApiTest {
public:
    void SetUp() override {
        ApiTest::SetUp();
        StartStore();
    }

    void TearDown() override {
        PlatformIapManager::ResetInstance();
        InstallPlatform(nullptr);
        store.reset();
        ApiTest::TearDown();
    }

    /// A new run of the app's store: a fresh adapter and stand-in on the same folder, started.
    void StartStore() {
        PlatformIapManager::ResetInstance();
        InstallPlatform(nullptr);
        store.reset();
        store = std::make_unique<DesktopStore>(storeFolder->Path() / "purchases", std::make_shared<YesSheet>());
        InstallPlatform(store.get());
        PlatformIapManager::Instance().Init();
        ASSERT_TRUE(RunUntil([] { return PlatformIapManager::Instance().isReady.value(); }));
        Frames(2);
    }

    StoreProduct Buy(const std::string& productId) {
        PlatformIapManager& iap = PlatformIapManager::Instance();
        iap.Purchase(productId);
        EXPECT_TRUE(RunUntil([&] { return !iap.IsPurchasingSomething(); }));
        const auto product = iap.GetPendingProductOf(productId);
        EXPECT_TRUE(product.has_value());
        return product.value_or(StoreProduct{});
    }

    ApiCall<bool> Submit(IapCaller caller, const StoreProduct& product) {
        auto call = IapApiService::IapShop(Network(), caller, product);
        Succeed(call, "iap/shop/android");
        return call;
    }

    /// The server program again on the same data; both clients keep their sessions.
    void RestartServer() {
        const GameClient kept = *_client;
        Start();
        _client->userId = kept.userId;
        _client->uuid = kept.uuid;
        _client->sessionId = kept.sessionId;
        _client->key = kept.key;
        _client->nextNo = kept.nextNo;
        PointAtServer();
        _server->Control("time " + std::to_string(T));
    }

    static size_t Pending() { return PlatformIapManager::Instance().GetPendingProducts().size(); }

    std::unique_ptr<DesktopStore> store;
};

TEST_F(IapServicesTest, AnAcceptedPurchaseIsConfirmedAndGrantedAndAUsedReceiptOnlyConfirmed) {
    const StoreProduct product = Buy("jewel_100");
    ASSERT_EQ(Pending(), 1u);
    auto saved = IapApiService::IapJustSaveReceipt(Network(), product);
    Succeed(saved, "iap/receipt");
    EXPECT_EQ(Pending(), 1u) << "saving a receipt never confirms";

    auto bought = Submit(IapCaller::NORMAL, product);
    EXPECT_TRUE(bought.result->queue.empty()) << "an accepted purchase is no duplicate";
    EXPECT_EQ(Pending(), 0u);
    EXPECT_TRUE(store->OpenPurchases().empty()) << "confirmed to the store";
    EXPECT_EQ(_user->paidJewel.value(), 100);
    EXPECT_EQ(_user->freeJewel.value(), 10);
    EXPECT_TRUE(_user->paidUser.value());
    EXPECT_EQ(std::count(attribution.events.begin(), attribution.events.end(), "purchase"), 1);
    CheckLaw(T, "iap/shop/android");

    // The same receipt again: the server answers that it was used; nothing is granted twice.
    PlatformIapManager::Instance().ProcessPurchase(product);
    auto again = Submit(IapCaller::PURCHASING_COMPLETE, product);
    ASSERT_EQ(again.result->queue.size(), 1u);
    EXPECT_TRUE(again.result->queue.front());
    EXPECT_EQ(Pending(), 0u) << "a used receipt is confirmed too";
    EXPECT_EQ(_user->paidJewel.value(), 100);
    EXPECT_EQ(std::count(attribution.events.begin(), attribution.events.end(), "purchase"), 1)
        << "no purchase event for a used receipt";
    CheckLaw(T, "a used receipt");
}

TEST_F(IapServicesTest, APurchaseInterruptedAtEachStepIsGrantedOnceAfterARestart) {
    // Bought, and the app ended before the receipt was sent.
    Buy("jewel_100");
    StartStore();
    ASSERT_EQ(Pending(), 1u) << "the store hands the open purchase back";
    Submit(IapCaller::PURCHASING_COMPLETE, PlatformIapManager::Instance().GetPendingProducts()[0]);
    EXPECT_EQ(_user->paidJewel.value(), 100);

    // Sent while the server could not be reached: it stays pending, and open at the store.
    const StoreProduct second = Buy("jewel_100");
    _server->Kill();
    auto unreachable = IapApiService::IapShop(Network(), IapCaller::NORMAL, second);
    ASSERT_TRUE(Run(unreachable));
    EXPECT_TRUE(unreachable.result->IsFailure());
    EXPECT_EQ(Pending(), 1u);
    EXPECT_EQ(store->OpenPurchases().size(), 1u);
    EXPECT_EQ(_user->paidJewel.value(), 100);
    screen->shown = false;
    Frames(3);
    RestartServer();
    StartStore();
    ASSERT_EQ(Pending(), 1u);
    Submit(IapCaller::PURCHASING_COMPLETE, PlatformIapManager::Instance().GetPendingProducts()[0]);
    EXPECT_EQ(_user->paidJewel.value(), 200);
    EXPECT_TRUE(store->OpenPurchases().empty());

    // Accepted by the server, and the app ended before the store heard: the next run only confirms it.
    const StoreProduct third = Buy("jewel_100");
    Api::IapShopAndroidApiReq direct;
    direct.caller = 1;
    direct.callTime = T;
    direct.receipt = IapApiService::CreateAndroidReceiptData(third);
    ASSERT_EQ(Send(direct).status, 200);
    StartStore();
    ASSERT_EQ(Pending(), 1u);
    auto completed = Submit(IapCaller::PURCHASING_COMPLETE, PlatformIapManager::Instance().GetPendingProducts()[0]);
    ASSERT_EQ(completed.result->queue.size(), 1u);
    EXPECT_TRUE(completed.result->queue.front()) << "the server already granted it";
    EXPECT_TRUE(store->OpenPurchases().empty());
    EXPECT_EQ(Show(T).coreData.jewelPaid, 300) << "three purchases, each granted once";
}

TEST_F(IapServicesTest, AnAcceptedPurchaseWithoutAProductRowIsStillConfirmed) {
    // The server sells jewel_100; this build's table does not know it.
    _content.WriteTable("iap.json", TableRows({}));
    MasterTables::ClearAll();
    const StoreProduct product = [&] {
        PlatformIapManager::Instance().ProcessPurchase(
            StoreProduct{.definitionId = "jewel_100",
                         .transactionId = "order-unknown",
                         .receipt = DesktopStore::ReceiptOf("jewel_100", "order-unknown")});
        return PlatformIapManager::Instance().GetPendingProducts()[0];
    }();
    auto bought = Submit(IapCaller::NORMAL, product);
    EXPECT_TRUE(bought.result->IsSuccess());
    EXPECT_EQ(Pending(), 0u) << "confirmed: the server has granted it";
    EXPECT_EQ(_user->paidJewel.value(), 0) << "no local grant without a row";
    EXPECT_EQ(Show(T).coreData.jewelPaid, 100) << "the next login shows the grant";
}

TEST_F(IapServicesTest, AVideoProductIsGrantedWithoutTheStore) {
    auto video = IapApiService::IapWatchVideo(Network(), IapCaller::NORMAL, "video_91",
                                              Timestamp::FromUnixMilliseconds(T), true, false);
    Succeed(video, "iap/shop/android video");
    EXPECT_EQ(_user->freeJewel.value(), 0) << "a video product's jewels come by mail";
    EXPECT_FALSE(_user->paidUser.value()) << "a video is no payment";
    CheckLaw(T, "a video product");
    auto mails = MailBoxApiService::MailboxShow(Network());
    Succeed(mails, "mailbox/show");
    EXPECT_EQ(_user->mailBox.size(), 1u);

    auto show = IapApiService::IapShopShow(Network());
    Succeed(show, "iap/shop/show");
    EXPECT_TRUE(_user->iapData.has_value());
    EXPECT_EQ(SessionData::Instance().lastIapShowTime.ToUnixMilliseconds(), T);
}

TEST_F(IapServicesTest, TheOtherStoresRoutesGrantAsTheirServerRoutesDo) {
    const StoreProduct first = Buy("jewel_100");
    auto ios = IapApiService::IapShopIos(Network(), IapCaller::NORMAL, first);
    Succeed(ios, "iap/shop/ios");
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(_user->paidJewel.value(), 100);
    CheckLaw(T, "iap/shop/ios");

    // The debug route gives the paid jewels as free ones and sends no purchase event.
    const StoreProduct second = Buy("jewel_100");
    const size_t events = attribution.events.size();
    auto debug = IapApiService::IapShopDebug(Network(), IapCaller::NORMAL, second);
    Succeed(debug, "iap/shop/debug");
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(_user->paidJewel.value(), 100);
    EXPECT_EQ(_user->freeJewel.value(), 10 + 110);
    EXPECT_EQ(attribution.events.size(), events);
    CheckLaw(T, "iap/shop/debug");

    for (auto* watch : {&IapApiService::IapWatchVideoIos, &IapApiService::IapWatchVideoDebug}) {
        auto video = watch(Network(), IapCaller::NORMAL, "video_91", Timestamp::FromUnixMilliseconds(T), true, false);
        Succeed(video, "a video product");
    }
    CheckLaw(T, "video products on the other routes");
}

}  // namespace

}  // namespace Vesk::Testing
