/*
 * Drives the tutorial's phase callbacks and implements two of its popups, the typed message window
 * and the paged help. The handler polls the user state every frame and reports phase changes to
 * the screen. Its show operations hand a popup routine to AfterPopup, which waits, advances the
 * phase if asked and then calls back; the advance reaches the screen through the polling. The
 * message window runs as a coroutine over its pages, while the help popup has no routine and
 * redraws itself on each click.
 */
#include <algorithm>

#include "core/Fault.h"
#include "data/master/MasterText.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/popup/StandardPopups.h"
#include "framework/popup/UiManagers.h"
#include "framework/talk/Typewriter.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/tutorial/TutorialHandlerScript.h"
#include "framework/ui/Fades.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

VESK_SCRIPT(SystemMessageWindowScript);
VESK_SCRIPT(HelpImageAndTextPopupScript);

// --- The phase watch -------------------------------------------------------------------------------------------

void TutorialHandlerScript::OnStart() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    // With no user or a finished tutorial the watch does not start, so the screen gets no phase
    // call at all, not even for the end.
    if (!user || TutorialManager::HasFinishedTutorial(*user)) {
        return;
    }
    StartRoutine(Watch(this));
}

// Compares the phase once a frame. The starting value -1 serves as "none yet", so the first phase
// found counts as a change and is reported. The loop condition is tested after the callback, so
// the completed phase is still reported before the watch ends.
Routine<> TutorialHandlerScript::Watch(Ref<TutorialHandlerScript> self) {
    self->CurrentPhase = static_cast<TutorialPhase>(-1);
    while (self && self->CurrentPhase != TutorialPhase::_100_COMPLETE) {
        // Looked up again each frame; while there is no user, the watch just waits.
        if (const std::shared_ptr<UserData> user = UserData::Instance()) {
            const TutorialPhase phase = TutorialManager::GetCurrentTutorialPhase(*user);
            if (phase != self->CurrentPhase) {
                // Stored before the callback, so a screen that reads CurrentPhase inside it sees
                // the new phase.
                self->CurrentPhase = phase;
                if (self->OnEnterTutorialPhase) {
                    self->OnEnterTutorialPhase(phase);
                }
            }
        }
        co_await NextFrame{};
    }
}

// Takes ownership of the popup's routine and waits for it. If the handler is destroyed meanwhile,
// the phase is not advanced and `onFinish` is not called.
Routine<> TutorialHandlerScript::AfterPopup(Ref<TutorialHandlerScript> self, Routine<> popup, bool proceed,
                                            std::function<void()> onFinish) {
    co_await std::move(popup);
    if (!self) {
        co_return;
    }
    if (proceed) {
        if (const std::shared_ptr<UserData> user = UserData::Instance()) {
            TutorialManager::ProceedTutorialPhase(*user);
        }
    }
    if (onFinish) {
        onFinish();
    }
}

namespace {
// Callers do nothing further on null: no popup opens, the phase stays as it is and `onFinish` is
// not called.
IPopupManager* Popups() {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        ReportFault("the tutorial has no popup manager to show with");
    }
    return popups;
}
}  // namespace

// The phase's number is the key of its texts in the system message table; the other overload does
// the showing.
void TutorialHandlerScript::ShowSystemMessageWindow(bool proceedPhaseAfterShowMessage, std::function<void()> onFinish,
                                                    TutorialPhase phase) {
    ShowSystemMessageWindow(proceedPhaseAfterShowMessage, std::move(onFinish),
                            SystemMsgDataHolder::Instance().GetSystemMessage(static_cast<int32_t>(phase)));
}

void TutorialHandlerScript::ShowSystemMessageWindow(bool proceedPhaseAfterShowMessage, std::function<void()> onFinish,
                                                    std::vector<std::string> texts) {
    if (IPopupManager* popups = Popups()) {
        StartRoutine(AfterPopup(this, popups->ShowSystemMessageWindowPopup(std::move(texts)),
                                proceedPhaseAfterShowMessage, std::move(onFinish)));
    }
}

