/*
 * Runs the mission rules against a small set of stages, missions and one player's lists. A game
 * event goes in through one of the Add functions, which raises the progress of matching missions
 * in the lists on UserData and puts moved missions into MissionAnnouncementQueue; the tests then
 * read back the lists, the queue and the number of show requests. The clock is set by hand,
 * because the daily lists and the event tabs depend on it. The last suite follows rewards from a
 * mission row through MissionToRewardData and ReceiveMissionReward into the player's holdings.
 */
#include <functional>

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "data/api/KeptRecords.h"
#include "data/master/ItemTables.h"
#include "data/master/MissionTables.h"
#include "data/master/StageTables.h"
#include "data/user/MissionDataLogic.h"

namespace Vesk {
namespace {

using namespace MissionDataLogic;
using Testing::LoadSettings;
using Testing::LoadTable;
using Testing::Utc;

// Stages: 1101 and 1102 normal, 1201 hard, 3001 an event stage of another difficulty, 3002 the same without
// event points, 3003 an event stage of normal difficulty, as the event worlds have them, 6007 the stage that opens
// the extra mode.
void LoadStages() {
    LoadTable<WorldDataHolder>({R"("id": 1, "type": 0)", R"("id": 3, "type": 3)", R"("id": 6, "type": 0)"});
    LoadTable<StageDataHolder>({
        R"("id": 1101, "world_id": 1, "difficulty": 0, "stage_no": 1)",
        R"("id": 1102, "world_id": 1, "difficulty": 0, "stage_no": 2)",
        R"("id": 1201, "world_id": 1, "difficulty": 1, "stage_no": 1)",
        R"("id": 3001, "world_id": 3, "difficulty": 2, "stage_no": 1, "event_point": 5)",
        R"("id": 3002, "world_id": 3, "difficulty": 2, "stage_no": 2)",
        R"("id": 3003, "world_id": 3, "difficulty": 0, "stage_no": 3, "event_point": 5)",
        R"("id": 6007, "world_id": 6, "difficulty": 0, "stage_no": 7)",
    });
    // Stage 9001 has no row in the stage table above; the coin rush case counts its clears by this
    // id.
    LoadTable<CoinRushDataHolder>({R"("id": 1, "stage_id": 9001)"});
}

// Holds a player past the tutorial, with missions already sent by the server and no progress made.
// Tests change single parts of this state, so a new mission row or list entry here can alter the
// expected lists of several tests, above all those of the tab test.
class MissionRulesTest : public Testing::RulesTest {
protected:
    MissionRulesTest() {
        // The game day turns at hour 4, which the date change test relies on.
        LoadSettings({{"change_date_hour", 4}, {"coin_rush_enabled", 1}});
        LoadStages();
        // The type decides which game event counts a mission, and param can narrow it to one
        // stage, as in row 3. Rows of category 1 go into the daily list below, 2 into the event
        // daily list, 8 into the normal list and 9 into the event normal list. Rows 12 and 14 are
        // in the table but in none of the lists, so they stand for missions the server did not
        // send.
        LoadTable<MissionDataHolder>({
            R"("id": 1, "category": 1, "type": 1, "target_number": 3)",
            R"("id": 2, "category": 8, "type": 52, "target_number": 10)",
            R"("id": 3, "category": 8, "type": 53, "target_number": 1, "param": 1102)",
            R"("id": 4, "category": 8, "type": 1, "target_number": 1, "param": 5)",
            R"("id": 5, "category": 2, "type": 90, "target_number": 100)",
            R"("id": 6, "category": 9, "type": 20, "target_number": 2, "is_limited": true)",
            R"("id": 7, "category": 9, "type": 20, "target_number": 2, "category_label_id": 2)",
            R"("id": 8, "category": 8, "type": 56, "target_number": 1)",
            R"("id": 9, "category": 8, "type": 2, "target_number": 5, "required_mission_id": 2)",
            R"("id": 10, "category": 8, "type": 55, "target_number": 1, "param": 1102)",
            R"("id": 11, "category": 8, "type": 5, "target_number": 1, "category_label_id": 3)",
            R"("id": 12, "category": 8, "type": 1, "target_number": 1, "category_label_id": 3)",
            R"("id": 13, "category": 1, "type": 6, "target_number": 1)",
            R"("id": 14, "category": 8, "type": 5, "target_number": 1)",
            R"("id": 15, "category": 8, "type": 3, "target_number": 9)",
            R"("id": 16, "category": 8, "type": 7, "target_number": 9)",
            R"("id": 17, "category": 8, "type": 50, "target_number": 9)",
            R"("id": 18, "category": 8, "type": 51, "target_number": 9)",
            R"("id": 19, "category": 8, "type": 54, "target_number": 9)",
        });
        // The two event types differ in whether limited missions such as row 6 may be shown.
        LoadTable<EventTypeHolder>(
            {R"("id": 1, "has_limited_mission": false)", R"("id": 2, "has_limited_mission": true)"});
        SetNow(Utc(2026, 5, 10, 12));
        // Taken after SetNow, so the last check falls on the current game day. With an older time,
        // the first read of a daily mission would reset the daily lists in the middle of a test.
        _user->lastDailyMissionGetTime = Clock::UtcNow();
        // Before this phase most progress calls count nothing, so the other tests need the
        // tutorial to be complete.
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        _user->dailyMissionInfo = {Mission(1, 0), Mission(13, 0)};
        _user->missionInfo = {Mission(2, 0),  Mission(3, 0),  Mission(4, 0),  Mission(8, 0),
                              Mission(9, 0),  Mission(10, 0), Mission(11, 0), Mission(15, 0),
                              Mission(16, 0), Mission(17, 0), Mission(18, 0), Mission(19, 0)};
        _user->eventDailyMissionInfo = {Mission(5, 0)};
        _user->eventNormalMissionInfo = {Mission(6, 0), Mission(7, 0)};
        _showRequests = 0;
        OnShowRequestedCount();
    }

