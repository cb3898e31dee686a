// Store purchases: each order granted once (then 409 with 3001), the counters in every answer, what the game does
// not add coming by mail, video products and the monthly pass.

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/Constants.h"
#include "data/api/IapApi.h"
#include "data/api/MissionApi.h"
#include "data/master/ShopTables.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// Buys store products through the server and applies the accepted ones to _user as the game would.
// Buy sends a receipt with an order, WatchFor a watched video without one, and both hand the
// answer to Apply, which gives the game's logic the server's counters and purchase time. The tests
// then look at the jewels on the account, at the mails for what is not added directly, and at the
// state after a new login. Order ids are used up by a purchase, so a further purchase in the same
// test needs a new one.
constexpr int64_t T = ServerTest::START_TIME;

class IapTest : public GameTest {
protected:
    /// A store purchase, applied as the client's purchase service applies an accepted one.
    Reply<Api::IapShopAndroidApiRes> Buy(const std::string& productId, const std::string& orderId, int64_t time) {
        Api::IapShopAndroidApiReq request;
        request.caller = 1;
        request.callTime = time;
        request.receipt.productId = productId;
        request.receipt.orderId = orderId;
        auto reply = Send(request);
        if (reply.status == 200) {
            // Set for purchases alone; WatchFor leaves it out, as a watched video must not make
            // the account a paying one.
            _user->paidUser.SetValue(true);
            Apply(productId, time, *reply.record);
        }
        return reply;
    }

    Reply<Api::IapShopAndroidApiRes> WatchFor(const std::string& productId, int64_t time) {
        Api::IapShopAndroidApiReq request;
        request.caller = 1;
        request.callTime = time;
        request.receipt.productId = productId;
        request.videoWatched = true;
        auto reply = Send(request);
        if (reply.status == 200) {
            Apply(productId, time, *reply.record);
        }
        return reply;
    }

    void Apply(const std::string& productId, int64_t time, const Api::IapShopAndroidApiRes& answer) {
        // The row is used without a check, so Apply must be called with a product the server has
        // accepted, as both helpers do.
        const auto row = IapDataHolder::Instance().FindPlatformAndProductId(productId);
        UserDataLogic::ApplyIapDataPurchare(*_user, *row, At(time), IapCaller::NORMAL, answer.iapStatus,
                                            answer.purchaseTime);
    }

    std::vector<Api::Mailbox> Mails(int64_t time) {
        Api::MailboxShowApiReq show;
        show.showTime = time;
        return Send(show).record->mailboxs;
    }
};

TEST_F(IapTest, AnOrderIsGrantedOnceAndItsCountersComeWithTheAnswer) {
    const auto first = Buy("jewel_100", "order-1", T);
    ASSERT_EQ(first.status, 200) << first.message;
    EXPECT_EQ(first.record->purchaseTime, T);
    CheckLaw(T, "a store purchase");
    const auto shown = Show(T);
    EXPECT_EQ(shown.coreData.jewelPaid, 100);
    EXPECT_EQ(shown.coreData.jewelFree, 10);
    EXPECT_TRUE(shown.coreData.paid);

    // The later time makes no difference, as the order id decides. The answer is 409 rather than
    // 400, which tells an order already granted from a bad request.
    const auto again = Buy("jewel_100", "order-1", T + 1000);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.headers.at(std::string(Constants::HeaderName::ERROR_CODE)), "3001");
    EXPECT_EQ(Show(T).coreData.jewelPaid, 100) << "nothing granted twice";

    Api::IapReceiptApiReq saved;
    // This stores a receipt for order-2 ahead of its purchase. If saving counted as granting, the
    // purchase below would get 409.
    saved.androidReceipt = Api::IapShopAndroidApiReq::AndroidReceiptData{.orderId = "order-2", .productId = "pack_41"};
    ASSERT_EQ(Send(saved).status, 200);
    ASSERT_EQ(Buy("pack_41", "order-2", T + 2000).status, 200) << "saving a receipt does not use its order up";
    CheckLaw(T + 2000, "a pack");
    const auto mails = Mails(T + 2000);
    ASSERT_EQ(mails.size(), 2u) << "the pack's free jewels and its coins";
    // The two amounts are added up, so the order of the mails does not matter.
    EXPECT_EQ(mails[0].amount + mails[1].amount, 1020);
    // The pack's 50 paid jewels go straight to the balance, 100 + 50 = 150, while its other
    // contents wait in the mailbox.
    EXPECT_EQ(Show(T + 2000).coreData.jewelPaid, 150);

    EXPECT_EQ(Buy("no_such_product", "order-3", T).status, 400);
    EXPECT_EQ(Buy("jewel_100", "", T).status, 400) << "a receipt without an order";
}

