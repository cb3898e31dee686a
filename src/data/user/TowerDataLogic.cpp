/*
 * Computes the player's tower figures (levels, prices, awakening needs, attack, range) and edits
 * formations. Most functions combine a tower's master table row with the player's own record of
 * it, which GetUserTower fetches, throwing when the tower is not owned. Prices are worked out in
 * 64 bits and narrowed by ToPrice, and TowerLvUp spends what GetTowerLvUpCoin quotes. Formation
 * edits work directly on the stored slot list, where an id of 0 or less is an empty slot; adding
 * and removing re-sort it afterwards.
 */
#include "data/user/TowerDataLogic.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Log.h"
#include "data/Constants.h"
#include "data/master/ItemCountData.h"
#include "data/master/MasterText.h"
#include "data/master/RankingTables.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::TowerDataLogic {

namespace {

// Empty slots sort after every tower.
constexpr int32_t EMPTY_SLOT_COST = 999999;
// Upper bound of a tower's love points, applied in AddLovePoint.
constexpr int32_t MAX_LOVE = 9999;

// The functions here use the returned row without a null check, so the id must exist in the tower
// table. Empty slots have to be filtered out before calling.
std::shared_ptr<const TowerData> Tower(int32_t towerId) {
    return TowerDataHolder::Instance().Find(towerId);
}

std::shared_ptr<const RarityData> Rarity(int32_t rarity) {
    return RarityDataHolder::Instance().Find(rarity);
}

// Prices are whole coins in a 32-bit count; a sum past its range is held at the largest price instead of wrapping
// round to a negative one, which would pay the player for a level-up.
int32_t ToPrice(int64_t coins) {
    // For example, 3,000,000,000 coins becomes 2,147,483,647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(coins, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The level-up coin unit: the rarity row of the tower's base rarity, whatever it has been awakened to.
int64_t LvUpUnit(int32_t towerId) {
    // Returned as 64 bits so that the callers' multiplications by level are done in 64 bits too,
    // before ToPrice narrows the result.
    return Rarity(Tower(towerId)->rarity)->lvup_coin;
}

// Returns the stored list itself, so writes through it change the formation. A missing or null
// formation throws instead of being created.
std::vector<int32_t>& Slots(UserData& userData, int32_t groupIndex) {
    const auto found = userData.groupings.find(groupIndex);
    if (found == userData.groupings.end() || found->second == nullptr) {
        throw std::out_of_range(fmt::format("TowerDataLogic: no formation {}", groupIndex));
    }
    return found->second->towerIds;
}

const std::vector<int32_t>& SelectedSlots(const UserData& userData) {
    const auto found = userData.groupings.find(userData.selectedFormationIdx.value());
    if (found == userData.groupings.end() || found->second == nullptr) {
        throw std::out_of_range(fmt::format("TowerDataLogic: no formation {}", userData.selectedFormationIdx.value()));
    }
    return found->second->towerIds;
}

// Adds up one table column, chosen by member pointer, over a formation. Empty slots are skipped
// before the table lookup, and an id listed twice counts twice.
template <class Field>
int32_t SumOverTowers(const std::vector<int32_t>& towerIds, Field field) {
    int32_t sum = 0;
    for (const int32_t id : towerIds) {
        if (id > 0) {
            sum += (*Tower(id)).*field;
        }
    }
    return sum;
}

// A text of the localisation table with its one argument in place of "{0}".
std::string FormatText(std::string_view key, const std::string& argument) {
    std::string pattern = MasterText::Get(key);
    try {
        // The pattern comes from a table at run time, so fmt can only check it here. A pattern
        // without a placeholder passes, as fmt ignores surplus arguments; a malformed one is
        // reported and shown raw instead of throwing into the caller.
        return fmt::format(fmt::runtime(pattern), argument);
    } catch (const fmt::format_error&) {
        ReportFault(fmt::format("text \"{}\" is not a format with one argument", key));
        return pattern;
    }
}

// Formats twice: the number goes into the "common_plus" text, and that result into the ability's
// own text. Zero or less gives no text, so the ability can be left out.
std::optional<std::string> AbilityText(std::string_view key, int32_t value) {
    if (value <= 0) {
        return std::nullopt;
    }
    return FormatText(key, FormatText("common_plus", std::to_string(value)));
}

// A name's position is its SortType value, so the order must follow the enum. Each "d" name stands
// 13 places after its plain one: "Level" is 2 and "dLevel" is 15.
constexpr std::string_view SORT_TYPE_NAMES[] = {
    "ID",       "Rare",        "Level",       "Cost",       "Attack",      "Speed",      "Range",
    "CanAwake", "Love",        "Wimbleroot",  "Cheddowick", "Pomberlyn",   "Bramblenut", "dID",
    "dRare",    "dLevel",      "dCost",       "dAttack",    "dSpeed",      "dRange",     "dCanAwake",
    "dLove",    "dWimbleroot", "dCheddowick", "dPomberlyn", "dBramblenut",
};

}  // namespace

std::string_view EnumName(SortType sortType) {
    const auto index = static_cast<std::size_t>(sortType);
    // The unsigned index lets one comparison reject values past the end and negative ones alike;
    // both give an empty name.
    return index < std::size(SORT_TYPE_NAMES) ? SORT_TYPE_NAMES[index] : std::string_view{};
}

std::optional<SortType> FindSortType(std::string_view name) {
    const auto* found = std::ranges::find(SORT_TYPE_NAMES, name);
    if (found == std::end(SORT_TYPE_NAMES)) {
        return std::nullopt;
    }
    return static_cast<SortType>(found - std::begin(SORT_TYPE_NAMES));
}

// Walks the love table and keeps the id of the last row whose threshold is reached, so rows must
// come in ascending order of love. With thresholds 10, 30 and 60 for ids 1, 2 and 3, a love of 30
// gives 2 and a love of 9 gives 0.
int32_t GetLoveLv(const UserData& userData, int32_t towerId) {
    const int32_t love = GetUserTower(userData, towerId).love.value();
    int32_t level = 0;
    for (const auto& row : TowerLoveDataHolder::Instance().FindAll()) {
        if (love < row->love) {
            break;
        }
        level = row->id;
    }
    return level;
}

// The cap grows with both the player and the tower: player level 20 and love level 3 allow 23.
int32_t GetMaxLv(const UserData& userData, int32_t towerId) {
    const int32_t maxLv = userData.playerLv.value() + GetLoveLv(userData, towerId);
    Log::Debug(fmt::format("TowerDataLogic#GetMaxLv(towerId={0})=maxLv{1}", towerId, maxLv));
    return maxLv;
}

// Finds the level that `coin` can pay for by buying one level at a time, stopping at one below
// GetMaxLv. With unit 10, level 3 and 100 coins, levels 4 and 5 cost 40 + 50 = 90; level 6 would
// bring it to 150, so the result is 5, if the cap allows it.
int32_t GetMaxLvByCoin(const UserData& userData, int32_t towerId, int32_t coin) {
    const int32_t cap = GetMaxLv(userData, towerId) - 1;
    const int64_t unit = LvUpUnit(towerId);
    int32_t level = GetUserTower(userData, towerId).towerLv.value();
    int64_t spent = 0;
    while (level + 1 <= cap) {
        // The same price per level as in GetTowerLvUpCoin; the two must change together.
        spent += unit * (level + 1);
        if (spent > coin) {
            return level;
        }
        ++level;
    }
    return cap;
}

void AddLovePoint(UserData& userData, const std::vector<int32_t>& towerIdArray, int32_t lovePoint) {
    for (const int32_t towerId : towerIdArray) {
        if (towerId <= 0) {
            continue;
        }
        auto& love = GetUserTower(userData, towerId).love;
        // The sum is made in 64 bits and then held within 0 to MAX_LOVE, so 9990 + 50 gives 9999
        // and a large negative amount stops at 0.
        const auto newLove = static_cast<int32_t>(std::clamp<int64_t>(int64_t{love.value()} + lovePoint, 0, MAX_LOVE));
        love.SetValue(newLove);
        Log::Debug(fmt::format("愛着ポイントがアップ:towerId={0}/愛着={1}", towerId, newLove));
    }
}

// The next level costs the unit times the level being reached: unit 10 at level 3 costs 40.
int32_t GetTowerLvUpCoin(const UserData& userData, int32_t towerId) {
    const int64_t level = GetUserTower(userData, towerId).towerLv.value();
    return ToPrice(LvUpUnit(towerId) * (level + 1));
}

int32_t GetTowerLvUpCoin(const UserData& userData, int32_t towerId, int32_t addLevel) {
    if (addLevel <= 0) {
        return 0;
    }
    // The sum over k = 1..n of unit x (level + k).
    const int64_t level = GetUserTower(userData, towerId).towerLv.value();
    const int64_t n = addLevel;
    // Closed form of that sum. With unit 10, level 3 and n = 2 it is 10 x (6 + 3) = 90, the same
    // as 40 + 50 bought singly.
    return ToPrice(LvUpUnit(towerId) * (n * level + n * (n + 1) / 2));
}

void TowerLvUp(UserData& userData, int32_t towerId) {
    TowerLvUp(userData, towerId, 1);
}

void TowerLvUp(UserData& userData, int32_t towerId, int32_t count) {
    // The price depends on the current level, so it must be taken before the level is raised. The
    // count is used as given; the cap of GetMaxLv is not applied here.
    UserDataLogic::AddCoin(userData, -GetTowerLvUpCoin(userData, towerId, count));
    auto& level = GetUserTower(userData, towerId).towerLv;
    level.SetValue(level.value() + count);
    // Raised once per call, whatever the count, and after both coins and level have changed, so
    // listeners see the new state.
    if (OnLevelupTower.HasListeners()) {
        OnLevelupTower.Invoke();
    }
}

// The price stands in the row of the rarity being reached, so going from 4 to 5 reads row 5. At
// the tower's maximum the result is 0 and no further row is looked up.
int32_t GetTowerAwakeCoin(const UserData& userData, int32_t towerId) {
    const int32_t rarity = GetUserTower(userData, towerId).rarity.value();
    return rarity >= Tower(towerId)->rarity_max ? 0 : Rarity(rarity + 1)->awake_coin;
}

int32_t GetTowerAwakeMedal(const UserData& userData, int32_t towerId) {
    const int32_t rarity = GetUserTower(userData, towerId).rarity.value();
    return rarity >= Tower(towerId)->rarity_max ? 0 : Rarity(rarity + 1)->awake_medal;
}

std::vector<ItemCountData> GetTowerAwakeItem(const UserData& userData, int32_t towerId) {
    const auto tower = Tower(towerId);
    const int32_t rarity = GetUserTower(userData, towerId).rarity.value();
    // Items are needed only from the step into TOWER_MAX_RARITY onwards; lower steps and a tower
    // already at its own maximum return an empty list.
    if (rarity >= tower->rarity_max || rarity < Constants::TOWER_MAX_RARITY - 1) {
        return {};
    }
    // The order of the flags must follow the ItemType values that start at WimblerootAwakeItem,
    // because the position is added to that value below.
    const bool flags[] = {tower->wimb, tower->chdw, tower->pomb, tower->brnt};
    const auto setFlags = std::count(std::begin(flags), std::end(flags), true);
    const auto next = Rarity(rarity + 1);
    // The amount applies to each kind, not to the total: a tower with two flags gets two entries
    // of type2 items each.
    const int32_t amount = setFlags == 2   ? next->type2
                           : setFlags == 3 ? next->type3
                           : setFlags == 4 ? next->type4
                                           : next->type1;
    std::vector<ItemCountData> items;
    for (int32_t position = 0; position < 4; ++position) {
        if (flags[position]) {
            const int32_t kind = static_cast<int32_t>(ItemType::WimblerootAwakeItem) + position;
            items.emplace_back(static_cast<ItemType>(kind), kind, amount);
        }
    }
    return items;
}

bool CanAwakeTower(const UserData& userData, int32_t towerId) {
    const int64_t coins = UserDataLogic::GetItemCount(userData, ItemType::Coin, 0);
    // The tower's own medals and HappyMedal count together, so 3 and 4 meet a need of 7. Widening
    // the first operand makes the addition 64-bit.
    const int64_t medals = int64_t{UserDataLogic::GetItemCount(userData, ItemType::TowerMedal, towerId)} +
                           UserDataLogic::GetItemCount(userData, ItemType::HappyMedal, 0);
    return coins >= GetTowerAwakeCoin(userData, towerId) && medals >= GetTowerAwakeMedal(userData, towerId);
}

bool CanPurchase(const UserData& userData, int32_t towerId, bool canHappyMedalUse) {
    if (UserDataLogic::HasTower(userData, towerId)) {
        return false;
    }
    // The medal price follows the rarity in the tower table, since a tower not yet owned has no
    // rarity of its own.
    const int32_t need = Rarity(Tower(towerId)->rarity)->price_medal;
    int64_t medals = UserDataLogic::GetTowerMedalCount(userData, towerId);
    if (canHappyMedalUse) {
        medals += UserDataLogic::GetItemCount(userData, ItemType::HappyMedal, 0);
    }
    return medals >= need;
}

int32_t GetCost(int32_t towerId, int32_t rarity) {
    // Gives 95, 90 and 85 percent at rarities 4, 5 and 6, and the full cost otherwise. The
    // division drops the fraction: a cost of 33 at rarity 4 becomes 31.
    const int32_t percent = rarity >= 4 && rarity <= 6 ? 115 - 5 * rarity : 100;
    return percent * Tower(towerId)->cost / 100;
}

int32_t GetTowerAttack(const UserData& userData, const TowerData& tower) {
    const auto& owned = GetUserTower(userData, tower.id);
    return GetTowerAttack(tower, owned.towerLv.value(), owned.rarity.value());
}

int32_t GetTowerAttack(const TowerData& tower, int32_t towerLv, int32_t rarity) {
    // The rarity 6 extra joins the base before the percentage is applied, so it is scaled by the
    // bonus as well.
    const int32_t base = rarity == 6 ? tower.attack + tower.attack_star6 : tower.attack;
    int32_t bonus = TOWER_ATTACK_UP * towerLv;
    switch (rarity) {
        case 6:
            bonus += 98;
            break;
        case 5:
            bonus += 48;
            break;
        case 4:
            bonus += 18;
            break;
        default:
            bonus -= 2;
            break;
    }
    // The bonus is a percentage on top of the base, and fractions are dropped. At level 0 a base
    // of 200 gives 296 at rarity 5 (+48) and 196 at rarity 3 (-2).
    return base + base * bonus / 100;
}

int32_t GetTowerRange(const UserData& userData, const TowerData& tower) {
    return GetTowerRange(userData, tower, GetUserTower(userData, tower.id).rarity.value());
}

int32_t GetTowerRange(const UserData& /*userData*/, const TowerData& tower, int32_t rarity) {
    // Adds 5 for each rarity step above 1, so a table range of 100 becomes 115 at rarity 4.
    // Rarities outside 2 to 6 keep the table value.
    return rarity >= 2 && rarity <= 6 ? tower.range + 5 * (rarity - 1) : tower.range;
}

UserDataTower& GetUserTower(UserData& userData, int32_t towerId) {
    // Shares the const lookup. Casting const away is allowed because the caller's own state is not
    // const.
    return const_cast<UserDataTower&>(GetUserTower(std::as_const(userData), towerId));
}

// A missing entry and a null one both throw, so callers may use the reference without checking.
const UserDataTower& GetUserTower(const UserData& userData, int32_t towerId) {
    const auto found = userData.tower.find(towerId);
    if (found == userData.tower.end() || found->second == nullptr) {
        throw std::out_of_range(fmt::format("TowerDataLogic: tower {} is not owned", towerId));
    }
    return *found->second;
}

// Despite the name, the value summed is the formation_shield column, and the result is shown as
// the shield text.
int32_t GetSkillHp(const std::vector<int32_t>& towerIds) {
    return SumOverTowers(towerIds, &TowerData::formation_shield);
}

// Reads the slots of the formation currently selected in the state; throws if that formation does
// not exist.
int32_t GetSkillHp(const UserData& userData) {
    return GetSkillHp(SelectedSlots(userData));
}

int32_t GetSkillEnergy(const std::vector<int32_t>& towerIds) {
    return SumOverTowers(towerIds, &TowerData::formation_energy);
}

int32_t GetSkillEnergy(const UserData& userData) {
    return GetSkillEnergy(SelectedSlots(userData));
}

int32_t GetFormationCriticalDamageUp(const std::vector<int32_t>& towerIds) {
    return SumOverTowers(towerIds, &TowerData::formation_critical_damage);
}

FormationAbilityTexts GetFormationAbilityText(const std::vector<int32_t>& towers) {
    return GetFormationAbilityTextInternal(GetSkillHp(towers), GetSkillEnergy(towers),
                                           GetFormationCriticalDamageUp(towers));
}

FormationAbilityTexts GetFormationAbilityText(int32_t towerId) {
    return GetFormationAbilityText(std::vector<int32_t>{towerId});
}

FormationAbilityTexts GetFormationAbilityTextInternal(int32_t shield, int32_t energy, int32_t criticalDamage) {
    // The texts are filled in by position, so this order must match the members of
    // FormationAbilityTexts.
    return {AbilityText("tower_formation_shield", shield), AbilityText("tower_formation_energy", energy),
            AbilityText("tower_formation_critical", criticalDamage)};
}

void SetGroupName(UserData& userData, int32_t groupIndex, const std::string& groupName) {
    const auto found = userData.groupings.find(groupIndex);
    if (found == userData.groupings.end() || found->second == nullptr) {
        throw std::out_of_range(fmt::format("TowerDataLogic: no formation {}", groupIndex));
    }
    found->second->groupName.SetValue(groupName);
}

// The number of slots stays fixed: surplus ids are dropped and slots without an id are emptied, so
// {7, 9} on four slots gives 7, 9 and two empty ones. The given order is kept, with no sorting.
void SetGrouping(UserData& userData, int32_t groupIndex, const std::vector<int32_t>& towerIds) {
    auto& slots = Slots(userData, groupIndex);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = i < towerIds.size() ? towerIds[i] : GroupingInfo::EMPTY_SLOT;
    }
}

