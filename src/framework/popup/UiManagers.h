#pragma once

// The managers that the popups, blockers and widgets reach one another through: the root object's, unless a test
// installs its own set. A manager that is missing is null: a widget that needs it does nothing (and reports a fault
// where the failure would otherwise go unseen). Main thread only.

namespace Vesk {

class IPopupManager;
class IBlockerManager;
class ISoundManager;
class IBalloonTipManager;

namespace UiManagers {

struct Set {
    IPopupManager* popups = nullptr;
    IBlockerManager* blockers = nullptr;
    ISoundManager* sound = nullptr;
    IBalloonTipManager* balloons = nullptr;
};

/// Uses `managers` in place of the root object's until `Uninstall`.
void Install(Set managers);
void Uninstall();
const Set& Current();

/// Plays an effect when there is a sound manager; silent otherwise (a widget must work on a silent machine).
void PlaySe(int se);

}  // namespace UiManagers

}  // namespace Vesk
