#pragma once

// The root of a tower's character template. Whoever shows a tower's animated figure (the field, the cut-ins, the
// detail and awakening screens, the tower view) instantiates the template and calls `Init`: the figure then draws on
// the caller's sorting layer and keeps moving while the game's time scale is 0, on the real frame time. A figure that
// was never initialised runs on game time and stands still under a pause. The renderers are the template's own
// parts; the root holds them weakly and skips any that is gone.

#include <vector>

#include "engine/Component.h"

namespace Vesk {

class TowerAnimeRoot : public Component {
public:
    /// A part of the figure: a world sprite or an animation player (whose parts it draws itself).
    using Renderer = Ref<Component>;

    /// Puts every part on `sortingLayerId`; each one that is an animation player advances by the real frame time.
    void Init(int sortingLayerId);
    void SetRenderer(std::vector<Renderer> renderers);
    const std::vector<Renderer>& Renderers() const { return _renderer; }

    /// The template's address for a tower.
    static std::string TemplateAddress(int towerId);
    /// Builds a tower's figure under `parent`; null (with a fault) when its template has no root of this kind.
    static TowerAnimeRoot* Create(int towerId, Node& parent);

protected:
    void OnCreate() override;

private:
    std::vector<Renderer> _renderer;
};

}  // namespace Vesk