// Takes the first empty slot among the first SLOT_COUNT. A full formation keeps its towers and the
// new id is not placed, though the slots are still sorted.
void AddGrouping(UserData& userData, int32_t groupIndex, int32_t towerId) {
    auto& slots = Slots(userData, groupIndex);
    const auto slotCount = std::min<std::size_t>(slots.size(), GroupingInfo::SLOT_COUNT);
    const auto empty = std::find_if(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(slotCount),
                                    [](int32_t id) { return id <= 0; });
    if (empty != slots.begin() + static_cast<std::ptrdiff_t>(slotCount)) {
        *empty = towerId;
    }
    SortGrouping(userData, groupIndex);
}

void RemoveGrouping(UserData& userData, int32_t groupIndex, int32_t slotIndex) {
    // The checked access throws for an index out of range, and a negative one too, since the cast
    // makes it huge. Sorting then moves the gap to the end, so slot indices taken earlier no
    // longer hold.
    Slots(userData, groupIndex).at(static_cast<std::size_t>(slotIndex)) = GroupingInfo::EMPTY_SLOT;
    SortGrouping(userData, groupIndex);
}

// Orders the slots by ascending cost with the empty ones last: costs 30, empty, 10 become 10, 30,
// empty. Keeping EMPTY_SLOT_COST above every table cost is what makes this work.
void SortGrouping(UserData& userData, int32_t groupIndex) {
    auto& slots = Slots(userData, groupIndex);
    // By the table's deploy cost, not the cost at the tower's rarity; the order of equal costs is not fixed.
    const auto key = [](int32_t id) { return id <= 0 ? EMPTY_SLOT_COST : Tower(id)->cost; };
    std::ranges::sort(slots, [&](int32_t a, int32_t b) { return key(a) < key(b); });
}

bool IsMatchCharacterType(int32_t towerid, Constants::ChallengeMode characterType) {
    switch (characterType) {
        case Constants::ChallengeMode::WIMB:
            return Tower(towerid)->wimb;
        case Constants::ChallengeMode::CHDW:
            return Tower(towerid)->chdw;
        case Constants::ChallengeMode::POMB:
            return Tower(towerid)->pomb;
        case Constants::ChallengeMode::BRNT:
            return Tower(towerid)->brnt;
        // Any other mode sets no character condition, so every tower matches and no row is looked
        // up.
        default:
            return true;
    }
}

bool IsRankingBonus(const RankingData& rankingData, int32_t towerId) {
    // The table keeps the bonus towers in six separate columns; gathering them allows a single
    // search. A new column must be added here to count.
    const int32_t bonus[] = {rankingData.bonus_tower_id1, rankingData.bonus_tower_id2, rankingData.bonus_tower_id3,
                             rankingData.bonus_tower_id4, rankingData.bonus_tower_id5, rankingData.bonus_tower_id6};
    return std::ranges::find(bonus, towerId) != std::end(bonus);
}

}  // namespace Vesk::TowerDataLogic
