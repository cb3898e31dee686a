/*
 * Checks how collaboration missions count, become receivable, move along their chains, and are
 * listed and turned into rewards. Progress lives in the entries of _user->velmorMissionInfo, while
 * targets and rewards come from the loaded VelmorMissionDataHolder rows, joined to them by mission
 * id. Counting depends on the clock, the finished tutorial and the user's velmorData, so both
 * fixtures set these before a case runs. Counting calls raise OnAddMissionProgress and may fill
 * MissionAnnouncementQueue; RefreshMissionList then takes the received ids and moves the chains
 * on.
 */
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "data/api/KeptRecords.h"
#include "data/master/StageTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/VelmorMissionDataLogic.h"

namespace Vesk {
namespace {

using namespace VelmorMissionDataLogic;
using Testing::LoadTable;
using Testing::Utc;

// Collaboration 1 has a level-up chain 100 -> 101 -> 102, a one-row extra-stage chain and a normal-stage chain;
// row 400 belongs to another collaboration.
class VelmorMissionRulesTest : public Testing::RulesTest {
protected:
    VelmorMissionRulesTest() {
        // The targets 10, 15 and 20 are totals for the whole chain, not amounts for each step,
        // because progress is carried from row to row. Only row 100 has a reward, which lets a
        // case compare a row with mission points to one without.
        LoadTable<VelmorMissionDataHolder>({
            R"("id": 100, "velmor_id": 1, "type": 12, "clear_count": 10, "reward_mission_point": 3)",
            R"("id": 101, "velmor_id": 1, "type": 12, "clear_count": 15)",
            R"("id": 102, "velmor_id": 1, "type": 12, "clear_count": 20)",
            R"("id": 200, "velmor_id": 1, "type": 5, "clear_count": 1)",
            R"("id": 300, "velmor_id": 1, "type": 3, "clear_count": 5)",
            R"("id": 400, "velmor_id": 2, "type": 12, "clear_count": 1)",
        });
        // Difficulty 0 makes 1101 count as a normal stage and difficulty 1 makes 1201 count as a
        // hard one.
        LoadTable<StageDataHolder>({
            R"("id": 1101, "world_id": 1, "difficulty": 0, "stage_no": 1)",
            R"("id": 1201, "world_id": 1, "difficulty": 1, "stage_no": 1)",
        });
        SetNow(Utc(2026, 5, 10, 12));
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        _user->velmorData = std::make_shared<Api::VelmorApiData>();
        _user->velmorData->id = 7;
        _user->velmorData->velmorId = 1;
        _user->velmorData->startTime = Utc(2026, 5, 1);
        _user->velmorData->endTime = Utc(2026, 6, 1);
        // The shop closes a week after the battles end, so a time in between tells the two windows
        // apart.
        _user->velmorData->shopEndTime = Utc(2026, 6, 8);
        // Mission 100 starts at 8 of 10, two short of its target. Mission 400 has the same type
        // and must stay behind it, since Held(12) takes the first match.
        _user->velmorMissionInfo = {Mission(300, 0, 3), Mission(100, 8, 12), Mission(200, 0, 5), Mission(400, 0, 12)};
        OnAddMissionProgress.AddListener(_receiver, [this](VelmorMissionType type) { _raised.push_back(type); });
    }

    static Api::VelmorMission Mission(int32_t id, int32_t progress, int32_t type, bool canReceive = false) {
        Api::VelmorMission mission;
        mission.velmorMissionId = id;
        mission.progress = progress;
        mission.type = type;
        mission.canReceive = canReceive;
        return mission;
    }

    // Returns a reference into the user's list, so callers fetch it anew after each call that may
    // reorder or replace entries.
    const Api::VelmorMission& Held(int32_t type) const {
        for (const auto& mission : _user->velmorMissionInfo) {
            if (mission.type == type) {
                return mission;
            }
        }
        // There is no entry to refer to, so the exception fails the case and names the cause.
        throw std::logic_error("no mission of that type");
    }

