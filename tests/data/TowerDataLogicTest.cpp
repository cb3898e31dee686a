/*
 * Checks the rules for levelling, awakening, buying and grouping towers against small tables whose
 * numbers can be worked out by hand. The fixture loads rarity, tower, love and item rows and sets
 * the player's level; each test then puts towers, coins, medals or formations on the user and
 * calls the rules with that user. Many results depend on both the table row and the owned tower,
 * so the tests change the owned rarity and level while the rows stay fixed.
 */
#include <map>

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "data/master/ItemTables.h"
#include "data/master/MasterText.h"
#include "data/master/RankingTables.h"
#include "data/master/TowerTables.h"
#include "data/user/TowerDataLogic.h"

namespace Vesk {
namespace {

using namespace TowerDataLogic;
using Testing::LoadTable;

// Base rarities differ from the rarities the towers are awakened to, so that a rule reading the wrong one shows.
class TowerRulesTest : public Testing::RulesTest {
protected:
    TowerRulesTest() {
        // Each row holds the price of reaching that rarity. In row 6, `type1` to `type4` give the
        // awakening item count for a tower with that many character flags. The 9 in row 5 must
        // never turn up in a result, as that step needs no items.
        LoadTable<RarityDataHolder>({
            R"("id": 1, "lvup_coin": 100, "price_medal": 10)",
            R"("id": 2, "lvup_coin": 200, "price_medal": 20, "awake_medal": 5, "awake_coin": 500)",
            R"("id": 3, "lvup_coin": 300, "price_medal": 30, "awake_medal": 10, "awake_coin": 1000)",
            R"("id": 4, "lvup_coin": 400, "price_medal": 40, "awake_medal": 20, "awake_coin": 2000)",
            R"("id": 5, "lvup_coin": 500, "price_medal": 50, "awake_medal": 40, "awake_coin": 4000, "type1": 9)",
            R"("id": 6, "lvup_coin": 600, "price_medal": 60, "awake_medal": 80, "awake_coin": 8000,
               "type1": 1, "type2": 2, "type3": 3, "type4": 4)",
        });
        // Towers 1 to 4 differ in character flags, bonuses and highest rarity. Towers 5 to 8
        // mainly add distinct costs, so that sorting eight towers by cost has just one right
        // order.
        LoadTable<TowerDataHolder>({
            R"("id": 1, "rarity": 2, "rarity_max": 6, "wimb": true, "pomb": true, "cost": 7, "attack": 100,
               "attack_star6": 50, "range": 100, "formation_shield": 10, "formation_energy": 2)",
            R"("id": 2, "rarity": 1, "rarity_max": 3, "chdw": true, "cost": 5, "attack": 60, "range": 80,
               "formation_shield": 5, "formation_critical_damage": 3)",
            R"("id": 3, "rarity": 3, "rarity_max": 6, "cost": 9, "attack": 90, "range": 120, "formation_energy": 4)",
            R"("id": 4, "rarity": 4, "rarity_max": 6, "wimb": true, "chdw": true, "pomb": true, "brnt": true,
               "cost": 3)",
            R"("id": 5, "rarity": 1, "rarity_max": 6, "cost": 1)",
            R"("id": 6, "rarity": 1, "rarity_max": 6, "cost": 6)",
            R"("id": 7, "rarity": 1, "rarity_max": 6, "cost": 4)",
            R"("id": 8, "rarity": 1, "rarity_max": 6, "cost": 8)",
        });
        LoadTable<TowerLoveDataHolder>(
            {R"("id": 1, "love": 10)", R"("id": 2, "love": 100)", R"("id": 3, "love": 300)"});
        LoadTable<ItemDataHolder>({R"("id": 1, "limit": 99999999)", R"("id": 3, "limit": 99999)",
                                   R"("id": 200003, "type": 2, "limit": 9999)"});
        // The player level is one part of the tower level cap; the love level is the other.
        _user->playerLv.SetValue(10);
    }

    // Replaces any tower already owned under this id. A reference from an earlier call for the
    // same id must not be used afterwards, as the map may have held the last owner.
    UserDataTower& Own(int32_t towerId, int32_t rarity, int32_t level = 1, int32_t love = 0) {
        auto tower = std::make_shared<UserDataTower>(towerId, rarity);
        tower->towerLv.SetValue(level);
        tower->love.SetValue(love);
        _user->tower[towerId] = tower;
        return *tower;
    }

    // Returns the stored slots, not a copy, so a test sees later edits through the same reference.
    std::vector<int32_t>& Formation(int32_t index, std::vector<int32_t> slots) {
        _user->groupings[index] = std::make_shared<GroupingInfo>("", std::move(slots));
        return _user->groupings[index]->towerIds;
    }
};

