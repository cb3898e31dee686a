#pragma once

// The engine's own state behind Engine, Node, Component and routines: the scenes, the callback lists, the pending
// starts and destroys, the routines and the clock. Internal to the engine; nothing outside src/engine includes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace Vesk {

/// Components that override one per-frame callback, kept in calling order: their node's creation, then their own.
/// While a pass walks the list, additions wait in `_added` and removals leave a hole, so the walk never sees the
/// list move under it.
class CallbackList {
public:
    void Add(Component& component, uint64_t nodeOrder, uint64_t order);
    void Remove(uint64_t nodeOrder, uint64_t order);
    /// Gives an entry its node's new place in the order. During a walk the entry keeps its old place until the walk
    /// ends, so it is called once in that pass whatever happens.
    void Move(uint64_t oldNodeOrder, uint64_t order, uint64_t newNodeOrder);
    template <class Call>
    void ForEach(Call&& call);
    size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t nodeOrder = 0;
        uint64_t order = 0;
        Component* component = nullptr;
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.nodeOrder != b.nodeOrder ? a.nodeOrder < b.nodeOrder : a.order < b.order;
    }
    void Settle();

    struct Moved {
        uint64_t from = 0;
        uint64_t order = 0;
        uint64_t to = 0;
    };

    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    std::vector<Moved> _moved;
    int _walking = 0;
    bool _holes = false;
};

template <class Call>
void CallbackList::ForEach(Call&& call) {
    ++_walking;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* component = _entries[i].component) {
            call(*component);
        }
    }
    --_walking;
    Settle();
}

/// One started routine's bookkeeping lives in RoutineState (Routine.inl); the scheduler keeps them in start order.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component& host, Routine<> routine);
    static void Stop(RoutineState& state);
    /// Ends every routine of the host at once (their frames are freed, so their destructors run).
    static void StopAll(Component& host);
    static bool IsRunning(const RoutineState& state);

    /// Resumes the routines that wait for a fixed step, or (the frame pass) those whose wait is over.
    void RunFixedStep();
    void RunFrame();
    void Clear();
    size_t Count() const { return _routines.size(); }

private:
    static void Resume(std::shared_ptr<RoutineState> state);
    static void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> _routines;
    int _walking = 0;
    bool _holes = false;
};

namespace Detail {
/// The tween pass and its reset, beside the tweens.
void StepTweens();
void ClearTweens();
}  // namespace Detail

/// Everything the frame loop owns. One per process.
class World {
public:
    static World& Get();

    // Scenes.
    Scene active;
    Scene persistent;
    std::string pendingScene;
    bool sceneRequested = false;

    // Order counters, so that callbacks keep creation order.
    uint64_t nextNodeOrder = 1;
    uint64_t nextComponentOrder = 1;
    /// While above 0 a template is being built: a new root (or a node under an active parent) waits for the build's
    /// end to be activated, so its components get `OnCreate` with the whole template wired.
    int building = 0;
    std::vector<std::weak_ptr<Node>> awaitingActivation;
    static void BeginBuild();
    static void EndBuild();

    // Callbacks.
    CallbackList fixedStep;
    CallbackList frame;
    CallbackList afterFrame;
    std::vector<std::weak_ptr<Component>> pendingStarts;
    std::vector<std::weak_ptr<Component>> startsInWork;
    std::vector<std::weak_ptr<Node>> destroyNodes;
    std::vector<std::weak_ptr<Component>> destroyComponents;

    RoutineScheduler routines;

    // Time.
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double gameTime = 0.0;
    double realTime = 0.0;
    double timeScale = 1.0;
    double accumulator = 0.0;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    bool paused = false;

    // Calls a component's callback, reporting an exception that escapes it.
    static void Call(Component& component, void (Component::*callback)(), const char* what);

    // Activity.
    static void Activate(Node& node);
    static void Deactivate(Node& node);
    /// Gives a component its `OnCreate` and `OnEnable` where its node is active and it has not had them.
    static void Awaken(Component& component);
    static void QueueStart(Component& component);
    static void Register(Component& component);
    static void Unregister(Component& component);

    // Destruction, of whole trees at once: every `OnDisable`, then every `OnDestroy`, then the handles end.
    static void DestroyTrees(const std::vector<std::shared_ptr<Node>>& roots);
    static void DestroyComponentNow(Component& component);
    /// Destroys every root of the scene, and any root that their OnDestroys make.
    static void DestroyScene(Scene& scene);
    void RunDestroys();
    static void QueueDestroy(Node& node);
    static void QueueDestroy(Component& component);
    static void KeepAcrossScenes(Node& node);
    /// Gives the subtree new places in the callback order, parent first, after every node made so far: for a node
    /// moved under a parent made after it, so that parents still come before their children.
    static void Renumber(Node& node);
    static void MoveToScene(Node& node, Scene& scene);

    void RunStarts();
    void ResetAll();

private:
    World() = default;
};

}  // namespace Vesk
