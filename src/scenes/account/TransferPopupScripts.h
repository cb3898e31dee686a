#pragma once

// Moving an account between devices. On the old device the transfer code popup shows the user id and, on demand, the
// transfer code that the server issues (a new one can be asked for); either can be copied. On the new device the
// transfer popup of the title scene takes the id and the code and asks the server to move the account; on success
// the moved account's id and uuid are stored on the device, and nothing is stored after a failure. The popups'
// routines end with them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class TextInput;
class Node;

/// The user id in three groups of at least three digits joined by "-": 1234567 gives 001-234-567.
std::string FormatTransferUserId(int32_t userId);

class TransferCodeCheckPopupScript final : public Component {
public:
    Ref<Label> _userIdText;
    Ref<Label> _passwordText;
    Ref<Label> _passwordButtonText;
    Ref<Node> _passwordResetButton;
    /// The fetched code; -1 until one is fetched.
    int64_t _obtainedTransferCode = -1;

    std::string GetUserIdText() const;
    void OnUserIdCopyButtonClicked();
    Routine<> OnPasswordButtonClicked();
    Routine<> OnPasswordResetButtonClicked();

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    /// Fetches a code (shown or newly issued) behind the wait indicator and shows it.
    Routine<> FetchCode(bool reset);
    void ShowCode();
};

class TransferExecutePopupScript final : public Component {
public:
    Ref<TextInput> _userIdInputText;
    Ref<TextInput> _passwordInputText;

    Routine<> OnExecuteButtonClicked();
    void OnEndEdit(const std::string& text);
    /// The id without dashes, cut to nine characters, with "-" after every third one that more follow.
    static std::string CreateAddDividersText(std::string_view text);
    static std::string CreateRemoveDividersText(std::string_view text);
    /// Plays the sound of a message, shows the message with an empty title and "OK", then calls `afterPopupClose`.
    Routine<> ShowMessagePopup(std::string message, std::function<void()> afterPopupClose);

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;

private:
    void OnUserIdChanged(const std::string& text);
};

}  // namespace Vesk
