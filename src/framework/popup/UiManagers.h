#pragma once

// The managers that the popups, blockers and widgets reach one another through. The root object installs them once it
// has made its managers; tests install their own. A manager that is not installed is null: the widgets that need it
// then do nothing and report a fault once, so a missing wiring is seen, never hidden. Main thread only.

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

void Install(Set managers);
const Set& Current();

/// Plays an effect when there is a sound manager; silent otherwise (a widget must work on a silent machine).
void PlaySe(int se);

}  // namespace UiManagers

}  // namespace Vesk
