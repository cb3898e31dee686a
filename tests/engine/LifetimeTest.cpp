/*
 * Checks what happens to things that refer to a component or a scene once it goes away: listeners
 * held by a signal, routines suspended in a wait, and references kept by other code. Destruction
 * is either immediate, with `DestroyNow`, or put off to the frame's end, with `Destroy`, so the
 * tests step frames between cause and check. Most results are read from a log in the test's own
 * scope, which outlives the components that write to it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineFixture.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace Vesk {
namespace {

using Testing::EngineTest;
using Testing::ScopeGuard;

class Listener : public Component {
public:
    // Not owned, and null until `MakeListener` sets it; `Hear` uses it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Hear(int value) { log->push_back(name + " " + std::to_string(value)); }
};

class LifetimeTest : public EngineTest {
protected:
    Listener& MakeListener(const std::string& name, std::vector<std::string>& log) {
        auto& listener = Node::Create(name).AddComponent<Listener>();
        listener.name = name;
        listener.log = &log;
        return listener;
    }
};

TEST_F(LifetimeTest, AListenerWhoseComponentIsGoneIsNotCalled) {
    std::vector<std::string> log;
    Signal<int> signal;
    Listener& gone = MakeListener("gone", log);
    Listener& stays = MakeListener("stays", log);
    signal.AddListener(gone, &Listener::Hear);
    signal.AddListener(stays, &Listener::Hear);
    Destroy(gone.GetNode());
    signal.Invoke(1);  // destroyed, but not until the frame ends
    Frames(1);
    signal.Invoke(2);  // the listener's memory is freed by now: a call would be caught
    EXPECT_EQ(log, (std::vector<std::string>{"gone 1", "stays 1", "stays 2"}));
    EXPECT_TRUE(signal.HasListeners());
}

TEST_F(LifetimeTest, ListenersMayUnsubscribeAndSubscribeDuringANotification) {
    std::vector<std::string> log;
    Signal<int> signal;
    Listener& first = MakeListener("first", log);
    Listener& second = MakeListener("second", log);
    Listener& third = MakeListener("third", log);
    // The lambda is registered under `first`, so `RemoveListeners(first)` drops the very callback
    // that is running. The signal must keep it alive until it returns, as it still uses its
    // captures on the line after.
    signal.AddListener(first, [&](int value) {
        log.push_back("first " + std::to_string(value));
        signal.RemoveListener(second, &Listener::Hear);  // not called in this notification either
        signal.RemoveListeners(first);
        signal.AddListener(third, &Listener::Hear);  // first hears the next one
    });
    signal.AddListener(second, &Listener::Hear);
    signal.Invoke(1);
    signal.Invoke(2);
    // In the first call `first` removes `second` before its turn and adds `third` too late to be
    // heard. The second call finds only `third`.
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third 2"}));
}

TEST_F(LifetimeTest, ASceneChangeInTheMiddleOfEveryKindOfWaitEndsCleanly) {
    Engine::Options options;
    // The fixture's `SetUp` has reset the engine with empty options, so a second reset brings in
    // this scene builder.
    options.buildScene = [](std::string_view) { Node::Create("Fresh"); };
    Engine::Instance().Reset(options);
    std::vector<std::string> log;
    auto& host = MakeListener("Host", log);
    // What the routine needs comes in as parameters, because a coroutine copies these into its
    // frame. Captures would stay in the lambda object, which may be gone when the routine resumes.
    auto waiting = [](std::vector<std::string>* log, Node* node, std::shared_ptr<bool> flag) -> Routine<> {
        const ScopeGuard guard([log] { log->emplace_back("guard"); });
        auto inner = [](std::vector<std::string>* log, std::shared_ptr<bool> flag) -> Routine<int> {
            const ScopeGuard guard([log] { log->emplace_back("inner guard"); });
            // The flag is never set, so this wait can end only with the scene.
            co_await WaitUntil{[flag] { return *flag; }};
            co_return 1;
        };
        co_await Tween::Move(*node, {100.0F, 0.0F, 0.0F}, 0.1);
        co_await inner(log, flag);
        log->emplace_back("never");
    };
    host.StartRoutine(waiting(&log, &host.GetNode(), std::make_shared<bool>(false)));
    Frames(10);  // past the tween, into the inner routine's wait
    Engine::Instance().LoadScene("Next");
    Frames(1);
    // The awaited routine is cleaned up before the one awaiting it, like nested calls unwinding,
    // and neither goes on past its wait.
    EXPECT_EQ(log, (std::vector<std::string>{"inner guard", "guard"}));
    ASSERT_EQ(Engine::Instance().ActiveScene().Roots().size(), 1U);
    EXPECT_EQ(Engine::Instance().ActiveScene().Roots()[0]->Name(), "Fresh");
}

TEST_F(LifetimeTest, AKeptComponentOutlivesItsNodeReadably) {
    std::vector<std::string> log;
    auto& listener = MakeListener("Result", log);
    const Ref<Listener> ref(listener);
    // Taken while the component is alive. Afterwards `Keep` gives null even though this pointer
    // still holds the memory: the reference follows the component's life, not its storage.
    std::shared_ptr<Listener> kept = ref.Keep();
    DestroyNow(listener.GetNode());
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Keep(), nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name, "Result");
    Frames(2);
    EXPECT_EQ(kept->name, "Result");
}

}  // namespace
}  // namespace Vesk
