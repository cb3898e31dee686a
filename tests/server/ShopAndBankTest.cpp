// Buying towers with medals and the coin bank.

#include <nlohmann/json.hpp>

#include "OneLaw.h"
#include "ServerHarness.h"
#include "data/api/ProgressApi.h"
#include "data/api/ShopApi.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::Testing {

namespace {

constexpr int64_t T = ServerTest::START_TIME;
constexpr int64_t MINUTE = 60000;

using ShopAndBankTest = GameTest;

TEST_F(ShopAndBankTest, TowersOnSaleAreBoughtWithTheirMedalsOnly) {
    Api::TowerSalesShowReq sales;
    sales.showTime = T;
    const auto listed = Send(sales);
    ASSERT_EQ(listed.status, 200);
    ASSERT_EQ(listed.record->towerSalesData.size(), 1u) << "tower 6 has an unlock stage and is never listed";
    EXPECT_EQ(listed.record->towerSalesData[0].towerid, 5);
    EXPECT_EQ(Show(T).towerSalesData.size(), 1u);

    Grant(0, 0, 25, 0, T);
    EditAccount(
        [](const std::string& text) {
            auto state = nlohmann::json::parse(text);
            state["show"]["medalList"] = nlohmann::json::array({{{"towerId", 5}, {"amount", 10}}});
            return state.dump();
        },
        T);
    Api::ShopTowerBuyApiReq buy;
    buy.towerId = 5;
    buy.towerMedalCost = 10;
    buy.happyMedalCost = 19;
    buy.buyTime = T;
    EXPECT_EQ(Send(buy).status, 400) << "29 medals for a price of 30";
    buy.towerMedalCost = 11;
    EXPECT_EQ(Send(buy).status, 400) << "more tower medals than held";
    buy.towerMedalCost = 10;
    buy.happyMedalCost = 20;
    ASSERT_EQ(Send(buy).status, 200);
    UserDataLogic::AddTowerMedal(*user, 5, -10);
    UserDataLogic::AddHappyMedal(*user, -20);
    UserDataLogic::AddTower(*user, 5);
    CheckLaw(T, "shop/tower/buy");
    EXPECT_EQ(Send(buy).status, 400) << "owned now";
    buy.towerId = 6;
    buy.towerMedalCost = 0;
    buy.happyMedalCost = 5;
    EXPECT_EQ(Send(buy).status, 400) << "its unlock stage is not cleared";
}

TEST_F(ShopAndBankTest, TheBankPaysWhatItHoldsAndLevelsUpForJewels) {
    // The new account's bank was emptied at its creation and fills 5 coins a minute up to 1000.
    const int64_t later = T + 10 * MINUTE;
    Api::CoinBankOpenApiReq open;
    open.receiveTime = later;
    open.coin = 51;
    EXPECT_EQ(Send(open).status, 400) << "ten minutes hold 50";
    open.coin = 100;
    open.videoWatched = true;
    ASSERT_EQ(Send(open).status, 200) << "a video doubles it";
    UserDataLogic::AddCoin(*user, 100);
    user->idleTreasureTime = At(later);
    CheckLaw(later, "coin-bank/open");
    open.receiveTime = later + 30000;
    open.coin = 5;
    open.videoWatched = false;
    EXPECT_EQ(Send(open).status, 400) << "the bank was emptied";

    Api::CoinBankLevelUpApiReq levelup;
    levelup.newLevel = 2;
    EXPECT_EQ(Send(levelup).status, 400) << "no jewels";
    Grant(0, 150, 0, 0, later);
    levelup.newLevel = 3;
    EXPECT_EQ(Send(levelup).status, 400) << "not the next level";
    levelup.newLevel = 2;
    ASSERT_EQ(Send(levelup).status, 200);
    UserDataLogic::UseJewel(*user, 100, false);
    user->coinBankLevel.SetValue(2);
    CheckLaw(later, "coin-bank/levelup");
    levelup.newLevel = 3;
    EXPECT_EQ(Send(levelup).status, 400) << "no level 3";
}

}  // namespace

}  // namespace Vesk::Testing
