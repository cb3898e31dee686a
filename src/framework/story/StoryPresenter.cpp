#include "framework/story/StoryPresenter.h"

#include <string>
#include <utility>

#include "core/Fault.h"
#include "data/user/UserData.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/popup/UiManagers.h"

namespace Vesk {

namespace {

/// The popup manager, or a fault: a story asked for with no popups cannot be shown, and is not called done.
IPopupManager* Popups() {
    IPopupManager* popups = UiManagers::Current().popups;
    if (popups == nullptr) {
        ReportFault("a story was asked for, but there is no popup manager to show it");
    }
    return popups;
}

/// Waits for the popup's routine, then tells the story system the player has closed it.
Routine<> ShowThen(Routine<> popup, std::function<void()> shown) {
    co_await std::move(popup);
    if (shown) {
        shown();
    }
}

Routine<> Report(std::shared_ptr<IStoryCompletion> completion, int32_t storyId) {
    co_await completion->StoryComplete(storyId);
}

}  // namespace

void PopupStoryPresenter::Install(std::shared_ptr<IStoryCompletion> completion) {
    SetStoryPresenter(std::make_shared<PopupStoryPresenter>(std::move(completion)));
}

PopupStoryPresenter::PopupStoryPresenter(std::shared_ptr<IStoryCompletion> completion)
    : _completion(std::move(completion)) {}

void PopupStoryPresenter::ShowTalk(int32_t talkGroup, std::optional<int32_t> resumeBgm, std::function<void()> shown) {
    if (IPopupManager* popups = Popups()) {
        std::optional<ISoundManager::Bgm> bgm;
        if (resumeBgm && *resumeBgm >= 0 && *resumeBgm < ISoundManager::BGM_COUNT) {
            bgm = static_cast<ISoundManager::Bgm>(*resumeBgm);
        } else if (resumeBgm) {
            ReportFault("a story's talk names no music to return to: " + std::to_string(*resumeBgm));
        }
        // A story's talk always opens with its slide.
        StaticRoutineRunner::StartStaticRoutine(
            ShowThen(popups->ShowTalkPopup(talkGroup, bgm, true), std::move(shown)));
    }
}

void PopupStoryPresenter::ShowUserHelp(int32_t helpGroup, std::function<void()> shown) {
    if (IPopupManager* popups = Popups()) {
        StaticRoutineRunner::StartStaticRoutine(ShowThen(popups->ShowUserHelpPopup(helpGroup), std::move(shown)));
    }
}

void PopupStoryPresenter::ShowMessage(std::string text, std::function<void()> shown) {
    if (IPopupManager* popups = Popups()) {
        StaticRoutineRunner::StartStaticRoutine(
            ShowThen(popups->ShowMessagePopup("", std::move(text), "OK"), std::move(shown)));
    }
}

void PopupStoryPresenter::ReportStoryComplete(int32_t storyId) {
    if (_completion) {
        StaticRoutineRunner::StartStaticRoutine(Report(_completion, storyId));
        return;
    }
    // Nothing tells the server yet; the story is at least not shown again in this run.
    if (const std::shared_ptr<UserData> user = UserData::Instance()) {
        UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, storyId);
    }
}

}  // namespace Vesk
