// The marks on mission buttons: the can-receive badge follows the user's missions once, and the limited-missions mark
// hides only itself, never the button that carries it.

#include <gtest/gtest.h>

#include "api/MissionApiService.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/master/MissionTables.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "events/mission/MissionButtonMarks.h"
#include "framework/GameManager.h"
#include "framework/StaticRoutineRunner.h"
#include "harness/GameSession.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;

// Gives each test a signed-up account past the tutorial, with the main scene open and a canvas of
// its own to hold the marks.
class MissionMarksTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().OpenMainScene());
        // Created after the main scene has opened; the badges and marks under test are
        // instantiated beneath it.
        _canvas = &Node::Create("MarksCanvas");
        _canvas->AddComponent<Canvas>();
    }

    Node* _canvas = nullptr;
};

// Each mission state gets a newly instantiated badge, because a badge settles its visibility once
// and an earlier instance would not show the new state.
TEST_F(MissionMarksTest, CanReceiveBadgeShowsExactlyWhenAMissionIsClearedAndNotReceived) {
    auto user = UserData::Instance();
    ASSERT_NE(user, nullptr);
    auto call = NetworkService::MissionApiService::MissionShow(*GameManager::Instance()->networkManager());
    // The result is held separately because the routine is moved out of the call on the next line;
    // the test polls this handle while the routine runs.
    const auto outcome = call.result;
    StaticRoutineRunner::StartStaticRoutine(std::move(call.routine));
    // Stepping the driver is what advances the routine. Success is read only after it has stopped
    // running.
    ASSERT_TRUE(driver().StepUntil([&] { return !outcome->IsRunning(); }, 10));
    ASSERT_TRUE(outcome->IsSuccess());
    // A reference into the user's own list, so the edits made below are what the badges read.
    auto& daily = MissionDataLogic::GetDailyMissionList(*user);
    ASSERT_FALSE(daily.empty()) << "a new account holds daily missions";
    // Progress is cleared in all four categories, since one finished mission in any of them could
    // show the badge and spoil the hidden case.
    for (const auto category :
         {MissionDataLogic::MissionCategory::Daily, MissionDataLogic::MissionCategory::Normal,
          MissionDataLogic::MissionCategory::EventDaily, MissionDataLogic::MissionCategory::EventNormal}) {
        for (auto& mission : MissionDataLogic::GetMissionList(*user, category)) {
            mission.progress = 0;
        }
    }
    auto& none = Instantiate<MissionCanReceiveBadgeScript>("Events/MissionCanReceiveBadge", _canvas);
    driver().Step(2);
    EXPECT_FALSE(none.GetNode().ActiveSelf());

    // Cleared but already received counts for nothing; cleared and not received shows the badge.
    auto& mission = daily.front();
    const auto row = MissionDataHolder::Instance().Find(mission.id);
    // Progress is set exactly to the target, the lowest value that counts as cleared.
    mission.progress = row->target_number;
    mission.received = true;
    auto& received = Instantiate<MissionCanReceiveBadgeScript>("Events/MissionCanReceiveBadge", _canvas);
    driver().Step(2);
    EXPECT_FALSE(received.GetNode().ActiveSelf());

    // Only the received flag changes from the previous case, so the different outcome comes from
    // it alone.
    mission.received = false;
    auto& receivable = Instantiate<MissionCanReceiveBadgeScript>("Events/MissionCanReceiveBadge", _canvas);
    driver().Step(2);
    EXPECT_TRUE(receivable.GetNode().ActiveSelf());
    // It does not follow later changes.
    mission.received = true;
    // Frames are run after the change so that a badge which did follow the user's missions would
    // have had time to hide.
    driver().Step(2);
    EXPECT_TRUE(receivable.GetNode().ActiveSelf());
}

TEST_F(MissionMarksTest, LimitedMarkHidesOnlyTheMark) {
    auto& mark = Instantiate<MissionButtonScript>("Events/MissionLimitedMark", _canvas);
    driver().Step(2);
    EXPECT_TRUE(mark.GetNode().ActiveSelf());
    // The expected visibility is worked out from the held event, so the test fits whichever event
    // is running. With no event or no type row, the mark must be hidden.
    const auto event = UserDataLogic::GetHeldEventData(*UserData::Instance(), Clock::NowUnixMilliseconds());
    const auto type = event != nullptr ? EventTypeHolder::Instance().Find(event->eventTypeId, nullptr) : nullptr;
    EXPECT_EQ(mark._limitedImage->ActiveSelf(), type != nullptr && type->has_limited_mission);
}

}  // namespace
}  // namespace Vesk
