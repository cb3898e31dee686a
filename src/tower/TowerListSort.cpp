#include "tower/TowerListSort.h"

#include <algorithm>
#include <string>

#include "data/master/TowerTables.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"

namespace Vesk::TowerListSort {

namespace {

using TowerDataLogic::SortType;

constexpr int32_t DESCENDING_OFFSET = static_cast<int32_t>(SortType::dID);
/// Towers of this type and above support the others and never attack.
constexpr int32_t FIRST_SUPPORT_TYPE = 10;
/// The speed that puts a tower without attacks after every attacker, in each order.
constexpr int64_t NO_SPEED_ASCENDING = 9999;
constexpr int64_t NO_SPEED_DESCENDING = 0;

/// One tower's measure under a key; truth values are 0 and 1.
int64_t Measure(const UserData& user, int32_t towerId, SortType key) {
    const auto row = TowerDataHolder::Instance().Find(towerId);
    const UserDataTower& owned = TowerDataLogic::GetUserTower(user, towerId);
    switch (key) {
        case SortType::Rare:
        case SortType::dRare:
            return owned.rarity.value();
        case SortType::Level:
        case SortType::dLevel:
            return owned.towerLv.value();
        case SortType::Cost:
        case SortType::dCost:
            return TowerDataLogic::GetCost(towerId, owned.rarity.value());
        case SortType::Attack:
        case SortType::dAttack:
            return TowerDataLogic::GetTowerAttack(user, *row);
        case SortType::Speed:
            return row->type < FIRST_SUPPORT_TYPE ? row->interval : NO_SPEED_ASCENDING;
        case SortType::dSpeed:
            return row->type < FIRST_SUPPORT_TYPE ? row->interval : NO_SPEED_DESCENDING;
        case SortType::Range:
        case SortType::dRange:
            return TowerDataLogic::GetTowerRange(user, *row);
        case SortType::CanAwake:
        case SortType::dCanAwake:
            return TowerDataLogic::CanAwakeTower(user, towerId) ? 1 : 0;
        case SortType::Love:
        case SortType::dLove:
            return TowerDataLogic::GetLoveLv(user, towerId);
        case SortType::Wimbleroot:
        case SortType::dWimbleroot:
            return row->wimb ? 1 : 0;
        case SortType::Cheddowick:
        case SortType::dCheddowick:
            return row->chdw ? 1 : 0;
        case SortType::Pomberlyn:
        case SortType::dPomberlyn:
            return row->pomb ? 1 : 0;
        case SortType::Bramblenut:
        case SortType::dBramblenut:
            return row->brnt ? 1 : 0;
        case SortType::ID:
        case SortType::dID:
        default:
            return towerId;
    }
}

bool IsKnownDescending(SortType key) {
    const auto value = static_cast<int32_t>(key);
    return value >= DESCENDING_OFFSET && value <= static_cast<int32_t>(SortType::dBramblenut);
}

}  // namespace

SortType EffectiveSortType(SortType baseType, TowerDataLogic::OrderType orderType) {
    if (orderType != TowerDataLogic::OrderType::Descending) {
        return baseType;
    }
    // The descending member is found by its name, as the two halves of the vocabulary are kept in step by name.
    const std::string name = "d" + std::string(TowerDataLogic::EnumName(baseType));
    return TowerDataLogic::FindSortType(name).value_or(baseType);
}

bool PassesFilter(int32_t towerId, Constants::ChallengeMode filter) {
    return filter == Constants::ChallengeMode::ALL || TowerDataLogic::IsMatchCharacterType(towerId, filter);
}

std::vector<int32_t> Sort(const UserData& user, std::vector<int32_t> towerIds, SortType effectiveType,
                          Constants::ChallengeMode filter) {
    std::erase_if(towerIds, [filter](int32_t towerId) { return !PassesFilter(towerId, filter); });
    // Measured once each: the keys read the tables and the user state, and a sort compares many times.
    struct Keyed {
        int64_t key;
        size_t place;  // in the input: equal keys keep it, which makes the sort stable
        int32_t towerId;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(towerIds.size());
    for (const int32_t towerId : towerIds) {
        keyed.push_back({Measure(user, towerId, effectiveType), keyed.size(), towerId});
    }
    const bool descending = IsKnownDescending(effectiveType);
    std::sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return descending ? a.key > b.key : a.key < b.key;
        }
        return a.place < b.place;
    });
    std::vector<int32_t> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& each : keyed) {
        sorted.push_back(each.towerId);
    }
    return sorted;
}

}  // namespace Vesk::TowerListSort
