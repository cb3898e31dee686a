/*
 * Runs both ends of an account transfer as button routines around calls to the server. In the code
 * popup, showing and resetting share one fetch that stores the code in a field, and that field
 * then decides whether the password button fetches or copies. The execute popup regroups the id as
 * it is typed, parses both inputs, sends them and reports the outcome in a message popup. On
 * either side an input blocker covers just the server call, so it is gone before the code or a
 * message appears.
 */
#include "scenes/account/TransferPopupScripts.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "api/LoginApiService.h"
#include "core/WholeNumber.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/KitElements.h"
#include "framework/ui/UiButtonScript.h"

namespace Vesk {

namespace {

// Counted after the dashes are removed, so a pasted 123-456-789 keeps all of its digits.
constexpr std::size_t USER_ID_DIGITS = 9;
constexpr std::string_view MASKED_CODE = "************";

/// Holds an input blocker keyed by `key`, with the wait indicator, until it ends.
class HeldBlocker {
public:
    // The key serves only as an identity that pairs the show with the later hide; it is not
    // dereferenced here.
    explicit HeldBlocker(const void* key) : _key(key) {
        if (IBlockerManager* blockers = Blockers()) {
            blockers->ShowBlocker(_key, true);
        }
    }
    // A copy would hide the blocker a second time for a single show.
    HeldBlocker(const HeldBlocker&) = delete;
    HeldBlocker& operator=(const HeldBlocker&) = delete;
    // Also runs when a suspended routine's frame is destroyed, so the blocker does not outlast an
    // abandoned call. The manager is looked up again because a wait lies between show and hide.
    ~HeldBlocker() {
        if (IBlockerManager* blockers = Blockers()) {
            blockers->HideBlocker(_key);
        }
    }

private:
    static IBlockerManager* Blockers() {
        GameManager* root = GameManager::Instance();
        return root != nullptr ? root->blockerManager() : nullptr;
    }
    const void* _key;
};

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

}  // namespace

// The middle group is the thousands with the millions taken off: for 1234567 it is 1234 - 1 * 1000
// = 234. Zero, which GetUserIdText passes when there is no user data, gives 000-000-000.
std::string FormatTransferUserId(int32_t userId) {
    const int32_t a = userId / 1000000;
    const int32_t b = userId / 1000 - a * 1000;
    const int32_t c = userId % 1000;
    return fmt::format("{:03}-{:03}-{:03}", a, b, c);
}

// --- The transfer code popup ---

void TransferCodeCheckPopupScript::Bind(Binder& bind) {
    bind.Child("userIdText", _userIdText);
    bind.Child("passwordText", _passwordText);
    bind.Child("passwordResetButton", _passwordResetButton);
    bind.Handler("OnUserIdCopyButtonClicked", &TransferCodeCheckPopupScript::OnUserIdCopyButtonClicked);
    bind.Routine("OnPasswordButtonClicked", &TransferCodeCheckPopupScript::OnPasswordButtonClicked);
    bind.Routine("OnPasswordResetButtonClicked", &TransferCodeCheckPopupScript::OnPasswordResetButtonClicked);
}

void TransferCodeCheckPopupScript::OnCreate() {
    _obtainedTransferCode = -1;
    if (Node* node = GetNode().FindDeep("passwordButton")) {
        _passwordButtonText = ButtonLabel(node->GetComponent<UiButtonScript>());
    }
    SetLabel(_userIdText, LocalizeUtil::GetText("transfer_my_userid", GetUserIdText()));
    // The code is fetched only on demand, so the mask holds its place until ShowCode replaces it.
    SetLabel(_passwordText, LocalizeUtil::GetText("transfer_my_passwd", std::string(MASKED_CODE)));
    if (Node* reset = _passwordResetButton.Get()) {
        // A reset is offered only once a code has been shown; ShowCode turns the button on.
        reset->SetActive(false);
    }
    // The back key, and the frame's close button that stands for it, close the popup.
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->onBackKey.AddListener(*this, [this] { ClosePopupOf(*this); });
    }
}

std::string TransferCodeCheckPopupScript::GetUserIdText() const {
    const auto user = UserData::Instance();
    return FormatTransferUserId(user != nullptr ? user->userId : 0);
}

void TransferCodeCheckPopupScript::OnUserIdCopyButtonClicked() {
    // The dashes are copied too; the execute popup strips them before it parses the id.
    Input::SetClipboardText(GetUserIdText());
}

Routine<> TransferCodeCheckPopupScript::OnPasswordButtonClicked() {
    // Once a code is held, the same button copies it and sends no further request.
    if (_obtainedTransferCode != -1) {
        Input::SetClipboardText(std::to_string(_obtainedTransferCode));
        co_return;
    }
    co_await FetchCode(false);
}

Routine<> TransferCodeCheckPopupScript::OnPasswordResetButtonClicked() {
    IPopupManager* popups = GameManager::Instance()->popupManager();
    auto [shown, popup] = popups->ShowConfirmPopup(LocalizeUtil::GetText("transfer_confirm_passwd_reset"),
                                                   LocalizeUtil::GetText("transfer_confirm_btn_passwd_reset"),
                                                   LocalizeUtil::GetText("ui_common_cancel"), false);
    co_await std::move(shown);
    // The reference is tested before its result is read, as it can be empty after the wait.
    // Without a confirmation the current code stays untouched.
    if (!popup || !popup->result) {
        co_return;
    }
    co_await FetchCode(true);
}