    std::vector<VelmorMissionType> _raised;

private:
    // Declared after _raised and so destroyed before it, while the vector the listener writes to
    // still exists.
    Lifetime _receiver;
};

TEST_F(VelmorMissionRulesTest, NothingCountsOutsideTheCollaborationOrDuringTheTutorial) {
    // Captures by reference, so each call looks at the state as it is then. Both the progress and
    // the raised events must be unchanged.
    const auto untouched = [&] { return Held(12).progress == 8 && _raised.empty(); };

    _user->tutorialPhase.SetValue(TutorialPhase::_99_GUIDE_MISSION_2);
    AddTowerLevelUpMissionProgress(*_user, 5);
    EXPECT_TRUE(untouched());

    _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    // Both ends of the window are exclusive: the very moments of start and end count nothing. June
    // 5 lies inside the shop window but after the battles, which is also too late to count.
    for (const int64_t outside : {Utc(2026, 5, 1), Utc(2026, 6, 1), Utc(2026, 6, 5)}) {
        SetNow(outside);
        AddTowerLevelUpMissionProgress(*_user, 5);
        EXPECT_TRUE(untouched()) << outside;
    }
    _user->velmorData = nullptr;
    // Back inside the window, so only the missing velmorData can be what stops the count.
    SetNow(Utc(2026, 5, 10));
    AddTowerLevelUpMissionProgress(*_user, 5);
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().empty());
}

TEST_F(VelmorMissionRulesTest, AChainCountsOnPastItsTargetAndCarriesTheSurplusIntoItsNextMission) {
    AddTowerLevelUpMissionProgress(*_user, 5);
    // 8 + 5 = 13 passes the target of 10 and is not cut down to it; the surplus is what the next
    // row starts from.
    EXPECT_EQ(Held(12).progress, 13);
    EXPECT_TRUE(Held(12).canReceive);
    EXPECT_EQ(QueuedMissionIds(), std::vector<int32_t>{100});
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().front().isVelmorMission);
    EXPECT_EQ(_raised, std::vector<VelmorMissionType>{VelmorMissionType::TOWER_LEVEL_UP_COUNT});
    // The other collaboration's row of the same type is not counted.
    EXPECT_EQ(GetMissionProgress(*_user, 400), 0);

    // A receivable mission keeps counting but asks for no toast.
    MissionAnnouncementQueue::Clear();
    AddTowerLevelUpMissionProgress(*_user, 2);
    // 13 + 2 = 15, although the reward of mission 100 is still waiting.
    EXPECT_EQ(Held(12).progress, 15);
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().empty());

    // Next row needs 15: receivable at once.
    RefreshMissionList(*_user, {100}, Clock::UtcNow());
    EXPECT_EQ(Held(12).velmorMissionId, 101);
    EXPECT_EQ(Held(12).progress, 15);
    EXPECT_TRUE(IsNotReceiveClearedMission(*_user, 101));

    // Next row needs 20: not yet.
    RefreshMissionList(*_user, {101}, Clock::UtcNow());
    EXPECT_EQ(Held(12).velmorMissionId, 102);
    // 15 was carried over again, but this row needs 20.
    EXPECT_FALSE(Held(12).canReceive);
    EXPECT_FALSE(IsClearedMission(*_user, 102));
    EXPECT_EQ(GetNextMission(*_user, VelmorMissionType::TOWER_LEVEL_UP_COUNT)->velmorMissionId, 102);

    // The end of the chain: it stays on its last row, received, and later counts pass it by.
    AddTowerLevelUpMissionProgress(*_user, 5);
    RefreshMissionList(*_user, {102}, Clock::UtcNow());
    EXPECT_EQ(Held(12).velmorMissionId, 102);
    EXPECT_FALSE(Held(12).canReceive);
    // A last row that has reached its target but is not receivable counts as received. The same
    // row at 15 of 20 was not receivable either, but it was not cleared.
    EXPECT_TRUE(IsReceivedRewardMission(*_user, 102));
    AddTowerLevelUpMissionProgress(*_user, 5);
    // Still the 20 reached before receiving, not 25.
    EXPECT_EQ(Held(12).progress, 20);
}

TEST_F(VelmorMissionRulesTest, StageClearsCountByDifficultyUnlessPlayedAtAnExtraLevel) {
    // The extra-level flag outweighs the stage's difficulty: 1201 is a hard stage, yet the clear
    // goes to type 5.
    AddStageClearMissionProgress(*_user, 1201, true, 1);
    EXPECT_EQ(Held(5).progress, 1);
    EXPECT_EQ(Held(3).progress, 0);
    AddStageClearMissionProgress(*_user, 1101, false, 3);
    EXPECT_EQ(Held(3).progress, 3);
    AddStageClearMissionProgress(*_user, 1201, false, 1);
    EXPECT_EQ(Held(3).progress, 3);
    // Each of the three calls raised an event, even the last, though the user holds no hard-stage
    // mission that could take the count.
    EXPECT_EQ(_raised.size(), 3U);

    // Zero enemies destroyed counts nothing and raises nothing.
    _raised.clear();
    AddEnemyDestroyMissionProgress(*_user, 0);
    EXPECT_TRUE(_raised.empty());
}

