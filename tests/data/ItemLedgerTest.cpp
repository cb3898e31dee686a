/*
 * Checks how amounts of currencies, items, medals and towers change on the user record, and where
 * each kind stops. The add functions for single kinds are tested first, then the general one that
 * picks among them by item type, then the query that foretells an overflow without changing
 * anything. Tower awakening brings several of these amounts together, as one step spends medals,
 * coins and items. The fixture's rarity and tower tables supply the costs, and the clock is fixed
 * because some items depend on an open schedule.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/api/KeptRecords.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/UpperLimit.h"

namespace Vesk {
namespace {

using namespace UserDataLogic;
using Testing::LoadTable;
using Testing::Utc;

class ItemLedgerTest : public Testing::UserStateTest {
protected:
    ItemLedgerTest() {
        // Rarity n: awake medals 10n, awake coins 100n, purchase 5n medals; the 6th needs 2 items per flag pair.
        LoadTable<RarityDataHolder>({
            R"("id": 1, "awake_medal": 10, "awake_coin": 100, "price_medal": 5)",
            R"("id": 2, "awake_medal": 20, "awake_coin": 200, "price_medal": 10)",
            R"("id": 3, "awake_medal": 30, "awake_coin": 300, "price_medal": 15)",
            R"("id": 4, "awake_medal": 40, "awake_coin": 400, "price_medal": 20)",
            R"("id": 5, "awake_medal": 50, "awake_coin": 500, "price_medal": 25)",
            R"("id": 6, "awake_medal": 60, "awake_coin": 600, "price_medal": 30, "type1": 1, "type2": 2)",
        });
        // Tower 12 can rise from 2 to 6 and carries both flags, 13 covers a low highest rarity,
        // and 14 starts at its highest rarity, so it has no awakening left.
        LoadTable<TowerDataHolder>({
            R"("id": 12, "rarity": 2, "rarity_max": 6, "wimb": true, "pomb": true)",
            R"("id": 13, "rarity": 1, "rarity_max": 3)",
            R"("id": 14, "rarity": 6, "rarity_max": 6)",
        });
        // Falls between the two shop end times used for the event point items below.
        SetNow(Utc(2026, 3, 1, 12));
    }
};

TEST_F(ItemLedgerTest, CurrenciesStopAtTheirLimits) {
    struct Case {
        const char* what;
        int32_t held;
        int32_t count;
        int32_t expected;
    };
    // The limit is 1000. An addition to an amount at or over it changes nothing, while a spend is
    // applied first and then cut to the limit: 1200 - 100 = 1100 becomes 1000. Event points differ
    // here, as they keep the 1190 left from 1200 - 10.
    const Case cases[] = {
        {"below the limit", 900, 50, 950},
        {"reaching past it", 980, 50, 1000},
        {"at it, adding", 1000, 1, 1000},
        {"over it, adding", 1200, 5, 1200},
        {"over it, spending drops to the limit and below", 1200, -100, 1000},
        {"spending has no floor", 10, -30, -20},
    };
    for (const auto& each : cases) {
        _user->coin.SetValue(each.held);
        AddCoin(*_user, each.count);
        EXPECT_EQ(_user->coin.value(), each.expected) << each.what;
    }
    _user->xp.SetValue(5000);
    // At the limit even a negative amount is ignored, so xp stays at 5000.
    AddXp(*_user, -10);  // xp changes only while below its limit
    EXPECT_EQ(_user->xp.value(), 5000);
    _user->xp.SetValue(4990);
    AddXp(*_user, 100);
    EXPECT_EQ(_user->xp.value(), 5000);
}

TEST_F(ItemLedgerTest, CountedEntriesNeverGoBelowZeroNorPastTheirLimit) {
    _user->uniqueItems[10] = 3;
    AddUniqueItem(*_user, 10, -5);
    // 3 - 5 is raised to 0, and the 40 added next stop at 30, the limit of item 10.
    EXPECT_EQ(_user->uniqueItems[10], 0);
    AddUniqueItem(*_user, 10, 40);
    EXPECT_EQ(_user->uniqueItems[10], 30);
    AddUniqueItem(*_user, 777, 5000);  // no item row: the limit is 999
    EXPECT_EQ(_user->uniqueItems[777], 999);
    AddUniqueItem(*_user, 778, 0);
    // Looked up with contains, because the index operator would itself create the entry.
    EXPECT_FALSE(_user->uniqueItems.contains(778));

    AddTowerMedal(*_user, 12, 450);
    // Medals of tower 12 stop at the 400 of their own row.
    EXPECT_EQ(GetTowerMedalCount(*_user, 12), 400);
    AddTowerMedal(*_user, 13, 20000);  // no medal row: the limit is 9999
    EXPECT_EQ(GetTowerMedalCount(*_user, 13), 9999);

    AddAlbumPeace(*_user, 5, -3);
    EXPECT_EQ(GetAlbumPeaceCount(*_user, 5), 0);
    AddAlbumPeace(*_user, 5, 7);
    AddAlbumPeace(*_user, 5, 7);
    // 7 + 7 = 14 is cut to 10, which completes the album entry.
    EXPECT_EQ(GetAlbumPeaceCount(*_user, 5), 10);
    EXPECT_TRUE(IsAlbumPeaceCompleted(*_user, 5));
    // This is the room that is left, not the cap: 10 - 10 = 0.
    EXPECT_EQ(GetAlbumPeaceLimit(*_user, 5), 0);
}

TEST_F(ItemLedgerTest, JewelsKeepTheirTotalAndSpendFreeOnesFirst) {
    // With nothing held, a negative amount must not push the total below zero.
    AddFreeJewel(*_user, -1, false);
    AddPaidJewel(*_user, -1, false);
    EXPECT_EQ(_user->jewel.value(), 0);
    AddFreeJewel(*_user, 600, false);
    EXPECT_EQ(_user->freeJewel.value(), 500);
    // The last argument lifts the limit: 500 + 100 = 600 is kept, whereas the 600 before was cut
    // to 500.
    AddFreeJewel(*_user, 100, true);  // allowed past the limit
    AddPaidJewel(*_user, 900, false);
    EXPECT_EQ(_user->freeJewel.value(), 600);
    EXPECT_EQ(_user->paidJewel.value(), 800);
    // The total is a value of its own that each add keeps in step: 600 + 800.
    EXPECT_EQ(_user->jewel.value(), 1400);

    struct Case {
        int32_t free;
        int32_t paid;
        bool paidOnly;
        int32_t spend;
        int32_t freeAfter;
        int32_t paidAfter;
    };
    // In the first case the 4 free ones go first and 6 paid ones follow, leaving 14. A spend is
    // all or nothing: 4 + 5 cannot cover 10, so neither amount moves. With paidOnly the free ones
    // neither count nor shrink, so 30 free and 5 paid still fail.
    const Case cases[] = {
        {4, 20, false, 10, 0, 14},   {0, 20, false, 10, 0, 10},
        {30, 20, false, 10, 20, 20}, {4, 5, false, 10, 4, 5},  // too few: nothing changes
        {30, 5, true, 10, 30, 5},                              // too few paid ones
        {30, 15, true, 10, 30, 5},
    };
    for (const auto& each : cases) {
        _user->freeJewel.SetValue(each.free);
        _user->paidJewel.SetValue(each.paid);
        // Setting the two parts directly does not update the total, so it has to be set to match
        // before the spend.
        _user->jewel.SetValue(each.free + each.paid);
        UseJewel(*_user, each.spend, each.paidOnly);
        EXPECT_EQ(_user->freeJewel.value(), each.freeAfter) << each.free << "/" << each.paid;
        EXPECT_EQ(_user->paidJewel.value(), each.paidAfter) << each.free << "/" << each.paid;
        EXPECT_EQ(_user->jewel.value(), each.freeAfter + each.paidAfter);
    }
}

TEST_F(ItemLedgerTest, AddItemAppliesEachKind) {
    const Timestamp now = Clock::UtcNow();
    // With the recovery base at the present moment no time has passed, so the stamina checked
    // below is just the 3 that were added.
    _user->staminaRecoveryTime = now;
    AddItem(*_user, {ItemType::Coin, 1, 5}, now);
    AddItem(*_user, {ItemType::FreeJewel, 2, 7}, now);
    AddItem(*_user, {ItemType::Stamina, 4, 3}, now);
    AddItem(*_user, {ItemType::Gacha_Ticket, 7, 2}, now);
    AddItem(*_user, {ItemType::Paid_Jewel, 19, 4}, now);
    AddItem(*_user, {ItemType::TowerMedal, 12, 6}, now);
    AddItem(*_user, {ItemType::Album, 3, 2}, now);
    AddItem(*_user, {ItemType::UniqueItem, 501, 1}, now);
    // Plain items carry their kind as id or, built by hand, 0: they are held under the kind either way.
    AddItem(*_user, {ItemType::Constant_Gacha_Ticket, 0, 2}, now);
    AddItem(*_user, {ItemType::WimblerootAwakeItem, 0, 3}, now);
    AddItem(*_user, {ItemType::TowerMedalThumb, 12, 9}, now);
    AddItem(*_user, {ItemType::HappyMedalThumb, 0, 9}, now);
    EXPECT_EQ(_user->coin.value(), 5);
    EXPECT_EQ(_user->freeJewel.value(), 7);
    EXPECT_EQ(_user->paidJewel.value(), 4);
    // Both jewel kinds feed the one total: 7 + 4.
    EXPECT_EQ(_user->jewel.value(), 11);
    EXPECT_EQ(_user->stamina.value(), 3);
    EXPECT_EQ(_user->gachaTicket.value(), 2);
    // Still 6: the 9 of the thumb kind, which has the same tower id, are not added.
    EXPECT_EQ(GetTowerMedalCount(*_user, 12), 6);
    EXPECT_EQ(GetAlbumPeaceCount(*_user, 3), 2);
    EXPECT_EQ(GetUniqueItemCount(*_user, 501), 1);
    EXPECT_EQ(GetConstantTicketCount(*_user), 2);
    // The item was added with id 0 and is found under 10, the number of its kind.
    EXPECT_EQ(GetItemCount(*_user, ItemType::WimblerootAwakeItem, 10), 3);
    EXPECT_FALSE(_user->uniqueItems.contains(0));
    EXPECT_EQ(_user->happyMedal.value(), 0);

    // Event points as items feed the collaboration, and only while its shop is open.
    auto status = std::make_shared<Api::VelmorStatus>();
    // The status carries the same schedule id as the schedule set up below.
    status->velmorScheduleId = 4;
    _user->velmorStatus = status;
    _user->velmorData = std::make_shared<Api::VelmorApiData>();
    *_user->velmorData = {4, 1, Utc(2026, 2, 1), Utc(2026, 2, 20), Utc(2026, 2, 25)};
    AddItem(*_user, {ItemType::EventPoint, 6, 8}, now);
    // The shop closed on February 25 and the clock stands at March 1, so the points are dropped
    // without an entry.
    EXPECT_EQ(status->eventPoint, 0);
    // Moving the end to March 5 reopens the shop, and the same item now counts. This call also
    // covers the overload that takes milliseconds.
    _user->velmorData->shopEndTime = Utc(2026, 3, 5);
    AddItem(*_user, {ItemType::EventPoint, 6, 8}, now.ToUnixMilliseconds());
    EXPECT_EQ(status->eventPoint, 8);
    AddItem(*_user, {ItemType::VelmorMissionPoint, 9, 5}, now);
    EXPECT_EQ(status->missionPoint, 5);
}

TEST_F(ItemLedgerTest, WillOverTellsBeforeAnAdd) {
    _user->coin.SetValue(990);
    // Reaching the limit is not passing it: 990 + 10 = 1000 is fine, 1001 is over.
    EXPECT_FALSE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Coin, 1, 10}, int64_t{0}));
    EXPECT_TRUE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Coin, 1, 11}, int64_t{0}));
    // Stamina is judged by what is held before the drink, not by the sum, so 200 accepts even 1000
    // more and 201 refuses a single point.
    _user->stamina.SetValue(200);  // at the drink limit: any amount may still be drunk
    EXPECT_FALSE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Stamina, 4, 1000}, int64_t{0}));
    _user->stamina.SetValue(201);
    EXPECT_TRUE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Stamina, 4, 1}, int64_t{0}));
    // The ticket is given with id 0 but held under 8, its kind: 19 + 2 = 21 is over.
    _user->uniqueItems[8] = 19;
    EXPECT_TRUE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Constant_Gacha_Ticket, 0, 2}, int64_t{0}));
    EXPECT_TRUE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Album, 5, 11}, int64_t{0}));
    EXPECT_TRUE(WillOverUpperLimitIfAddItem(*_user, {ItemType::TowerMedal, 12, 401}, int64_t{0}));
    // A tower is not a counted amount, so it has no limit to pass.
    EXPECT_FALSE(WillOverUpperLimitIfAddItem(*_user, {ItemType::Tower, 12, 1}, int64_t{0}));
    EXPECT_FALSE(WillOverUpperLimitIfAddItem(*_user, {ItemType::MedalCoupon, 600, 5000}, int64_t{0}));
}

TEST_F(ItemLedgerTest, TowersAreAddedOnceAtTheirBaseRarity) {
    AddTower(*_user, 12);
    AddTower(*_user, 13);
    // A rarity other than the base one shows whether the second add resets the tower.
    _user->tower.find(12)->second->rarity.SetValue(4);
    AddTower(*_user, 12);  // owned: left alone
    EXPECT_EQ(_user->tower.size(), 2u);
    EXPECT_EQ(_user->tower.find(12)->second->rarity.value(), 4);
    EXPECT_EQ(_user->tower.find(13)->second->rarity.value(), 1);
    EXPECT_EQ(_user->tower.find(13)->second->towerLv.value(), 1);
    EXPECT_TRUE(_user->tower.find(13)->second->isNew.value());
    // For towers the count only tells owned from not owned.
    EXPECT_EQ(GetItemCount(*_user, ItemType::Tower, 13), 1);
    EXPECT_EQ(GetItemCount(*_user, ItemType::Tower, 14), 0);
}

TEST_F(ItemLedgerTest, TowerMedalLimitCountsTheMedalsStillOfUse) {
    // Not owned, base rarity 2: awakenings to 3..6 (30+40+50+60) plus the rarity-2 price 10.
    EXPECT_EQ(GetTowerMedalLimit(*_user, 12, 1), 190);
    // The last argument is the number of medals in one pack: 190 / 20 is rounded down to 9 whole
    // packs.
    EXPECT_EQ(GetTowerMedalLimit(*_user, 12, 20), 9);
    AddTower(*_user, 12);
    _user->tower.find(12)->second->rarity.SetValue(5);
    _user->towerMedal[12] = 70;
    // Once owned, the price no longer counts, and only the step to 6 remains: 60 - 70 = -10. The
    // result is not raised to 0.
    EXPECT_EQ(GetTowerMedalLimit(*_user, 12, 1), -10);  // more held than needed
    // The answer is 0 although the tower is not owned and its rarity has a price of 30.
    EXPECT_EQ(GetTowerMedalLimit(*_user, 14, 1), 0);    // highest rarity
}

TEST_F(ItemLedgerTest, AwakeningSpendsMedalsThenHappyMedalsAndRaisesRarity) {
    AddTower(*_user, 12);
    auto& tower = *_user->tower.find(12)->second;
    tower.rarity.SetValue(5);
    _user->towerMedal[12] = 3;
    _user->happyMedal.SetValue(100);
    _user->coin.SetValue(900);
    // These keys are item ids, so 12 here has nothing to do with tower 12.
    _user->uniqueItems[10] = 5;
    _user->uniqueItems[12] = 5;
    std::vector<int32_t> awoken;
    const Lifetime receiver;
    OnAwakeTower.AddListener(receiver, [&](int32_t id) { awoken.push_back(id); });

    AwakeTower(*_user, 12);  // to 6: 60 medals, 600 coins, two character items of type2 (2 each)
    EXPECT_EQ(tower.rarity.value(), 6);
    EXPECT_EQ(_user->towerMedal[12], 0);
    // The 3 medals of the tower go first and happy medals pay the other 57: 100 - 57 = 43.
    EXPECT_EQ(_user->happyMedal.value(), 43);
    EXPECT_EQ(_user->coin.value(), 300);
    EXPECT_EQ(_user->uniqueItems[10], 3);
    EXPECT_EQ(_user->uniqueItems[12], 3);
    EXPECT_EQ(awoken, std::vector<int32_t>{12});

    // Neither a cost nor a notification may follow when no awakening takes place.
    AwakeTower(*_user, 12);  // at its highest rarity: nothing
    EXPECT_EQ(tower.rarity.value(), 6);
    EXPECT_EQ(_user->coin.value(), 300);
    EXPECT_EQ(awoken.size(), 1u);
}

TEST_F(ItemLedgerTest, ObserversFollowTheAmountOfAKind) {
    const Lifetime receiver;
    std::vector<int32_t> seen;
    // Registering reports the current amount at once, which is the leading 0 in the expected list.
    AddItemCountObserver(
        *_user, ItemType::Paid_Jewel, receiver, [&](const int32_t& value) { seen.push_back(value); }, true);
    // Towers have no single amount to follow, so this callback must stay silent. A call with 0
    // would still show as one more entry.
    AddItemCountObserver(*_user, ItemType::Tower, receiver, [&](const int32_t& value) { seen.push_back(-value); });
    AddPaidJewel(*_user, 5, false);
    RemoveItemCountObserver(*_user, ItemType::Paid_Jewel, receiver, true);
    AddPaidJewel(*_user, 5, false);
    // The second add raises the amount to 10 after the observer was removed, so 10 does not
    // appear.
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 5}));
    // Album entries are counted per id, so there is no one property to hand out.
    EXPECT_EQ(GetObservedIntProperty(*_user, ItemType::Album, false), nullptr);
}

}  // namespace
}  // namespace Vesk
