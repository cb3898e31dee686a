// Moving an account by its user id and transfer code: the old device's code popup fetches and copies the code, and
// the title's transfer popup on a device without that account takes it over, refusing a wrong code first.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "api/LoginApiService.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/input/Pointer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/StoredAccount.h"
#include "scenes/account/TransferPopupScripts.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::StoredAccount;

std::string FrontMessage() {
    auto* message = Front<MessagePopupScript>();
    return message != nullptr && message->GetNoteText() != nullptr ? message->GetNoteText()->Text() : "<none>";
}

class AccountTransferTest : public DriverGameTest {
protected:
    void TapInFront(std::string_view name) { Testing::TapInFront(driver(), name); }
    // Empties the field first, because a second try would otherwise be typed after the first one's
    // text.
    void TypeInto(TextInput& input, const std::string& text) {
        input.SetText("");
        (void)driver().Tap(input.GetNode());
        // A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(driver().Type(text));
        driver().Step();
    }
};

// FormatTransferUserId pads to nine digits, so 7 becomes 000-000-007. CreateAddDividersText does
// not pad: it drops old dividers, cuts after nine digits and puts a divider only where more digits
// follow. So "12-34" becomes "123-4", while "123" stays as it is.
TEST(TransferUserIdTest, GroupsAndDividers) {
    EXPECT_EQ(FormatTransferUserId(7), "000-000-007");
    EXPECT_EQ(FormatTransferUserId(1234567), "001-234-567");
    EXPECT_EQ(FormatTransferUserId(123456789), "123-456-789");
    const std::pair<const char*, const char*> typed[] = {
        {"1234", "123-4"},  {"123456789", "123-456-789"}, {"123", "123"}, {"123-456-7890", "123-456-789"},
        {"12-34", "123-4"},
    };
    for (const auto& [text, shown] : typed) {
        EXPECT_EQ(TransferExecutePopupScript::CreateAddDividersText(text), shown) << text;
    }
}

TEST_F(AccountTransferTest, TheCodeMovesTheAccountToAnotherDeviceAndAWrongOneDoesNot) {
    ASSERT_TRUE(session().SignUp());
    const auto old = StoredAccount();
    // Copied now, because the stored account is emptied later and the id is still needed to type
    // and compare.
    const int32_t userId = UserData::Instance()->userId;
    ASSERT_GT(userId, 0);

    // The old device: the code popup shows the id, fetches the code on a tap, then copies it.
    auto& codePopup = Instantiate<PopupScript>("Account/TransferCodeCheckPopup");
    (void)GameManager::Instance()->StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(codePopup));
    driver().StepSeconds(0.5);
    auto* check = Front<TransferCodeCheckPopupScript>();
    ASSERT_NE(check, nullptr);
    // Searches within the label, which may hold more than the id.
    EXPECT_NE(check->_userIdText->Text().find(FormatTransferUserId(userId)), std::string::npos);
    EXPECT_FALSE(check->_passwordResetButton->ActiveSelf());
    TapInFront("passwordButton");
    // -1 means that no code has arrived yet, so the wait ends with the server's answer or fails
    // after the limit.
    ASSERT_TRUE(driver().StepUntil([&] { return check->_obtainedTransferCode != -1; }, 20));
    const int64_t code = check->_obtainedTransferCode;
    EXPECT_NE(check->_passwordText->Text().find(std::to_string(code)), std::string::npos);
    EXPECT_TRUE(check->_passwordResetButton->ActiveSelf());
    // The same button has a second role once a code is held: this tap copies it, as bare digits.
    TapInFront("passwordButton");
    EXPECT_EQ(Input::ClipboardText(), std::to_string(code));
    check->GetComponent<PopupScript>()->Close();
    driver().StepSeconds(1);

    // The new device holds no account.
    GameManager::Instance()->storageManager()->SaveUserData("", "");
    // Loaded only after the stored pair was emptied, so the title starts on a device without an
    // account.
    Engine::Instance().LoadScene("TitleScene");
    driver().StepSeconds(1);
    ASSERT_TRUE(driver().Tap("transferButton"));
    driver().StepSeconds(0.5);
    auto* transfer = Front<TransferExecutePopupScript>();
    ASSERT_NE(transfer, nullptr);
    // Bare digits are typed and the field adds the dividers itself, without leading zeros.
    TypeInto(*transfer->_userIdInputText, std::to_string(userId));
    EXPECT_EQ(transfer->_userIdInputText->Text(),
              TransferExecutePopupScript::CreateAddDividersText(std::to_string(userId)));

    // Letters make this no possible code. The refusal is expected right after the tap, with no
    // wait for the server, and has its own message.
    TypeInto(*transfer->_passwordInputText, "12ab");
    TapInFront("executeButton");
    EXPECT_EQ(FrontMessage(), LocalizeUtil::GetText("transfer_error"));
    TapInFront("ok");

    // One more than the real code: well formed, but not the one issued, so the refusal comes after
    // a wait and reads differently.
    TypeInto(*transfer->_passwordInputText, std::to_string(code + 1));
    TapInFront("executeButton");
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 20));
    EXPECT_EQ(FrontMessage(), LocalizeUtil::GetText("transfer_error_mismatch"));
    // A refused transfer must write nothing to the device.
    EXPECT_EQ(StoredAccount().first, "");
    TapInFront("ok");
    // Compares the popup itself, not just its type, since the next try goes on using this pointer.
    ASSERT_EQ(Front<TransferExecutePopupScript>(), transfer) << "the popup stays for another try";

    // Spaces around the code, as pasted text may have, must not spoil it.
    TypeInto(*transfer->_passwordInputText, " " + std::to_string(code) + " ");
    TapInFront("executeButton");
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 20));
    EXPECT_EQ(FrontMessage(), LocalizeUtil::GetText("transfer_success"));
    const auto moved = StoredAccount();
    EXPECT_EQ(moved.first, std::to_string(userId));
    EXPECT_FALSE(moved.second.empty());
    TapInFront("ok");
    driver().StepSeconds(1);
    EXPECT_EQ(FrontPopup(), nullptr);

    // The server agrees: the stored pair logs in as the moved account.
    INetworkManager& network = *GameManager::Instance()->networkManager();
    auto login = NetworkService::LoginApiService::Login(network, Ref<Component>(GameManager::Instance()));
    // Keeps the result at hand while the routine is moved away and run by the game manager; the
    // wait below polls it.
    const auto outcome = login.result;
    (void)GameManager::Instance()->StartRoutine(std::move(login.routine));
    ASSERT_TRUE(driver().StepUntil([&] { return !outcome->IsRunning(); }, 20));
    // Has meaning only after the wait, once the login is no longer running.
    EXPECT_TRUE(outcome->IsSuccess());
    (void)old;
}

}  // namespace
}  // namespace Vesk