TEST_F(VelmorMissionRulesTest, TheDisplayListPutsWaitingRewardsFirstAndEndedChainsLast) {
    // One entry for each state: 102 stands at 20 of 20 and is received, 300 is under way at 2 of
    // 5, and 200 has its reward waiting.
    _user->velmorMissionInfo = {Mission(102, 20, 12), Mission(300, 2, 3), Mission(200, 1, 5, true)};
    const auto rows = GetDisplayMissionList(*_user);
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) {
        ids.push_back(row->id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{200, 300, 102}));
    // Mission 102 has reached its target too, but only entries with canReceive set are counted.
    EXPECT_EQ(CanReceiveRewardMissionCount(*_user), 1);

    // After receiving, the missions are ordered by type.
    RefreshMissionList(*_user, {200, 999}, Clock::UtcNow());
    std::vector<int32_t> types;
    for (const auto& mission : _user->velmorMissionInfo) {
        types.push_back(mission.type);
    }
    // The list held types 12, 3, 5 before. Id 999 matches no mission and changes nothing, and 200,
    // alone in its chain, stays in the list after its reward is received.
    EXPECT_EQ(types, (std::vector<int32_t>{3, 5, 12}));
}

TEST_F(VelmorMissionRulesTest, OnlyTheOpenCollaborationsRowsAreListedAndRewardedInMissionPoints) {
    std::vector<int32_t> ids;
    for (const auto& row : GetMissionDataList()) {
        ids.push_back(row->id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 101, 102, 200, 300}));
    // The shop window outlasts the battles.
    SetNow(Utc(2026, 6, 5));
    // The whole chain is still listed on June 5, although counting has already stopped by then.
    EXPECT_EQ(GetMissionDataList(VelmorMissionType::TOWER_LEVEL_UP_COUNT).size(), 3U);
    SetNow(Utc(2026, 6, 8));
    // The closing moment of the shop is already outside, as with the battle window.
    EXPECT_TRUE(GetMissionDataList().empty());

    const auto row = VelmorMissionDataHolder::Instance().Find(100);
    // The 3 comes from reward_mission_point of row 100, and 9 is the item id the points are given
    // under.
    EXPECT_EQ(MissionToRewardData(*row), (std::vector<ItemCountData>{{ItemType::VelmorMissionPoint, 9, 3}}));
    // A row without mission points gives an empty list rather than a reward of zero.
    EXPECT_TRUE(MissionToRewardData(*VelmorMissionDataHolder::Instance().Find(101)).empty());
}

// One long mission of every type, so that each counting call shows which type it counts, by how much and whether it
// asks for the toast.
class VelmorCountingTest : public Testing::RulesTest {
protected:
    VelmorCountingTest() {
        // The largest amount counted below is 250, so no mission reaches 999 and no toast can come
        // from a completed one.
        LoadTable<VelmorMissionDataHolder>({
            R"("id": 501, "velmor_id": 1, "type": 1, "clear_count": 999)",
            R"("id": 502, "velmor_id": 1, "type": 2, "clear_count": 999)",
            R"("id": 503, "velmor_id": 1, "type": 3, "clear_count": 999)",
            R"("id": 504, "velmor_id": 1, "type": 4, "clear_count": 999)",
            R"("id": 505, "velmor_id": 1, "type": 5, "clear_count": 999)",
            R"("id": 506, "velmor_id": 1, "type": 6, "clear_count": 999)",
            R"("id": 507, "velmor_id": 1, "type": 7, "clear_count": 999)",
            R"("id": 510, "velmor_id": 1, "type": 10, "clear_count": 999)",
            R"("id": 511, "velmor_id": 1, "type": 11, "clear_count": 999)",
            R"("id": 512, "velmor_id": 1, "type": 12, "clear_count": 999)",
            R"("id": 513, "velmor_id": 1, "type": 13, "clear_count": 999)",
            R"("id": 514, "velmor_id": 1, "type": 14, "clear_count": 999)",
            R"("id": 515, "velmor_id": 1, "type": 15, "clear_count": 999)",
        });
        LoadTable<StageDataHolder>({
            R"("id": 1101, "world_id": 1, "difficulty": 0, "stage_no": 1)",
            R"("id": 1201, "world_id": 1, "difficulty": 1, "stage_no": 1)",
            R"("id": 3001, "world_id": 3, "difficulty": 2, "stage_no": 1, "event_point": 5)",
        });
        SetNow(Utc(2026, 5, 10, 12));
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        _user->velmorData = std::make_shared<Api::VelmorApiData>();
        _user->velmorData->id = 8;
        _user->velmorData->velmorId = 1;
        _user->velmorData->startTime = Utc(2026, 5, 1);
        _user->velmorData->endTime = Utc(2026, 6, 1);
        _user->velmorData->shopEndTime = Utc(2026, 6, 1);
        MissionAnnouncementQueue::OnShowRequested.AddListener(_receiver, [this] { ++_showRequests; });
    }

