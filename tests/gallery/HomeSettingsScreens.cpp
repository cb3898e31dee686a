// The rest of the home side's screens in a whole game session: the tower view with friends placed, moving one and its
// two pickers; the settings' three tabs, the language popup and help; the about popup with each legal text and the
// credits; and every popup of moving and deleting an account.

#include <functional>
#include <string>
#include <string_view>

#include "data/user/NoticeAndShowcase.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/Driver.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "scenes/account/DeleteAccountPopupScripts.h"
#include "scenes/account/TransferPopupScripts.h"
#include "scenes/towerview/TowerViewPickers.h"
#include "scenes/towerview/TowerViewScene.h"
#include "widgets/TowerIcon.h"

namespace Vesk {
namespace {

using Testing::FrontPopup;
using Testing::GameSession;
using Testing::TapAwayPopups;

// Signs up, ends the tutorial and opens the main scene, in that order, and gives up at the first
// step that fails. The start-up popups are tapped away last, so that a caller's next tap meets the
// page itself. Callers return on false and leave the session as it stands.
bool OpenPlayer(GameSession& session) {
    if (!session.SignUp() || !session.FinishTutorial() || !session.OpenMainScene()) {
        return false;
    }
    TapAwayPopups(session.driver());
    return true;
}

// Looks for `name` only inside the popup in front, so a node of the same name on the page or in a
// popup beneath is not hit. With no popup, or no such node in it, nothing is tapped and only the
// 0.6 seconds pass.
void TapInFront(Driver& driver, std::string_view name) {
    if (PopupScript* popup = FrontPopup()) {
        if (Node* button = popup->GetNode().FindDeep(name)) {
            GalleryTap(driver, *button);
        }
    }
    driver.StepSeconds(0.6);
}

/// The menu page, then a tile of it by its caption.
void OpenMenuTile(GameSession& session, std::string_view captionKey) {
    if (!OpenPlayer(session)) {
        return;
    }
    GalleryTap(session.driver(), "tab4");
    session.driver().StepSeconds(0.5);
    // The tile is found by its caption in the language now in use, so one key serves in each of
    // the gallery's languages.
    GalleryTap(session.driver(), LocalizeUtil::GetText(captionKey));
    session.driver().StepSeconds(0.8);
}

/// The tower view with three friends standing on the second backdrop, from the tower page's button.
void OpenTowerView(GameSession& session) {
    if (!OpenPlayer(session)) {
        return;
    }
    UserData& user = *UserData::Instance();
    // The positions stand without their towers here; the loop below writes each `towerId` into a
    // copy.
    const TowerPosition placed[] = {{0, 420, 330}, {0, 640, 250}, {0, 860, 330}};
    int index = 0;
    for (const auto& [id, tower] : user.tower) {
        // The index moves on only for a tower that is used, so a null entry costs no position.
        // With two towers in the account, the first two positions are filled and the third is left
        // out.
        if (index < 3 && tower != nullptr) {
            TowerPosition each = placed[index++];
            each.towerId = id;
            UserDataLogic::AddViewModeTowerPosition(user, each);
        }
    }
    // Backdrop and positions go into the user data before the view is opened.
    UserDataLogic::SetViewModeBG(user, 2);
    Driver& driver = session.driver();
    GalleryTap(driver, "tab1");
    driver.StepSeconds(1);
    // The view's script has no instance until its scene is there, and may need longer to be ready,
    // so the wait asks for both. Its result is dropped: when the limit of 20 runs out, the steps
    // simply go on.
    GalleryTap(driver, "showTowerViewButton");
    (void)driver.StepUntil(
        [] { return TowerViewSceneScript::Instance() != nullptr && TowerViewSceneScript::Instance()->IsReady(); }, 20);
    TapAwayPopups(driver);
}

// The picker opens from the view's own button, which is found by its translated caption.
void OpenTowerPicker(GameSession& session) {
    OpenTowerView(session);
    GalleryTap(session.driver(), LocalizeUtil::GetText("tower_view_take_tower"));
    session.driver().StepSeconds(0.8);
}

// `Type` is given no target, so the tap on the input has to come first. The single step afterwards
// lets a frame pass before the next tap.
void TypeInto(Driver& driver, TextInput& input, const std::string& text) {
    GalleryTap(driver, input.GetNode());
    (void)driver.Type(text);
    driver.Step();
}

/// Opens the deletion's sum from the about screen and answers it, `offset` away from the right answer; false when
/// the sum never came.
bool AnswerDeletionQuestion(GameSession& session, int offset) {
    OpenMenuTile(session, "menu_about");
    TapInFront(session.driver(), "deleteAccountButton");
    TapInFront(session.driver(), "okPink");
    PopupScript* popup = FrontPopup();
    // Another popup in front, or none, gives null here, and the caller learns that no answer was
    // typed.
    auto* question = popup != nullptr ? popup->GetComponent<DeleteAccountPopupScript>() : nullptr;
    if (question == nullptr) {
        return false;
    }
    // The right answer is read from the popup itself, so the sum may differ from run to run. With
    // a right answer of 12, an offset of 0 types "12" and an offset of 1 types "13".
    TypeInto(session.driver(), *question->_answerInputText, std::to_string(question->RightAnswer() + offset));
    TapInFront(session.driver(), "answerButton");
    return true;
}

// Initialising this constant runs the lambda as the program starts, which enters the screens
// before `main` reads them. The builders are only stored at that point; each runs later, once for
// every picture, in a session of its own.
const bool REGISTERED = [] {
    RegisterGalleryGameScreen("tower_view", [](GameSession& session) { OpenTowerView(session); });
    RegisterGalleryGameScreen("tower_view_move", [](GameSession& session) {
        OpenTowerPicker(session);
        // The first three stand in the room already; the fourth can come out.
        PopupScript* popup = FrontPopup();
        auto* picker = popup != nullptr ? popup->GetComponent<TowerViewSelectTowerPopupScript>() : nullptr;
        // Index 3 is the fourth icon, so the list must hold at least four. With fewer, no icon is
        // tapped, though the select button still is.
        if (picker != nullptr && picker->Icons().size() > 3) {
            GalleryTap(session.driver(), picker->Icons()[3]->GetNode());
            session.driver().Step();
        }
        TapInFront(session.driver(), "selectButton");
        // The drag area is looked up only after the picker's select button was tapped. When it is
        // not found, the drag is left out.
        Node* area = session.driver().Find("dragArea");
        if (area != nullptr) {
            (void)session.driver().Drag(*area, {-200.0F, -120.0F});
        }
        session.driver().StepSeconds(0.5);
    });
    RegisterGalleryGameScreen("tower_view_select_tower", [](GameSession& session) { OpenTowerPicker(session); });
    RegisterGalleryGameScreen("tower_view_select_tower_category", [](GameSession& session) {
        OpenTowerPicker(session);
        // Goes one popup further than the picker's own picture, by the sort button within it.
        TapInFront(session.driver(), "sortButton");
    });
    RegisterGalleryGameScreen("tower_view_change_bg", [](GameSession& session) {
        OpenTowerView(session);
        GalleryTap(session.driver(), LocalizeUtil::GetText("tower_view_change_bg"));
        session.driver().StepSeconds(0.8);
        // The picker may be missing or hold three items or fewer; then the popup is pictured
        // without a new choice.
        if (auto* picker =
                FrontPopup() != nullptr ? FrontPopup()->GetComponent<TowerViewChangeBgPopupScript>() : nullptr;
            picker != nullptr && picker->Items().size() > 3) {
            // The tap goes to the "button" node inside the fourth item, not to the item's own
            // node.
            GalleryTap(session.driver(), *picker->Items()[3]->GetNode().FindDeep("button"));
            session.driver().Step();
        }
    });
    RegisterGalleryGameScreen("tower_view_photo", [](GameSession& session) {
        OpenTowerView(session);
        GalleryTap(session.driver(), LocalizeUtil::GetText("tower_view_photo"));
        session.driver().StepSeconds(0.5);
    });

    // `tab` is captured by value, since the loop is long over when a builder runs.
    for (int tab = 0; tab < 3; ++tab) {
        RegisterGalleryGameScreen("settings_tab" + std::to_string(tab), [tab](GameSession& session) {
            OpenMenuTile(session, "menu_setting");
            // Tab 0 is in front when the popup opens and needs no tap. For tab 2 the screen is
            // "settings_tab2" and the node tapped is "tabOff2".
            if (tab > 0) {
                TapInFront(session.driver(), "tabOff" + std::to_string(tab));
            }
        });
    }
    RegisterGalleryGameScreen("settings_language", [](GameSession& session) {
        OpenMenuTile(session, "menu_setting");
        // The language button is reached through the last tab, so that tab is opened first.
        TapInFront(session.driver(), "tabOff2");
        TapInFront(session.driver(), "languageButton");
    });
    RegisterGalleryGameScreen("settings_language_confirm", [](GameSession& session) {
        OpenMenuTile(session, "menu_setting");
        TapInFront(session.driver(), "tabOff2");
        TapInFront(session.driver(), "languageButton");
        // Picks a language other than the one in use: a Japanese run taps the English button, and
        // the other runs tap the Japanese one.
        const bool japanese = LocalizeUtil::lang() == LocalizeUtil::Lang::Ja;
        TapInFront(session.driver(), japanese ? "enButton" : "jaButton");
    });
    for (int tab = 0; tab < 3; ++tab) {
        RegisterGalleryGameScreen("help_tab" + std::to_string(tab), [tab](GameSession& session) {
            OpenMenuTile(session, "menu_help");
            // As with the settings, the first tab is already open and the others are reached
            // through their "tabOff" nodes.
            if (tab > 0) {
                TapInFront(session.driver(), "tabOff" + std::to_string(tab));
            }
        });
    }

    RegisterGalleryGameScreen("about", [](GameSession& session) { OpenMenuTile(session, "menu_about"); });
    RegisterGalleryGameScreen("about_title", [](GameSession& session) {
        if (!session.SignUp()) {
            return;
        }
        // The title has its own way to this popup. Signing up is enough here: the tutorial stays
        // unfinished and the main scene is not opened.
        Engine::Instance().LoadScene("TitleScene");
        session.driver().StepSeconds(1);
        GalleryTap(session.driver(), "aboutButton");
        session.driver().StepSeconds(0.8);
    });
    for (const char* key : {"about_terms_of_service", "about_privacy_policy", "about_payment_services",
                            "about_specified_commerce", "about_rights", "about_staff_credit"}) {
        // Cutting six characters takes "about_" off, so "about_rights" registers the screen
        // "rights". The builder keeps the whole key, which it needs to find the button's caption.
        RegisterGalleryGameScreen(std::string(key).substr(6), [key = std::string(key)](GameSession& session) {
            OpenMenuTile(session, "menu_about");
            GalleryTap(session.driver(), LocalizeUtil::GetText(key));
            session.driver().StepSeconds(0.8);
        });
    }

    RegisterGalleryGameScreen("transfer_confirm", [](GameSession& session) { OpenMenuTile(session, "menu_transfer"); });
    RegisterGalleryGameScreen("transfer_code", [](GameSession& session) {
        OpenMenuTile(session, "menu_transfer");
        TapInFront(session.driver(), "ok");
    });
    RegisterGalleryGameScreen("transfer_code_shown", [](GameSession& session) {
        OpenMenuTile(session, "menu_transfer");
        TapInFront(session.driver(), "ok");
        // Each of these pictures starts in a new session, so the way through the earlier popups is
        // walked again every time.
        TapInFront(session.driver(), "passwordButton");
        session.driver().StepSeconds(0.5);
    });
    RegisterGalleryGameScreen("transfer_code_reset_confirm", [](GameSession& session) {
        OpenMenuTile(session, "menu_transfer");
        TapInFront(session.driver(), "ok");
        TapInFront(session.driver(), "passwordButton");
        // This comes on top of the 0.6 seconds in `TapInFront`, so 1.1 seconds lie between the
        // password tap and the reset tap.
        session.driver().StepSeconds(0.5);
        TapInFront(session.driver(), "passwordResetButton");
    });
    // A local lambda without captures, so the builders below can hold copies of it after this
    // initialiser has returned.
    const auto openTransfer = [](GameSession& session) {
        if (!session.SignUp()) {
            return;
        }
        Engine::Instance().LoadScene("TitleScene");
        session.driver().StepSeconds(1);
        GalleryTap(session.driver(), "transferButton");
        session.driver().StepSeconds(0.8);
    };
    RegisterGalleryGameScreen("transfer_execute", openTransfer);
    RegisterGalleryGameScreen("transfer_execute_mismatch", [openTransfer](GameSession& session) {
        openTransfer(session);
        PopupScript* popup = FrontPopup();
        auto* transfer = popup != nullptr ? popup->GetComponent<TransferExecutePopupScript>() : nullptr;
        // `openTransfer` reports nothing back, so the popup is checked here before its inputs are
        // used.
        if (transfer == nullptr) {
            return;
        }
        // The id is the signed-up player's own, turned into text for the input.
        TypeInto(session.driver(), *transfer->_userIdInputText, std::to_string(UserData::Instance()->userId));
        TypeInto(session.driver(), *transfer->_passwordInputText, "123456789012");
        TapInFront(session.driver(), "executeButton");
        session.driver().StepSeconds(0.5);
    });

    RegisterGalleryGameScreen("delete_account_confirm", [](GameSession& session) {
        OpenMenuTile(session, "menu_about");
        TapInFront(session.driver(), "deleteAccountButton");
    });
    RegisterGalleryGameScreen("delete_account_question", [](GameSession& session) {
        OpenMenuTile(session, "menu_about");
        TapInFront(session.driver(), "deleteAccountButton");
        TapInFront(session.driver(), "okPink");
    });
    // One off the right answer leads to the refusal, while the next screen gives the right one and
    // reaches the last confirmation.
    RegisterGalleryGameScreen("delete_account_wrong",
                              [](GameSession& session) { (void)AnswerDeletionQuestion(session, 1); });
    RegisterGalleryGameScreen("delete_account_last_confirm",
                              [](GameSession& session) { (void)AnswerDeletionQuestion(session, 0); });
    RegisterGalleryGameScreen("delete_account_done", [](GameSession& session) {
        if (!AnswerDeletionQuestion(session, 0)) {
            return;
        }
        // The first and the last confirmation both name their button "okPink"; searching only the
        // front popup keeps them apart.
        TapInFront(session.driver(), "okPink");
        session.driver().StepSeconds(1);
    });
    // The value has no meaning of its own; it gives the constant something to be initialised with.
    return true;
}();

}  // namespace
}  // namespace Vesk
