/*
 * Checks the user state as plain data: the values a new UserData starts with, the eight-slot tower
 * groups, the coin rush counters, the insertion-ordered map and the starter account. Some stamps
 * are taken from the clock when a record is built or cleared, so those cases call SetNow first.
 * Format replaces the installed UserData::Instance(), and its case loads the tower table before
 * calling it; the other cases work on local objects.
 */
#include <gtest/gtest.h>

#include "UserStateFixture.h"
#include "data/master/StageTables.h"
#include "data/user/InsertionOrderMap.h"
#include "data/user/UserData.h"

namespace Vesk {
namespace {

using Testing::LoadTable;
using Testing::Utc;

class UserDataTest : public Testing::UserStateTest {};

TEST_F(UserDataTest, FreshStateHasTheInitialValues) {
    SetNow(Utc(2026, 3, 1, 9));
    const UserData fresh;
    EXPECT_EQ(fresh.playerLv.value(), 1);
    EXPECT_EQ(fresh.tutorialPhase.value(), TutorialPhase::_0_FIRST_LOGIN);
    EXPECT_EQ(fresh.noticeUrl, "");
    EXPECT_EQ(fresh.lastDailyShopPurchaseTime.ToUnixMilliseconds(), Utc(2026, 3, 1, 9));
    EXPECT_EQ(fresh.lastDailyMissionGetTime, Timestamp::MinValue());
    EXPECT_EQ(fresh.staminaRecoveryTime, Timestamp::MinValue());
    EXPECT_EQ(fresh.idleTreasureTime, Timestamp::MinValue());
    EXPECT_FALSE(fresh.monthlyPassStatus.isActive);
    EXPECT_EQ(fresh.monthlyPassStatus.expiredAt, 0);
    ASSERT_TRUE(fresh.coinRushLimitedStageInfo);
    EXPECT_EQ(fresh.coinRushLimitedStageInfo->lastShowTime.ToUnixMilliseconds(), Utc(2026, 3, 1, 9));
    // Records the Part calls "empty record" exist; those it calls "none" do not.
    EXPECT_TRUE(fresh.unprocessedVelmorStatus && fresh.showcase && fresh.rankingBattleStatus);
    // A single false covers all five pointers, so a failure here does not tell which of them was
    // set.
    EXPECT_FALSE(fresh.eventData || fresh.velmorData || fresh.velmorStatus || fresh.gachaHistory || fresh.iapData);
}

TEST_F(UserDataTest, GroupingSlotsCloneAndCompare) {
    const GroupingInfo fresh;
    EXPECT_EQ(fresh.towerIds, std::vector<int32_t>(8, -1));
    EXPECT_TRUE(fresh.IsAllSlotEmpty());
    // Zero counts as an empty slot just as -1 does.
    EXPECT_TRUE(GroupingInfo("zeros", std::vector<int32_t>(8, 0)).IsAllSlotEmpty());

    struct Case {
        std::vector<int32_t> slots;
        std::vector<int32_t> cloned;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8}},  // a longer array from the server
        {{5, 6}, {5, 6, -1, -1, -1, -1, -1, -1}},                     // a shorter one
    };
    for (const auto& each : cases) {
        const GroupingInfo source("team", each.slots);
        // The clone is brought to eight slots whatever the source holds: ten ids lose 9 and 10,
        // and two ids are followed by six -1.
        const auto clone = source.CreateClone();
        EXPECT_EQ(clone->towerIds, each.cloned);
        EXPECT_EQ(clone->groupName.value(), "team");
        EXPECT_FALSE(clone->IsAllSlotEmpty());
    }

    GroupingInfo target;
    const GroupingInfo other("other", {3, -1, 4, -1, -1, -1, -1, 9});
    EXPECT_FALSE(target.IsSameTowerIds(other));
    target.OverwriteValues(other);
    EXPECT_EQ(target.groupName.value(), "other");
    EXPECT_TRUE(target.IsSameTowerIds(other));
    // Indexes start at zero, so tower 4 in the third slot gives 2; a tower that is not in the
    // group gives -1.
    EXPECT_EQ(target.GetGroupIndex(4), 2);
    EXPECT_EQ(target.GetGroupIndex(7), -1);
    // Length matters in the comparison: the extra -1 is an empty slot, yet the two groups differ.
    // The constructor therefore has not padded them to a common length.
    EXPECT_FALSE(GroupingInfo("a", {1, 2}).IsSameTowerIds(GroupingInfo("a", {1, 2, -1})));
}

TEST_F(UserDataTest, CoinRushClearZeroesCountersAndStampsNow) {
    SetNow(Utc(2026, 3, 1, 9));
    CoinRushLimitedStageInfo info;
    info.clearCount.SetValue(3);
    info.videoResetCount.SetValue(1);
    info.jewelResetCount.SetValue(2);
    // The clock moves on after construction, so the stamp checked below can only come from Clear
    // and not from the constructor.
    SetNow(Utc(2026, 3, 2, 10));
    info.Clear();
    EXPECT_EQ(info.clearCount.value() + info.videoResetCount.value() + info.jewelResetCount.value(), 0);
    EXPECT_EQ(info.lastShowTime.ToUnixMilliseconds(), Utc(2026, 3, 2, 10));
}

TEST_F(UserDataTest, InsertionOrderMapKeepsFirstInsertionOrder) {
    InsertionOrderMap<int32_t, int32_t> map;
    map[30] = 1;
    map[10] = 2;
    map[20] = 3;
    map[10] = 4;  // an update keeps the place
    EXPECT_TRUE(map.erase(30));
    map[30] = 5;  // a new insertion goes last
    std::vector<int32_t> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    // The keys went in as 30, 10, 20. Erasing 30 left 10, 20, and adding it again put it at the
    // end.
    EXPECT_EQ(keys, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(map.find(10)->second, 4);
    EXPECT_FALSE(map.erase(99));
}

TEST_F(UserDataTest, FormatBuildsTheStarterAccount) {
    LoadTable<TowerDataHolder>({R"("id": 1, "rarity": 1)", R"("id": 2, "rarity": 1)", R"("id": 3, "rarity": 2)",
                                R"("id": 4, "rarity": 1)", R"("id": 50001, "rarity": 3)"});
    SetNow(Utc(2026, 3, 1, 9));
    UserData::Format();
    const auto starter = UserData::Instance();
    ASSERT_TRUE(starter);
    // Format installs a new object instead of refilling the fixture's, so _user still points to
    // the old state and the checks must go through starter.
    EXPECT_NE(starter, _user);
    EXPECT_EQ(starter->stamina.value(), 50);
    EXPECT_EQ(starter->staminaRecovery, 50);
    EXPECT_EQ(starter->staminaRecoveryTime.ToUnixMilliseconds(), Utc(2026, 3, 1, 9));
    std::vector<int32_t> owned;
    for (const auto& [id, tower] : starter->tower) {
        owned.push_back(id);
    }
    EXPECT_EQ(owned, (std::vector<int32_t>{1, 2, 3, 4, 50001}));
    EXPECT_EQ(starter->tower.find(50001)->second->rarity.value(), 3);
    ASSERT_EQ(starter->groupings.size(), 1u);
    EXPECT_EQ(starter->groupings.at(0)->groupName.value(), "ウィンブルルート小隊");
    // The five owned towers take the first slots in order, and -1 fills the group up to eight.
    EXPECT_EQ(starter->groupings.at(0)->towerIds, (std::vector<int32_t>{1, 2, 3, 4, 50001, -1, -1, -1}));
}

}  // namespace
}  // namespace Vesk