TEST_F(IapTest, VideoProductsAndTheMonthlyPass) {
    // Built by hand, because WatchFor sets videoWatched on every request it sends.
    Api::IapShopAndroidApiReq unwatched;
    unwatched.caller = 1;
    unwatched.receipt.productId = "video_91";
    EXPECT_EQ(Send(unwatched).status, 400) << "no video watched";
    ASSERT_EQ(WatchFor("video_91", T).status, 200);
    ASSERT_EQ(WatchFor("video_91", T + 1000).status, 200) << "a video product needs no order";
    EXPECT_FALSE(Show(T).coreData.paid);
    // Two watches, one mail for each.
    EXPECT_EQ(Mails(T + 1000).size(), 2u) << "the game does not add a video product's free jewels";

    const auto pass = Buy("pass", "order-pass", T + 2000);
    ASSERT_EQ(pass.status, 200);
    EXPECT_TRUE(pass.record->iapStatus.iapMonthlyPassStatus.isActive);
    // The LL keeps the product in 64 bits: thirty days are 2,592,000,000 ms, more than a 32-bit
    // int can hold.
    EXPECT_EQ(pass.record->iapStatus.iapMonthlyPassStatus.expiredAt, T + 2000 + 30LL * 24 * 60 * 60 * 1000);
    CheckLaw(T + 2000, "the monthly pass");
    // Apply has already set the pass on _user, so a check without a new login would not show that
    // the server sends it.
    Relogin(T + 3000);
    EXPECT_TRUE(UserDataLogic::IsMonthlyPassActive(*_user, T + 3000)) << "users/show carries the pass";
}

TEST_F(IapTest, MonthlyLimitedProductsCountFromZeroInTheNextMonth) {
    const std::string product = "pack_41";
    ASSERT_EQ(Buy(product, "order-m1", T).status, 200);
    EXPECT_EQ(UserDataLogic::GetMonthlyCountLimitedProductPurchasedCount(*_user, product, At(T)), 1);

    // The login of a later month must not carry the old month's count, or the product stays sold out for good.
    const int64_t february = T + 31LL * 24 * 60 * 60 * 1000;
    Relogin(february);
    EXPECT_EQ(UserDataLogic::GetMonthlyCountLimitedProductPurchasedCount(*_user, product, At(february)), 0);
    // The purchase goes through on a new order id, as order-m1 is used up for good even though the
    // monthly count begins again.
    ASSERT_EQ(Buy(product, "order-m2", february).status, 200);
    EXPECT_EQ(UserDataLogic::GetMonthlyCountLimitedProductPurchasedCount(*_user, product, At(february)), 1);
    CheckLaw(february, "a monthly product in a new month");

    // 365 days on, the calendar is back in the month of the first purchase, so telling months
    // apart by their number alone would bring its count back.
    const int64_t nextYear = T + 365LL * 24 * 60 * 60 * 1000;
    Relogin(nextYear);
    EXPECT_EQ(UserDataLogic::GetMonthlyCountLimitedProductPurchasedCount(*_user, product, At(nextYear)), 0)
        << "the same month of the next year is another month";
}

}  // namespace

}  // namespace Vesk::Testing
