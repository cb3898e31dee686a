/*
 * Checks how frame time turns into fixed steps and waits, and that a run can be repeated exactly.
 * StepCounter counts the fixed steps it gets and can also write a trace; the tests feed frames to
 * the engine and compare counts or traces. Time and its scale belong to the engine as a whole, so
 * the cases that depend on them call Reset first and set the scale after it.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/StringExtension.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace Vesk {
namespace {

using Testing::EngineTest;

class StepCounter : public Component {
public:
    int steps = 0;
    // Optional: with null the component just counts. The vector belongs to whoever sets the
    // pointer.
    std::vector<std::string>* trace = nullptr;

protected:
    void OnFixedStep() override {
        ++steps;
        // Within a fixed step the delta is the step's own length whatever the time scale; the
        // scale changes how many steps run, not how long one is.
        EXPECT_DOUBLE_EQ(Time::DeltaTime(), Time::FIXED_STEP);
        if (trace != nullptr) {
            trace->push_back("step " + std::to_string(Time::FrameCount()));
        }
    }
    void OnFrame() override {
        if (trace != nullptr) {
            trace->push_back("frame " + std::to_string(Time::FrameCount()) + " dt " +
                             std::to_string(Time::DeltaTime()));
        }
    }
};

class TimeTest : public EngineTest {};

TEST_F(TimeTest, TheTimeScaleSetsHowManyFixedStepsRun) {
    struct Case {
        double scale;
        double frameSeconds;
        int frames;
        int steps;
    };
    // The count is scaled time divided by the step of 0.02 seconds: 60 frames of 1/60 at scale 2.5
    // make 2.5 seconds, so 125 steps. The 5 second hitch is cut to 0.25, which holds 12.5 steps,
    // and 12 run.
    const std::vector<Case> cases{
        {0.0, 1.0 / 60.0, 60, 0}, {1.0, 1.0 / 60.0, 60, 50},  {2.5, 1.0 / 60.0, 60, 125}, {1.0, 0.02, 10, 10},
        {0.5, 0.02, 10, 5},       {4.0, 1.0 / 30.0, 30, 200}, {1.0, 5.0, 1, 12},  // a hitch catches up a quarter second
                                                                                  // at most
    };
    for (const Case& each : cases) {
        SCOPED_TRACE("scale " + std::to_string(each.scale) + ", frame " + std::to_string(each.frameSeconds));
        Engine::Instance().Reset({});
        Time::SetTimeScale(each.scale);
        auto& counter = Node::Create("Counter").AddComponent<StepCounter>();
        Frames(each.frames, each.frameSeconds);
        EXPECT_EQ(counter.steps, each.steps);
        // Real time follows neither the scale nor the catch-up limit, so the hitch case still
        // expects the full 5 seconds.
        EXPECT_NEAR(Time::RealTime(), each.frames * each.frameSeconds, 1e-9);
    }
}

TEST_F(TimeTest, DebugLinesCarryTheFrameBeingRun) {
    Frames(3);
    ASSERT_GT(Time::FrameCount(), 0);
    EXPECT_EQ(Log::FrameCount(), Time::FrameCount());
    EXPECT_EQ(StringExtension::LogFrameCount("sent"), "<b>[" + std::to_string(Time::FrameCount()) + "]</b>sent");
}

TEST_F(TimeTest, FixedStepWaitsCountSteps) {
    struct Case {
        double seconds;
        int steps;
    };
    // A wait is rounded up to whole steps: 0.05 / 0.02 is 2.5 and takes 3, while 0.06 takes
    // exactly 3 and must not slip to 4. Zero and negative times end without a step.
    for (const Case each : {Case{0.0, 0}, Case{-1.0, 0}, Case{0.02, 1}, Case{0.05, 3}, Case{0.06, 3}, Case{3.0, 150}}) {
        SCOPED_TRACE(each.seconds);
        Engine::Instance().Reset({});
        auto& counter = Node::Create("Counter").AddComponent<StepCounter>();
        // Tells a wait that never finished from one that finished after 0 steps.
        int stepsWhenDone = -1;
        // The pointers come in as parameters because a coroutine copies those into its own frame,
        // whereas captures would stay in the lambda object.
        auto wait = [](double seconds, StepCounter* counter, int* done) -> Routine<> {
            co_await FixedStepWaitUtil::WaitForFixedStepSeconds(seconds);
            *done = counter->steps;
        };
        counter.StartRoutine(wait(each.seconds, &counter, &stepsWhenDone));
        Frames(200);
        EXPECT_EQ(stepsWhenDone, each.steps);
    }
    // A paused game does not move them.
    Engine::Instance().Reset({});
    Time::SetTimeScale(0.0);
    auto& host = Node::Create("Host").AddComponent<StepCounter>();
    bool done = false;
    auto wait = [](bool* done) -> Routine<> {
        co_await FixedStepWaitUtil::WaitForFixedStep();
        *done = true;
    };
    host.StartRoutine(wait(&done));
    Frames(50);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1.0);
    Frames(1);
    EXPECT_TRUE(done);
}

std::vector<std::string> RunScenario() {
    Engine::Instance().Reset({});
    std::vector<std::string> trace;
    Node& node = Node::Create("Node");
    auto& counter = node.AddComponent<StepCounter>();
    counter.trace = &trace;
    auto routine = [](std::vector<std::string>* trace, Node* node) -> Routine<> {
        // The scale alternates between 2.5 and 0.5 and ends on 2.5, so the waits and the tween in
        // game time are exercised at changing speeds.
        for (int i = 0; i < 5; ++i) {
            co_await WaitSeconds{0.03};
            trace->push_back("waited at " + std::to_string(Time::GameTime()));
            Time::SetTimeScale(i % 2 == 0 ? 2.5 : 0.5);
        }
        co_await Tween::Move(*node, {10.0F, 0.0F, 0.0F}, 0.1)
            .SetGameTime()
            .SetEase(Ease::InOutSine)
            .OnUpdate([trace, node] { trace->push_back("x " + std::to_string(node->transform.position.x)); });
    };
    counter.StartRoutine(routine(&trace, &node));
    // Uneven frames, from far below one fixed step to more than two, make the number of steps per
    // frame vary. The six lengths repeat ten times.
    const double frames[] = {0.016, 0.017, 0.033, 0.016, 0.05, 0.001};
    for (int i = 0; i < 60; ++i) {
        Engine::Instance().Step(frames[i % 6]);
    }
    return trace;
}

TEST_F(TimeTest, TheSameInputGivesTheSameRun) {
    const auto first = RunScenario();
    const auto second = RunScenario();
    // Keeps two empty or broken-off traces from passing as equal.
    EXPECT_GT(first.size(), 100U);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace Vesk
