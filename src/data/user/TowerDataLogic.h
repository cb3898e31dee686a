#pragma once

// The rules on a player's towers: level cap, level-up prices, awakening needs, attack, range and deploy cost at a
// level and rarity, formation bonuses and edits, and the vocabulary of the tower lists' sort orders.
//
// Guarantees: only `TowerLvUp`, `AddLovePoint` and the formation edits change the user state; every other rule only
// reads it and the master tables. Preconditions, as the callers keep them: a tower read from the user state is owned,
// every tower id is in the tower table, the rarity table has rows 1 to 6 and a formation index exists; a lookup that
// breaks them raises the table's or the map's error. Level-up prices use the tower's base rarity, the other values its
// current rarity. All arithmetic is 32-bit. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Signal.h"
#include "data/Constants.h"

namespace Vesk {

class UserData;
class UserDataTower;
struct TowerData;
struct RankingData;
class ItemCountData;

namespace TowerDataLogic {

/// Attack gained per tower level, in percent.
inline constexpr int32_t TOWER_ATTACK_UP = 2;

/// Raised after every `TowerLvUp`.
inline Signal<> OnLevelupTower;

/// Sort keys of the tower lists; each descending member is "d" and its ascending member's name.
enum class SortType : int32_t {
    ID = 0,
    Rare = 1,
    Level = 2,
    Cost = 3,
    Attack = 4,
    Speed = 5,
    Range = 6,
    CanAwake = 7,
    Love = 8,
    Wimbleroot = 9,
    Cheddowick = 10,
    Pomberlyn = 11,
    Bramblenut = 12,
    dID = 13,
    dRare = 14,
    dLevel = 15,
    dCost = 16,
    dAttack = 17,
    dSpeed = 18,
    dRange = 19,
    dCanAwake = 20,
    dLove = 21,
    dWimbleroot = 22,
    dCheddowick = 23,
    dPomberlyn = 24,
    dBramblenut = 25,
};

/// The member's name ("dCost"); the lists find a descending order by its name.
std::string_view EnumName(SortType sortType);
/// The member of that name, or none.
std::optional<SortType> FindSortType(std::string_view name);

enum class OrderType : int32_t {
    Ascending = 0,
    Descending = 1,
};

/// The three formation ability texts (shield, energy, critical damage); an ability of 0 or less has none.
using FormationAbilityTexts = std::array<std::optional<std::string>, 3>;

// Level and love.
int32_t GetLoveLv(const UserData& userData, int32_t towerId);
/// Player level + love level; the level-up screens let a tower rise to one below it.
int32_t GetMaxLv(const UserData& userData, int32_t towerId);
/// The highest level that `coin` coins pay for, at most `GetMaxLv` - 1.
int32_t GetMaxLvByCoin(const UserData& userData, int32_t towerId, int32_t coin);
/// Adds love points to each listed tower (ids of 0 or less are empty slots), clamped to 0..9999.
void AddLovePoint(UserData& userData, const std::vector<int32_t>& towerIdArray, int32_t lovePoint);

// Level-up.
int32_t GetTowerLvUpCoin(const UserData& userData, int32_t towerId);
/// Coins for `addLevel` level-ups in a row; 0 for 0 or fewer.
int32_t GetTowerLvUpCoin(const UserData& userData, int32_t towerId, int32_t addLevel);
/// Applies a level-up the server accepted: spends its coins, raises the level, raises `OnLevelupTower`. It tests
/// neither the coins nor the cap.
void TowerLvUp(UserData& userData, int32_t towerId);
void TowerLvUp(UserData& userData, int32_t towerId, int32_t count);

// Awakening.
int32_t GetTowerAwakeCoin(const UserData& userData, int32_t towerId);
int32_t GetTowerAwakeMedal(const UserData& userData, int32_t towerId);
/// The character awake items the next awakening costs: only the one from rarity 5 to 6 needs any.
std::vector<ItemCountData> GetTowerAwakeItem(const UserData& userData, int32_t towerId);
/// The held coins and medals (the tower's own and happy medals) cover the next awakening; the items are not tested.
bool CanAwakeTower(const UserData& userData, int32_t towerId);
/// An unowned tower can be bought with its medals (and happy medals when allowed).
bool CanPurchase(const UserData& userData, int32_t towerId, bool canHappyMedalUse);

// Values at a level and rarity.
/// The battle deploy cost at `rarity`.
int32_t GetCost(int32_t towerId, int32_t rarity);
int32_t GetTowerAttack(const UserData& userData, const TowerData& tower);
int32_t GetTowerAttack(const TowerData& tower, int32_t towerLv, int32_t rarity);
int32_t GetTowerRange(const UserData& userData, const TowerData& tower);
/// The range at `rarity`; the user state is not read.
int32_t GetTowerRange(const UserData& userData, const TowerData& tower, int32_t rarity);
UserDataTower& GetUserTower(UserData& userData, int32_t towerId);
const UserDataTower& GetUserTower(const UserData& userData, int32_t towerId);

// Formation bonuses; empty slots (ids of 0 or less) count nothing.
int32_t GetSkillHp(const std::vector<int32_t>& towerIds);
/// Over the selected formation.
int32_t GetSkillHp(const UserData& userData);
int32_t GetSkillEnergy(const std::vector<int32_t>& towerIds);
int32_t GetSkillEnergy(const UserData& userData);
int32_t GetFormationCriticalDamageUp(const std::vector<int32_t>& towerIds);
FormationAbilityTexts GetFormationAbilityText(const std::vector<int32_t>& towers);
FormationAbilityTexts GetFormationAbilityText(int32_t towerId);
FormationAbilityTexts GetFormationAbilityTextInternal(int32_t shield, int32_t energy, int32_t criticalDamage);

// Formation edits; a formation index is a key of `UserData::groupings`, a slot index 0 to 7.
void SetGroupName(UserData& userData, int32_t groupIndex, const std::string& groupName);
/// Slot i takes towerIds[i], or -1 past the input's end; extra input is dropped. No sort.
void SetGrouping(UserData& userData, int32_t groupIndex, const std::vector<int32_t>& towerIds);
/// Puts the tower into the first empty slot (none when full), then sorts.
void AddGrouping(UserData& userData, int32_t groupIndex, int32_t towerId);
void RemoveGrouping(UserData& userData, int32_t groupIndex, int32_t slotIndex);
/// Orders the slots by the towers' table cost, empty slots last.
void SortGrouping(UserData& userData, int32_t groupIndex);

// Filters.
bool IsMatchCharacterType(int32_t towerid, Constants::ChallengeMode characterType);
bool IsRankingBonus(const RankingData& rankingData, int32_t towerId);

}  // namespace TowerDataLogic

}  // namespace Vesk
