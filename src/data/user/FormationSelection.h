#pragma once

// Which formation goes into battle, and buying one more formation frame.

#include <cstdint>
#include <memory>

namespace Vesk {
class UserData;
class GroupingInfo;
}  // namespace Vesk

namespace Vesk::UserDataLogic {

void SetBattleSelectingGroupingIndex(UserData& user, int32_t index);
int32_t GetBattleSelectingGroupingIndex(const UserData& user);
/// The formation at the selected index; it must exist.
std::shared_ptr<GroupingInfo> GetBattleSelectingGroupingInfo(const UserData& user);
/// The formation at an index; it must exist.
std::shared_ptr<GroupingInfo> GetGroupingInfo(const UserData& user, int32_t groupIndex);
bool CanUnlockGroupingFrame(const UserData& user);
/// After formation/buy: spends the jewels (free first) and adds an empty formation after the last.
void UnlockGroupingFrame(UserData& user);

}  // namespace Vesk::UserDataLogic
