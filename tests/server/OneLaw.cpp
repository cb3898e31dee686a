/*
 * Holds the state a client reached by its own rules against what the server shows. The users/show
 * answer is first turned into a second UserData by the client's own login code, and the two are
 * then compared member by member at one fixed instant; mission lists are compared directly with
 * the mission/show answer. Members that cannot be compared as they stand, such as towers behind
 * pointers, are first copied into plain maps. The checks record failures without stopping the
 * calling test, under a trace that names the call.
 */
#include "OneLaw.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/master/MissionTables.h"
#include "data/user/LoginSync.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/Stamina.h"

namespace Vesk::Testing {

namespace {

// The towers are reached through pointers, which would compare by address and differ between two
// states. Plain numbers compare by value and print readably: level 2, rarity 1 and love 0 become
// {2, 1, 0} under the tower's id.
std::map<int32_t, std::vector<int32_t>> Towers(const UserData& user) {
    std::map<int32_t, std::vector<int32_t>> towers;
    for (const auto& [id, tower] : user.tower) {
        towers[id] = {tower->towerLv.value(), tower->rarity.value(), tower->love.value()};
    }
    return towers;
}

// Name and tower ids by formation index, copied out for the same reason as the towers. The order
// of the ids counts, and so do the -1 entries.
std::map<int32_t, std::pair<std::string, std::vector<int32_t>>> Formations(const UserData& user) {
    std::map<int32_t, std::pair<std::string, std::vector<int32_t>>> formations;
    for (const auto& [idx, grouping] : user.groupings) {
        formations[idx] = {grouping->groupName.value(), grouping->towerIds};
    }
    return formations;
}

}  // namespace

// The clock is held at `now` while the answer is applied, so that rules which read the clock see
// the instant of the answer and not the real time.
std::shared_ptr<UserData> UserStateFromShow(const Api::UsersShowApiRes& shown, Timestamp now) {
    const Clock::Override clock = Clock::SetFixed(now.ToUnixMilliseconds());
    auto user = std::make_shared<UserData>();
    UserDataLogic::ApplyUserShowApiRes(*user, shown, now);
    return user;
}

/// The challenge clear flags of the stages with any mode cleared: reading a stage's flags gives it an entry of five
/// false flags, which says no more than no entry.
static std::map<int32_t, std::array<bool, 5>> ClearedChallenges(const UserData& user) {
    std::map<int32_t, std::array<bool, 5>> cleared;
    for (const auto& [stage, flags] : user.clearChallengeStages) {
        // Flags {false, true, false, false, false} keep their entry; five false flags are left
        // out, so a stage that one side merely looked up makes no difference.
        if (std::ranges::find(flags, true) != flags.end()) {
            cleared.emplace(stage, flags);
        }
    }
    return cleared;
}

// Changes `client`: its stamina is brought forward to `now` before the comparison. The clock is
// fixed a second time here because the override inside UserStateFromShow ended with that function.
void ExpectSameUserState(UserData& client, const Api::UsersShowApiRes& shown, Timestamp now,
                         const std::string& context) {
    SCOPED_TRACE("after " + context);
    const auto server = UserStateFromShow(shown, now);
    const Clock::Override clock = Clock::SetFixed(now.ToUnixMilliseconds());
    // The client's stamina moves on with the clock; read both at the same instant.
    UserDataLogic::UpdateStaminaAutoHeal(client, now);
    const int32_t clientStamina = client.stamina.value();
    EXPECT_EQ(client.playerLv.value(), server->playerLv.value());
    EXPECT_EQ(client.xp.value(), server->xp.value());
    EXPECT_EQ(clientStamina, server->stamina.value());
    EXPECT_EQ(client.coin.value(), server->coin.value());
    EXPECT_EQ(client.freeJewel.value(), server->freeJewel.value());
    EXPECT_EQ(client.paidJewel.value(), server->paidJewel.value());
    EXPECT_EQ(client.happyMedal.value(), server->happyMedal.value());
    EXPECT_EQ(client.gachaTicket.value(), server->gachaTicket.value());
    EXPECT_EQ(client.paidUser.value(), server->paidUser.value());
    EXPECT_EQ(client.coinBankLevel.value(), server->coinBankLevel.value());
    EXPECT_EQ(client.selectedFormationIdx.value(), server->selectedFormationIdx.value());
    EXPECT_EQ(client.tutorialPhase.value(), server->tutorialPhase.value());
    EXPECT_EQ(Towers(client), Towers(*server));
    EXPECT_EQ(Formations(client), Formations(*server));
    EXPECT_EQ(client.towerMedal, server->towerMedal);
    EXPECT_EQ(client.uniqueItems, server->uniqueItems);
    EXPECT_EQ(client.albumPeace, server->albumPeace);
    EXPECT_EQ(client.clearStages, server->clearStages);
    EXPECT_EQ(client.clearExStages, server->clearExStages);
    EXPECT_EQ(ClearedChallenges(client), ClearedChallenges(*server));
    EXPECT_EQ(client.storyLog, server->storyLog);
    // As vectors the event points are compared entry by entry in the order in which each side
    // iterates them.
    EXPECT_EQ(std::vector(client.eventPoint.begin(), client.eventPoint.end()),
              std::vector(server->eventPoint.begin(), server->eventPoint.end()));
}

void ExpectSameMissions(UserData& client, const Api::MissionShowApiRes& shown, const std::string& context) {
    SCOPED_TRACE("missions after " + context);
    // The size check is fatal because the loop indexes both lists with one counter. Inside a
    // lambda it leaves just this list, so the other three are still compared.
    const auto same = [](const std::vector<Api::Mission>& a, const std::vector<Api::Mission>& b, const char* list) {
        ASSERT_EQ(a.size(), b.size()) << list;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].id, b[i].id) << list << "[" << i << "]";
            // The crowns of the crown missions are counted by the server alone.
            const auto row = MissionDataHolder::Instance().Find(a[i].id, nullptr);
            // A mission without a row in the master table is compared in full; only a known crown
            // mission is excused, and only its progress, not its id or received flag.
            if (!row || row->type != static_cast<int32_t>(MissionDataLogic::MissionType::EX_CROWN)) {
                EXPECT_EQ(a[i].progress, b[i].progress) << list << " mission " << a[i].id;
            }
            EXPECT_EQ(a[i].received, b[i].received) << list << " mission " << a[i].id;
        }
    };
    same(client.missionInfo, shown.normal, "normal");
    same(client.dailyMissionInfo, shown.daily, "daily");
    same(client.eventNormalMissionInfo, shown.eventMission.normal, "event normal");
    same(client.eventDailyMissionInfo, shown.eventMission.daily, "event daily");
}

}  // namespace Vesk::Testing
