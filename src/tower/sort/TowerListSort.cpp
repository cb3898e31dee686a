/*
 * Turns a sort type and an order into one effective member, and sorts tower ids by a number
 * computed from that member. Effective and FromStored convert between the pair and the member by
 * name, while IsDescending and BaseOf do it by the numeric offset, so the enum's names and values
 * must stay in step. Sort filters first, then takes one Key for each remaining tower and compares
 * only those.
 */
#include "tower/sort/TowerListSort.h"

#include <algorithm>
#include <string>

#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"

namespace Vesk::TowerListSort {

namespace {

/// A tower type below this attacks; the others support.
constexpr int32_t FIRST_SUPPORT_TYPE = 10;

bool IsDescending(SortType effective) {
    return static_cast<int32_t>(effective) >= DESCENDING_OFFSET;
}

// With an offset of 13, value 15 becomes 2, while 2 is already a base and comes back unchanged.
SortType BaseOf(SortType effective) {
    const auto value = static_cast<int32_t>(effective);
    return IsDescending(effective) ? static_cast<SortType>(value - DESCENDING_OFFSET) : effective;
}

// Two runs of 13 members give the valid range 0 to 25.
bool IsKnown(int32_t value) {
    return value >= 0 && value < 2 * DESCENDING_OFFSET;
}

}  // namespace

SortChoice FromStored(int32_t stored) {
    if (!IsKnown(stored)) {
        return {};
    }
    const auto type = static_cast<SortType>(stored);
    const std::string_view name = TowerDataLogic::EnumName(type);
    // The lower-case "d" marks the direction, so "dLevel" splits into Level and Descending. An
    // ascending member must therefore not have a name that starts with it.
    if (!name.empty() && name.front() == 'd') {
        if (const auto base = TowerDataLogic::FindSortType(name.substr(1))) {
            return {*base, OrderType::Descending};
        }
    }
    return {type, OrderType::Ascending};
}

int32_t ToStored(SortType sortType, OrderType orderType) {
    return static_cast<int32_t>(Effective(sortType, orderType));
}

SortType Effective(SortType sortType, OrderType orderType) {
    // Going back to the base first lets a caller pass either form: dLevel with Ascending gives
    // Level, and with Descending it gives dLevel again rather than a search for "ddLevel".
    const SortType base = BaseOf(sortType);
    if (orderType != OrderType::Descending) {
        return base;
    }
    const auto found = TowerDataLogic::FindSortType("d" + std::string(TowerDataLogic::EnumName(base)));
    return found.value_or(base);
}

int64_t Key(const UserData& user, int32_t towerId, SortType effective) {
    const auto row = TowerDataHolder::Instance().Find(towerId);
    const UserDataTower& owned = TowerDataLogic::GetUserTower(user, towerId);
    // Both directions share a case, since the comparison in Sort handles the direction; Speed
    // alone looks at it here. The cases that read row need the tower to be in the master table.
    switch (BaseOf(effective)) {
        case SortType::ID:
            return towerId;
        case SortType::Rare:
            return owned.rarity.value();
        case SortType::Level:
            return owned.towerLv.value();
        case SortType::Cost:
            return TowerDataLogic::GetCost(towerId, owned.rarity.value());
        case SortType::Attack:
            return TowerDataLogic::GetTowerAttack(user, *row);
        case SortType::Speed:
            // An interval of 50 sorts before 9999 when ascending and before 0 when descending, so
            // supporters end up last both ways as long as intervals lie between those two.
            if (row->type < FIRST_SUPPORT_TYPE) {
                return row->interval;
            }
            return IsDescending(effective) ? NO_ATTACK_DESCENDING_KEY : NO_ATTACK_ASCENDING_KEY;
        case SortType::Range:
            return TowerDataLogic::GetTowerRange(user, *row);
        case SortType::CanAwake:
            return TowerDataLogic::CanAwakeTower(user, towerId) ? 1 : 0;
        case SortType::Love:
            return TowerDataLogic::GetLoveLv(user, towerId);
        case SortType::Wimbleroot:
            return row->wimb ? 1 : 0;
        case SortType::Cheddowick:
            return row->chdw ? 1 : 0;
        case SortType::Pomberlyn:
            return row->pomb ? 1 : 0;
        case SortType::Bramblenut:
            return row->brnt ? 1 : 0;
        default:
            return towerId;
    }
}

std::vector<int32_t> Sort(const UserData& user, const std::vector<int32_t>& towerIds, SortType sortType,
                          OrderType orderType, Constants::ChallengeMode filter) {
    struct Entry {
        int32_t towerId;
        int64_t key;
        size_t place;  // the input order, which settles equal keys
    };
    // An unknown type falls back to ID ascending, even if Descending was asked for. The direction
    // below is taken from the effective member, not from orderType.
    const SortType effective = IsKnown(static_cast<int32_t>(sortType)) ? Effective(sortType, orderType) : SortType::ID;
    const bool descending = IsDescending(effective);
    std::vector<Entry> entries;
    entries.reserve(towerIds.size());
    for (const int32_t towerId : towerIds) {
        if (filter != Constants::ChallengeMode::ALL && !TowerDataLogic::IsMatchCharacterType(towerId, filter)) {
            continue;
        }
        // The place is the count of towers kept so far, so it rises in input order even when the
        // filter skips some.
        entries.push_back({towerId, Key(user, towerId, effective), entries.size()});
    }
    std::ranges::sort(entries, [descending](const Entry& a, const Entry& b) {
        if (a.key != b.key) {
            return descending ? a.key > b.key : a.key < b.key;
        }
        // std::ranges::sort is not stable by itself, so the place decides ties, and it is not
        // reversed: keys 5, 5, 7 in descending order give 7, then the first 5, then the second.
        return a.place < b.place;
    });
    std::vector<int32_t> sorted;
    sorted.reserve(entries.size());
    for (const Entry& entry : entries) {
        sorted.push_back(entry.towerId);
    }
    return sorted;
}

}  // namespace Vesk::TowerListSort