void TutorialHandlerScript::ShowCharaTalk(bool proceedPhaseAfterTalk, std::function<void()> onFinish, int talkGroupNo,
                                          std::optional<ISoundManager::Bgm> resumeBgm, bool enableStartSlideEffect) {
    if (IPopupManager* popups = Popups()) {
        StartRoutine(AfterPopup(this, popups->ShowTalkPopup(talkGroupNo, resumeBgm, enableStartSlideEffect),
                                proceedPhaseAfterTalk, std::move(onFinish)));
    }
}

void TutorialHandlerScript::ShowUserHelpPopup(bool proceedPhaseAfterUserHelp, std::function<void()> onFinish,
                                              TutorialPhase phase) {
    if (IPopupManager* popups = Popups()) {
        // The phase only selects the help group here. Whether the tutorial advances depends on the
        // flag, and then from the user's current phase.
        StartRoutine(AfterPopup(this, popups->ShowUserHelpPopup(TutorialManager::GetTutorialUserHelpGroupId(phase)),
                                proceedPhaseAfterUserHelp, std::move(onFinish)));
    }
}

// --- The system message window ---------------------------------------------------------------------------------

void SystemMessageWindowScript::Init(std::vector<std::string> texts) {
    _texts = std::move(texts);
    _currentPage = -1;
}

// Only records the tap; the typing or the wait for the next page picks it up.
void SystemMessageWindowScript::OnTapped() {
    UiManagers::PlaySe(static_cast<int>(ISoundManager::Se::Ok));
    _tapped = true;
}

void SystemMessageWindowScript::Bind(Binder& bind) {
    bind.Child("message", _message);
    bind.Child("tapToNext", _tapToNextImage);
    bind.Child("window", _messageWindow);
    bind.Handler("OnTapped", &SystemMessageWindowScript::OnTapped);
}

void SystemMessageWindowScript::OnStart() {
    // Hidden until a page is fully typed, when WaitForTap shows it.
    if (Image* marker = _tapToNextImage.Get()) {
        marker->GetNode().SetActive(false);
    }
    StartRoutine(PageLoop(this));
}

// Types the pages in order, then fades the window out over 0.25 s and closes the popup. Two texts
// give pages 0 and 1, and the page number ends at 2. With no texts the loop is passed over and the
// window closes straight after its fade.
Routine<> SystemMessageWindowScript::PageLoop(Ref<SystemMessageWindowScript> self) {
    int index = 0;
    self->_currentPage = index;
    while (self && index < static_cast<int>(self->_texts.size())) {
        co_await PrintBodyTextRoutine(self, self->_texts[static_cast<size_t>(index)]);
        // Ref is tested after each wait, because the popup may be destroyed while a page is typing
        // or waiting for a tap.
        if (!self) {
            co_return;
        }
        index = self->_currentPage + 1;
        self->_currentPage = index;
    }
    if (!self) {
        co_return;
    }
    if (CanvasGroup* window = self->_messageWindow.Get()) {
        Tween fade = FadeGroup(*window, 0.0F, 0.25);
        co_await fade;
    }
    if (self) {
        ClosePopupOf(*self);
    }
}

Routine<> SystemMessageWindowScript::PrintBodyTextRoutine(Ref<SystemMessageWindowScript> self, std::string text) {
    // An empty label has nothing to fade, so the first page starts typing without the 0.2 s delay.
    if (Label* message = self->_message.Get(); message != nullptr && !message->Text().empty()) {
        co_await Typewriter::FadeOutAndClear(self->_message, 0.2);
        if (!self) {
            co_return;
        }
    }
    // Clears the flag as it reads it, so the tap that completes the typing does not also turn the
    // page. Once the popup is gone it answers no.
    auto takeTap = [self]() {
        if (!self || !self->_tapped) {
            return false;
        }
        self->_tapped = false;
        return true;
    };
    co_await Typewriter::Type(self->_message, text, CHARACTER_SHOW_SPEED, takeTap);
    if (self) {
        co_await Typewriter::WaitForTap(self->_tapToNextImage, takeTap);
    }
}

// --- The help popup ---------------------------------------------------------------------------------------------

