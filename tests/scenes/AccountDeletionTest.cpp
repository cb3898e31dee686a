// Deleting an account as a player does it: two confirmations around a question, the server's delete, and a new
// start. The device forgets the account as soon as the server has deleted it, and keeps it after a failed delete.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "events/loginbonus/LoginBonusPopupScript.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/StoredAccount.h"
#include "scenes/account/DeleteAccountPopupScripts.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::StoredAccount;

class AccountDeletionTest : public DriverGameTest {
protected:
    void OpenAsPlayer() {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().OpenMainScene());
        for (int i = 0; i < 8; ++i) {
            driver().StepSeconds(1);
            PopupScript* popup = FrontPopup();
            if (popup == nullptr) {
                break;
            }
            (void)driver().Tap(popup->GetNode());
        }
        driver().StepSeconds(1);
        ASSERT_EQ(FrontPopup(), nullptr);
        _controller = &GameManager::Instance()->GetNode().AddComponent<DeleteAccountPopupControerScript>();
    }

    /// Taps a named button of the popup in front.
    void TapInFront(std::string_view name) { Testing::TapInFront(driver(), name); }

    /// Types an answer into the question popup in front and taps its button; the question it answered.
    DeleteAccountPopupScript* AnswerQuestion(bool right) {
        auto* question = Front<DeleteAccountPopupScript>();
        EXPECT_NE(question, nullptr);
        if (question == nullptr) {
            return nullptr;
        }
        const int answer = right ? question->RightAnswer() : question->RightAnswer() + 1;
        EXPECT_FALSE(question->_answerButton->IsInteractable()) << "an empty answer cannot be sent";
        (void)driver().Tap(question->_answerInputText->GetNode());
        EXPECT_TRUE(driver().Type(std::to_string(answer)));
        driver().Step();
        EXPECT_TRUE(question->_answerButton->IsInteractable());
        (void)driver().Tap(question->_answerButton->GetNode());
        driver().StepSeconds(0.5);
        return question;
    }

    DeleteAccountPopupControerScript* _controller = nullptr;
};

TEST_F(AccountDeletionTest, ARightAnswerDeletesTheAccountAndTheDeviceForgetsItBeforeTheMessage) {
    OpenAsPlayer();
    const auto before = StoredAccount();
    ASSERT_FALSE(before.first.empty());

    _controller->Init();
    driver().StepSeconds(0.5);
    TapInFront("okPink");

    // A wrong answer leads to a message, then to a fresh question, never back to the first confirmation.
    ASSERT_NE(AnswerQuestion(false), nullptr);
    auto* wrong = Front<MessagePopupScript>();
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->GetNoteText()->Text(), LocalizeUtil::GetText("delete_account_error_mes"));
    TapInFront("ok");
    ASSERT_NE(Front<DeleteAccountPopupScript>(), nullptr) << "a wrong answer asks again";
    EXPECT_EQ(StoredAccount(), before);

    ASSERT_NE(AnswerQuestion(true), nullptr);
    ASSERT_NE(Front<ConfirmPopupScript>(), nullptr) << "a right answer asks once more";
    EXPECT_EQ(StoredAccount(), before);
    TapInFront("okPink");

    ASSERT_TRUE(driver().StepUntil(
        [] {
            auto* message = Front<MessagePopupScript>();
            return message != nullptr &&
                   message->GetNoteText()->Text() == LocalizeUtil::GetText("delete_account_success_mes");
        },
        20));
    // Quitting on the success message must not leave the deleted account on the device.
    EXPECT_EQ(StoredAccount(), std::make_pair(std::string(), std::string()));

    TapInFront("ok");
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "TitleScene"; }, 20));

    // The next start makes a new account on the server.
    ASSERT_TRUE(session().SignUp());
    const auto after = StoredAccount();
    EXPECT_FALSE(after.first.empty());
    EXPECT_NE(after.first, before.first);
    EXPECT_NE(after.second, before.second);
}

TEST_F(AccountDeletionTest, AFailedDeleteKeepsTheStoredAccount) {
    OpenAsPlayer();
    const auto before = StoredAccount();
    _controller->Delete();
    driver().StepSeconds(0.5);
    ASSERT_NE(AnswerQuestion(true), nullptr);
    session().StopServer();
    TapInFront("okPink");
    driver().StepSeconds(15);
    auto* message = Front<MessagePopupScript>();
    EXPECT_TRUE(message == nullptr ||
                message->GetNoteText()->Text() != LocalizeUtil::GetText("delete_account_success_mes"));
    EXPECT_EQ(StoredAccount(), before);
    TakeFaults();
}

TEST_F(AccountDeletionTest, ClosingTheQuestionEndsTheFlowWithNothingChanged) {
    OpenAsPlayer();
    const auto before = StoredAccount();
    _controller->Init();
    driver().StepSeconds(0.5);
    TapInFront("okPink");
    ASSERT_NE(Front<DeleteAccountPopupScript>(), nullptr);
    driver().PressBack();
    driver().StepSeconds(1);
    EXPECT_EQ(FrontPopup(), nullptr);
    EXPECT_EQ(StoredAccount(), before);
}

}  // namespace
}  // namespace Vesk
