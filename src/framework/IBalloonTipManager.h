#pragma once

// The one balloon tip on screen, behind the root object: shown while an icon is held, hidden on release.

#include <glm/vec3.hpp>

#include "engine/Ref.h"

namespace Vesk {

class BalloonTipContent;

class IBalloonTipManager {
public:
    virtual ~IBalloonTipManager() = default;

    virtual void Show(Ref<BalloonTipContent> showObject, glm::vec3 touchWorldPosition) = 0;
    virtual void HideBallonTip() = 0;
};

}  // namespace Vesk