    // Declared before _receiver so that it outlives it; the listener increments this counter.
    int32_t _showRequests = 0;

private:
    Lifetime _receiver;
};

TEST_F(VelmorCountingTest, EachGameEventCountsItsOwnType) {
    using Type = VelmorMissionType;
    struct Case {
        const char* what;
        std::function<void(UserData&)> count;
        std::optional<Type> type;  // none: nothing is counted
        int32_t amount;
        // Whether the call itself must ask for the announcement to be shown, exactly once if so.
        bool toast;
    };
    // Calls without an amount, such as login and ranking, count 1; the others count the number
    // passed in, so three skips give 3 and 250 coins give 250. The stage, coin rush and enemy rows
    // expect no toast, while the rest do.
    const Case cases[] = {
        {"login", [](UserData& u) { AddLoginMissionProgress(u); }, Type::LOGIN_COUNT, 1, true},
        {"coin rush", [](UserData& u) { AddCoinRushClearMissionProgress(u, 9001, 1); }, Type::COIN_RUSH_PLAY_COUNT, 1,
         false},
        {"normal skips", [](UserData& u) { AddStageClearMissionProgress(u, 1101, false, 3); },
         Type::NORMAL_STAGE_CLEAR_COUNT, 3, false},
        {"hard", [](UserData& u) { AddStageClearMissionProgress(u, 1201, false, 1); }, Type::HARD_STAGE_CLEAR_COUNT, 1,
         false},
        {"extra level of a hard stage", [](UserData& u) { AddStageClearMissionProgress(u, 1201, true, 1); },
         Type::EX_STAGE_CLEAR_COUNT, 1, false},
        {"event stage", [](UserData& u) { AddStageClearMissionProgress(u, 3001, false, 1); }, std::nullopt, 0, false},
        {"enemies", [](UserData& u) { AddEnemyDestroyMissionProgress(u, 37); }, Type::ENEMY_DESTROY_COUNT, 37, false},
        {"ranking", [](UserData& u) { AddRankingStagePlayCountMissionProgress(u); }, Type::RANKING_BATTLE_PLAY_COUNT, 1,
         true},
        {"coin bank coins", [](UserData& u) { AddCoinBankGetMissionProgress(u, 250); }, Type::COIN_BANK_GET_COUNT, 250,
         true},
        {"stamina heal", [](UserData& u) { AddStaminaHealMissionProgress(u, 1); }, Type::STAMINA_HEAL_COUNT, 1, true},
        {"levels gained", [](UserData& u) { AddTowerLevelUpMissionProgress(u, 4); }, Type::TOWER_LEVEL_UP_COUNT, 4,
         true},
        {"daily shop", [](UserData& u) { AddDailyShopByMissionProgress(u, 2); }, Type::DAILY_SHOP_BUY_COUNT, 2, true},
        {"awakening", [](UserData& u) { AddTowerRarityUpMissionProgress(u, 1); }, Type::TOWER_RARITY_UP_COUNT, 1, true},
        {"gacha results", [](UserData& u) { AddGachaPullMissionProgress(u, 10); }, Type::GACHA_PULL_COUNT, 10, true},
    };
    for (const auto& each : cases) {
        // The list is rebuilt from the table for each case, so progress from the case before
        // cannot be taken for this one's.
        _user->velmorMissionInfo.clear();
        for (const auto& row : VelmorMissionDataHolder::Instance().FindAll()) {
            Api::VelmorMission mission;
            mission.velmorMissionId = row->id;
            mission.type = row->type;
            _user->velmorMissionInfo.push_back(mission);
        }
        // Reset just before the call, so only requests made by the call are counted.
        _showRequests = 0;

        each.count(*_user);

        for (const auto& mission : _user->velmorMissionInfo) {
            // With no type set, as for the event stage, this is false for every mission, so all of
            // them must stay at 0.
            const bool counted = each.type.has_value() && mission.type == static_cast<int32_t>(*each.type);
            // Every mission is checked, not just the expected one, so a call that also counted a
            // second type would fail.
            EXPECT_EQ(mission.progress, counted ? each.amount : 0) << each.what << ", type " << mission.type;
        }
        EXPECT_EQ(_showRequests, each.toast ? 1 : 0) << each.what;
    }
}

}  // namespace
}  // namespace Vesk
