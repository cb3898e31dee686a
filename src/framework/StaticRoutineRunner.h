#pragma once

// Lets code that has no component of its own start routines that survive scene changes. The runner is a component on
// a helper node kept across scenes, made on first use and made again if something destroyed it.

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Vesk {

class StaticRoutineRunner final : public Component {
public:
    static StaticRoutineRunner& instance();
    static RoutineHandle StartStaticRoutine(Routine<> routine);

    /// The helper node's name.
    static constexpr const char* NODE_NAME = "StaticRoutineRunner";

protected:
    void OnDisable() override;
};

}  // namespace Vesk
