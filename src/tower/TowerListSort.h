#pragma once

// The order of the tower lists: the sort keys of every tower list (the shelf and the formation editor), each
// ascending or descending, after the character filter.
//
// Guarantees: the sort is stable, so towers with equal keys keep the order they were given in, in both directions;
// the caller chooses that input order. Every tower id passed must be owned by the player and be in the tower table.
// Nothing is changed; the user state and the tables are only read. Main thread only.

#include <cstdint>
#include <vector>

#include "data/Constants.h"
#include "data/user/TowerDataLogic.h"

namespace Vesk {

class UserData;

namespace TowerListSort {

/// The key a list sorts by: the base type itself when ascending, else its "d" member. A value outside the base
/// types stays as it is (and later sorts by id, ascending).
TowerDataLogic::SortType EffectiveSortType(TowerDataLogic::SortType baseType, TowerDataLogic::OrderType orderType);

/// Whether a list with `filter` shows the tower: `ALL` shows every tower, a character mode only that character's.
bool PassesFilter(int32_t towerId, Constants::ChallengeMode filter);

/// The towers that pass `filter`, ordered by the key of `effectiveType` (plain members smallest first, "d" members
/// largest first; truth values false before true). Towers that do not attack have no speed: they come last in both
/// speed orders.
std::vector<int32_t> Sort(const UserData& user, std::vector<int32_t> towerIds, TowerDataLogic::SortType effectiveType,
                          Constants::ChallengeMode filter);

}  // namespace TowerListSort

}  // namespace Vesk
