/*
 * Implements the small records kept inside the user state: owned towers, formations, and the
 * counters of limited stages and login bonuses. Formations carry most of the logic, as they are
 * cloned, compared and written back slot by slot.
 */
#include "data/user/UserDataRecords.h"

#include <algorithm>

namespace Vesk {

UserDataTower::UserDataTower(int32_t towerId, int32_t rarity) : towerId(towerId), rarity(rarity) {}

void UserDataTower::RemoveAllListeners() {
    towerId.RemoveAllListeners();
    rarity.RemoveAllListeners();
    love.RemoveAllListeners();
    towerLv.RemoveAllListeners();
    isNew.RemoveAllListeners();
}

GroupingInfo::GroupingInfo() : groupName(std::string()), towerIds(SLOT_COUNT, EMPTY_SLOT) {}

GroupingInfo::GroupingInfo(std::string name, std::vector<int32_t> slots)
    : groupName(std::move(name)), towerIds(std::move(slots)) {}

// Returns the first matching slot. Searching for EMPTY_SLOT works too: five towers followed by
// empty slots give 5.
int32_t GroupingInfo::GetGroupIndex(int32_t towerId) const {
    const auto found = std::ranges::find(towerIds, towerId);
    return found == towerIds.end() ? -1 : static_cast<int32_t>(found - towerIds.begin());
}

std::shared_ptr<GroupingInfo> GroupingInfo::CreateClone() const {
    auto clone = std::make_shared<GroupingInfo>();
    clone->groupName.SetValue(groupName.value());
    // The new clone already has SLOT_COUNT empty slots, so a shorter list is padded with them and
    // a longer one is cut.
    const auto copied = std::min<std::size_t>(towerIds.size(), SLOT_COUNT);
    std::copy_n(towerIds.begin(), copied, clone->towerIds.begin());
    return clone;
}

// Writes into this object instead of replacing it, so everyone who shares the pointer sees the new
// values.
void GroupingInfo::OverwriteValues(const GroupingInfo& other) {
    groupName.SetValue(other.groupName.value());
    // The two formations hold the same number of slots; a shorter other leaves the rest as they are.
    const auto copied = std::min(towerIds.size(), other.towerIds.size());
    std::copy_n(other.towerIds.begin(), copied, towerIds.begin());
}

bool GroupingInfo::IsAllSlotEmpty() const {
    return std::ranges::none_of(towerIds, [](int32_t id) { return id > 0; });
}

// Compares slot by slot, so the same towers in another order count as different; the name is
// ignored.
bool GroupingInfo::IsSameTowerIds(const GroupingInfo& other) const {
    return towerIds == other.towerIds;
}

CoinRushLimitedStageInfo::CoinRushLimitedStageInfo() : lastShowTime(Clock::UtcNow()) {}

// Starts a new counting period: the time becomes now and all three counts return to zero together.
void CoinRushLimitedStageInfo::Clear() {
    lastShowTime = Clock::UtcNow();
    clearCount.SetValue(0);
    videoResetCount.SetValue(0);
    jewelResetCount.SetValue(0);
}

ChallengeLimitedStageInfo::ChallengeLimitedStageInfo(Timestamp lastClearedTime, int32_t lastClearedDayClearCount)
    : lastClearedTime(lastClearedTime), lastClearedDayClearCount(lastClearedDayClearCount) {}

LoginBonusInfo::LoginBonusInfo(Timestamp lastReceivedTime, int32_t receivedDay)
    : lastReceivedTime(lastReceivedTime), receivedDay(receivedDay) {}

}  // namespace Vesk
