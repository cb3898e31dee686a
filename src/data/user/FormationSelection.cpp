/*
 * Stores which formation is selected for battle, looks formations up by index, and sells a further
 * empty frame for jewels under the price and maximum from the settings.
 */
#include "data/user/FormationSelection.h"

#include "data/user/ItemLedger.h"
#include "data/user/RuleSupport.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

void SetBattleSelectingGroupingIndex(UserData& user, int32_t index) {
    user.selectedFormationIdx.SetValue(index);
}

int32_t GetBattleSelectingGroupingIndex(const UserData& user) {
    return user.selectedFormationIdx.value();
}

std::shared_ptr<GroupingInfo> GetBattleSelectingGroupingInfo(const UserData& user) {
    return GetGroupingInfo(user, user.selectedFormationIdx.value());
}

std::shared_ptr<GroupingInfo> GetGroupingInfo(const UserData& user, int32_t groupIndex) {
    return user.groupings.at(groupIndex);
}

bool CanUnlockGroupingFrame(const UserData& user) {
    // The total of free and paid jewels is compared, matching the unlock, which may spend both
    // kinds.
    return user.jewel.value() >= Detail::SettingInt("formation_jewel_cost") &&
           static_cast<int32_t>(user.groupings.size()) < Detail::SettingInt("formation_count_max");
}

void UnlockGroupingFrame(UserData& user) {
    UseJewel(user, Detail::SettingInt("formation_jewel_cost"), false);
    // Indexes are expected to run from 0 without gaps, so the size is the next free one:
    // formations 0 to 2 give 3.
    const auto index = static_cast<int32_t>(user.groupings.size());
    user.groupings[index] = std::make_shared<GroupingInfo>();
}

}  // namespace Vesk::UserDataLogic
