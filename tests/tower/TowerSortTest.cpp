// The tower lists' order: stored sort numbers, keys and the stable sort in both directions, on a small table.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/master/MasterTables.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "tower/shelf/TowerPage.h"
#include "tower/sort/TowerListSort.h"

namespace Vesk {
namespace {

using Constants::ChallengeMode;
using TowerDataLogic::OrderType;
using TowerDataLogic::SortType;

// Checks the pure parts of the tower lists: turning stored numbers into a sort choice and back,
// sorting and filtering, and the medal gauge's fill. Setup loads small master tables from JSON and
// builds a user with four towers whose values tie on purpose. The sort gets the user and a
// separate list of ids, and the order of that list decides between equal keys. Tables and user
// instance are shared by the whole process, so they are cleared around each test.
class TowerSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows left by an earlier test would otherwise mix with the four towers below.
        MasterTables::ClearAll();
        // Towers 10 and 30 attack; 20 and 40 support. 10 and 40 are Wimbleroot's, 20 Pomberlyn's.
        ASSERT_TRUE(TowerDataHolder::Instance().Load(R"({"rows": [
            {"id": 10, "enabled": true, "rarity": 1, "rarity_max": 6, "cost": 100, "type": 1, "interval": 1500,
             "attack": 40, "range": 100, "wimb": true},
            {"id": 20, "enabled": true, "rarity": 1, "rarity_max": 6, "cost": 100, "type": 10, "interval": 500,
             "attack": 40, "range": 120, "pomb": true},
            {"id": 30, "enabled": true, "rarity": 1, "rarity_max": 6, "cost": 80, "type": 2, "interval": 900,
             "attack": 60, "range": 100},
            {"id": 40, "enabled": true, "rarity": 1, "rarity_max": 1, "cost": 120, "type": 11, "interval": 700,
             "attack": 20, "range": 90, "wimb": true}]})"));
        // The cost of an awakening stands in the row of the rarity being reached. Towers 10 and
        // 20, at rarity 1, need the 20 medals of row 2, while tower 30, at rarity 2, looks at row
        // 3, which names no cost.
        ASSERT_TRUE(RarityDataHolder::Instance().Load(R"({"rows": [
            {"id": 1, "enabled": true, "lvup_coin": 8}, {"id": 2, "enabled": true, "awake_medal": 20,
             "awake_coin": 100}, {"id": 3, "enabled": true}, {"id": 4, "enabled": true},
            {"id": 5, "enabled": true}, {"id": 6, "enabled": true}]})"));
        // Love level 2 starts at 20 points, so tower 10 with its 25 reaches it and the other
        // three, with 0, stay at level 1.
        ASSERT_TRUE(TowerLoveDataHolder::Instance().Load(
            R"({"rows": [{"id": 1, "enabled": true, "love": 0}, {"id": 2, "enabled": true, "love": 20}]})"));
        _user = std::make_shared<UserData>();
        // The map's order, which settles ties: 30, 10, 40, 20.
        Own(30, 2, 5, 0);
        Own(10, 1, 5, 25);
        Own(40, 1, 3, 0);
        Own(20, 1, 5, 0);
        // This covers the 100 coins of row 2, so missing medals are what keeps towers 10 and 20
        // from being ready.
        _user->coin.SetValue(1000);
        UserData::Load(_user);
    }
    void TearDown() override {
        UserData::ResetInstance();
        MasterTables::ClearAll();
    }

    // Puts the tower into the user's map and its id at the end of _order, so the sequence of calls
    // is the order that settles ties. A second call with the same id would replace the tower but
    // list the id twice.
    void Own(int32_t id, int32_t rarity, int32_t level, int32_t love) {
        auto tower = std::make_shared<UserDataTower>(id, rarity);
        tower->towerLv.SetValue(level);
        tower->love.SetValue(love);
        _user->tower[id] = tower;
        _order.push_back(id);
    }

    std::shared_ptr<UserData> _user;
    std::vector<int32_t> _order;
};

TEST_F(TowerSortTest, StoredNumbersNameTheTypeAndTheOrder) {
    EXPECT_EQ(TowerListSort::FromStored(0), (TowerListSort::SortChoice{SortType::ID, OrderType::Ascending}));
    // Descending numbers lie 13 above the ascending ones: Level is 2 ascending and 13 + 2 = 15
    // descending. The last type, Bramblenut, is 12, so valid numbers end at 13 + 12 = 25.
    EXPECT_EQ(TowerListSort::FromStored(15), (TowerListSort::SortChoice{SortType::Level, OrderType::Descending}));
    EXPECT_EQ(TowerListSort::FromStored(16), (TowerListSort::SortChoice{SortType::Cost, OrderType::Descending}));
    EXPECT_EQ(TowerListSort::FromStored(12), (TowerListSort::SortChoice{SortType::Bramblenut, OrderType::Ascending}));
    // The values lie just below the range, just above it and far outside. Each gives the default
    // choice, so a bad stored number can't select a type that doesn't exist.
    for (const int32_t outside : {-1, 26, 999}) {
        EXPECT_EQ(TowerListSort::FromStored(outside), TowerListSort::SortChoice{}) << outside;
    }
    EXPECT_EQ(TowerListSort::ToStored(SortType::Level, OrderType::Descending), 15);
    EXPECT_EQ(TowerListSort::ToStored(SortType::Love, OrderType::Ascending), 8);
}

