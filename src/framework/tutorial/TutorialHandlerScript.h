#pragma once

// The tutorial's presentation on a screen. The handler watches the player's tutorial phase from the moment it starts
// and calls the screen's `OnEnterTutorialPhase` once for the phase it opens in, once for every later phase, and once
// for the end, after which it stops watching. The screen must set the callback before the handler starts, or the
// opening phase is heard only at the next change. Its show operations open a popup, wait for it to close, then
// advance the phase when asked and call back, in that order; they run on the handler and end with it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/user/TutorialPhase.h"
#include "engine/Component.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class TutorialHandlerScript : public Component {
public:
    std::function<void(TutorialPhase)> OnEnterTutorialPhase;
    TutorialPhase CurrentPhase = static_cast<TutorialPhase>(-1);

    void ShowSystemMessageWindow(bool proceedPhaseAfterShowMessage, std::function<void()> onFinish,
                                 TutorialPhase phase);
    void ShowSystemMessageWindow(bool proceedPhaseAfterShowMessage, std::function<void()> onFinish,
                                 std::vector<std::string> texts);
    void ShowCharaTalk(bool proceedPhaseAfterTalk, std::function<void()> onFinish, int talkGroupNo,
                       std::optional<ISoundManager::Bgm> resumeBgm, bool enableStartSlideEffect);
    void ShowUserHelpPopup(bool proceedPhaseAfterUserHelp, std::function<void()> onFinish, TutorialPhase phase);

protected:
    void OnStart() override;

private:
    static Routine<> Watch(Ref<TutorialHandlerScript> self);
    static Routine<> AfterPopup(Ref<TutorialHandlerScript> self, Routine<> popup, bool proceed,
                                std::function<void()> onFinish);
};

}  // namespace Vesk
