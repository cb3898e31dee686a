// Buying towers with medals and the coin bank.

#include <nlohmann/json.hpp>

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/ProgressApi.h"
#include "data/api/ShopApi.h"
#include "data/master/ItemCountData.h"
#include "data/master/ItemType.h"
#include "data/user/DailyShop.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

// Each test sends a request and, where it is accepted, makes the same change by hand on `_user`
// through UserDataLogic before it calls CheckLaw with the time and a label. Refusals come before
// or after an accepted call and are not replayed, since a 400 is expected to leave the account as
// it was. The steps build on one another, so a changed amount or time moves the sums further down
// the same test. Every time is T plus an offset and travels inside the request, so no test waits
// for a clock.
constexpr int64_t T = ServerTest::START_TIME;

using ShopAndBankTest = GameTest;

TEST_F(ShopAndBankTest, TowersOnSaleAreBoughtWithTheirMedalsOnly) {
    Api::TowerSalesShowReq sales;
    sales.showTime = T;
    const auto listed = Send(sales);
    ASSERT_EQ(listed.status, 200);
    ASSERT_EQ(listed.record->towerSalesData.size(), 1u) << "tower 6 has an unlock stage and is never listed";
    EXPECT_EQ(listed.record->towerSalesData[0].towerid, 5);
    EXPECT_EQ(Show(T).towerSalesData.size(), 1u);

    // The third amount granted is happy medals: 25 of them, with ten medals of tower 5 set on the
    // next line. Both kinds can pay together towards the price of 30.
    Grant(0, 0, 25, 0, T);
    SetList("medalList", R"([{"towerId": 5, "amount": 10}])", T);
    Api::ShopTowerBuyApiReq buy;
    buy.towerId = 5;
    buy.towerMedalCost = 10;
    buy.happyMedalCost = 19;
    buy.buyTime = T;
    EXPECT_EQ(Send(buy).status, 400) << "29 medals for a price of 30";
    // Now 11 + 19 makes exactly 30, so the sum is right and the refusal must come from the ten
    // tower medals held.
    buy.towerMedalCost = 11;
    EXPECT_EQ(Send(buy).status, 400) << "more tower medals than held";
    buy.towerMedalCost = 10;
    buy.happyMedalCost = 20;
    ASSERT_EQ(Send(buy).status, 200);
    // The accepted purchase takes 10 tower medals and 20 happy medals, which leaves 25 - 20 = 5
    // happy medals and the new tower.
    UserDataLogic::AddTowerMedal(*_user, 5, -10);
    UserDataLogic::AddHappyMedal(*_user, -20);
    UserDataLogic::AddTower(*_user, 5);
    CheckLaw(T, "shop/tower/buy");
    EXPECT_EQ(Send(buy).status, 400) << "owned now";
    buy.towerId = 6;
    buy.towerMedalCost = 0;
    // Five is just what the first purchase left, so the request does not offer more happy medals
    // than are held.
    buy.happyMedalCost = 5;
    EXPECT_EQ(Send(buy).status, 400) << "its unlock stage is not cleared";
}

