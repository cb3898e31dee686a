/*
 * Runs the shop rules against a test user: draw prices, purchase counts, the crediting of
 * purchases, the monthly pass and the sale lists. The rules are free functions that read and
 * change the UserData passed to them, some with the help of master rows, so a test prepares
 * tables, calls a rule and reads the user back. Time reaches them in two ways. The daily counts
 * follow the fixed clock and need SetNow, while other rules take the moment as an argument and can
 * be stepped through dates directly.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/api/KeptRecords.h"
#include "data/api/PackageUtil.h"
#include "data/master/GachaResult.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/DailyShop.h"
#include "data/user/GachaRules.h"
#include "data/user/StorePurchases.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::LoadTable;
using Testing::Utc;

class ShopRulesTest : public Testing::UserStateTest {
protected:
    ShopRulesTest() {
        // The product rows are written for whichever platform number the test runs with, so no
        // number is fixed here.
        const std::string platform = std::to_string(PackageUtil::GetZuboQxPlatformNumber());
        LoadTable<GachaSeriesHolder>({R"("id": 3, "jewel": 300, "otoku_jewel": 150, "one_time_pull": true)",
                                      R"("id": 4, "jewel": 250, "constant": true, "rarity1": 70, "rarity2": 25)"});
        LoadTable<IapDataHolder>({
            R"("id": 1, "platform": )" + platform + R"(, "product_id": "period.a", "type": 31, "period": 30)",
            R"("id": 2, "platform": )" + platform + R"(, "product_id": "monthly.a", "type": 11, "jewel_free": 20)",
        });
        // Noon on the 15th leaves 16 hours until the 04:00 UTC change that the daily counts
        // follow.
        SetNow(Utc(2026, 1, 15, 12));
    }

    // Builds a product by hand, without a table row; fields not set here keep their defaults until
    // a test fills them in.
    static IapData Product(std::string productId, int32_t type) {
        IapData product;
        product.product_id = std::move(productId);
        product.type = type;
        return product;
    }
};

TEST_F(ShopRulesTest, GachaJewelCosts) {
    struct Case {
        int32_t series;
        int32_t num;
        bool bargain;
        int32_t cost;
    };
    // Draws of 11 and 12 are charged for one fewer, while 10 pays in full: series 3 costs 300 x 10
    // = 3000 for both 10 and 11, and 12 of series 4 cost 250 x 11 = 2750. A bargain single takes
    // otoku_jewel, 150 for series 3. Series 0 has no row and falls back to 300 a draw and 100 for
    // the bargain.
    const Case cases[] = {{3, 11, false, 3000}, {3, 10, false, 3000}, {3, 1, true, 150},   {4, 12, false, 2750},
                          {0, 1, true, 100},    {0, 11, false, 3000}, {0, 10, false, 3000}};
    for (const auto& each : cases) {
        EXPECT_EQ(GetGachaJewelCost(each.series, each.num, each.bargain), each.cost) << each.series << "x" << each.num;
    }
    Api::Gacha gacha;
    gacha.gachaSeriesId = 3;
    EXPECT_TRUE(IsOneTimeGacha(gacha));
    EXPECT_FALSE(IsConstantGacha(gacha));
    gacha.gachaSeriesId = 77;  // no row
    EXPECT_FALSE(IsOneTimeGacha(gacha));
    // The list receives a copy, so the series is changed below through front() and not through
    // gacha.
    _user->gachaList.push_back(gacha);
    EXPECT_FALSE(HasOneTimeGacha(*_user));
    _user->gachaList.front().gachaSeriesId = 3;
    EXPECT_TRUE(HasOneTimeGacha(*_user));
}

TEST_F(ShopRulesTest, DrawnTowersJoinTheCollectionAndDuplicatesGoToTheMailbox) {
    LoadTable<TowerDataHolder>({R"("id": 12, "rarity": 2)"});
    // One tower drawn twice: the first result puts 12 into the collection, and the second, marked
    // true as a duplicate, accounts for the mailbox flag.
    AddGachaResultTowers(*_user, {GachaResult(12, false), GachaResult(12, true)});
    EXPECT_TRUE(_user->tower.contains(12));
    EXPECT_TRUE(_user->existsSomethingInMailbox.value());
}

TEST_F(ShopRulesTest, DailyCountsStartAgainAtTheGameDayChange) {
    AddProductPurchasedCount(*_user, 3, 2);
    EXPECT_EQ(GetProductPurchaseCount(*_user, 3), 2);
    // The game day lasts until 04:00 UTC, so 03:59 on the 16th still counts with the 15th and 2 +
    // 1 gives 3.
    SetNow(Utc(2026, 1, 16, 3, 59));
    AddProductPurchasedCount(*_user, 3, 1);
    EXPECT_EQ(GetProductPurchaseCount(*_user, 3), 3);
    SetNow(Utc(2026, 1, 16, 4));
    EXPECT_EQ(GetProductPurchaseCount(*_user, 3), 0);  // a read after the change clears too
    AddProductPurchasedCount(*_user, 4, 1);
    // The change of day empties the whole map: product 3 has no entry left, not even one with 0.
    EXPECT_EQ(_user->purchasedDailyProduct, (std::map<int32_t, int32_t>{{4, 1}}));
}

TEST_F(ShopRulesTest, MonthlyCountsFollowTheMonthOfTheLastPurchase) {
    const auto at = [](int32_t year, int32_t month, int32_t day) { return Timestamp::FromDate(year, month, day); };
    UpdateMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 1, 5));
    UpdateMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 1, 20));
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 1, 25)), 2);
    // A read dated in another month than the last purchase gives 0.
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 2, 1)), 0);
    // A purchase in a new month starts from one and is read in that month, not in the old one.
    UpdateMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 2, 3));
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 2, 10)), 1);
    UpdateMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 2, 11));
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 2, 12)), 2);
    // January's two purchases can't be read any more: the February ones took over the product's
    // count and month.
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2026, 1, 12)), 0);
    // Only the month number is compared: February of the next year reads the same count.
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "monthly.a", at(2027, 2, 1)), 2);
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "none", at(2026, 2, 1)), 0);
}

TEST_F(ShopRulesTest, PeriodAndOneTimeProducts) {
    const Timestamp day0 = Timestamp::FromDate(2026, 1, 1, 12);
    EXPECT_FALSE(PeriodProductEnabled(*_user, "period.a", day0));
    UpdatePeriodProductPurchasedData(*_user, "period.a", day0);
    // The row's period is 30, but the product does not run for 30 times 24 hours: 28 days after
    // the purchase it is still on, and exactly 29 days after it is off. Any change to the day
    // arithmetic shows at this edge.
    EXPECT_TRUE(PeriodProductEnabled(*_user, "period.a", day0.AddDays(28)));
    EXPECT_FALSE(PeriodProductEnabled(*_user, "period.a", day0.AddDays(29)));
    // once.a has no row in the product table; the rule still answers from the user's purchase
    // records.
    EXPECT_TRUE(CanOneTimeTypePurchace(*_user, "once.a"));
    UpdateOneTimeTypeProductPurchasedCount(*_user, "once.a", day0);
    EXPECT_FALSE(CanOneTimeTypePurchace(*_user, "once.a"));
    UpdateCountLimitedProductPurchasedCount(*_user, "limited.a", day0);
    UpdateCountLimitedProductPurchasedCount(*_user, "limited.a", day0);
    EXPECT_EQ(GetCountLimitedProductPurchasedCount(*_user, "limited.a", day0), 2);
}

TEST_F(ShopRulesTest, AcceptedPurchaseGivesJewelsAndTakesTheServersCounts) {
    Api::UsersShowApiRes::IapStatus status;
    // Set to 4 so that it can be told from the client's own count, which would be 1 after a first
    // purchase.
    status.iapLimitedType.purchaseCount["limited.b"] = 4;
    status.iapMonthlyPassStatus = {true, Utc(2026, 2, 15)};
    IapData product = Product("limited.b", 11);
    product.limited = true;
    product.jewel_free = 300;
    product.jewel_paid = 600;
    const Timestamp callTime = Clock::UtcNow();
    ApplyIapDataPurchare(*_user, product, callTime, IapCaller::NORMAL, status, Utc(2026, 1, 15));
    EXPECT_TRUE(_user->paidUser.value());
    EXPECT_EQ(_user->freeJewel.value(), 300);
    EXPECT_EQ(_user->paidJewel.value(), 600);
    EXPECT_EQ(_user->countLimitedProductPurchaseInfos.at("limited.b").count, 4);
    // The product is of type 11 and is also counted by month on the client, hence 1 beside the
    // server's 4.
    EXPECT_EQ(GetMonthlyCountLimitedProductPurchasedCount(*_user, "limited.b", callTime), 1);
    EXPECT_TRUE(IsMonthlyPassActive(*_user, Utc(2026, 2, 15)));

    // A normal purchase is capped at the holding limits; one completed later is given in full.
    ApplyIapDataPurchare(*_user, product, callTime, IapCaller::NORMAL, status, Utc(2026, 1, 15));
    // 300 + 300 stops at 500 free jewels, and 600 + 600 stops at 800 paid ones.
    EXPECT_EQ(_user->freeJewel.value(), 500);
    EXPECT_EQ(_user->paidJewel.value(), 800);
    ApplyIapDataPurchare(*_user, product, callTime, IapCaller::PURCHASING_COMPLETE, status, Utc(2026, 1, 15));
    // Now the full amounts are added past both limits: 500 + 300 = 800 free and 800 + 600 = 1400
    // paid, and jewel is their sum, 2200.
    EXPECT_EQ(_user->freeJewel.value(), 800);
    EXPECT_EQ(_user->paidJewel.value(), 1400);
    EXPECT_EQ(_user->jewel.value(), 2200);

    // Kinds 41 to 69 give no free jewels on the client.
    IapData pass = Product("pass.a", 41);
    pass.jewel_free = 100;
    ApplyIapDataPurchare(*_user, pass, callTime, IapCaller::NORMAL, status, Utc(2026, 1, 15));
    EXPECT_EQ(_user->freeJewel.value(), 800);
}

TEST_F(ShopRulesTest, CollaborationSaleGivesMissionPointsInsideItsShopPeriod) {
    auto statusRecord = std::make_shared<Api::VelmorStatus>();
    statusRecord->velmorScheduleId = 6;
    // The user shares this record, so points given by a purchase can be read through statusRecord.
    _user->velmorStatus = statusRecord;
    // The leading 6 matches velmorScheduleId above. The sale at 3000 lies before the last time,
    // 4000, and earns points; the one at 5000 lies after it.
    _user->velmorData = std::make_shared<Api::VelmorApiData>(Api::VelmorApiData{6, 2, 1000, 2000, 4000});
    // The registration is tied to this object, which has to outlive both purchases for them to be
    // counted.
    const Lifetime listener;
    int32_t raised = 0;
    OnVelmorSaleProductPurchase.AddListener(listener, [&] { ++raised; });
    IapData sale = Product("sale.a", 1);
    sale.velmor_limited = true;
    sale.mission_point = 7;
    const Api::UsersShowApiRes::IapStatus status;  // the answer does not list the product
    ApplyIapDataPurchare(*_user, sale, Clock::UtcNow(), IapCaller::NORMAL, status, 3000);
    EXPECT_EQ(statusRecord->missionPoint, 7);
    // The server's answer does not name the product, and the client makes up no count entry for
    // it.
    EXPECT_FALSE(_user->countVelmorSaleProductPurchaseInfos.contains("sale.a"));
    ApplyIapDataPurchare(*_user, sale, Clock::UtcNow(), IapCaller::NORMAL, status, 5000);  // after the shop
    EXPECT_EQ(statusRecord->missionPoint, 7);
    // The event is raised for the late sale too, although that one gave no points.
    EXPECT_EQ(raised, 2);
}

TEST_F(ShopRulesTest, MonthlyPassEndsOnceExpired) {
    _user->monthlyPassStatus = MonthlyPassStatus(true, 5000);
    EXPECT_TRUE(IsMonthlyPassActive(*_user, 5000));
    EXPECT_EQ(GetMonthlyPassRemainingTime(*_user, 4000), 1000);
    // The expiry itself, 5000, still counts as active. Asking one millisecond later also switches
    // the stored status off, so the order of these calls matters.
    EXPECT_FALSE(IsMonthlyPassActive(*_user, 5001));
    EXPECT_FALSE(IsMonthlyPassActive(*_user, 4000));  // stays inactive until the next fill
    // The remaining time is the expiry less the given time and is not cut at zero: 5000 - 6000 =
    // -1000.
    EXPECT_EQ(GetMonthlyPassRemainingTime(*_user, 6000), -1000);
}

TEST_F(ShopRulesTest, LimitedSaleWindowsIncludeBothEnds) {
    // Each schedule gives an id, the product, its purchase limit, the start and the end. The
    // product has two, and its limit of 3 and end of 2000 are both read from the first.
    _user->iapData =
        std::vector<Api::UsersShowApiRes::IapSchedule>{{1, "sale.b", 3, 1000, 2000}, {2, "sale.b", 9, 5000, 6000}};
    EXPECT_TRUE(IsLimitedIapSalesPeriod(*_user, "sale.b", 1000));
    EXPECT_TRUE(IsLimitedIapSalesPeriod(*_user, "sale.b", 2000));
    EXPECT_FALSE(IsLimitedIapSalesPeriod(*_user, "sale.b", 5500));  // only the first schedule counts
    EXPECT_EQ(GetLimitedIapEndTime(*_user, "sale.b"), 2000);
    EXPECT_EQ(GetLimitedIapPurchaseLimit(*_user, "sale.b"), 3);
    EXPECT_EQ(GetLimitedIapPurchaseLimit(*_user, "none"), 0);
}

TEST_F(ShopRulesTest, SaleTowerListSkipsOwnedAndLockedTowers) {
    LoadTable<WorldDataHolder>({R"("id": 1, "type": 0)"});
    LoadTable<StageDataHolder>(
        {R"("id": 1101, "world_id": 1, "stage_no": 1)", R"("id": 1102, "world_id": 1, "stage_no": 2)"});
    LoadTable<TowerDataHolder>({
        R"("id": 20, "rarity": 3)",
        R"("id": 21, "rarity": 1, "unlock_condition_stage": 1101)",
        R"("id": 22, "rarity": 1, "unlock_condition_stage": 1102)",
        R"("id": 23, "rarity": 2)",
        R"("id": 24, "rarity": 1)",
    });
    // Clearing 1101 unlocks tower 21; 1102 stays uncleared, which keeps 22 out of the list.
    _user->clearStages[1101] = 1;
    // Each entry gives an id, the tower, the start and the end, where an end of 0 leaves the sale
    // open. At 150 all four have begun, and only the sale of 23 has an end, so the schedule list
    // at the bottom holds one.
    _user->towerSalesData = {{1, 20, 100, 0}, {2, 23, 100, 200}, {3, 24, 100, 0}, {4, 21, 100, 0}};
    _user->tower.insert_or_assign(24, std::make_shared<UserDataTower>(24, 1));
    std::vector<int32_t> ids;
    for (const auto& tower : GetSaleTowerList(*_user, 150)) {
        ids.push_back(tower->id);
    }
    // 21 is on sale and stage-unlocked, so it is listed twice; 22's stage is not cleared; 24 is owned.
    EXPECT_EQ(ids, (std::vector<int32_t>{21, 21, 23, 20}));
    EXPECT_EQ(GetTowerSaleScheduleHasEnd(*_user).size(), 1u);
}

}  // namespace
}  // namespace Vesk
