#include "framework/StaticRoutineRunner.h"

#include "engine/Node.h"
#include "engine/Ref.h"

namespace Vesk {

namespace {
Ref<StaticRoutineRunner>& Current() {
    static Ref<StaticRoutineRunner> runner;
    return runner;
}
}  // namespace

StaticRoutineRunner& StaticRoutineRunner::instance() {
    Ref<StaticRoutineRunner>& runner = Current();
    if (!runner || runner->GetNode().IsDestroying()) {
        Node& node = Node::Create(NODE_NAME);
        KeepAcrossScenes(node);
        runner = &node.AddComponent<StaticRoutineRunner>();
    }
    return *runner;
}

RoutineHandle StaticRoutineRunner::StartStaticRoutine(Routine<> routine) {
    return instance().StartRoutine(std::move(routine));
}

void StaticRoutineRunner::OnDisable() {
    // The helper goes with its runner, so the next use makes a fresh one.
    Destroy(GetNode());
}

}  // namespace Vesk
