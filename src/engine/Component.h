#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Lifetime.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class Binder;

/// Behaviour attached to a node. Override only the callbacks you need: the engine calls a callback only for the
/// component classes that override it, so an unused one costs nothing.
///
/// Order within a frame: pending `OnStart`s, fixed steps (`OnFixedStep`, then routines waiting for a fixed step),
/// input, pending `OnStart`s again, `OnFrame`, routines, tweens, `OnAfterFrame`, destroys, scene change, drawing.
/// Among components: creation order of their nodes, parent before child, components in the order they were added.
///
/// Lifetime: routines, tweens and subscriptions that a component owns end with it; a routine also ends when its
/// node is deactivated. A component is destroyed with its node or by `Destroy(component)`; its `Ref`s test empty
/// once every `OnDestroy` of the dying tree has run.
class Component : public Lifetime, public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node& GetNode() const { return *_node; }
    template <class T>
    T* GetComponent() const {
        return _node->GetComponent<T>();
    }

    /// A disabled component gets no callbacks but `OnDestroy`; its routines go on (they end with the node's
    /// deactivation, not the component's).
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component: it runs at once up to its first wait, then is resumed by the
    /// engine. It ends when the component is destroyed or its node deactivated; its frame's destructors always run.
    /// Starting on an inactive node reports a fault and does nothing.
    RoutineHandle StartRoutine(Routine<> routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// Template scripts bind the template's named nodes and handlers here (see Binder). Called once, inside
    /// `Instantiate`, before `OnCreate`.
    virtual void Bind(Binder& bind);

protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    friend class Engine;
    friend class World;
    friend class RoutineScheduler;
    friend std::uint32_t Detail::ComponentClassIdOf(const Component* component);
    template <class C>
    friend std::uint32_t Detail::ClassIdOf(const C* component);

    Node* _node = nullptr;
    uint64_t _order = 0;  // when it was added, for the callbacks' order
    uint32_t _routineCount = 0;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _destroying = false;  // from Destroy on: it starts no routine any more
    bool _destroyCalled = false;
    bool _queuedStart = false;
    unsigned _callbacks = 0;     // which callbacks the concrete class overrides; see Node::AddComponent
    std::uint32_t _classId = 0;  // the concrete class, for Detail::CastComponent
};

}  // namespace Vesk