    static Api::Mission Mission(int32_t id, int32_t progress, bool received = false) {
        Api::Mission mission;
        mission.id = id;
        mission.progress = progress;
        mission.received = received;
        return mission;
    }

    // Counts how often the queue asks for the toast to be shown. The listener captures this, so it
    // is registered against _receiver, a member that goes away together with the fixture.
    void OnShowRequestedCount() {
        MissionAnnouncementQueue::OnShowRequested.AddListener(_receiver, [this] { ++_showRequests; });
    }

    // Replaces the event held with one that runs through May 2026, which includes the fixture's
    // time of 10 May. The shop closes one day after the event ends, so the two limits can be told
    // apart. The event missions are not touched.
    void HoldEvent(int32_t eventTypeId) {
        _user->eventData = std::make_shared<Api::EventData>();
        _user->eventData->id = 77;
        _user->eventData->eventTypeId = eventTypeId;
        _user->eventData->startTime = Utc(2026, 5, 1);
        _user->eventData->endTime = Utc(2026, 6, 1);
        _user->eventData->shopEndTime = Utc(2026, 6, 2);
    }

    // Keeps the order of the rows, which the tab test compares too.
    std::vector<int32_t> Ids(const std::vector<MissionRow>& rows) const {
        std::vector<int32_t> ids;
        ids.reserve(rows.size());
        for (const auto& row : rows) {
            ids.push_back(row->id);
        }
        return ids;
    }