TEST_F(TowerRulesTest, LevelUpPricesUseTheBaseRarity) {
    struct Case {
        int32_t towerId;
        int32_t rarity;  // awakened to
        int32_t level;
        int32_t addLevel;
        int32_t coins;
    };
    // Adding n levels at level L costs the unit times (L+1) + ... + (L+n), and nothing when n is
    // zero or negative. In the last case the levels 1001 to 11000 sum to 60,005,000; times 100
    // that is beyond int32_t, so the price stops at its maximum instead of wrapping.
    const Case cases[] = {
        {2, 1, 1, 3, 900},    // 100 x (2 + 3 + 4)
        {2, 3, 1, 3, 900},    // awakened: still the base rarity's unit
        {1, 4, 1, 1, 400},    // 200 x 2
        {1, 4, 10, 2, 4600},  // 200 x (11 + 12)
        {1, 4, 10, 0, 0},
        {1, 4, 10, -2, 0},
        {5, 1, 1000, 10000, std::numeric_limits<int32_t>::max()},  // past the range of a count of coins
    };
    for (const auto& each : cases) {
        Own(each.towerId, each.rarity, each.level);
        EXPECT_EQ(GetTowerLvUpCoin(*_user, each.towerId, each.addLevel), each.coins)
            << each.towerId << " at " << each.level << " + " << each.addLevel;
        // Leaving out the level count must mean one level.
        if (each.addLevel == 1) {
            EXPECT_EQ(GetTowerLvUpCoin(*_user, each.towerId), each.coins);
        }
    }
}

TEST_F(TowerRulesTest, TheLevelCapFollowsPlayerLevelAndLoveAndCoinsBuyUpToIt) {
    // The love level is the last row whose threshold is reached: 9 is below the first threshold of
    // 10 and gives 0, 299 is just short of the third, and points far past the last row stay at 3.
    EXPECT_EQ(GetLoveLv(*_user, Own(2, 1, 1, 9).towerId.value()), 0);
    EXPECT_EQ(GetLoveLv(*_user, Own(2, 1, 1, 100).towerId.value()), 2);
    EXPECT_EQ(GetLoveLv(*_user, Own(2, 1, 1, 299).towerId.value()), 2);
    EXPECT_EQ(GetLoveLv(*_user, Own(2, 1, 1, 9999).towerId.value()), 3);

    Own(2, 1, 1, 150);
    // Player level 10 plus love level 2, from 150 points, gives 12.
    EXPECT_EQ(GetMaxLv(*_user, 2), 12);
    // Steps from level 1 cost 200, 300, 400, ...
    const std::pair<int32_t, int32_t> byCoin[] = {{0, 1}, {199, 1}, {200, 2}, {499, 2}, {500, 3}, {1'000'000, 11}};
    // Reaching level 3 takes 200 + 300 coins, so 499 still stop at level 2 and 500 are just
    // enough.
    for (const auto& [coin, level] : byCoin) {
        EXPECT_EQ(GetMaxLvByCoin(*_user, 2, coin), level) << coin;
    }
    Own(2, 1, 15, 150);
    EXPECT_EQ(GetMaxLvByCoin(*_user, 2, 0), 11);
}

TEST_F(TowerRulesTest, ALevelUpSpendsItsPriceAndRaisesTheLevelOnce) {
    _user->coin.SetValue(10000);
    auto& tower = Own(2, 1, 1);
    Lifetime receiver;
    std::vector<int32_t> heardLevels;
    int32_t levelUps = 0;
    tower.towerLv.AddListener(receiver, [&](const int32_t& level) { heardLevels.push_back(level); });
    OnLevelupTower.AddListener(receiver, [&] { ++levelUps; });

    TowerLvUp(*_user, 2, 3);
    EXPECT_EQ(_user->coin.value(), 9100);
    // The listener hears the current level 1 when it is added, then 4 directly. The level is set
    // once for the whole step, not raised through 2 and 3.
    EXPECT_EQ(heardLevels, (std::vector<int32_t>{1, 4}));
    // From level 4, one more level costs 100 x 5, which takes 9100 down to 8600.
    TowerLvUp(*_user, 2);
    EXPECT_EQ(_user->coin.value(), 8600);
    EXPECT_EQ(tower.towerLv.value(), 5);
    // The event fires once a call, not once a level: two calls raised four levels.
    EXPECT_EQ(levelUps, 2);
}

