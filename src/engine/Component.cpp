#include "engine/Component.h"

#include <string>

#include "core/Fault.h"
#include "engine/scene/World.h"

namespace Vesk {

Component::~Component() {
    // Routines and callback entries are normally gone by now (the node's destruction ends them); this is the
    // fallback for a component that is released some other way.
    if (_routineCount > 0) {
        RoutineScheduler::StopAll(*this);
    }
    World::Unregister(*this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || !IsAlive()) {
        return;
    }
    _enabled = enabled;
    if (enabled) {
        World::Awaken(*this);
    } else if (_enabledCalled) {
        _enabledCalled = false;
        if ((_callbacks & Detail::ON_DISABLE) != 0) {
            World::Call(*this, &Component::OnDisable, "OnDisable");
        }
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _node != nullptr && _node->ActiveInHierarchy() && IsAlive();
}

RoutineHandle Component::StartRoutine(Routine<> routine) {
    if (!IsAlive() || _destroying || _node == nullptr || !_node->ActiveInHierarchy()) {
        ReportFault("a routine was started on '" + (_node != nullptr ? _node->Name() : std::string("?")) +
                    "', which is inactive or destroyed");
        return {};
    }
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    RoutineScheduler::StopAll(*this);
}

void Component::Bind(Binder& /*bind*/) {}

}  // namespace Vesk