    int32_t _showRequests = 0;

private:
    // Declared after _showRequests and therefore destroyed before it, since members are destroyed
    // in reverse order.
    Lifetime _receiver;
};

TEST_F(MissionRulesTest, EachGameEventCountsTheSentUnfinishedMissionsOfItsType) {
    // One call and its expected effect on one mission. The mission is set to startProgress before
    // the call, and toast tells whether the call must also ask for the queue to be shown.
    struct Case {
        const char* what;
        std::function<void(UserData&)> count;
        int32_t missionId;
        int32_t startProgress;
        int32_t endProgress;
        bool toast;
    };
    // Several cases share a call and look at different missions: stage 3003 counts for both
    // mission 7 and mission 1, while 1201 counts for 9 but not for 1. The target is checked before
    // adding and does not cap the sum: with a target of 3, a start of 2 plus 5 clears gives 7,
    // while a start of 3 stays at 3. Mission 9 is counted although the mission it requires is
    // unfinished, so progress does not wait for a mission to open.
    const Case cases[] = {
        {"normal stage", [](UserData& u) { AddStageClearMissionProgress(u, 1101, 1); }, 1, 0, 1, false},
        {"skips count as many clears", [](UserData& u) { AddStageClearMissionProgress(u, 1102, 2); }, 1, 0, 2, false},
        {"hard stage", [](UserData& u) { AddStageClearMissionProgress(u, 1201, 1); }, 9, 0, 1, false},
        {"hard stage is not a normal clear", [](UserData& u) { AddStageClearMissionProgress(u, 1201, 1); }, 1, 0, 0,
         false},
        {"event stage", [](UserData& u) { AddStageClearMissionProgress(u, 3001, 1); }, 7, 0, 1, false},
        {"normal event stage counts for the event", [](UserData& u) { AddStageClearMissionProgress(u, 3003, 1); }, 7, 0,
         1, false},
        {"normal event stage is a normal clear too", [](UserData& u) { AddStageClearMissionProgress(u, 3003, 1); }, 1,
         0, 1, false},
        {"stage of another difficulty without points", [](UserData& u) { AddStageClearMissionProgress(u, 3002, 1); }, 7,
         0, 0, false},
        {"world clear of its stage", [](UserData& u) { AddWorldClearMissionProgress(u, 1102); }, 3, 0, 1, false},
        {"world clear of another stage", [](UserData& u) { AddWorldClearMissionProgress(u, 1101); }, 3, 0, 0, false},
        {"a stage-clear row with a parameter is never counted",
         [](UserData& u) { AddStageClearMissionProgress(u, 1101, 1); }, 4, 0, 0, false},
        {"progress may pass the target", [](UserData& u) { AddStageClearMissionProgress(u, 1101, 5); }, 1, 2, 7, false},
        {"a finished mission is skipped", [](UserData& u) { AddStageClearMissionProgress(u, 1101, 1); }, 1, 3, 3,
         false},
        {"tower level-up asks for the toast", [](UserData& u) { AddTowerLevelupCountMissionProgress(u); }, 11, 0, 1,
         true},
        {"event points count their amount", [](UserData& u) { AddEventPointGetCountMissionProgress(u, 40); }, 5, 0, 40,
         true},
        {"no event points count nothing", [](UserData& u) { AddEventPointGetCountMissionProgress(u, 0); }, 5, 0, 0,
         false},
        {"beginner mission of its stage", [](UserData& u) { AddBeginnerMissionProgress(u, 1102); }, 10, 0, 1, false},
        {"clear rank rises by the rank gained", [](UserData& u) { AddStageClearResultCountMissionProgress(u, 2); }, 2,
         0, 2, false},
        {"watched video", [](UserData& u) { AddWatchAdCountMissionProgress(u); }, 13, 0, 1, true},
        {"ranking battle", [](UserData& u) { AddRankingStagePlayCountMissionProgress(u); }, 15, 0, 1, false},
        {"coin rush", [](UserData& u) { AddCoinRushClearMissionProgress(u, 9001, 2); }, 16, 0, 2, false},
        {"tower added", [](UserData& u) { AddTowerGetCountMissionProgress(u); }, 17, 0, 1, false},
        {"tower awakened", [](UserData& u) { AddTowerAwakeCountMissionProgress(u); }, 18, 0, 1, true},
        {"album completed", [](UserData& u) { AddAlbumComepleteCountMissionProgress(u); }, 19, 0, 1, true},
    };
    for (const auto& each : cases) {
        // Sets back the missions in the four lists, since one call can move several missions and
        // their progress would carry over into later cases.
        for (auto* list : {&_user->dailyMissionInfo, &_user->missionInfo, &_user->eventDailyMissionInfo,
                           &_user->eventNormalMissionInfo}) {
            for (auto& mission : *list) {
                mission.progress = mission.id == each.missionId ? each.startProgress : 0;
            }
        }
        // An entry left from an earlier case on the same mission would make an unmoved mission
        // look queued.
        MissionAnnouncementQueue::Clear();
        _showRequests = 0;

        each.count(*_user);

        EXPECT_EQ(GetMissionProgress(*_user, each.missionId), each.endProgress) << each.what;
        const bool moved = each.endProgress != each.startProgress;
        const auto queued = QueuedMissionIds();
        // Looks for the one mission instead of comparing the whole queue, because a call may queue
        // others as well. It must be queued exactly when its progress changed.
        EXPECT_EQ(std::ranges::find(queued, each.missionId) != queued.end(), moved) << each.what;
        // Being queued and being shown are separate: a stage clear queues its mission without a
        // request, while a tower level-up makes exactly one.
        EXPECT_EQ(_showRequests, each.toast ? 1 : 0) << each.what;
    }
}

TEST_F(MissionRulesTest, AMissionMovesOnceIntoTheToastQueueAndOnlyWhenTheServerSentIt) {
    _user->dailyMissionInfo = {Mission(1, 2)};
    // The first call takes the mission from 2 to 7, past its target of 3. The second finds it
    // finished and leaves it alone, so the progress is 7 and not 12, and the queue holds one
    // entry.
    AddStageClearMissionProgress(*_user, 1101, 5);
    AddStageClearMissionProgress(*_user, 1101, 5);
    EXPECT_EQ(GetMissionProgress(*_user, 1), 7);
    EXPECT_EQ(QueuedMissionIds(), std::vector<int32_t>{1});
    EXPECT_FALSE(MissionAnnouncementQueue::Entries().front().isVelmorMission);

    // Row 12 is a stage-clear mission the server did not send.
    EXPECT_EQ(GetMissionProgress(*_user, 12), 0);
    // An id that neither the table nor the lists know gives a null pointer here and a progress of
    // 0 below, not an exception.
    EXPECT_EQ(GetMissionInfo(*_user, 999), nullptr);
    EXPECT_EQ(GetMissionProgress(*_user, 999), 0);
}

TEST_F(MissionRulesTest, DuringTheTutorialOnlyTheClearRankCountsAndNothingIsAnnounced) {
    _user->tutorialPhase.SetValue(TutorialPhase::_69_PLAYER_CONFIRM_STAGE_CLEAR_RESULT);
    AddStageClearMissionProgress(*_user, 1101, 1);
    AddWorldClearMissionProgress(*_user, 1102);
    AddTowerLevelupCountMissionProgress(*_user);
    // The clear rank is the one count that gets through in this phase: mission 2 rises by the 3
    // ranks gained.
    AddStageClearResultCountMissionProgress(*_user, 3);

    EXPECT_EQ(GetMissionProgress(*_user, 1), 0);
    EXPECT_EQ(GetMissionProgress(*_user, 3), 0);
    EXPECT_EQ(GetMissionProgress(*_user, 11), 0);
    EXPECT_EQ(GetMissionProgress(*_user, 2), 3);
    // Mission 2 did move, yet it is not queued either, so the tutorial holds back announcements
    // even for progress that counts.
    EXPECT_TRUE(MissionAnnouncementQueue::Entries().empty());
    EXPECT_EQ(_showRequests, 0);
}

TEST_F(MissionRulesTest, TheDailyListsStartAfreshAtTheFirstCheckOfANewGameDay) {
    // Gives each list progress and a received flag, so a reset has both to take back. It runs
    // again before each check because an earlier reset leaves zeros behind.
    const auto progressed = [&] {
        _user->dailyMissionInfo = {Mission(1, 2, true)};
        _user->eventDailyMissionInfo = {Mission(5, 30, true)};
        _user->missionInfo = {Mission(2, 4, true)};
    };
    // True when both daily lists have lost their progress and their received flag; a reset of just
    // one list or one field does not pass.
    const auto dailyReset = [&] {
        return _user->dailyMissionInfo[0].progress == 0 && !_user->dailyMissionInfo[0].received &&
               _user->eventDailyMissionInfo[0].progress == 0 && !_user->eventDailyMissionInfo[0].received;
    };

    // A check that was never made counts as an earlier game day.
    _user->lastDailyMissionGetTime = Timestamp::MinValue();
    progressed();
    CheckDateChange(*_user);
    EXPECT_TRUE(dailyReset());
    // The check also stores its own time, which the following steps are measured against.
    EXPECT_EQ(_user->lastDailyMissionGetTime.ToUnixMilliseconds(), Utc(2026, 5, 10, 12));

    // The game day turns at 04:00 UTC, not at midnight.
    progressed();
    // 03:59 on 11 May still belongs to the game day of 10 May, the day of the last check, so
    // nothing is reset. One minute later a new game day has begun.
    SetNow(Utc(2026, 5, 11, 3, 59));
    CheckDateChange(*_user);
    EXPECT_FALSE(dailyReset());
    SetNow(Utc(2026, 5, 11, 4, 0));
    CheckDateChange(*_user);
    EXPECT_TRUE(dailyReset());
    // The reset keeps the missions in the list and clears their state, and the normal missions
    // keep both progress and flag.
    EXPECT_EQ(_user->dailyMissionInfo.size(), 1U);
    EXPECT_EQ(_user->missionInfo[0].progress, 4);
    EXPECT_TRUE(_user->missionInfo[0].received);

    // Reading a daily mission runs the check too.
    progressed();
    SetNow(Utc(2026, 5, 12, 4, 0));
    // The stored progress is 2, so a result of 0 comes from a reset made during this read. Reading
    // a progress can therefore change the player's lists.
    EXPECT_EQ(GetMissionProgress(*_user, 1), 0);
}

// Rows are ordered by category_label_id from high to low and then by id, which puts row 11 with
// label 3 ahead of row 2. Rows 12 and 14 are absent because they were not sent. Row 9 is listed
// although the mission it requires is unfinished.
TEST_F(MissionRulesTest, ATabShowsTheSentMissionsItsEventAndModeAllow) {
    // Higher labels first; the crown row only once the extra mode is open.
    EXPECT_EQ(Ids(GetDisplayMission(*_user, MissionCategory::Normal)),
              (std::vector<int32_t>{11, 2, 3, 4, 9, 10, 15, 16, 17, 18, 19}));
    // Clearing this stage opens the extra mode, and row 8 takes its place by id between 4 and 9.
    _user->clearStages[6007] = 3;
    EXPECT_EQ(Ids(GetDisplayMission(*_user, MissionCategory::Normal)),
              (std::vector<int32_t>{11, 2, 3, 4, 8, 9, 10, 15, 16, 17, 18, 19}));
    EXPECT_EQ(Ids(GetDisplayMission(*_user, MissionCategory::Daily)), (std::vector<int32_t>{1, 13}));

    // Event tabs stay empty with no event held, whatever the lists hold.
    EXPECT_TRUE(GetDisplayMission(*_user, MissionCategory::EventDaily).empty());
    EXPECT_TRUE(GetDisplayMission(*_user, MissionCategory::EventNormal).empty());

    // Event type 1 has no limited missions, so the limited row 6 stays hidden and the event normal
    // tab shows row 7 alone.
    HoldEvent(1);
    EXPECT_EQ(Ids(GetDisplayMission(*_user, MissionCategory::EventDaily)), std::vector<int32_t>{5});
    EXPECT_EQ(Ids(GetDisplayMission(*_user, MissionCategory::EventNormal)), std::vector<int32_t>{7});
    HoldEvent(2);
    // Type 2 lets row 6 in. It follows row 7, whose label 2 ranks above a row without a label.
    EXPECT_EQ(Ids(GetDisplayMission(*_user, MissionCategory::EventNormal)), (std::vector<int32_t>{7, 6}));

    // After the event's end the tabs empty again.
    SetNow(Utc(2026, 6, 1));
    // The time now equals endTime, so the end itself no longer belongs to the event. The shop is
    // open for another day, which does not keep the tab filled.
    EXPECT_TRUE(GetDisplayMission(*_user, MissionCategory::EventNormal).empty());
}

TEST_F(MissionRulesTest, ReceivingMarksMissionsAndTheCountsFollow) {
    _user->missionInfo = {Mission(2, 10), Mission(3, 1), Mission(9, 0), Mission(11, 0)};
    // Missions 2 and 3 stand at 10 of 10 and 1 of 1, so two rewards are waiting; 9 and 11 have no
    // progress.
    EXPECT_EQ(CanReceiveRewardMissionCount(*_user, MissionCategory::Normal), 2);
    EXPECT_TRUE(IsNotReceiveClearedMission(*_user, 2));
    EXPECT_FALSE(IsNotReceiveClearedMission(*_user, 9));

    // Id 999 is in no list and is passed over without disturbing the marking of mission 2.
    AddReceivedRewardMissions(*_user, {2, 999});
    EXPECT_TRUE(IsReceivedRewardMission(*_user, 2));
    EXPECT_FALSE(IsNotReceiveClearedMission(*_user, 2));
    EXPECT_EQ(CanReceiveRewardMissionCount(*_user, MissionCategory::Normal), 1);
    EXPECT_EQ(ReceivedRewardMissionCount(*_user, MissionCategory::Normal), 1);
    // Receiving the reward leaves the mission cleared, so cleared and waiting for its reward are
    // two different answers.
    EXPECT_TRUE(IsClearedMission(*_user, 2));
    EXPECT_FALSE(IsClearedMission(*_user, 9));
}

TEST_F(MissionRulesTest, OpeningAndTheBeginnerLockFollowEarlierProgress) {
    _user->missionInfo = {Mission(2, 9), Mission(9, 0), Mission(10, 0)};
    EXPECT_TRUE(IsOpendMission(*_user, 2));
    // Row 9 requires mission 2, which has a target of 10 and stands at 9. At 10 it opens, without
    // the reward of mission 2 having been received.
    EXPECT_FALSE(IsOpendMission(*_user, 9));
    _user->missionInfo[0].progress = 10;
    EXPECT_TRUE(IsOpendMission(*_user, 9));

    // Beginner row 10 waits for stage 1101, the one before its stage.
    EXPECT_TRUE(IsLockBeginnerMission(*_user, 10));
    _user->clearStages[1101] = 1;
    EXPECT_FALSE(IsLockBeginnerMission(*_user, 10));
    // Row 9 is no beginner mission, so the lock does not apply to it.
    EXPECT_FALSE(IsLockBeginnerMission(*_user, 9));
}

// Loads the item rows whose limits cap what the player can hold. The amounts in the unique item
// test stay well below 50, so no limit plays a part there.
class MissionRewardTest : public Testing::RulesTest {
protected:
    MissionRewardTest() {
        LoadTable<ItemDataHolder>({
            R"("id": 1, "type": 0, "limit": 1000)",
            R"("id": 2, "type": 0, "limit": 1000)",
            R"("id": 3, "type": 0, "limit": 1000)",
            R"("id": 5, "type": 0, "limit": 1000)",
            R"("id": 7, "type": 0, "limit": 1000)",
            R"("id": 8, "type": 0, "limit": 50)",
            R"("id": 10, "type": 0, "limit": 50)",
            R"("id": 13, "type": 0, "limit": 50)",
        });
    }
};

TEST_F(MissionRewardTest, AMissionRowGivesItsRewardsInColumnOrder) {
    MissionData row;
    row.reward_jewel = 50;
    row.reward_coin = 0;
    row.reward_item_id = 3;
    row.reward_item_amount = 2;
    // The coin column is 0 and gives no entry. Item 3 turns into a kind of its own with id 0,
    // unlike item 10 below, which keeps its id.
    EXPECT_EQ(MissionToRewardData(row),
              (std::vector<ItemCountData>{{ItemType::FreeJewel, 0, 50}, {ItemType::HappyMedal, 0, 2}}));

    // Starts from an empty row, so no column is left from the first part. The amounts 1 to 6 all
    // differ, so two columns swapped by mistake would show.
    row = MissionData{};
    row.reward_jewel = 1;
    row.reward_coin = 2;
    row.reward_xp = 3;
    row.reward_stamina = 4;
    row.reward_ticket = 5;
    row.reward_item_id = 10;
    row.reward_item_amount = 6;
    EXPECT_EQ(MissionToRewardData(row), (std::vector<ItemCountData>{{ItemType::FreeJewel, 0, 1},
                                                                    {ItemType::Coin, 0, 2},
                                                                    {ItemType::Xp, 0, 3},
                                                                    {ItemType::Stamina, 0, 4},
                                                                    {ItemType::Gacha_Ticket, 0, 5},
                                                                    {ItemType::WimblerootAwakeItem, 10, 6}}));
    EXPECT_TRUE(MissionToRewardData(MissionData{}).empty());
}

TEST_F(MissionRewardTest, UniqueItemRewardsReachTheItemTheyName) {
    // The kinds held as unique items are filed under their own id; under id 0 the player would never see them.
    for (const int32_t kind : {8, 10, 13}) {
        MissionData row;
        row.reward_item_id = kind;
        row.reward_item_amount = 4;
        // Passes the converted list straight on, so the id chosen in the conversion decides where
        // the 4 items are filed.
        ReceiveMissionReward(*_user, {1}, MissionToRewardData(row), Clock::UtcNow());
        EXPECT_EQ(_user->uniqueItems[kind], 4) << kind;
    }
    EXPECT_FALSE(_user->uniqueItems.contains(0));
}

TEST_F(MissionRewardTest, ARewardPastItsLimitIsLeftToTheMailbox) {
    // From 990 a reward of 50 would reach 1040, past the limit of 1000, while the later 10 reaches
    // 1000 exactly.
    _user->coin.SetValue(990);
    ReceiveMissionReward(*_user, {1}, {{ItemType::Coin, 0, 50}, {ItemType::FreeJewel, 0, 20}, {ItemType::Coin, 0, 10}},
                         Clock::UtcNow());
    EXPECT_EQ(_user->coin.value(), 1000);
    // The jewels come after the coins that do not fit and still arrive, so one reward past its
    // limit does not stop the rest of the list.
    EXPECT_EQ(_user->freeJewel.value(), 20);
}

}  // namespace
}  // namespace Vesk
