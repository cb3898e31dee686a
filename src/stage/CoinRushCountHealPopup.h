#pragma once

// The coin-rush recovery popup as the stage popup sees it. The popup itself is a screen of the events folder, opened
// by its template address; the stage popup finds this interface on the popup's root to tell it why it was opened
// before it is shown, and hears through `OnCountHeal` that a play was given back.

#include <functional>
#include <utility>
#include <vector>

namespace Vesk {

class ICoinRushCountHealPopup {
public:
    /// Raised after a recovery succeeded. Subscribers are keyed by their owner so that each can remove itself; it is
    /// process-wide, so every subscriber removes itself before it is destroyed.
    struct CountHealEvent {
        void Add(const void* owner, std::function<void()> callback);
        void Remove(const void* owner);
        void Raise();

    private:
        std::vector<std::pair<const void*, std::function<void()>>> _subscribers;
    };
    static CountHealEvent OnCountHeal;

    virtual ~ICoinRushCountHealPopup() = default;
    /// True when a battle was asked for with no play left today; false when the player asked for a recovery.
    virtual void SetCalledWhenStaminaShort(bool value) = 0;
};

}  // namespace Vesk
