/*
 * Drives the life of nodes and components: it wakes, starts, disables and destroys them, and keeps
 * the lists of those with per-frame callbacks. Activate walks a tree top down and awakens its
 * components, which queue their OnStart for RunStarts; QueueDestroy only marks and queues, and
 * RunDestroys takes the trees down later. Callbacks may change the tree, the queues and the lists
 * in the middle of this, so queues are moved aside before they are worked through, and a
 * CallbackList that is being walked holds its changes back until Settle. The state is shared
 * through the one World that Get returns.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/Fault.h"

namespace Vesk {

// --- CallbackList ---------------------------------------------------------------------------------------------------

void CallbackList::Add(Component& component, uint64_t nodeOrder, uint64_t order) {
    const Entry entry{nodeOrder, order, &component};
    // Inserting into `_entries` during a walk would shift the places under it, so a new entry
    // waits in `_added` until Settle.
    if (_walking > 0) {
        _added.push_back(entry);
        return;
    }
    _entries.insert(std::ranges::upper_bound(_entries, entry, Before), entry);
}

// Finds the entry by its two numbers, first in `_entries` and then among those still waiting in
// `_added`. A pair that is in neither is ignored.
void CallbackList::Remove(uint64_t nodeOrder, uint64_t order) {
    // An entry moved during this walk still stands under its old place.
    const auto moved =
        std::ranges::find_if(_moved, [&](const Moved& each) { return each.to == nodeOrder && each.order == order; });
    if (moved != _moved.end()) {
        // An entry moved from 5 to 9 during the walk still stands at 5, so a removal at 9 must
        // search for 5. The record goes too, or Settle would move an entry that is already
        // removed.
        nodeOrder = moved->from;
        _moved.erase(moved);
    }
    const Entry key{nodeOrder, order, nullptr};
    const auto found = std::ranges::lower_bound(_entries, key, Before);
    if (found != _entries.end() && found->nodeOrder == nodeOrder && found->order == order) {
        if (_walking > 0) {
            // Erasing would shift the entries behind it under the walk, so the slot stays and only
            // its component is cleared. Its two numbers are untouched, which keeps the list sorted
            // for binary searches until Settle sweeps the hole.
            found->component = nullptr;
            _holes = true;
        } else {
            _entries.erase(found);
        }
        return;
    }
    std::erase_if(_added, [&](const Entry& each) { return each.nodeOrder == nodeOrder && each.order == order; });
}

// Gives an entry a new node order and with it a new place. During a walk the entry stays where it
// is and only a record of the move is kept for Settle.
void CallbackList::Move(uint64_t oldNodeOrder, uint64_t order, uint64_t newNodeOrder) {
    for (Entry& entry : _added) {
        if (entry.nodeOrder == oldNodeOrder && entry.order == order) {
            entry.nodeOrder = newNodeOrder;  // not walked yet: it takes its place when the walk ends
            return;
        }
    }
    if (_walking > 0) {
        for (Moved& each : _moved) {
            if (each.to == oldNodeOrder && each.order == order) {
                // A second move in the same walk extends the first record: 5 to 9 and then 9 to 12
                // becomes 5 to 12, because the entry itself still stands at 5.
                each.to = newNodeOrder;
                return;
            }
        }
        _moved.push_back({oldNodeOrder, order, newNodeOrder});
        return;
    }
    const Entry key{oldNodeOrder, order, nullptr};
    const auto found = std::ranges::lower_bound(_entries, key, Before);
    if (found == _entries.end() || found->nodeOrder != oldNodeOrder || found->order != order) {
        return;
    }
    // Copied before the erase, which invalidates `found`. Changing the number in place would leave
    // the list unsorted.
    Entry entry = *found;
    _entries.erase(found);
    entry.nodeOrder = newNodeOrder;
    _entries.insert(std::ranges::upper_bound(_entries, entry, Before), entry);
}

// Applies what was held back, but only when no walk is left; inside a nested walk it returns at
// once. With `_walking` at zero, Move edits `_entries` directly instead of recording again.
void CallbackList::Settle() {
    if (_walking > 0) {
        return;
    }
    if (!_moved.empty()) {
        const auto moved = std::move(_moved);
        _moved.clear();
        for (const Moved& each : moved) {
            Move(each.from, each.order, each.to);
        }
    }
    if (_holes) {
        std::erase_if(_entries, [](const Entry& each) { return each.component == nullptr; });
        _holes = false;
    }
    if (!_added.empty()) {
        for (const Entry& entry : _added) {
            _entries.insert(std::ranges::upper_bound(_entries, entry, Before), entry);
        }
        _added.clear();
    }
}

// --- World ----------------------------------------------------------------------------------------------------------

World& World::Get() {
    // Never destroyed: nodes may still be released while the process exits, and they reach back here.
    static auto* const world = new World();
    return *world;
}

// Runs one callback and turns whatever it throws into a reported fault, so one throwing component
// does not cut short the loop that called it. Flags set by the caller stay set: an OnCreate that
// threw is not run a second time.
void World::Call(Component& component, void (Component::*callback)(), const char* what) {
    try {
        (component.*callback)();
    } catch (const std::exception& error) {
        ReportFault(std::string(what) + " of a component on '" + component.GetNode().Name() +
                    "' threw: " + error.what());
    } catch (...) {
        ReportFault(std::string(what) + " of a component on '" + component.GetNode().Name() + "' threw");
    }
}

// Marks the node active and wakes its components, then its children. It does nothing under an
// inactive parent. A node that is merely queued for destruction may still be activated, since the
// test is on `_finishing` and not on `_destroying`.
void World::Activate(Node& node) {
    if (node._activeInHierarchy || !node._activeSelf || node._finishing || !node.IsAlive()) {
        return;
    }
    if (node._parent != nullptr && !node._parent->_activeInHierarchy) {
        return;
    }
    const auto keep = node.shared_from_this();
    // Must be set before the children are visited, because each child's own Activate tests its
    // parent's flag.
    node._activeInHierarchy = true;
    // A callback may add components or switch the node off. So the size is read anew, the flag is
    // tested before each step, and the component is held by a copied pointer, not by a reference
    // into a vector that may reallocate.
    for (size_t i = 0; i < node._components.size(); ++i) {
        if (!node._activeInHierarchy) {
            return;
        }
        const auto component = node._components[i];
        Awaken(*component);
    }
    for (size_t i = 0; i < node._children.size(); ++i) {
        if (!node._activeInHierarchy) {
            return;
        }
        const auto child = node._children[i];
        Activate(*child);
    }
}

// Goes from the node to its children, as Activate does. OnDisable is due only where
// `_enabledCalled` is set, which pairs it with an earlier enabling; routines are stopped on every
// component, enabled or not.
void World::Deactivate(Node& node) {
    if (!node._activeInHierarchy) {
        return;
    }
    const auto keep = node.shared_from_this();
    node._activeInHierarchy = false;
    for (size_t i = 0; i < node._components.size(); ++i) {
        const auto component = node._components[i];
        if (component->_enabledCalled) {
            component->_enabledCalled = false;
            if ((component->_callbacks & Detail::ON_DISABLE) != 0) {
                Call(*component, &Component::OnDisable, "OnDisable");
            }
        }
        RoutineScheduler::StopAll(*component);
    }
    for (size_t i = 0; i < node._children.size(); ++i) {
        const auto child = node._children[i];
        Deactivate(*child);
    }
}

// Takes a component as far as its state allows: OnCreate once in its life, OnEnable when it
// becomes active, OnStart through the queue. Each step has its own flag, so a repeated call does
// not repeat them.
void World::Awaken(Component& component) {
    Node& node = *component._node;
    if (!node._activeInHierarchy || !component.IsAlive() || component._destroyCalled) {
        return;
    }
    if (!component._created) {
        component._created = true;
        if ((component._callbacks & Detail::ON_CREATE) != 0) {
            Call(component, &Component::OnCreate, "OnCreate");
        }
    }
    // OnCreate may have disabled or destroyed the component or switched off its node, so all of it
    // is tested again.
    if (component._enabled && !component._enabledCalled && node._activeInHierarchy && component.IsAlive()) {
        component._enabledCalled = true;
        if ((component._callbacks & Detail::ON_ENABLE) != 0) {
            Call(component, &Component::OnEnable, "OnEnable");
        }
    }
    if (component._enabled && !component._started) {
        QueueStart(component);
    }
}

// `_queuedStart` keeps a component that is switched off and on before RunStarts from being queued
// twice. The queue holds weak pointers, so waiting for a start keeps nothing alive.
void World::QueueStart(Component& component) {
    if (component._queuedStart || component._started) {
        return;
    }
    component._queuedStart = true;
    Get().pendingStarts.push_back(component.weak_from_this());
}

void World::RunStarts() {
    // The swap leaves `pendingStarts` empty. A component woken by an OnStart is therefore queued
    // for the next call and does not grow the vector this loop runs over.
    startsInWork.swap(pendingStarts);
    for (const auto& weak : startsInWork) {
        const auto component = weak.lock();
        if (component == nullptr) {
            continue;
        }
        // Cleared before the tests below, or a component skipped by them could not be queued
        // again.
        component->_queuedStart = false;
        if (component->_started || !component->IsActiveAndEnabled() || !component->_created) {
            continue;  // queued again when it is next enabled
        }
        component->_started = true;
        if ((component->_callbacks & Detail::ON_START) != 0) {
            Call(*component, &Component::OnStart, "OnStart");
        }
    }
    startsInWork.clear();
}

// Files the component under its node's creation index and its own order, in each list whose
// callback bit is set. Unregister searches for the same pair, so an index may only change through
// Renumber, which moves the entries along.
void World::Register(Component& component) {
    World& world = Get();
    const uint64_t nodeOrder = component._node->_creationIndex;
    if ((component._callbacks & Detail::ON_FIXED_STEP) != 0) {
        world.fixedStep.Add(component, nodeOrder, component._order);
    }
    if ((component._callbacks & Detail::ON_FRAME) != 0) {
        world.frame.Add(component, nodeOrder, component._order);
    }
    if ((component._callbacks & Detail::ON_AFTER_FRAME) != 0) {
        world.afterFrame.Add(component, nodeOrder, component._order);
    }
}

void World::Unregister(Component& component) {
    World& world = Get();
    if (component._node == nullptr) {
        return;
    }
    const uint64_t nodeOrder = component._node->_creationIndex;
    if ((component._callbacks & Detail::ON_FIXED_STEP) != 0) {
        world.fixedStep.Remove(nodeOrder, component._order);
    }
    if ((component._callbacks & Detail::ON_FRAME) != 0) {
        world.frame.Remove(nodeOrder, component._order);
    }
    if ((component._callbacks & Detail::ON_AFTER_FRAME) != 0) {
        world.afterFrame.Remove(nodeOrder, component._order);
    }
    // With these bits cleared, a second Unregister removes nothing and Renumber leaves the
    // component alone. Other bits, such as ON_DESTROY, are kept.
    component._callbacks &= ~(Detail::ON_FIXED_STEP | Detail::ON_FRAME | Detail::ON_AFTER_FRAME);
}

namespace {

// Lists a node before its children, so DestroyTrees calls OnDestroy on a parent first. The
// collected pointers also keep the nodes in memory while callbacks run.
void CollectPreorder(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& into) {
    into.push_back(node);
    for (const auto& child : node->Children()) {
        CollectPreorder(child, into);
    }
}

}  // namespace

// Works pass by pass and not tree by tree: all trees are marked before the first OnDisable, and
// the first handle ends only after the last OnDestroy. Null, dead and already finishing roots are
// skipped.
void World::DestroyTrees(const std::vector<std::shared_ptr<Node>>& roots) {
    std::vector<std::shared_ptr<Node>> trees;
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& root : roots) {
        if (root != nullptr && root->IsAlive() && !root->_finishing) {
            const size_t first = nodes.size();
            CollectPreorder(root, nodes);
            for (size_t i = first; i < nodes.size(); ++i) {
                nodes[i]->_destroying = true;
                // Blocks Activate, so an OnDisable cannot wake part of the dying tree again.
                nodes[i]->_finishing = true;
            }
            trees.push_back(root);
        }
    }
    // OnDisable where active, which also ends the routines of the active part.
    for (const auto& root : trees) {
        Deactivate(*root);
    }
    for (const auto& node : nodes) {
        for (size_t i = 0; i < node->_components.size(); ++i) {
            const auto component = node->_components[i];
            component->_destroying = true;
            RoutineScheduler::StopAll(*component);
        }
    }
    // Every OnDestroy while the whole dying tree is still there to be read.
    for (const auto& node : nodes) {
        for (size_t i = 0; i < node->_components.size(); ++i) {
            const auto component = node->_components[i];
            // A component that was never created, for example because its node was never active,
            // gets no OnDestroy.
            if (component->_created && !component->_destroyCalled) {
                component->_destroyCalled = true;
                if ((component->_callbacks & Detail::ON_DESTROY) != 0) {
                    Call(*component, &Component::OnDestroy, "OnDestroy");
                }
            }
        }
    }
    // Out of the tree, then every handle ends (also of what the OnDestroys added).
    for (const auto& root : trees) {
        root->Detach();
    }
    // Collected again because an OnDestroy may have added nodes below a root. Those end here
    // without the OnDestroy pass above.
    nodes.clear();
    for (const auto& root : trees) {
        CollectPreorder(root, nodes);
    }
    for (const auto& node : nodes) {
        for (const auto& component : node->_components) {
            component->_destroying = true;
            // Stopped once more, for routines that an OnDestroy started after the earlier stop.
            RoutineScheduler::StopAll(*component);
            Unregister(*component);
            component->EndLifetime();
        }
        node->EndLifetime();
    }
}

// Ends one component while its node lives on: OnDisable if it was enabled, then OnDestroy if it
// was ever created, then its list entries and its handle.
void World::DestroyComponentNow(Component& component) {
    if (!component.IsAlive() || component._destroyCalled) {
        return;
    }
    // The node's vector may hold the last other reference, so this one keeps the component valid
    // through the erase at the end.
    const auto keep = component.shared_from_this();
    component._destroying = true;
    if (component._enabledCalled) {
        component._enabledCalled = false;
        if ((component._callbacks & Detail::ON_DISABLE) != 0) {
            Call(component, &Component::OnDisable, "OnDisable");
        }
    }
    RoutineScheduler::StopAll(component);
    component._destroyCalled = true;
    if (component._created && (component._callbacks & Detail::ON_DESTROY) != 0) {
        Call(component, &Component::OnDestroy, "OnDestroy");
    }
    RoutineScheduler::StopAll(component);
    Unregister(component);
    component.EndLifetime();
    std::erase(component._node->_components, keep);
}

void World::RunDestroys() {
    // Callbacks may queue further destruction, so rounds go on until both queues are empty.
    while (!destroyNodes.empty() || !destroyComponents.empty()) {
        // Moved out first, so that a QueueDestroy from a callback fills the emptied member and not
        // the vector being looped over.
        const auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (const auto& weak : components) {
            if (const auto component = weak.lock()) {
                DestroyComponentNow(*component);
            }
        }
        const auto queued = std::move(destroyNodes);
        destroyNodes.clear();
        std::vector<std::shared_ptr<Node>> roots;
        for (const auto& weak : queued) {
            if (auto node = weak.lock(); node != nullptr && node->IsAlive()) {
                roots.push_back(std::move(node));
            }
        }
        // A node whose ancestor dies too goes with that ancestor's tree.
        std::vector<std::shared_ptr<Node>> trees;
        for (const auto& node : roots) {
            // Say a child is queued and then its parent. Both are in `roots`, but the child
            // descends from the parent, so only the parent enters `trees` and the child goes once,
            // with it. The search in `trees` drops a node that was queued twice.
            const bool covered = std::ranges::any_of(
                roots, [&](const auto& other) { return other != node && node->IsDescendantOf(*other); });
            if (!covered && std::ranges::find(trees, node) == trees.end()) {
                trees.push_back(node);
            }
        }
        DestroyTrees(trees);
    }
}

void World::DestroyScene(Scene& scene) {
    // An OnDestroy may make new roots; they go too, a few rounds at most.
    constexpr int ROUNDS = 8;
    for (int round = 0; round < ROUNDS && !scene._roots.empty(); ++round) {
        // A copy, because DestroyTrees detaches these roots while it still loops over the list it
        // was given.
        const std::vector<std::shared_ptr<Node>> roots(scene._roots.begin(), scene._roots.end());
        DestroyTrees(roots);
    }
    // Whatever is left after the last round is dropped without going through DestroyTrees, so that
    // a callback which makes a new root each time cannot hold this up for ever.
    if (!scene._roots.empty()) {
        ReportFault("destroying the scene '" + scene._name + "' keeps making new nodes");
        scene._roots.clear();
    }
}

// The scenes go first, while routines and clocks still stand for their callbacks. Whatever those
// callbacks queue is then emptied with the rest.
void World::ResetAll() {
    DestroyScene(active);
    DestroyScene(persistent);
    routines.Clear();
    pendingStarts.clear();
    destroyNodes.clear();
    destroyComponents.clear();
    active._name.clear();
    persistent._name = "Persistent";
    pendingScene.clear();
    sceneRequested = false;
    building = 0;
    awaitingActivation.clear();
    deltaTime = 0.0;
    unscaledDeltaTime = 0.0;
    gameTime = 0.0;
    realTime = 0.0;
    timeScale = 1.0;
    accumulator = 0.0;
    frameCount = 0;
    fixedStepCount = 0;
    inFixedStep = false;
    paused = false;
}

}  // namespace Vesk

namespace Vesk {

// Builds may nest, and every BeginBuild needs its EndBuild: nodes in `awaitingActivation` stay
// there until the count is back at zero.
void World::BeginBuild() {
    ++Get().building;
}

void World::EndBuild() {
    World& world = Get();
    // With two builds open, the first end takes the count from 2 to 1 and returns; the second
    // reaches 0 and activates the waiting nodes.
    if (--world.building > 0) {
        return;
    }
    // Taken out before the loop, because a callback run by Activate may open a build of its own
    // and add to the member.
    const auto waiting = std::move(world.awaitingActivation);
    world.awaitingActivation.clear();
    for (const auto& weak : waiting) {
        if (const auto node = weak.lock()) {
            Activate(*node);
        }
    }
}

}  // namespace Vesk

namespace Vesk {

// Marks the whole subtree but queues only its top, so a later request for a node below returns at
// the first test. No callback runs here; that waits for RunDestroys.
void World::QueueDestroy(Node& node) {
    if (!node.IsAlive() || node._destroying) {
        return;
    }
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* each = stack.back();
        stack.pop_back();
        each->_destroying = true;
        for (const auto& child : each->_children) {
            stack.push_back(child.get());
        }
    }
    Get().destroyNodes.push_back(node.weak_from_this());
}

void World::QueueDestroy(Component& component) {
    if (!component.IsAlive() || component._destroying) {
        return;
    }
    component._destroying = true;
    Get().destroyComponents.push_back(component.weak_from_this());
}

// Sets the scene pointer throughout the subtree and leaves the root lists to the caller.
void World::MoveToScene(Node& node, Scene& scene) {
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* each = stack.back();
        stack.pop_back();
        each->_scene = &scene;
        for (const auto& child : each->_children) {
            stack.push_back(child.get());
        }
    }
}

// Gives the subtree fresh numbers, parent before children, and moves the list entries along. With
// the next number at 40, a node 12 with children 13 and 15 becomes 40, 41 and 42. The old number
// is kept in `was`, since the entries are still filed under it.
void World::Renumber(Node& node) {
    World& world = Get();
    const uint64_t was = node._creationIndex;
    node._creationIndex = world.nextNodeOrder++;
    for (const auto& component : node._components) {
        if ((component->_callbacks & Detail::ON_FIXED_STEP) != 0) {
            world.fixedStep.Move(was, component->_order, node._creationIndex);
        }
        if ((component->_callbacks & Detail::ON_FRAME) != 0) {
            world.frame.Move(was, component->_order, node._creationIndex);
        }
        if ((component->_callbacks & Detail::ON_AFTER_FRAME) != 0) {
            world.afterFrame.Move(was, component->_order, node._creationIndex);
        }
    }
    for (const auto& child : node._children) {
        Renumber(*child);
    }
}

// Makes the node a root of the persistent scene, taking its subtree along. A node that is already
// such a root is left as it is, or it would be listed anew.
void World::KeepAcrossScenes(Node& node) {
    World& world = Get();
    if (!node.IsAlive() || (node._scene == &world.persistent && node._parent == nullptr)) {
        return;
    }
    if (node._parent != nullptr) {
        node.SetParent(nullptr, true);
    }
    // Holds the node between Detach and the new root list, when no list may own it.
    const auto self = node.shared_from_this();
    node.Detach();
    MoveToScene(node, world.persistent);
    world.persistent._roots.push_back(self);
}

}  // namespace Vesk