Routine<> TransferCodeCheckPopupScript::FetchCode(bool reset) {
    INetworkManager& network = *GameManager::Instance()->networkManager();
    auto call = reset ? NetworkService::TransferApiService::TransferCodeReset(network)
                      : NetworkService::TransferApiService::TransferCodeShow(network);
    // The result handle is taken out before the routine is moved into the await, and is read only
    // after that routine has ended.
    const auto outcome = call.result;
    {
        const HeldBlocker held(this);
        co_await std::move(call.routine);
    }
    // A failed call and a success without a value both become an empty optional; a code fetched
    // earlier then stays stored and on screen.
    const std::optional<int64_t> code = outcome->IsSuccess() ? outcome->Front() : std::nullopt;
    if (!code) {
        co_return;
    }
    _obtainedTransferCode = *code;
    ShowCode();
}

void TransferCodeCheckPopupScript::ShowCode() {
    SetLabel(_passwordText, LocalizeUtil::GetText("transfer_my_passwd", std::to_string(_obtainedTransferCode)));
    // From here on the label matches what the password button does, since the stored code is no
    // longer -1.
    SetLabel(_passwordButtonText, LocalizeUtil::GetText("transfer_copy"));
    if (Node* reset = _passwordResetButton.Get()) {
        reset->SetActive(true);
    }
}

// --- The transfer popup of the title scene ---

void TransferExecutePopupScript::Bind(Binder& bind) {
    bind.Child("userIdInput", _userIdInputText);
    bind.Child("passwordInput", _passwordInputText);
    bind.Routine("OnExecuteButtonClicked", &TransferExecutePopupScript::OnExecuteButtonClicked);
    bind.Handler("Close", [this] { ClosePopupOf(*this); });
}

void TransferExecutePopupScript::OnCreate() {
    if (TextInput* input = _userIdInputText.Get()) {
        input->onValueChanged.AddListener(*this, &TransferExecutePopupScript::OnUserIdChanged);
    }
}

// Dashes are stripped and placed anew on each edit, so they follow the digits wherever the edit
// was. Typing 4 after 123 gives 123-4; deleting that 4 leaves 123-, which becomes 123.
void TransferExecutePopupScript::OnUserIdChanged(const std::string& text) {
    if (TextInput* input = _userIdInputText.Get()) {
        // Setting the text raises no change, so this does not run again for its own write.
        input->SetText(CreateAddDividersText(CreateRemoveDividersText(text)));
    }
}

void TransferExecutePopupScript::OnEndEdit(const std::string& /*text*/) {}

std::string TransferExecutePopupScript::CreateRemoveDividersText(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // Only dashes are dropped; letters and spaces stay in and are left to the number parse.
        if (c != '-') {
            kept.push_back(c);
        }
    }
    return kept;
}

std::string TransferExecutePopupScript::CreateAddDividersText(std::string_view text) {
    const std::string plain = CreateRemoveDividersText(text).substr(0, USER_ID_DIGITS);
    std::string divided;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        divided.push_back(plain[i]);
        // A dash needs a character after it: 123456 gives 123-456, and 1234567 gives 123-456-7.
        if (i % 3 == 2 && i + 1 < plain.size()) {
            divided.push_back('-');
        }
    }
    return divided;
}

// Both parameters are taken by value so that they live in the coroutine's frame across the wait; a
// reference to a caller's temporary could dangle.
Routine<> TransferExecutePopupScript::ShowMessagePopup(std::string message, std::function<void()> afterPopupClose) {
    GameManager* root = GameManager::Instance();
    if (ISoundManager* sound = root->soundManager()) {
        sound->PlaySe(ISoundManager::Se::StaminaRecovery);
    }
    co_await root->popupManager()->ShowMessagePopup("", std::move(message), "OK");
    if (afterPopupClose) {
        afterPopupClose();
    }
}

Routine<> TransferExecutePopupScript::OnExecuteButtonClicked() {
    const TextInput* idInput = _userIdInputText.Get();
    const TextInput* codeInput = _passwordInputText.Get();
    const std::optional<int32_t> userId =
        idInput != nullptr ? ParseWhole<int32_t>(CreateRemoveDividersText(idInput->Text())) : std::nullopt;
    const std::optional<int64_t> code = codeInput != nullptr ? ParseWhole<int64_t>(codeInput->Text()) : std::nullopt;
    // An input that is not a whole number ends here with a message, before any request is made.
    if (!userId || !code) {
        co_await ShowMessagePopup(LocalizeUtil::GetText("transfer_error"), {});
        co_return;
    }
    auto call =
        NetworkService::TransferApiService::TransferDevice(*GameManager::Instance()->networkManager(), *userId, *code);
    const auto outcome = call.result;
    {
        const HeldBlocker held(this);
        co_await std::move(call.routine);
    }
    // An outcome without a value reads as false and gets the same mismatch message as a refusal.
    const bool moved = outcome->Front().value_or(false);
    if (moved) {
        // The popup closes only after the success message, because this routine ends with the
        // popup. The callback holds a Ref and does nothing if the popup is already gone.
        Ref<TransferExecutePopupScript> self(this);
        co_await ShowMessagePopup(LocalizeUtil::GetText("transfer_success"), [self] {
            if (TransferExecutePopupScript* popup = self.Get()) {
                ClosePopupOf(*popup);
            }
        });
    } else {
        co_await ShowMessagePopup(LocalizeUtil::GetText("transfer_error_mismatch"), {});
    }
}

VESK_SCRIPT(TransferCodeCheckPopupScript);
VESK_SCRIPT(TransferExecutePopupScript);

}  // namespace Vesk