TEST_F(ShopAndBankTest, TheBankPaysWhatItHoldsAndLevelsUpForJewels) {
    // The new account's bank was emptied at its creation and fills 5 coins a minute up to 1000.
    const int64_t later = T + 10 * MINUTE;
    Api::CoinBankOpenApiReq open;
    // Ten minutes at 5 coins a minute make 50, far below the cap of 1000, so the cap plays no part
    // here.
    open.receiveTime = later;
    open.coin = 51;
    EXPECT_EQ(Send(open).status, 400) << "ten minutes hold 50";
    // The refused 51 did not empty the bank: the full 50 are still there, and the video turns them
    // into 100.
    open.coin = 100;
    open.videoWatched = true;
    ASSERT_EQ(Send(open).status, 200) << "a video doubles it";
    UserDataLogic::AddCoin(*_user, 100);
    // Opening restarts the filling from the moment of collection, so the time is moved on `_user`
    // along with the coins.
    _user->idleTreasureTime = At(later);
    CheckLaw(later, "coin-bank/open");
    // Half a minute fills at most 2.5 coins, short of the 5 asked for. The video flag is cleared
    // so that no doubling enters the sum.
    open.receiveTime = later + 30000;
    open.coin = 5;
    open.videoWatched = false;
    EXPECT_EQ(Send(open).status, 400) << "the bank was emptied";

    Api::CoinBankLevelUpApiReq levelup;
    levelup.newLevel = 2;
    EXPECT_EQ(Send(levelup).status, 400) << "no jewels";
    // The grant of 150 jewels covers the price of 100, so the next refusal is about the skipped
    // level and not about jewels.
    Grant(0, 150, 0, 0, later);
    levelup.newLevel = 3;
    EXPECT_EQ(Send(levelup).status, 400) << "not the next level";
    levelup.newLevel = 2;
    ASSERT_EQ(Send(levelup).status, 200);
    UserDataLogic::UseJewel(*_user, 100, false);
    _user->coinBankLevel.SetValue(2);
    CheckLaw(later, "coin-bank/levelup");
    // Level 3 is the next level this time, unlike in the earlier refusal; what is missing now is
    // the level itself.
    levelup.newLevel = 3;
    EXPECT_EQ(Send(levelup).status, 400) << "no level 3";
}

TEST_F(ShopAndBankTest, ABoostItemDoublesTheBankForAnHour) {
    // Two items are given so that one is still left when the second use is tried; that refusal
    // then rests on the running boost.
    SetList("itemList", R"([{"id": 501, "amount": 2}])", T);
    Api::BoostItemUseApiReq use;
    use.itemId = 501;
    use.startTime = T;
    const auto reply = Send(use);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.record->boostItemLog.startTime, T);
    EXPECT_EQ(reply.record->boostItemLog.endTime, T + 60 * MINUTE);
    UserDataLogic::AddUniqueItem(*_user, 501, -1);
    // The log entry is taken from the reply, so `_user` holds the very start and end times the
    // server recorded.
    _user->boostItemLogList.push_back(reply.record->boostItemLog);
    CheckLaw(T, "item/boost-item/use");
    use.startTime = T + MINUTE;
    EXPECT_EQ(Send(use).status, 400) << "a boost is running";
    use.itemId = 301;
    EXPECT_EQ(Send(use).status, 400) << "not the boost item";

    // Ten minutes, all boosted, hold 100.
    Api::CoinBankOpenApiReq open;
    open.receiveTime = T + 10 * MINUTE;
    // Ten minutes give 50 coins, doubled to 100 by the boost. The video flag is left unset, so the
    // doubling can come only from the item.
    open.coin = 100;
    EXPECT_EQ(Send(open).status, 200);
}