TEST_F(TowerRulesTest, DeployCostAttackAndRangeAtARarity) {
    const auto tower = TowerDataHolder::Instance().Find(1);
    struct Case {
        int32_t rarity;
        int32_t level;
        int32_t cost;
        int32_t attack;
        int32_t range;
    };
    // Range grows by 5 for each rarity above 1, so rarity 4 gives 100 + 15. The deploy cost drops
    // by one at rarity 4 and again at 6. Nine further levels at rarity 5 raise the attack from 150
    // to 168. Rarities 0 and 7 lie outside the range and give the figures of rarity 1.
    const Case cases[] = {
        {1, 1, 7, 100, 100},  {2, 1, 7, 100, 105}, {3, 1, 7, 100, 110}, {4, 1, 6, 120, 115}, {5, 1, 6, 150, 120},
        {5, 10, 6, 168, 120}, {6, 1, 5, 300, 125}, {0, 1, 7, 100, 100}, {7, 1, 7, 100, 100},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(GetCost(1, each.rarity), each.cost) << each.rarity;
        EXPECT_EQ(GetTowerAttack(*tower, each.level, each.rarity), each.attack) << each.rarity << " " << each.level;
        EXPECT_EQ(GetTowerRange(*_user, *tower, each.rarity), each.range) << each.rarity;
    }
    Own(1, 6, 1);
    // These overloads take level and rarity from the owned tower, here level 1 at rarity 6.
    EXPECT_EQ(GetTowerAttack(*_user, *tower), 300);
    EXPECT_EQ(GetTowerRange(*_user, *tower), 125);
}

TEST_F(TowerRulesTest, AwakeningNeedsTheNextRarityRowAndItemsOnlyForTheLastStep) {
    Own(1, 4);
    // A tower at rarity 4 pays the prices of row 5, the rarity it is going to.
    EXPECT_EQ(GetTowerAwakeCoin(*_user, 1), 4000);
    EXPECT_EQ(GetTowerAwakeMedal(*_user, 1), 40);
    EXPECT_TRUE(GetTowerAwakeItem(*_user, 1).empty());

    Own(1, 5);
    EXPECT_EQ(GetTowerAwakeCoin(*_user, 1), 8000);
    // There is one entry for each character flag of the tower, and the count depends on how many
    // flags it has. Tower 1 has two, so `type2` gives 2 of each; tower 4 below has four, so
    // `type4` gives 4 of each.
    EXPECT_EQ(GetTowerAwakeItem(*_user, 1), (std::vector<ItemCountData>{{ItemType::WimblerootAwakeItem, 10, 2},
                                                                        {ItemType::PomberlynAwakeItem, 12, 2}}));
    Own(4, 5);
    EXPECT_EQ(GetTowerAwakeItem(*_user, 4), (std::vector<ItemCountData>{{ItemType::WimblerootAwakeItem, 10, 4},
                                                                        {ItemType::CheddowickAwakeItem, 11, 4},
                                                                        {ItemType::PomberlynAwakeItem, 12, 4},
                                                                        {ItemType::BramblenutAwakeItem, 13, 4}}));
    // Without a character flag there is no item to ask for, even at the last step.
    Own(3, 5);
    EXPECT_TRUE(GetTowerAwakeItem(*_user, 3).empty());

    // At the tower's own highest rarity nothing more is needed.
    Own(1, 6);
    // Tower 2 ends at rarity 3. Row 4 exists, so the limit must come from the tower's `rarity_max`
    // and not from the end of the rarity table.
    Own(2, 3);
    for (const int32_t id : {1, 2}) {
        EXPECT_EQ(GetTowerAwakeCoin(*_user, id), 0);
        EXPECT_EQ(GetTowerAwakeMedal(*_user, id), 0);
        EXPECT_TRUE(GetTowerAwakeItem(*_user, id).empty());
    }
}

