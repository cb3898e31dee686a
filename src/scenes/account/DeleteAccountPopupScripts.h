#pragma once

// Deleting the player's account: two confirmations around an arithmetic question, the server's delete, then a new
// start at the title scene. The stored id and uuid are emptied as soon as the server has deleted the account, before
// the success message is shown, so that quitting on that message never leaves a device holding a deleted account;
// after a failed delete they are kept. The flow's routines run on the controller's node and end with it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Vesk {

class Label;
class TextInput;
class UiButtonScript;

/// The question popup: a sum or a difference of two two-digit numbers that the player must answer.
class DeleteAccountPopupScript final : public Component {
public:
    enum class MarksType : int32_t {
        PLUS = 0,
        MINUS = 1,
    };

    Ref<Label> _formulaText;
    Ref<TextInput> _answerInputText;
    Ref<UiButtonScript> _answerButton;

    /// The answer was right; read once the popup has closed.
    bool result = false;
    /// The popup closed without an answer: true from its creation until an answer is given.
    bool cancel = true;
    int32_t value1 = 0;
    int32_t value2 = 0;
    MarksType marksType = MarksType::PLUS;

    /// Draws a new question.
    void Init();
    void Answer();
    void RefreshDeleteButton(const std::string& text);
    void Close();

    /// The right answer of the current question.
    int32_t RightAnswer() const { return marksType == MarksType::PLUS ? value1 + value2 : value1 - value2; }

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
};

/// The deletion flow; a component of the about popup, whose delete button calls `Init`.
class DeleteAccountPopupControerScript final : public Component {
public:
    static constexpr std::string_view QUESTION_POPUP_TEMPLATE = "Account/DeleteAccountPopup";

    /// Starts the flow at its first confirmation.
    void Init();
    /// Starts the flow at the question, without the first confirmation.
    void Delete();

private:
    Routine<> Flow(bool withFirstConfirmation);
};

}  // namespace Vesk
