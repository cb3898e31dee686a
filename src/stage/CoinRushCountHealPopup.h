#pragma once

// The coin-rush recovery popup as the stage popup sees it. The popup itself is a screen of the events folder, opened
// by its template address; the stage popup finds this interface on the popup's root to tell it why it was opened
// before it is shown. It only picks the popup's wording.

namespace Vesk {

class ICoinRushCountHealPopup {
public:
    virtual ~ICoinRushCountHealPopup() = default;
    /// True when a battle was asked for with no play left today; false when the player asked for a recovery.
    virtual void SetCalledWhenStaminaShort(bool value) = 0;
};

}  // namespace Vesk