TEST_F(TowerRulesTest, AwakeningReadinessCountsCoinsAndBothKindsOfMedal) {
    Own(3, 4);  // needs 4000 coins and 40 medals
    // The tower's own medals and the happy medals are added together: 30 + 9 falls one short of
    // 40, 30 + 10 is enough, and happy medals alone will do. Coins must reach 4000 as well.
    const struct {
        int32_t coins;
        int32_t towerMedals;
        int32_t happyMedals;
        bool ready;
    } cases[] = {{3999, 40, 0, false}, {4000, 30, 9, false}, {4000, 30, 10, true}, {4000, 0, 40, true}};
    for (const auto& each : cases) {
        _user->coin.SetValue(each.coins);
        _user->towerMedal[3] = each.towerMedals;
        _user->happyMedal.SetValue(each.happyMedals);
        EXPECT_EQ(CanAwakeTower(*_user, 3), each.ready) << each.coins << " " << each.towerMedals;
    }
    // At the highest rarity both needs are nothing.
    _user->coin.SetValue(0);
    _user->happyMedal.SetValue(0);
    _user->towerMedal[3] = 0;
    Own(3, 6);
    // A true result here does not mean that a step is left; the highest rarity has to be checked
    // separately.
    EXPECT_TRUE(CanAwakeTower(*_user, 3));
}

TEST_F(TowerRulesTest, ATowerCanBeBoughtWithItsMedalsWhenNotOwned) {
    // The last argument decides whether happy medals may fill the gap: 29 + 1 reaches 30 only when
    // they count.
    _user->towerMedal[3] = 29;  // its base rarity 3 costs 30
    _user->happyMedal.SetValue(1);
    EXPECT_FALSE(CanPurchase(*_user, 3, false));
    EXPECT_TRUE(CanPurchase(*_user, 3, true));
    _user->towerMedal[3] = 30;
    EXPECT_TRUE(CanPurchase(*_user, 3, false));
    Own(3, 3);
    // Owning the tower rules out buying it, however many medals there are.
    EXPECT_FALSE(CanPurchase(*_user, 3, true));
}

TEST_F(TowerRulesTest, LovePointsAreClampedAndEmptySlotsSkipped) {
    Own(1, 2, 1, 5000);
    Own(2, 1, 1, 100);
    // The ids 0 and -1 mark empty slots and are passed over. Tower 1 would reach 14000 and is held
    // at 9999; tower 2 below would fall to -400 and is held at 0.
    AddLovePoint(*_user, {1, 0, -1}, 9000);
    AddLovePoint(*_user, {2}, -500);
    EXPECT_EQ(_user->tower[1]->love.value(), 9999);
    EXPECT_EQ(_user->tower[2]->love.value(), 0);
}

TEST_F(TowerRulesTest, FormationEditsKeepEmptySlotsLastAndSortByTableCost) {
    auto& slots = Formation(0, {1, 2, -1, -1, -1, -1, -1, -1});

    // Setting keeps the given order and pads with -1 up to eight slots; it does not sort.
    SetGrouping(*_user, 0, {3, 1, 2});
    EXPECT_EQ(slots, (std::vector<int32_t>{3, 1, 2, -1, -1, -1, -1, -1}));

    // Adding sorts the whole formation by cost, lowest first: towers 5, 2, 1 and 3 cost 1, 5, 7
    // and 9.
    AddGrouping(*_user, 0, 5);
    EXPECT_EQ(slots, (std::vector<int32_t>{5, 2, 1, 3, -1, -1, -1, -1}));

    // The last argument is a slot index, not a tower id: slot 1 holds tower 2, and the towers
    // behind it move up.
    RemoveGrouping(*_user, 0, 1);
    EXPECT_EQ(slots, (std::vector<int32_t>{5, 1, 3, -1, -1, -1, -1, -1}));

    // Only eight slots exist, so the ninth id is dropped. Adding tower 2, which is already in the
    // full formation, leaves the same eight towers, now in order of cost.
    SetGrouping(*_user, 0, {8, 7, 6, 5, 4, 3, 2, 1, 99});
    AddGrouping(*_user, 0, 2);
    EXPECT_EQ(slots, (std::vector<int32_t>{5, 4, 7, 2, 6, 1, 8, 3}));

    // The table's cost decides, not the cost at the tower's awakened rarity (tower 1 at rarity 6 deploys for 5).
    Own(1, 6);
    SetGrouping(*_user, 0, {1, 6, 0});
    SortGrouping(*_user, 0);
    EXPECT_EQ(slots[0], 6);
    EXPECT_EQ(slots[1], 1);

    SetGroupName(*_user, 0, "Pomberlyn's own");
    EXPECT_EQ(_user->groupings[0]->groupName.value(), "Pomberlyn's own");
}

