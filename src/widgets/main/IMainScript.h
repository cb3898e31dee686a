#pragma once

// The page host of the home side, as every page and popup below the scenes sees it.
//
// "MainScene" shows one page at a time above a bar of five tabs. Its controller (`MainScript`, in the scenes layer)
// implements this interface and registers itself as the live host for as long as the scene lives; pages of the
// tower, stage, shop and events folders reach it through `GetCurrentMainScript()` and open one another by template
// address, so no folder includes one above it.
//
// Guarantees:
// - There is at most one live host. `GetCurrentMainScript()` is null before "MainScene" has loaded and from the
//   moment its controller is destroyed; a caller that finds none logs and does nothing.
// - A page template is a template address ("Pages/HomePage"); two templates are the same page when their addresses
//   are equal. `ShowOnPageCanvas` refuses (returns null) while any popup is open and when the page is already shown;
//   a caller that is refused does nothing more.
// - The page it returns lives under the host's page canvas until the next page replaces it. Callers use it at once
//   (to call the page's `Init`) and keep at most a `Ref` to it, never the pointer.

#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace Vesk {

class Node;
class BottomMenuScript;

class IMainScript {
public:
    virtual ~IMainScript() = default;

    /// The live host, or null.
    static IMainScript* GetCurrentMainScript() { return _currentInstance; }

    /// Opens a page; null when refused. `invokeFromBackButton` leaves the back stack as it is.
    virtual Node* ShowOnPageCanvas(std::string_view pageTemplate, bool invokeFromBackButton) = 0;
    /// Back navigation: the page this one was opened from, else the home tab, else the title.
    virtual void OnBack() = 0;
    virtual void GotoTitleScene() = 0;
    /// Selects a tab: 0 home, 1 tower, 2 world, 3 gacha, 4 menu.
    virtual void OnselectBottomButton(int index) = 0;
    virtual void ShowHomePage() = 0;
    virtual void ShowShopPage() = 0;
    /// Start the held theme event or Velmor schedule on the server first when the player has not yet; they end
    /// without a page when that fails.
    [[nodiscard]] virtual Routine<> ShowEventPage() = 0;
    [[nodiscard]] virtual Routine<> ShowVelmorPage() = 0;
    /// Opens the ranking page for the schedule held now; logs and does nothing when none is held.
    virtual void ShowRankingPage() = 0;
    virtual void ShowCoinRushPage() = 0;

    /// The name of the page on screen (without the instance suffix); empty when none is shown.
    virtual std::string GetCurrentPageName() const = 0;
    /// The page on screen, or null.
    virtual Node* CurrentPage() const = 0;
    /// The tab bar: pages read its buttons to put the tutorial's highlight on a tab.
    virtual BottomMenuScript* GetBottomMenuScript() const = 0;

    /// While true the periodic Velmor refresh waits; long flows (an awakening, a gacha pull) set it for their length.
    virtual bool WaitVelmorShow() const = 0;
    virtual void SetWaitVelmorShow(bool wait) = 0;
    /// Set once the home start-up sequence has begun; the header, its bars and the coin-bank button wait for it.
    virtual bool isMainSceneLoaded() const = 0;

    /// Hold or release an input block keyed by the host, with the wait indicator.
    virtual void ShowBlocker() = 0;
    virtual void HideBlocker() = 0;
    /// The login-bonus and forced-notice steps of the start-up sequence; the home page runs them again.
    [[nodiscard]] virtual Routine<> ShowLoginBonus() = 0;
    [[nodiscard]] virtual Routine<> ShowNotice() = 0;

protected:
    /// The controller registers itself when its scene loads and clears the slot when it is destroyed.
    static void SetCurrentMainScript(IMainScript* host) { _currentInstance = host; }

private:
    static inline IMainScript* _currentInstance = nullptr;
};

}  // namespace Vesk
