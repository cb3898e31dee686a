#pragma once

// Debug-only UI: a node with this component is switched off when its scene starts, unless the package is a debug
// package. Template element: `<debug-only>`, a plain node that carries it.

#include "engine/Component.h"

namespace Vesk {

class HideOnReleasePackageUiScript final : public Component {
protected:
    void OnStart() override;
};

}  // namespace Vesk