std::function<std::shared_ptr<const Sprite>(int)>& HelpImageAndTextPopupScript::HelpSprite() {
    // Created on first use and handed out by reference, so an assignment replaces it for later
    // pages. Picture 4 becomes "UserHelpAtlas/user_help_4".
    static std::function<std::shared_ptr<const Sprite>(int)> lookup = [](int helpImage) {
        return UiContext::FindSprite("UserHelpAtlas/user_help_" + std::to_string(helpImage));
    };
    return lookup;
}

// Must run before OnStart, which shows page 0 of the list loaded here.
void HelpImageAndTextPopupScript::Init(int userHelpGroupNumber) {
    _userHelpDatas = UserHelpDataHolder::Instance().FindUserHelpDatas(userHelpGroupNumber);
}

void HelpImageAndTextPopupScript::Bind(Binder& bind) {
    bind.Child("picture", _userHelpImage);
    bind.Child("message", _message);
    bind.Child("proceed", _proceedButton);
    bind.Child("arrows", prevNextArrowButtons);
    bind.Handler("OnNextButtonClicked", &HelpImageAndTextPopupScript::OnNextButtonClicked);
    bind.Handler("OnBack", &HelpImageAndTextPopupScript::OnBack);
}

// Relies on the references filled in by Bind. The previous arrow is connected only here, while the
// next arrow shares its handler with the proceed button.
void HelpImageAndTextPopupScript::OnCreate() {
    if (!_proceedButtonLabel) {
        _proceedButtonLabel = ButtonLabel(_proceedButton.Get());
    }
    // The arrows are a kit piece of their own: their clicks are wired here.
    if (PrevNextArrowButtonsScript* arrows = prevNextArrowButtons.Get()) {
        if (Button* prev = arrows->prevArrowButton.Get()) {
            prev->onClick.AddListener(*this, &HelpImageAndTextPopupScript::OnPrevButtonClicked);
        }
        if (Button* next = arrows->nextArrowButton.Get()) {
            next->onClick.AddListener(*this, &HelpImageAndTextPopupScript::OnNextButtonClicked);
        }
    }
}

void HelpImageAndTextPopupScript::OnStart() {
    ShowPage(0);
}

// Redraws everything that depends on the page. Of three pages, page 0 hides the previous arrow,
// page 1 shows both, and page 2 hides the next arrow and changes the button to OK. A single page
// shows neither arrow and has OK at once.
void HelpImageAndTextPopupScript::ShowPage(int page) {
    _currentPage = page;
    // A group without rows ends up here from OnStart, as page 0 is not below a count of 0. The
    // popup stays open, and the proceed handler then closes it.
    if (page < 0 || page >= PageCount()) {
        ReportFault("a help popup was asked for a page it does not have");
        return;
    }
    const UserHelpData& data = *_userHelpDatas[static_cast<size_t>(page)];
    if (Label* message = _message.Get()) {
        message->SetText(data.GetText());
    }
    if (Image* picture = _userHelpImage.Get()) {
        // An empty lookup function clears the picture.
        picture->sprite = HelpSprite() ? HelpSprite()(data.help_image) : nullptr;
    }
    if (PrevNextArrowButtonsScript* arrows = prevNextArrowButtons.Get()) {
        if (Selectable* prev = arrows->prevArrowButton.Get()) {
            prev->GetNode().SetActive(page > 0);
        }
        if (Selectable* next = arrows->nextArrowButton.Get()) {
            next->GetNode().SetActive(page < PageCount() - 1);
        }
    }
    if (Label* proceed = _proceedButtonLabel.Get()) {
        proceed->SetText(MasterText::Get(page < PageCount() - 1 ? "common_next" : "ui_common_ok"));
    }
}

void HelpImageAndTextPopupScript::OnPrevButtonClicked() {
    // Held at 0, so going back on the first page just draws it again.
    ShowPage(std::max(_currentPage - 1, 0));
}

void HelpImageAndTextPopupScript::OnBack() {
    ShowPage(std::max(_currentPage - 1, 0));
}

void HelpImageAndTextPopupScript::OnNextButtonClicked() {
    // PageCount is a signed int, so with no pages this compares 0 with -1 and goes on to close the
    // popup.
    if (_currentPage < PageCount() - 1) {
        ShowPage(_currentPage + 1);
    } else {
        ClosePopupOf(*this);
    }
}

}  // namespace Vesk