TEST_F(ShopAndBankTest, TheDailyShopSellsWithinItsDailyLimitsAndExchangesMedals) {
    Grant(0, 100, 5, 0, T);
    // Sends one purchase and returns its status alone. It does not touch `_user`, so a caller that
    // goes on to CheckLaw has to replay the purchase itself.
    const auto buy = [&](int32_t id, int32_t count, bool video, int64_t time) {
        Api::ShopDailyBuyApiReq request;
        request.dailyShopId = id;
        request.count = count;
        request.buyTime = time;
        request.videoWatched = video;
        return Send(request).status;
    };
    // Stamina is spent first, so that the bought stamina shows.
    Win(1102, 1, 0, T);
    ASSERT_EQ(buy(1, 2, false, T + 2 * MINUTE), 200);
    for (int unit = 0; unit < 2; ++unit) {
        UserDataLogic::AddItem(*_user, ItemCountData(ItemType::Stamina, 4, 10), At(T + 2 * MINUTE));
    }
    UserDataLogic::AddProductPurchasedCount(*_user, 1, 2);
    // Two units cost 40 jewels, which leaves 60 of the 100 granted; the later refusal of 90
    // depends on that rest.
    UserDataLogic::UseJewel(*_user, 40, false);
    CheckLaw(T + 2 * MINUTE, "shop/daily/buy");
    EXPECT_EQ(buy(1, 1, false, T + 3 * MINUTE), 400) << "twice a day";
    EXPECT_EQ(buy(2, 1, false, T + 3 * MINUTE), 400) << "no video watched";
    EXPECT_EQ(buy(2, 2, true, T + 3 * MINUTE), 400) << "a video buys one";
    // From this purchase on nothing is replayed on `_user`; the results are read through Show
    // instead. A CheckLaw added below would first need these purchases applied.
    ASSERT_EQ(buy(2, 1, true, T + 3 * MINUTE), 200);
    EXPECT_EQ(buy(3, 3, false, T + 3 * MINUTE), 400) << "90 jewels for 60 held";
    EXPECT_EQ(buy(9, 1, false, T + 3 * MINUTE), 400) << "no such product";
    const auto shown = Show(T + 3 * MINUTE);
    EXPECT_EQ(shown.coreData.jewelFree, 60);
    EXPECT_EQ(shown.coreData.coin, 100 + 100) << "the stage's coins and the video's";
    EXPECT_EQ(shown.dailyShopPurchaseCounts.at(1), 2);
    EXPECT_EQ(buy(1, 1, false, T + DAY), 200) << "a new game day";

    // The ids from 200000 up carry a tower's id: 200001 sells medals of tower 1. Three units take
    // three of the five happy medals.
    ASSERT_EQ(buy(200000 + 1, 3, false, T + DAY), 200) << "happy medals for tower 1's medals";
    EXPECT_EQ(buy(200000 + 1, 3, false, T + DAY), 400) << "two happy medals left";
    // One unit is within the two happy medals left, so only the missing tower stands in the way.
    EXPECT_EQ(buy(200000 + 5, 1, false, T + DAY), 400) << "tower 5 is not owned";
    const auto after = Show(T + DAY);
    EXPECT_EQ(after.coreData.happyMedal, 2);
}

TEST_F(ShopAndBankTest, AMedalCouponBecomesItsTowersMedalsOrTickets) {
    SetList("itemList", R"([{"id": 301, "amount": 2}])", T);
    Api::MedalCouponUseApiReq use;
    use.itemId = 301;
    // The requested id chooses what the coupon turns into: 200000 plus a tower's id asks for that
    // tower's medals, and 7 asks for tickets.
    use.requestedItemId = 200002;
    EXPECT_EQ(Send(use).status, 400) << "the coupon does not give tower 2's medals";
    use.requestedItemId = 200001;
    ASSERT_EQ(Send(use).status, 200);
    UserDataLogic::AddItem(*_user, ItemCountData(ItemType::MedalCoupon, 301, -1), At(T));
    UserDataLogic::AddItem(*_user, ItemCountData(ItemType::TowerMedal, 1, 10), At(T));
    use.requestedItemId = 7;
    ASSERT_EQ(Send(use).status, 200);
    UserDataLogic::AddItem(*_user, ItemCountData(ItemType::MedalCoupon, 301, -1), At(T));
    UserDataLogic::AddItem(*_user, ItemCountData(ItemType::Gacha_Ticket, 7, 5), At(T));
    CheckLaw(T, "two coupon exchanges");
    const auto shown = Show(T);
    EXPECT_EQ(shown.coreData.gachaTicket, 5);
    // One entry with ten medals shows that the second coupon gave tickets only and added nothing
    // to the medals.
    ASSERT_EQ(shown.medalList.size(), 1u);
    EXPECT_EQ(shown.medalList[0].amount, 10);
    // The same request succeeded a moment ago; the only difference is that both coupons are now
    // spent.
    EXPECT_EQ(Send(use).status, 400) << "no coupon left";
}

}  // namespace

}  // namespace Vesk::Testing