TEST_F(TowerSortTest, EqualKeysKeepTheMapsOrderInBothDirections) {
    struct Case {
        SortType sortType;
        OrderType order;
        ChallengeMode filter;
        std::vector<int32_t> expected;
    };
    // Descending is not the ascending result read backwards, since ties keep their order. Speed
    // compares intervals among attackers alone, 900 before 1500 when ascending; supporters stay as
    // 40, 20 although their intervals are 700 and 500. Sorting by Wimbleroot moves its towers to
    // one end and keeps the others, while the WIMB filter drops the others. CHDW matches no tower
    // and gives an empty list, and OFF filters nothing, just like ALL.
    const std::vector<Case> cases{
        {SortType::ID, OrderType::Ascending, ChallengeMode::ALL, {10, 20, 30, 40}},
        {SortType::ID, OrderType::Descending, ChallengeMode::ALL, {40, 30, 20, 10}},
        // Levels 5, 5, 3, 5: the three fives stay in map order whichever way.
        {SortType::Level, OrderType::Ascending, ChallengeMode::ALL, {40, 30, 10, 20}},
        {SortType::Level, OrderType::Descending, ChallengeMode::ALL, {30, 10, 20, 40}},
        {SortType::Rare, OrderType::Descending, ChallengeMode::ALL, {30, 10, 40, 20}},
        {SortType::Cost, OrderType::Ascending, ChallengeMode::ALL, {30, 10, 20, 40}},
        // Supporters come last in both directions.
        {SortType::Speed, OrderType::Ascending, ChallengeMode::ALL, {30, 10, 40, 20}},
        {SortType::Speed, OrderType::Descending, ChallengeMode::ALL, {10, 30, 40, 20}},
        // Tower 40 is at its highest rarity and tower 30's next step costs nothing, so both count as ready; the
        // others lack medals.
        {SortType::CanAwake, OrderType::Ascending, ChallengeMode::ALL, {10, 20, 30, 40}},
        {SortType::CanAwake, OrderType::Descending, ChallengeMode::ALL, {30, 40, 10, 20}},
        {SortType::Love, OrderType::Descending, ChallengeMode::ALL, {10, 30, 40, 20}},
        {SortType::Wimbleroot, OrderType::Ascending, ChallengeMode::ALL, {30, 20, 10, 40}},
        {SortType::Wimbleroot, OrderType::Descending, ChallengeMode::ALL, {10, 40, 30, 20}},
        {SortType::ID, OrderType::Ascending, ChallengeMode::WIMB, {10, 40}},
        {SortType::Level, OrderType::Descending, ChallengeMode::POMB, {20}},
        {SortType::ID, OrderType::Ascending, ChallengeMode::CHDW, {}},
        {SortType::Level, OrderType::Ascending, ChallengeMode::OFF, {40, 30, 10, 20}},
    };
    // Each case starts from the same _order, and EXPECT lets the loop go on after a mismatch, so
    // the message has to name the case that failed.
    for (const Case& each : cases) {
        EXPECT_EQ(TowerListSort::Sort(*_user, _order, each.sortType, each.order, each.filter), each.expected)
            << TowerDataLogic::EnumName(each.sortType) << " order " << static_cast<int>(each.order) << " filter "
            << static_cast<int>(each.filter);
    }
}

TEST_F(TowerSortTest, TheMedalGaugeIsFullAtTheHighestRarityAndFollowsTheHeldMedalsBelowIt) {
    using Gauge = ShelfTowerAwakeGaugeScript;
    // A need of 0 means there is nothing left to collect. Both fills are then full whatever is
    // held, and no division by zero takes place.
    EXPECT_EQ(Gauge::Fills(0, 0, 0), std::make_pair(1.0F, 1.0F));
    EXPECT_EQ(Gauge::Fills(7, 30, 0), std::make_pair(1.0F, 1.0F));
    // The first fill is the first count alone, 5 / 20 = 0.25, and the second adds both counts, 10
    // / 20 = 0.5. Both values are exact in binary, so plain equality works.
    EXPECT_EQ(Gauge::Fills(5, 5, 20), std::make_pair(0.25F, 0.5F));
}

}  // namespace
}  // namespace Vesk
