/*
 * Deletes the player's account after a confirmation, a small sum to solve and a second
 * confirmation. The controller runs all of it as one coroutine, `Flow`, and the question popup
 * reports back through its `cancel` and `result` fields, which `Flow` reads once the popup has
 * closed. Backing out at any step before the server call ends the flow with nothing changed. After
 * a successful call the saved user data is cleared first, then the player is told, and then the
 * game returns to the title.
 */
#include "scenes/account/DeleteAccountPopupScripts.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "api/UserApiService.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "core/WholeNumber.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

void DeleteAccountPopupScript::Bind(Binder& bind) {
    bind.Child("formula", _formulaText);
    bind.Child("answer", _answerInputText);
    bind.Child("answerButton", _answerButton);
    bind.Handler("Answer", &DeleteAccountPopupScript::Answer);
    bind.Handler("Close", &DeleteAccountPopupScript::Close);
}

void DeleteAccountPopupScript::OnCreate() {
    if (TextInput* input = _answerInputText.Get()) {
        input->onValueChanged.AddListener(*this, &DeleteAccountPopupScript::RefreshDeleteButton);
    }
    if (UiButtonScript* button = _answerButton.Get()) {
        button->interactable = false;
    }
    // Starts as a cancel, so closing the popup by any way other than a parsed answer ends the
    // deletion.
    cancel = true;
}

void DeleteAccountPopupScript::Init() {
    marksType = Random::Range(0, 2) == 0 ? MarksType::PLUS : MarksType::MINUS;
    value1 = Random::Range(10, 100);
    // A difference is never negative: the second number stays below the first, and is 10 when the first is.
    value2 = marksType == MarksType::PLUS ? Random::Range(10, 100) : Random::Range(10, value1);
    if (Label* label = _formulaText.Get()) {
        label->SetText(fmt::format("{} {} {} = ??", value1, marksType == MarksType::PLUS ? "+" : "-", value2));
    }
}

// Any text enables the button, even one that is not a number; `Answer` does the real check.
void DeleteAccountPopupScript::RefreshDeleteButton(const std::string& text) {
    if (UiButtonScript* button = _answerButton.Get()) {
        button->interactable = !text.empty();
    }
}

void DeleteAccountPopupScript::Answer() {
    const TextInput* input = _answerInputText.Get();
    const std::optional<int32_t> number = input != nullptr ? ParseWhole<int32_t>(input->Text()) : std::nullopt;
    // Text that does not parse as a whole number leaves the popup open, with `cancel` still true,
    // so the player can correct it.
    if (!number) {
        return;
    }
    result = *number == RightAnswer();
    // Cleared for a wrong answer too: `Flow` tells "answered wrongly", which asks again, from
    // "closed", which ends. Both fields must be set before `Close`, since `Flow` reads them after
    // it.
    cancel = false;
    Close();
}

void DeleteAccountPopupScript::Close() {
    ClosePopupOf(*this);
}

void DeleteAccountPopupControerScript::Init() {
    StartRoutine(Flow(true));
}

void DeleteAccountPopupControerScript::Delete() {
    StartRoutine(Flow(false));
}

Routine<> DeleteAccountPopupControerScript::Flow(bool withFirstConfirmation) {
    GameManager* root = GameManager::Instance();
    IPopupManager* popups = root != nullptr ? root->popupManager() : nullptr;
    if (popups == nullptr) {
        co_return;
    }
    // Gives back two things: the wait for the popup to finish and a handle to the popup, whose
    // `result` is read after that wait. A handle that has become empty counts as a refusal.
    const auto confirm = [popups](std::string_view key) {
        return popups->ShowConfirmPopup(LocalizeUtil::GetText(key), LocalizeUtil::GetText("delete_account_btn"),
                                        LocalizeUtil::GetText("ui_common_cancel"), true);
    };
    if (withFirstConfirmation) {
        auto [shown, popup] = confirm("delete_account_confirm_mes_1");
        co_await std::move(shown);
        if (!popup || !popup->result) {
            co_return;
        }
    }
    // Each wrong answer leads to a new popup with new numbers. There is no limit on tries; only
    // the right answer or a cancel leaves the loop.
    while (true) {
        auto& question = Instantiate<PopupScript>(QUESTION_POPUP_TEMPLATE);
        Ref<DeleteAccountPopupScript> asked(question.GetComponent<DeleteAccountPopupScript>());
        if (DeleteAccountPopupScript* script = asked.Get()) {
            script->Init();
        }
        co_await popups->ShowPopup(question);
        // The popup may be gone after the wait, so the `Ref` is asked again rather than reusing
        // the earlier pointer, and an empty one counts as a cancel.
        const DeleteAccountPopupScript* answered = asked.Get();
        if (answered == nullptr || answered->cancel) {
            co_return;
        }
        if (answered->result) {
            break;
        }
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("delete_account_popup_title"),
                                          LocalizeUtil::GetText("delete_account_error_mes"), "OK");
    }
    {
        // The last chance to back out: past this point the request goes to the server.
        auto [shown, popup] = confirm("delete_account_confirm_mes_2");
        co_await std::move(shown);
        if (!popup || !popup->result) {
            co_return;
        }
    }

    IBlockerManager* blockers = root->blockerManager();
    auto call = NetworkService::UserApiService::UserDelete(*root->networkManager());
    // Taken out before `call.routine` is moved and awaited, and read only after the wait.
    const auto outcome = call.result;
    {
        if (blockers != nullptr) {
            blockers->ShowBlocker(this, true);
        }
        // Hides the blocker under the same key it was shown with, however this block is left,
        // including by an exception or by the coroutine being destroyed while it waits. The block
        // ends before the success message, so the blocker is released by then.
        const ScopeGuard released([blockers, key = static_cast<const void*>(this)] {
            if (blockers != nullptr) {
                blockers->HideBlocker(key);
            }
        });
        co_await std::move(call.routine);
    }
    // A failed delete has already opened the network-error screen, which ends at the title with the account kept.
    if (!outcome->IsSuccess()) {
        co_return;
    }
    // The account is gone on the server: the device forgets it now, so that quitting on the message below still
    // starts a new account next time.
    if (IStorageManager* storage = root->storageManager()) {
        storage->SaveUserData("", "");
    }
    co_await popups->ShowMessagePopup(LocalizeUtil::GetText("delete_account_popup_title"),
                                      LocalizeUtil::GetText("delete_account_success_mes"), "OK");
    // Reached only after the message popup has been waited for, so the player can read it before
    // the scene changes.
    root->ReturnToTitleScene();
}

VESK_SCRIPT(DeleteAccountPopupScript);
VESK_SCRIPT(DeleteAccountPopupControerScript);

}  // namespace Vesk
