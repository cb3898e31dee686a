#pragma once

// How the tower lists order and filter the player's towers. The shelf of the tower page and the formation editor's
// list both sort through here, each from its own input order: the sort is stable, so towers with equal keys keep
// the order they came in, in both directions. A stored sort is one number: the ascending type, or its "d" member
// when descending; a number outside the table reads as ID ascending. Nothing here changes the user state.

#include <cstdint>
#include <vector>

#include "data/Constants.h"
#include "data/user/TowerDataLogic.h"

namespace Vesk {

class UserData;

namespace TowerListSort {

using TowerDataLogic::OrderType;
using TowerDataLogic::SortType;

/// The number of ascending sort types; a descending member is the ascending one plus this.
inline constexpr int32_t DESCENDING_OFFSET = 13;
/// The speed key of a tower that does not attack, so that it comes last in either direction.
inline constexpr int32_t NO_ATTACK_ASCENDING_KEY = 9999;
inline constexpr int32_t NO_ATTACK_DESCENDING_KEY = 0;

struct SortChoice {
    SortType sortType = SortType::ID;  // always an ascending member
    OrderType orderType = OrderType::Ascending;
    bool operator==(const SortChoice&) const = default;
};

/// Reads a stored number: a member whose name begins with "d" is descending, its base the member named without it.
SortChoice FromStored(int32_t stored);
/// The number stored for a choice.
int32_t ToStored(SortType sortType, OrderType orderType);
/// The member that orders the list: the base type, or its "d" form when descending.
SortType Effective(SortType sortType, OrderType orderType);

/// The key a tower sorts by under an effective (ascending or "d") type; truth values are 0 and 1.
int64_t Key(const UserData& user, int32_t towerId, SortType effective);

/// Keeps the towers that pass the character filter (ALL and OFF keep all), then orders them by the key of the
/// effective type: ascending smallest first, descending largest first, equal keys in input order.
std::vector<int32_t> Sort(const UserData& user, const std::vector<int32_t>& towerIds, SortType sortType,
                          OrderType orderType, Constants::ChallengeMode filter);

}  // namespace TowerListSort

}  // namespace Vesk
