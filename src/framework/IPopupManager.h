#pragma once

// The popup stack, behind the root object. Only the top popup takes input; showing a popup gives a routine that ends
// when the popup has closed. Every routine is returned unstarted: a popup is pushed only once its routine runs.
// The popups themselves (message, confirm, scroll, talk, system message, help) are built on the UI components.

#include <string>
#include <utility>
#include <vector>

#include "core/Signal.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class PopupScript;
class MessagePopupScript;
class ConfirmPopupScript;

class IPopupManager {
public:
    virtual ~IPopupManager() = default;

    virtual int GetPopupCount() const = 0;
    virtual Routine<> ShowPopup(Ref<PopupScript> popup) = 0;
    virtual Routine<> ShowMessagePopup(std::string title, std::string text, std::string okButtonText) = 0;
    virtual Routine<> ShowScrollMessagePopup(std::string title, std::string text, std::string okButtonText) = 0;
    virtual std::pair<Routine<>, Ref<MessagePopupScript>> ShowMessagePopupForCustom(std::string title, std::string text,
                                                                                    std::string okButtonText) = 0;
    virtual std::pair<Routine<>, Ref<MessagePopupScript>> ShowScrollMessagePopupForCustom(std::string title,
                                                                                          std::string text,
                                                                                          std::string okButtonText) = 0;
    virtual std::pair<Routine<>, Ref<ConfirmPopupScript>> ShowConfirmPopup(std::string text, std::string okButtonText,
                                                                           std::string cancelButtonText,
                                                                           bool usePinkButton) = 0;
    virtual Routine<> ShowTalkPopup(int talkGroup, std::optional<ISoundManager::Bgm> resumeBgm,
                                    bool enableStartSlideEffect) = 0;
    virtual Routine<> ShowSystemMessageWindowPopup(std::vector<std::string> pageTexts) = 0;
    virtual Routine<> ShowUserHelpPopup(int userHelpGroup) = 0;
    virtual Routine<> ShowJewelShortPopup() = 0;
    virtual void ShowMissionAnnouncement() = 0;
    /// Routes one back key: to the top popup, or to the scene's own back event.
    virtual void OnBack(const Signal<>& sceneEvent) = 0;

    /// False makes OnBack ignore every back key; the network-error flow clears it while its screen is up.
    virtual bool IsAndroidBackEnabled() const = 0;
    virtual void SetAndroidBackEnabled(bool enabled) = 0;
    /// Destroys every open popup at once, leaving the stack empty.
    virtual void ForceClear() = 0;
};

}  // namespace Vesk