TEST_F(TowerRulesTest, FormationBonusesSumOverTheFilledSlots) {
    // Shields of 10 and 5 add up, and both empty markers count as nothing.
    EXPECT_EQ(GetSkillHp({1, 2, -1, 0}), 15);
    EXPECT_EQ(GetSkillEnergy({1, 3}), 6);
    // A tower listed twice counts twice, 3 + 3.
    EXPECT_EQ(GetFormationCriticalDamageUp({2, 2}), 6);
    Formation(0, {1, -1, -1, -1, -1, -1, -1, -1});
    Formation(2, {2, 3, -1, -1, -1, -1, -1, -1});
    // The overloads that take a user read the selected formation. Index 2 gives shield 5 and
    // energy 4, where index 0 would give 10 and 2.
    _user->selectedFormationIdx.SetValue(2);
    EXPECT_EQ(GetSkillHp(*_user), 5);
    EXPECT_EQ(GetSkillEnergy(*_user), 4);

    const std::map<std::string, std::string, std::less<>> texts = {
        {"common_plus", "+{0}"},
        {"tower_formation_shield", "Shield {0}"},
        {"tower_formation_energy", "Energy {0}"},
        {"tower_formation_critical", "Critical {0}"},
    };
    MasterText::SetProvider([&](std::string_view key) { return texts.find(key)->second; });
    const FormationAbilityTexts energyOnly = {std::nullopt, "Energy +5", std::nullopt};
    // A bonus of zero has no text at all rather than "+0". The amount goes through "+{0}" first
    // and the result into the bonus's own text.
    EXPECT_EQ(GetFormationAbilityTextInternal(0, 5, 0), energyOnly);
    const FormationAbilityTexts all = {"Shield +15", "Energy +2", "Critical +3"};
    EXPECT_EQ(GetFormationAbilityText({1, 2}), all);
    EXPECT_EQ(GetFormationAbilityText(3), (FormationAbilityTexts{std::nullopt, "Energy +4", std::nullopt}));
    // The provider refers to the local `texts`, so it must be removed before this scope ends.
    MasterText::SetProvider(nullptr);
}

TEST_F(TowerRulesTest, FiltersAndSortNames) {
    // Tower 1 has the `wimb` and `pomb` flags, so it matches those two modes; OFF and ALL match
    // without looking for one flag.
    const std::pair<Constants::ChallengeMode, bool> modes[] = {
        {Constants::ChallengeMode::OFF, true},  {Constants::ChallengeMode::ALL, true},
        {Constants::ChallengeMode::WIMB, true}, {Constants::ChallengeMode::CHDW, false},
        {Constants::ChallengeMode::POMB, true}, {Constants::ChallengeMode::BRNT, false},
    };
    for (const auto& [mode, match] : modes) {
        EXPECT_EQ(IsMatchCharacterType(1, mode), match) << static_cast<int32_t>(mode);
    }
    RankingData ranking;
    ranking.bonus_tower_id1 = 1;
    // A match in the sixth bonus field shows that the search does not stop at the first.
    ranking.bonus_tower_id6 = 6;
    EXPECT_TRUE(IsRankingBonus(ranking, 6));
    EXPECT_FALSE(IsRankingBonus(ranking, 2));

    EXPECT_EQ(EnumName(SortType::dCost), "dCost");
    // A sort type's name with "d" in front must name its counterpart, so the enumerators have to
    // keep that pairing. The lookup is case-sensitive, as "cost" below finds nothing.
    EXPECT_EQ(FindSortType("d" + std::string(EnumName(SortType::Bramblenut))), SortType::dBramblenut);
    EXPECT_EQ(FindSortType("Cost"), SortType::Cost);
    EXPECT_FALSE(FindSortType("cost").has_value());
}

}  // namespace
}  // namespace Vesk
