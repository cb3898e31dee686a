/*
 * Loads small JSON tables for the event shop, store products, campaigns, login bonuses and gacha,
 * then checks what their holders look up and what the rows derive. Each test fills the tables it
 * needs through LoadRows before it reads the shared Instance() of a holder, and mostly compares
 * row ids, so the order of a result is checked along with its content. Display names come from the
 * fixture's _texts, which must be filled before a name is asked for. The campaign test alone
 * installs a user, and it removes that user again at its end.
 */
#include <gtest/gtest.h>

#include "MasterFixture.h"
#include "data/api/PackageUtil.h"
#include "data/master/ItemTables.h"
#include "data/master/ShopTables.h"
#include "data/user/UserData.h"

namespace Vesk {
namespace {

using MasterTesting::Ids;
using MasterTesting::LoadRows;

class ShopTablesTest : public MasterTesting::MasterFixture {};

// Rows 1, 2, 4 and 5 share event type 5, with tied sort orders and a repeated number, so the test
// fixes how ties are settled as well as how rows are filtered.
TEST_F(ShopTablesTest, EventShopGoodsAndOrder) {
    LoadRows<EventShopHolder>(R"({"id":1,"enabled":true,"event_type_id":5,"no":1,"type":1,"sort_order":3},
                                 {"id":2,"enabled":true,"event_type_id":5,"no":2,"type":2,"sort_order":1},
                                 {"id":3,"enabled":true,"event_type_id":6,"no":1,"type":3,"sort_order":0},
                                 {"id":4,"enabled":true,"event_type_id":5,"no":2,"type":4,"sort_order":3},
                                 {"id":5,"enabled":true,"event_type_id":5,"no":5,"type":7,"sort_order":1})");
    EventShopHolder& shop = EventShopHolder::Instance();
    // Goods are ordered by sort_order and then by id: 2 and 5 tie at 1, 1 and 4 tie at 3, which
    // gives 2, 5, 1, 4. Row 3 has the lowest sort_order but belongs to event type 6.
    EXPECT_EQ(Ids(shop.FindEventType(5)), (std::vector<int32_t>{2, 5, 1, 4}));
    // Rows 2 and 4 both carry number 2 of event type 5; the lookup gives the one that stands first
    // in the list, row 2.
    EXPECT_EQ(shop.FindNo(5, 2)->id, 2);
    EXPECT_EQ(shop.FindNo(6, 2), nullptr);
    // Pairs the raw type values 1, 2, 3, 4 and 7 of the rows above with the item kind they must
    // turn into.
    const std::pair<int32_t, ItemType> kinds[] = {{1, ItemType::TowerMedal},
                                                  {2, ItemType::Album},
                                                  {3, ItemType::Coin},
                                                  {4, ItemType::FreeJewel},
                                                  {5, ItemType::Gacha_Ticket}};
    for (const auto& [id, kind] : kinds) {
        EXPECT_EQ(shop.Find(id)->GetItemType(), kind) << id;
    }
}

// The platform number is only known at run time, so it is spliced into the JSON, and its successor
// stands for some other store.
TEST_F(ShopTablesTest, StoreProductsOfThisPlatform) {
    const int32_t here = PackageUtil::GetZuboQxPlatformNumber();
    const int32_t elsewhere = here + 1;
    LoadRows<IapDataHolder>(R"({"id":1,"enabled":true,"platform":)" + std::to_string(here) +
                            R"(,"product_id":"jewel_a","sort_order":2},)" + R"({"id":2,"enabled":true,"platform":)" +
                            std::to_string(elsewhere) + R"(,"product_id":"jewel_b","sort_order":1},)" +
                            R"({"id":3,"enabled":true,"platform":)" + std::to_string(here) +
                            R"(,"product_id":"jewel_b","sort_order":1})");
    IapDataHolder& iap = IapDataHolder::Instance();
    // Row 2 is dropped for its platform, and the remaining rows follow sort_order, so 3 (order 1)
    // comes before 1 (order 2).
    EXPECT_EQ(Ids(iap.FindPlatform()), (std::vector<int32_t>{3, 1}));
    // Product jewel_b exists on both platforms. Matching by product id alone could return row 2,
    // so the platform has to be part of the lookup.
    EXPECT_EQ(iap.FindPlatformAndProductId("jewel_b")->id, 3);
    EXPECT_EQ(iap.FindPlatformAndProductId("jewel_c"), nullptr);
}

// A pack spreads its contents over many columns, and GetPackItemList gathers them into one list of
// kind, item id and count.
TEST_F(ShopTablesTest, PackContentsAndDailyDelivery) {
    // These rows cover the item ids that the expected lists below name, from 1 for coins up to the
    // unique item 300001.
    LoadRows<ItemDataHolder>(R"({"id":1,"enabled":true},{"id":2,"enabled":true},{"id":4,"enabled":true},
                                {"id":8,"enabled":true},{"id":9,"enabled":true},{"id":10,"enabled":true},
                                {"id":13,"enabled":true},{"id":300001,"enabled":true,"type":3})");
    LoadRows<IapDataHolder>(R"({"id":1,"enabled":true,"jewel_paid":100,"jewel_free":20,"coin":0},
                               {"id":2,"enabled":true,"coin":500,"stamina":30,"mission_point":4,
                                "special_gacha_ticket":2,"awake_item_wimb":1,"awake_item_brnt":3,"item_id":300001},
                               {"id":3,"enabled":true,"type":31,"daily_post":50},
                               {"id":4,"enabled":true,"type":32,"daily_post":80})");
    IapDataHolder& iap = IapDataHolder::Instance();
    // Paid and free jewels are merged into one entry, 100 + 20 = 120, shown as free jewels. The
    // coin amount of 0 adds no entry.
    EXPECT_EQ(iap.Find(1)->GetPackItemList(), (std::vector<ItemCountData>{{ItemType::FreeJewel, 2, 120}}));
    // The vector comparison also fixes the order of the entries. The row names item 300001 without
    // an amount, and it is listed once.
    EXPECT_EQ(iap.Find(2)->GetPackItemList(), (std::vector<ItemCountData>{
                                                  {ItemType::Coin, 1, 500},
                                                  {ItemType::Stamina, 4, 30},
                                                  {ItemType::VelmorMissionPoint, 9, 4},
                                                  {ItemType::Constant_Gacha_Ticket, 8, 2},
                                                  {ItemType::WimblerootAwakeItem, 10, 1},
                                                  {ItemType::BramblenutAwakeItem, 13, 3},
                                                  {ItemType::UniqueItem, 300001, 1},
                                              }));
    // A daily delivery takes its kind from the row's type, 31 for stamina and 32 for jewels, and
    // its count from daily_post. The item id stays 0, unlike in the pack lists above.
    EXPECT_EQ(iap.Find(3)->GetPeriodItemData(), ItemCountData(ItemType::Stamina, 0, 50));
    EXPECT_EQ(iap.Find(4)->GetPeriodItemData(), ItemCountData(ItemType::FreeJewel, 0, 80));
}

// Campaign lookups depend on the installed user: they give nothing without one or before the
// tutorial is complete, whichever overload is called.
TEST_F(ShopTablesTest, CampaignsApplyOnlyAfterTheTutorial) {
    LoadRows<CampaignDataHolder>(R"({"id":1,"enabled":true,"campaign_type":10},
                                    {"id":2,"enabled":true,"campaign_type":30},
                                    {"id":3,"enabled":true,"campaign_type":10})");
    using Type = CampaignData::CampaignType;
    CampaignDataHolder& campaigns = CampaignDataHolder::Instance();
    EXPECT_TRUE(campaigns.FindByCampaignType(Type::NormalBattle).empty());  // no user state installed

    auto user = std::make_shared<UserData>();
    // Installing shares the object, so the phases set through the local pointer below are what the
    // holder sees.
    UserData::Load(user);
    user->tutorialPhase.SetValue(TutorialPhase::_0_FIRST_LOGIN);
    EXPECT_TRUE(campaigns.Find({1, 2, 3}).empty());
    EXPECT_TRUE(campaigns.FindByCampaignType(Type::NormalBattle).empty());
    EXPECT_TRUE(campaigns.FindByCampaignType({1, 2}, Type::CoinRush).empty());

    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    // The result follows the table and not the request: asking for 3, 1, 9 gives 1, 3, and the
    // unknown id 9 is skipped without an error.
    EXPECT_EQ(Ids(campaigns.Find({3, 1, 9})), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Ids(campaigns.FindByCampaignType(Type::NormalBattle)), (std::vector<int32_t>{1, 3}));
    // Both conditions must hold. Of rows 1 and 2 only row 2 has campaign type 30, the value behind
    // CoinRush.
    EXPECT_EQ(Ids(campaigns.FindByCampaignType({1, 2}, Type::CoinRush)), std::vector<int32_t>{2});
    // The installed user is shared state that would outlive this test, and the first check above
    // needs a state with no user.
    UserData::ResetInstance();
}

// The bonus item picks a text key, and the effect is a percentage on top of the normal amount,
// shown as a multiplier: 50 gives 1 + 50/100 = 1.5. Trailing zeros are cut, so 100 reads "2" and
// not "2.00".
TEST_F(ShopTablesTest, CampaignTexts) {
    _texts = {{"common_xp", "XP"}, {"user_coin", "Coins"}, {"common_medal", "Medals"}};
    LoadRows<CampaignDataHolder>(R"({"id":1,"enabled":true,"bonus_item":1,"bonus_effect":50},
                                    {"id":2,"enabled":true,"bonus_item":2,"bonus_effect":100},
                                    {"id":3,"enabled":true,"bonus_item":7,"bonus_effect":25})");
    const std::tuple<int32_t, const char*, const char*> cases[] = {
        {1, "XP", "1.5"}, {2, "Coins", "2"}, {3, "Medals", "1.25"}};
    for (const auto& [id, item, effect] : cases) {
        const auto campaign = CampaignDataHolder::Instance().Find(id);
        EXPECT_EQ(campaign->GetBonusItemText(), item);
        EXPECT_EQ(campaign->GetEffectText(), effect);
    }
}

// A login bonus row can hold several amounts but grants one reward. Row 1 shows coins chosen over
// stamina, and row 2 shows jewels chosen over coins.
TEST_F(ShopTablesTest, LoginBonusRewardIsTheFirstAmountGiven) {
    LoadRows<LoginBonusDataHolder>(R"(
        {"id":1,"enabled":true,"group":1,"day":1,"coin":100,"stamina":5},
        {"id":2,"enabled":true,"group":1,"day":2,"jewel":30,"coin":100},
        {"id":3,"enabled":true,"group":1,"day":3,"happy_medal":7},
        {"id":4,"enabled":true,"group":1,"day":4,"stamina":9},
        {"id":5,"enabled":true,"group":1,"day":5,"tower_medal_id":12,"tower_medal_num":4},
        {"id":6,"enabled":true,"group":1,"day":6,"item_id":7,"item_amount":2},
        {"id":7,"enabled":true,"group":1,"day":7,"item_id":8,"item_amount":1},
        {"id":8,"enabled":true,"group":1,"day":8,"item_id":12,"item_amount":3},
        {"id":9,"enabled":true,"group":1,"day":9},
        {"id":10,"enabled":true,"group":2,"day":1,"coin":1})");
    // The id is 0 for kinds that need none; a tower medal keeps its tower_medal_id, here 12. Item
    // 7 becomes a gacha ticket with id 0, and row 9, which has no amount at all, gives a default
    // ItemCountData.
    const std::pair<int32_t, ItemCountData> cases[] = {
        {1, {ItemType::Coin, 0, 100}},
        {2, {ItemType::FreeJewel, 0, 30}},
        {3, {ItemType::HappyMedal, 0, 7}},
        {4, {ItemType::Stamina, 0, 9}},
        {5, {ItemType::TowerMedal, 12, 4}},
        {6, {ItemType::Gacha_Ticket, 0, 2}},
        // The constant gacha ticket and the awakening items are filed by their id, which is their kind.
        {7, {ItemType::Constant_Gacha_Ticket, 8, 1}},
        {8, {ItemType::PomberlynAwakeItem, 12, 3}},
        {9, {}},
    };
    for (const auto& [id, reward] : cases) {
        EXPECT_EQ(LoginBonusDataHolder::Instance().Find(id)->GetRewordData(), reward) << id;
    }
    // The first argument counts days from zero and the second is the group: (0, 2) is day 1 of
    // group 2, row 10, and (4, 1) is day 5 of group 1, row 5. Group 2 has no day 2, so (1, 2)
    // gives null.
    EXPECT_EQ(LoginBonusDataHolder::Instance().GetLoginBonusData(0, 2)->id, 10);
    EXPECT_EQ(LoginBonusDataHolder::Instance().GetLoginBonusData(4, 1)->id, 5);
    EXPECT_EQ(LoginBonusDataHolder::Instance().GetLoginBonusData(1, 2), nullptr);
}

// Both bounds are exclusive: at the exact start or end time a schedule is not running, and one
// millisecond inside either bound it is.
TEST_F(ShopTablesTest, LoginBonusScheduleRunsBetweenItsBoundsExclusive) {
    LoadRows<LoginBonusScheduleHolder>(
        R"({"id":1,"enabled":true,"group_id":3,"start_time":"2024-05-01T00:00:00+09:00","day":7},
           {"id":2,"enabled":true,"group_id":4,"start_time":"2024-05-03T00:00:00+09:00","day":1})");
    LoadRows<LoginBonusDataHolder>(R"({"id":1,"enabled":true,"group":3,"day":2,"coin":5})");
    LoginBonusScheduleHolder& schedules = LoginBonusScheduleHolder::Instance();
    const auto schedule = schedules.Find(1);
    const auto start = *Timestamp::ParseIso8601("2024-05-01T00:00:00+09:00");
    // The end is the last second of the final day: seven days counted from May 1 at 00:00 finish
    // on May 7 at 23:59:59, in the same +09:00 offset.
    EXPECT_EQ(schedule->GetEndTime(), *Timestamp::ParseIso8601("2024-05-07T23:59:59+09:00"));
    // Schedule 2 runs for one day, May 3, so noon on that day is the one case where both schedules
    // are found.
    const std::pair<Timestamp, std::vector<int32_t>> cases[] = {
        {start, {}},
        {start.AddMilliseconds(1), {1}},
        {*Timestamp::ParseIso8601("2024-05-03T12:00:00+09:00"), {1, 2}},
        {schedule->GetEndTime().AddMilliseconds(-1), {1}},
        {schedule->GetEndTime(), {}},
    };
    for (const auto& [time, ids] : cases) {
        EXPECT_EQ(Ids(schedules.GetLoginBonusgSchedule(time)), ids) << time.ToIso8601();
    }
    // The schedule passes on its own group 3 and a day index counted from zero, so 1 finds the row
    // of day 2. Index 0 would be day 1, which has no row.
    EXPECT_EQ(schedule->GetLoginBonusData(1)->coin, 5);
    EXPECT_EQ(schedule->GetLoginBonusData(0), nullptr);
}

// A series has no name column here; its name is the text stored under "gacha_" plus its id. Its
// line-up is found through gacha_series_id, which leaves out row 2 of series 5.
TEST_F(ShopTablesTest, GachaLineUpAndName) {
    _texts["gacha_4"] = "Spring pull";
    LoadRows<GachaSeriesHolder>(R"({"id":4,"enabled":true,"jewel":300})");
    LoadRows<GachaTowerHolder>(R"({"id":1,"enabled":true,"gacha_series_id":4,"tower_id":7},
                                  {"id":2,"enabled":true,"gacha_series_id":5,"tower_id":8},
                                  {"id":3,"enabled":true,"gacha_series_id":4,"tower_id":9})");
    EXPECT_EQ(GachaSeriesHolder::Instance().Find(4)->GetName(), "Spring pull");
    EXPECT_EQ(Ids(GachaTowerHolder::Instance().FindByGachaSeriesId(4)), (std::vector<int32_t>{1, 3}));
}

}  // namespace
}  // namespace Vesk
