#pragma once

// The badge on the gacha tab: shown while the player has a one-time gacha to pull. It waits for the user state and
// the end of the tutorial, then looks again whenever the number of gachas in the list changes.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class GachaMenuBadgeScript : public Component {
public:
    Ref<Node> _badge;
    /// The number of gachas the badge last saw; -1 until it has been initialised.
    int32_t gachaLength = -1;

    void Init();
    void Refresh();
    void Bind(Binder& bind) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    static Routine<> WaitAndInit(Ref<GachaMenuBadgeScript> self);
};

}  // namespace Vesk
