/*
 * Checks how routines start, wait, pass on results and end. A routine does nothing until a
 * component starts it; it then runs to its first wait and is resumed by later engine frames, so
 * the tests alternate between stepping frames and reading logs or counters. A table measures the
 * frame in which each kind of wait is over, and the other tests end routines by exceptions, by
 * their own stop, and by the loss of their host. Scope guards inside the routines show when their
 * frames are torn down.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/scene/World.h"

namespace Vesk {
namespace {

using Testing::EngineTest;
using Testing::ScopeGuard;

class Host : public Component {
public:
    std::vector<std::string> log;
    int counter = 0;
};

/// Settles when told to; waited on by reference or through a shared pointer.
struct Flag {
    bool done = false;
    // What makes the type awaitable: a routine waiting on it goes on once this gives false.
    bool KeepWaiting() const { return !done; }
};

class RoutineTest : public EngineTest {
protected:
    Host& MakeHost(const std::string& name = "Host") { return Node::Create(name).AddComponent<Host>(); }
};

// `name` is taken by value so that it lives in the coroutine's frame across the wait; `host` is a
// bare pointer and must stay valid until the routine ends.
Routine<> Record(Host* host, std::string name) {
    host->log.push_back(name + " began");
    co_await NextFrame();
    host->log.push_back(name + " resumed");
}

TEST_F(RoutineTest, IsLazyUntilStartedAndThenRunsToItsFirstWait) {
    Host& host = MakeHost();
    Routine<> routine = Record(&host, "r");
    EXPECT_TRUE(host.log.empty()) << "making a routine runs nothing";
    const RoutineHandle handle = host.StartRoutine(std::move(routine));
    EXPECT_EQ(host.log, (std::vector<std::string>{"r began"})) << "starting runs it up to its first wait";
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"r began", "r resumed"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Each wait, started at frame 0 of a run of 0.02 s frames, and the frame in which it is over.
struct WaitCase {
    const char* name;
    double timeScale;
    std::function<Routine<>(Host*, std::shared_ptr<Flag>)> make;
    int64_t resumesAtFrame;
};

Routine<> WaitFrame(Host*, std::shared_ptr<Flag>) {
    co_await NextFrame();
}
// At normal speed each 0.02 s frame holds one fixed step, so two steps take two frames. At half
// speed a frame adds only 0.01 s of game time, a step comes every other frame, and the same wait
// takes four.
Routine<> WaitFixed(Host*, std::shared_ptr<Flag>) {
    co_await NextFixedStep();
    co_await NextFixedStep();
}
// 0.1 s is five frames of 0.02 s. At double speed a frame counts 0.04 s, and the third reaches
// 0.12 s.
Routine<> WaitGame(Host*, std::shared_ptr<Flag>) {
    co_await WaitSeconds{0.1};
}
// Runs at time scale 0, where a wait on game time would not end.
Routine<> WaitReal(Host*, std::shared_ptr<Flag>) {
    co_await WaitRealSeconds{0.1};
}
// The counter counts the tests: 1 when the wait begins, 2 in frame 1 and 3 in frame 2, where the
// wait ends. `WaitWhileCondition` is the same with the condition turned round.
Routine<> WaitCondition(Host* host, std::shared_ptr<Flag>) {
    co_await WaitUntil{[host] { return ++host->counter >= 3; }};
}
Routine<> WaitWhileCondition(Host* host, std::shared_ptr<Flag>) {
    co_await WaitWhile{[host] { return ++host->counter < 3; }};
}
// The awaited pointer shares ownership with the test, which sets `done` just before it steps frame
// 3.
Routine<> WaitSharedObject(Host*, std::shared_ptr<Flag> flag) {
    co_await flag;
}
// The loop leaves in frame 3. Awaiting the settled `local` must not cost a frame of its own, or
// the result would be 4.
Routine<> WaitLocalObject(Host*, std::shared_ptr<Flag> flag) {
    Flag local;
    while (!flag->done) {
        co_await NextFrame();
    }
    local.done = true;
    co_await local;  // already settled: goes on at once
}
Routine<int> Twice(int value) {
    co_await NextFrame();
    co_return value * 2;
}
// `Twice` ends in frame 1, and its awaiter goes on within that same frame instead of waiting for
// the next.
Routine<> WaitRoutine(Host* host, std::shared_ptr<Flag>) {
    host->counter = co_await Twice(21);
}
// `value` lives in the coroutine's frame, which stays put while the tween is awaited, so the
// lambdas may hold it by reference.
Routine<> WaitTween(Host* host, std::shared_ptr<Flag>) {
    float value = 0.0F;
    co_await Tween::To(host->GetNode(), [&value] { return value; }, [&value](float each) { value = each; }, 1.0F, 0.05);
}

TEST_F(RoutineTest, EveryWaitResumesInItsFrame) {
    const std::vector<WaitCase> cases{
        {"next frame", 1.0, WaitFrame, 1},
        {"fixed steps", 1.0, WaitFixed, 2},
        {"fixed steps at half speed", 0.5, WaitFixed, 4},
        {"game seconds", 1.0, WaitGame, 5},
        {"game seconds at double speed", 2.0, WaitGame, 3},
        {"real seconds at time scale 0", 0.0, WaitReal, 5},
        {"until a condition (tested at once, then once a frame)", 1.0, WaitCondition, 2},
        {"while a condition", 1.0, WaitWhileCondition, 2},
        {"a shared wait object", 1.0, WaitSharedObject, 3},
        {"a wait object in the frame", 1.0, WaitLocalObject, 3},
        {"another routine, with its result", 1.0, WaitRoutine, 1},
        // The tween shows its start in frame 1's tween pass and ends in frame 4's; the routine sees it in frame 5.
        {"a tween, in real time", 0.0, WaitTween, 5},
    };
    for (const WaitCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Starts the frame count anew, as the expected frames are compared with
        // `Time::FrameCount()`.
        Engine::Instance().Reset({});
        Time::SetTimeScale(each.timeScale);
        Host& host = MakeHost();
        auto flag = std::make_shared<Flag>();
        // Stays -1 if the wait is not over within 8 frames, which then fails the comparison.
        int64_t endedAt = -1;
        // `make` is passed by value, so the wrapper's frame holds its own copy. Only the code
        // after the `co_await` records the frame, so a case that never resumes cannot pass.
        auto wrapper = [](Host* host, std::function<Routine<>(Host*, std::shared_ptr<Flag>)> make,
                          std::shared_ptr<Flag> flag, int64_t* endedAt) -> Routine<> {
            co_await make(host, flag);
            *endedAt = Time::FrameCount();
        };
        host.StartRoutine(wrapper(&host, each.make, flag, &endedAt));
        for (int frame = 1; frame <= 8 && endedAt < 0; ++frame) {
            // Set before the step, so that frame 3 is the first to see the flag done.
            flag->done = frame >= 3;
            Frames(1);
        }
        EXPECT_EQ(endedAt, each.resumesAtFrame);
    }
}

TEST_F(RoutineTest, AwaitedRoutinesGiveResultsAndExceptions) {
    Host& host = MakeHost();
    auto failing = []() -> Routine<int> {
        co_await NextFrame();
        throw std::runtime_error("inner failure");
    };
    auto outer = [](Host* host, Routine<int> (*fail)()) -> Routine<> {
        const int twice = co_await Twice(5);
        host->log.push_back("twice " + std::to_string(twice));
        // The exception thrown inside the awaited routine comes out of the `co_await`, so an
        // ordinary `try` around it works although the throw happens a frame later.
        try {
            co_await fail();
        } catch (const std::runtime_error& error) {
            host->log.push_back(std::string("caught ") + error.what());
        }
    };
    // The plus turns the lambda, which captures nothing, into the plain function pointer that
    // `outer` takes.
    host.StartRoutine(outer(&host, +failing));
    Frames(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"twice 10", "caught inner failure"}));
}

TEST_F(RoutineTest, AnEscapingExceptionEndsTheRoutineAndIsReported) {
    Host& host = MakeHost("Faulty");
    auto throwing = [](Host* host) -> Routine<> {
        const ScopeGuard guard([host] { host->log.emplace_back("cleaned up"); });
        co_await NextFrame();
        throw std::runtime_error("escaped");
    };
    const RoutineHandle handle = host.StartRoutine(throwing(&host));
    Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(host.log, (std::vector<std::string>{"cleaned up"}));
    // The report must hold both the exception's text and the name of the host's node. Taking it
    // also empties the fixture's list, so `TearDown` does not count it as unexpected.
    const auto faults = TakeFaults();
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_NE(faults[0].find("escaped"), std::string::npos);
    EXPECT_NE(faults[0].find("Faulty"), std::string::npos);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnHostFinishesItsStep) {
    for (const bool now : {true, false}) {
        SCOPED_TRACE(now ? "DestroyNow" : "Destroy");
        std::vector<std::string> log;
        Host& host = MakeHost();
        // Tells afterwards whether the host is gone, which the plain `host` reference could not.
        const Ref<Host> ref(host);
        auto suicide = [](Host* host, std::vector<std::string>* log, bool now) -> Routine<> {
            const ScopeGuard guard([log] { log->emplace_back("guard"); });
            co_await NextFrame();
            if (now) {
                DestroyNow(host->GetNode());
            } else {
                Destroy(host->GetNode());
            }
            host->counter = 7;  // the host's memory lives until the step ends
            log->emplace_back("step finished");
            // The step ends here. With its host destroyed the routine is not resumed, and its
            // frame is torn down, which runs the guard.
            co_await NextFrame();
            log->emplace_back("never");
        };
        host.StartRoutine(suicide(&host, &log, now));
        Frames(3);
        EXPECT_FALSE(ref);
        // The guard comes last in both rounds: even `DestroyNow` must not tear down the frame of a
        // routine that is still executing.
        EXPECT_EQ(log, (std::vector<std::string>{"step finished", "guard"}));
        EXPECT_EQ(World::Get().routines.Count(), 0U) << "its bookkeeping is freed";
    }
}

TEST_F(RoutineTest, ARoutineStoppedFromInsideFinishesItsStepAndItsGuardsRun) {
    Host& host = MakeHost();
    // Shared, because the handle is assigned only when `StartRoutine` returns, after the routine
    // has run to its first wait. `Stop` is called past that wait, when the handle is filled in.
    auto handle = std::make_shared<RoutineHandle>();
    auto selfStopping = [](Host* host, std::shared_ptr<RoutineHandle> handle) -> Routine<> {
        const ScopeGuard guard([host] { host->log.emplace_back("outer guard"); });
        auto inner = [](Host* host, std::shared_ptr<RoutineHandle> handle) -> Routine<> {
            const ScopeGuard guard([host] { host->log.emplace_back("inner guard"); });
            co_await NextFrame();
            handle->Stop();
            host->log.emplace_back("rest of the step");
            co_await WaitUntil{[] { return true; }};  // even a wait that is over ends the step now
            host->log.emplace_back("never");
        };
        co_await inner(host, handle);
        host->log.emplace_back("never");
    };
    *handle = host.StartRoutine(selfStopping(&host, handle));
    Frames(3);
    // Stopping the outer routine from within the inner one ends both, innermost first, but only
    // once the current step has reached its next wait.
    EXPECT_EQ(host.log, (std::vector<std::string>{"rest of the step", "inner guard", "outer guard"}));
    EXPECT_FALSE(handle->IsRunning());
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationDestructionAndSceneChange) {
    struct Case {
        const char* name;
        std::function<void(Node&)> end;
    };
    const std::vector<Case> cases{
        {"deactivation", [](Node& node) { node.SetActive(false); }},
        {"parent's deactivation", [](Node& node) { node.Parent()->SetActive(false); }},
        {"destruction", [](Node& node) { Destroy(node); }},
        {"component destruction", [](Node& node) { Destroy(*node.GetComponent<Host>()); }},
        {"scene change", [](Node& /*node*/) { Engine::Instance().LoadScene("Next"); }},
    };
    // The host sits on a child node, so that one case can deactivate the parent instead of the
    // node itself.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Engine::Instance().Reset({});
        Node& parent = Node::Create("Parent");
        Node& node = Node::Create("Child", &parent);
        Host& host = node.AddComponent<Host>();
        std::vector<std::string> log;
        auto waiting = [](std::vector<std::string>* log) -> Routine<> {
            const ScopeGuard guard([log] { log->emplace_back("guard"); });
            // Ten seconds is far more than the four frames stepped here, so the wait cannot run
            // out by itself.
            co_await WaitSeconds{10.0};
            log->emplace_back("never");
        };
        const RoutineHandle handle = host.StartRoutine(waiting(&log));
        Frames(2);
        each.end(node);
        // Leaves time for the endings that take effect only at a frame's end, such as `Destroy`.
        Frames(2);
        EXPECT_EQ(log, (std::vector<std::string>{"guard"}));
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeIsAFault) {
    Host& host = MakeHost();
    host.GetNode().SetActive(false);
    std::vector<std::string> log;
    const RoutineHandle handle = host.StartRoutine(Record(&host, "r"));
    EXPECT_FALSE(handle.IsRunning());
    // `Record` logs before its first wait, so an empty log shows that its body was not entered at
    // all.
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(TakeFaults().size(), 1U);
}

TEST_F(RoutineTest, HundredsOfRoutinesKeepStartOrder) {
    Host& host = MakeHost();
    auto numbered = [](Host* host, int number) -> Routine<> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            host->log.push_back(std::to_string(number));
        }
    };
    for (int i = 0; i < 300; ++i) {
        host.StartRoutine(numbered(&host, i));
    }
    // Each routine is resumed three times; the fourth frame has nothing left to do.
    Frames(4);
    ASSERT_EQ(host.log.size(), 900U);
    for (int i = 0; i < 900; ++i) {
        // The order must hold within every frame: entries 0 to 299 come from the first, and entry
        // 301 is routine 1 in the second.
        ASSERT_EQ(host.log[static_cast<size_t>(i)], std::to_string(i % 300));
    }
    EXPECT_EQ(World::Get().routines.Count(), 0U);
}

}  // namespace
}  // namespace Vesk
