#pragma once

// The popup stack of the root object (see PopupScript.h). Canvases are drawn at order 10 x their place in the stack,
// counted from 1 at the bottom. Showing a popup is a routine: it is pushed when the routine's first step runs and the
// routine ends once it has closed and been popped. A popup's open and close animation runs on the manager, so it goes
// on whatever becomes of the caller; should the caller end before its popup has closed, the wait pops the popup itself
// once it closes, so a closed popup never stays on screen. A popup whose caller went with the scene it was shown in
// goes with that scene, wherever it lies in the stack, closed or not: it was the old screen's, and left open over the
// next one it would stand in front of a screen that never asked for it. Closing a popup that is not on top only logs:
// it stays until `ForceClear`.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/IPopupManager.h"

namespace Vesk {

class PopupCanvas;
class PopupScript;

/// The one mission toast; its queue and look belong to the layer that draws it.
class MissionAnnouncementBase : public Component {
public:
    /// Plays the queued announcements one after another and deactivates its node when the queue is empty.
    virtual void DisplayMissionProgressAnnouncement() = 0;
};

/// The wait of one shown popup: it opens the popup, waits for its close action, closes it, then lets its caller go.
class PopupYield : public std::enable_shared_from_this<PopupYield> {
public:
    static constexpr glm::vec3 WINDOW_SIZE{0.85F, 0.85F, 1.0F};

    /// Makes the wait and starts its animation on `manager`.
    static std::shared_ptr<PopupYield> Start(PopupScript& popup, PopupCanvas& canvas, Component& manager);

    bool KeepWaiting() const { return _waiting; }
    PopupScript* GetPopupScript() const { return _popup.Get(); }

    /// The caller's routine has popped the canvas: the wait has nothing more to do.
    void CallerDone() { _callerDone = true; }
    /// The caller's routine ended without popping (it went with its object): the wait pops the canvas once the popup
    /// has closed, at once when it already has, and drops it at once when the scene it was shown in is being left.
    void CallerGone();

private:
    static Routine<> Run(std::shared_ptr<PopupYield> self);
    void RemoveCanvas();
    /// Whether the scene that was active when the popup was shown is gone or going.
    bool SceneLeft() const;
    void DropCanvas();

    bool _waiting = true;
    bool _isClose = false;
    bool _callerDone = false;
    bool _callerGone = false;
    /// A root of the scene that was active when the popup was shown; unset when that scene had none.
    bool _inScene = false;
    Ref<Node> _scene;
    Ref<PopupScript> _popup;
    Ref<PopupCanvas> _canvas;
    Ref<Component> _manager;
};

class PopupManager : public Component, public IPopupManager {
public:
    /// The addresses of the standard popups' templates.
    struct Templates {
        std::string message = "Popup/MessagePopup";
        std::string scrollMessage = "Popup/ScrollMessagePopup";
        std::string confirm = "Popup/ConfirmPopup";
        std::string help = "Popup/HelpImageAndTextPopup";
        std::string systemMessage = "Popup/SystemMessageWindow";
        std::string talk = "Popup/CharaTalkPopup";
        std::string jewelShop = "Shop/JewelShopPopup";
        std::string missionAnnouncement = "Common/MissionAnnouncement";
    };
    Templates templates;
    /// Builds a template's root at the scene root (tests replace it with their own builders).
    std::function<Node&(std::string_view address)> instantiate;

    PopupManager();

    int GetPopupCount() const override { return static_cast<int>(_stack.size()); }
    Routine<> ShowPopup(Ref<PopupScript> popup) override;
    Routine<> ShowMessagePopup(std::string title, std::string text, std::string okButtonText) override;
    Routine<> ShowScrollMessagePopup(std::string title, std::string text, std::string okButtonText) override;
    std::pair<Routine<>, Ref<MessagePopupScript>> ShowMessagePopupForCustom(std::string title, std::string text,
                                                                            std::string okButtonText) override;
    std::pair<Routine<>, Ref<MessagePopupScript>> ShowScrollMessagePopupForCustom(std::string title, std::string text,
                                                                                  std::string okButtonText) override;
    std::pair<Routine<>, Ref<ConfirmPopupScript>> ShowConfirmPopup(std::string text, std::string okButtonText,
                                                                   std::string cancelButtonText,
                                                                   bool usePinkButton) override;
    Routine<> ShowTalkPopup(int talkGroup, std::optional<ISoundManager::Bgm> resumeBgm,
                            bool enableStartSlideEffect) override;
    Routine<> ShowSystemMessageWindowPopup(std::vector<std::string> pageTexts) override;
    Routine<> ShowUserHelpPopup(int userHelpGroup) override;
    Routine<> ShowJewelShortPopup() override;
    void ShowMissionAnnouncement() override;
    void OnBack(const Signal<>& sceneEvent) override;
    bool IsAndroidBackEnabled() const override { return _androidBackEnabled; }
    void SetAndroidBackEnabled(bool enabled) override { _androidBackEnabled = enabled; }
    void ForceClear() override;

    /// The canvas at the top of the stack, or null.
    PopupCanvas* Top() const;
    /// Pops a closed popup's canvas and destroys it with the popup, when it is the top; else only logs.
    void Remove(PopupCanvas& canvas);
    /// Takes a popup's canvas out of the stack wherever it lies, closed or not, and destroys it with the popup.
    void Drop(PopupCanvas& canvas);
    const std::vector<Ref<PopupCanvas>>& Stack() const { return _stack; }

private:
    static Routine<> RunShowPopup(Ref<PopupManager> self, Ref<PopupScript> popup);
    static Routine<> RunJewelShort(Ref<PopupManager> self);
    template <class T>
    T* InstantiatePopup(const std::string& address);
    /// A message popup from the template at `address`, plain or scrolling.
    std::pair<Routine<>, Ref<MessagePopupScript>> ShowMessageFrom(const std::string& address, std::string title,
                                                                  std::string text, std::string okButtonText);

    bool _androidBackEnabled = true;
    std::vector<Ref<PopupCanvas>> _stack;
    Ref<MissionAnnouncementBase> _missionAnnouncement;
};

}  // namespace Vesk
