// The menu's settings, about and help, and the title's language and about buttons, as a player taps them: the sound,
// its levels and the language survive a restart, the legal texts are the game's own, an account moves to another device
// folder of the same server with its code (and not with a wrong one), and a deleted account makes way for a new one.

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "framework/GameManager.h"
#include "framework/ISoundManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "platform/NotificationManager.h"
#include "scenes/about/AboutAppPopupScripts.h"
#include "scenes/account/DeleteAccountPopupScripts.h"
#include "scenes/account/TransferPopupScripts.h"
#include "scenes/settings/SettingPopupScripts.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::Received;
using Testing::TapAwayPopups;
using Testing::TapInFront;

// Reads the id from the storage, not from UserData, so it tells what a restarted game would find.
// Trailing NUL characters are cut off, since one left at the end would make the comparisons with
// "" and with std::to_string(userId) fail. An empty result means that no account is stored.
std::string StoredUserId() {
    std::string id = GameManager::Instance()->storageManager()->LoadUserData().first;
    // The empty check has to come first, because back() on an empty string is undefined. An id
    // made up of NULs alone shrinks to "".
    while (!id.empty() && id.back() == '\0') {
        id.pop_back();
    }
    return id;
}

std::string ActiveScene() {
    return Engine::Instance().ActiveScene().Name();
}

// The ASSERT macros need a function that returns void, and a failing one leaves just the helper it
// stands in: the test body goes on with the failure recorded. This is why the tests check the
// popup they get from Front against null after opening a tile.
class SettingsAndAboutTest : public DriverGameTest {
protected:
    // Brings a new account past the tutorial to the main scene, then clears the popups that greet
    // the player there. The last check matters to the callers: with no popup in front, whatever
    // Front finds next was opened by the test's own taps.
    void OpenAsPlayer() {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().OpenMainScene());
        TapAwayPopups(driver());
        ASSERT_EQ(FrontPopup(), nullptr);
    }

    /// The menu tab, then one of its tiles by its caption.
    void OpenMenuTile(std::string_view captionKey) {
        // The tab is tapped by its node name, the tile by its caption in the language set at the
        // time of the call. The half second after a tap gives the menu or popup time to open
        // before the next lookup.
        ASSERT_TRUE(Received(driver().Tap("tab4")));
        driver().StepSeconds(0.5);
        ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText(captionKey)))) << captionKey;
        driver().StepSeconds(0.5);
    }

    std::string FrontNote() {
        if (auto* confirm = Front<ConfirmPopupScript>()) {
            return confirm->_note->Text();
        }
        if (auto* message = Front<MessagePopupScript>()) {
            return message->GetNoteText() != nullptr ? message->GetNoteText()->Text() : std::string();
        }
        return "<none>";
    }

    // The field is emptied first because it may still hold an earlier entry, such as the wrong
    // transfer code typed before the right one. The tap on the field comes before Type, so that
    // the field is the one being edited.
    void TypeInto(TextInput& input, const std::string& text) {
        input.SetText("");
        (void)driver().Tap(input.GetNode());
        ASSERT_TRUE(driver().Type(text));
        driver().Step();
    }

    bool SoundOn() { return GameManager::Instance()->soundManager()->SoundEnabled(); }
    int StoredInt(IStorageManager::WriteKey key) { return GameManager::Instance()->storageManager()->LoadInt(key, -1); }
};

// The settings are checked live, then in the storage, then after a restart. The second and third
// checks catch a change that reaches the running game but is not kept.
TEST_F(SettingsAndAboutTest, SoundRemindersAndLanguageAreKeptAfterARestart) {
    OpenAsPlayer();
    ASSERT_TRUE(SoundOn());
    OpenMenuTile("menu_setting");
    auto* settings = Front<SettingPopupScript>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->volumeTabContent->ActiveSelf());
    EXPECT_FALSE(settings->notificationTabContent->ActiveSelf());

    // The volume tab: the music dragged down to a fifth, the effects pressed at their middle; both heard at once.
    ISoundManager& sound = *GameManager::Instance()->soundManager();
    // Starting from full volume, the level near 0.2 further down can come from nothing but the
    // drag.
    ASSERT_FLOAT_EQ(sound.BgmVolume(), 1.0F);
    Node* music = settings->volumeTabContent->FindDeep("bgmSlider");
    Node* effects = settings->volumeTabContent->FindDeep("seSlider");
    ASSERT_TRUE(music != nullptr && effects != nullptr);
    // The drag ends a fifth of the way along the slider's world rectangle, at half its height.
    // With x = 100 and width = 300 that is x = 160, and (160 - 100) / 300 gives the expected 0.2.
    const Rect track = UiLayout::WorldRect(*music);
    (void)driver().Drag(*music, {track.x + track.width * 0.2F, track.y + track.height / 2});
    driver().Step();
    EXPECT_NEAR(sound.BgmVolume(), 0.2F, 0.02F);
    (void)driver().Tap(*effects);
    driver().Step();
    EXPECT_NEAR(sound.SeVolume(), 0.5F, 0.02F);
    // The storage holds the levels as integers, so the live float goes through VolumePercent
    // before the two are compared.
    EXPECT_EQ(StoredInt(IStorageManager::WriteKey::BGM_VOLUME_INT), ISoundManager::VolumePercent(sound.BgmVolume()));
    EXPECT_EQ(StoredInt(IStorageManager::WriteKey::SE_VOLUME_INT), ISoundManager::VolumePercent(sound.SeVolume()));
    // Copied out before the restart, as the code after it fetches the sound manager anew and no
    // longer uses the reference taken above.
    const float musicSet = sound.BgmVolume();

    TapInFront(driver(), "tabOff1");
    ASSERT_TRUE(settings->notificationTabContent->ActiveSelf());
    EXPECT_FALSE(settings->volumeTabContent->ActiveSelf());
    TapInFront(driver(), "soundOff");
    EXPECT_FALSE(SoundOn());
    EXPECT_EQ(StoredInt(IStorageManager::WriteKey::SOUND_ENABLED_INT), 0);
    TapInFront(driver(), "coinBankOff");
    // Entry 1 is the coin-bank reminder just switched off. Entry 0 must stay on, which shows that
    // the switch reaches its own reminder and not its neighbour.
    EXPECT_FALSE(ScheduleType::ScheduleList()[1]->Enabled());
    EXPECT_TRUE(ScheduleType::ScheduleList()[0]->Enabled());
    // Back and forth: the chosen side's value is the one that stays.
    TapInFront(driver(), "soundOn");
    EXPECT_TRUE(SoundOn());
    TapInFront(driver(), "soundOff");
    EXPECT_FALSE(SoundOn());

    // The language in use cannot be chosen again; another one asks first, and a "no" changes nothing.
    TapInFront(driver(), "tabOff2");
    TapInFront(driver(), "languageButton");
    auto* language = Front<LanguageSettingPopupScript>();
    ASSERT_NE(language, nullptr);
    // English is the current language, so its button must not receive the tap; no question may
    // come up here.
    EXPECT_FALSE(Received(driver().Tap(language->enButton->GetNode())));
    TapInFront(driver(), "jaButton");
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("language_confirm_2"));
    TapInFront(driver(), "cancel");
    // Compares pointers: after the "no", the same language popup is in front again, not a newly
    // made one.
    ASSERT_EQ(Front<LanguageSettingPopupScript>(), language);
    EXPECT_EQ(LocalizeUtil::lang(), LocalizeUtil::Lang::En);
    TapInFront(driver(), "jaButton");
    TapInFront(driver(), "ok");
    // A confirmed choice leads from the main scene to the title. The popup pointers taken above
    // belong to the scene left behind and must not be used from here on.
    ASSERT_TRUE(driver().StepUntil([] { return ActiveScene() == "TitleScene"; }, 20));
    EXPECT_EQ(LocalizeUtil::lang(), LocalizeUtil::Lang::Ja);
    EXPECT_EQ(StoredInt(IStorageManager::WriteKey::LANG_SETTING), static_cast<int>(LocalizeUtil::Lang::Ja));

    // Killed and started again on an English device: Japanese, no sound, no coin-bank reminder.
    ASSERT_TRUE(session().RestartGame());
    EXPECT_EQ(LocalizeUtil::lang(), LocalizeUtil::Lang::Ja);
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("title_tap_to_start")), nullptr);
    EXPECT_FALSE(SoundOn());
    EXPECT_FALSE(ScheduleType::ScheduleList()[1]->Enabled());
    // The level was stored as a whole percent. Rounding to one moves it by at most 0.005, which
    // 0.006 lets pass, while a loss of a full percent would fail.
    EXPECT_NEAR(GameManager::Instance()->soundManager()->BgmVolume(), musicSet, 0.006F);
    EXPECT_NEAR(GameManager::Instance()->soundManager()->SeVolume(), 0.5F, 0.02F);

    // On the title the language button asks with the title's own question, and a choice reloads it in English.
    ASSERT_TRUE(Received(driver().Tap("languageButton")));
    driver().StepSeconds(0.5);
    TapInFront(driver(), "enButton");
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("language_confirm_1"));
    TapInFront(driver(), "ok");
    // The scene's name cannot tell when the reload happens, because it is TitleScene before and
    // after. The wait is therefore for the language, and the second after it lets the new title
    // come up.
    ASSERT_TRUE(driver().StepUntil([] { return LocalizeUtil::lang() == LocalizeUtil::Lang::En; }, 10));
    driver().StepSeconds(1);
    EXPECT_EQ(ActiveScene(), "TitleScene");
    EXPECT_NE(driver().FindText(LocalizeUtil::GetText("title_tap_to_start")), nullptr);
}

TEST_F(SettingsAndAboutTest, HelpTabsListTheirEntriesInOrder) {
    OpenAsPlayer();
    OpenMenuTile("menu_help");
    auto* help = Front<HelpMenuPopupScript>();
    ASSERT_NE(help, nullptr);
    for (int tab = 0; tab < HelpMenuPopupScript::TAB_COUNT; ++tab) {
        // Tab 0 is already open when the popup appears, so the tapping starts with tab 1.
        if (tab > 0) {
            TapInFront(driver(), "tabOff" + std::to_string(tab));
        }
        const std::vector<int> entries = HelpMenuPopupScript::EntriesOfTab(tab);
        ASSERT_FALSE(entries.empty()) << tab;
        // Entry numbers start at 1 in tab 0, at 101 in tab 1 and at 201 in tab 2.
        EXPECT_EQ(entries.front(), tab * 100 + 1);
        for (int i = 0; i < HelpMenuPopupScript::TAB_COUNT; ++i) {
            EXPECT_EQ(help->Scrolls()[i]->GetNode().ActiveSelf(), i == tab);
        }
        const Node& content = *help->Scrolls()[tab]->content;
        // Equal sizes are asserted, not just expected, because the loop below uses the index of an
        // entry to reach into the children.
        ASSERT_EQ(content.Children().size(), entries.size()) << tab;
        for (size_t i = 0; i < entries.size(); ++i) {
            auto* row = content.Children()[i]->GetComponent<HelpListItemScript>();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->_helpTitleText->Text(),
                      LocalizeUtil::GetText("helpmenu_title_" + std::to_string(entries[i])));
            EXPECT_EQ(row->_lineImageRect->ActiveSelf(), i != 0) << "only a tab's first entry has no line";
        }
    }
}

// The account is signed up before the title opens, so the hidden delete button comes from the
// place the popup was opened in and not from a lack of an account. The deletion test checks the
// other side, where the button is shown.
TEST_F(SettingsAndAboutTest, AboutShowsTheShippedTextsAndDeletesOnlyOnTheHomeSide) {
    ASSERT_TRUE(session().SignUp());
    Engine::Instance().LoadScene("TitleScene");
    driver().StepSeconds(1);
    ASSERT_TRUE(Received(driver().Tap("aboutButton")));
    driver().StepSeconds(0.5);
    auto* about = Front<AboutAppPopupScript>();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->_deleteAccountButton->GetNode().ActiveSelf()) << "no deleting from the title";

    // Japanese reads its own texts; English and Chinese read the English ones. The rights notice is one text.
    const std::pair<const char*, std::pair<const char*, const char*>> legal[] = {
        {"about_terms_of_service", {"Legal/TermsOfService_ja.txt", "Legal/TermsOfService_en.txt"}},
        {"about_privacy_policy", {"Legal/PrivacyPolicy_ja.txt", "Legal/PrivacyPolicy_en.txt"}},
        {"about_payment_services", {"Legal/PaymentServices_ja.txt", "Legal/PaymentServices_en.txt"}},
        {"about_specified_commerce", {"Legal/SpecifiedCommerce_ja.txt", "Legal/SpecifiedCommerce_en.txt"}},
        {"about_rights", {"Legal/Rights.txt", "Legal/Rights.txt"}},
    };
    // The about popup keeps the captions it was made with; each legal popup is made in the language of its moment.
    for (const LocalizeUtil::Lang lang :
         {LocalizeUtil::Lang::En, LocalizeUtil::Lang::Zh_hant, LocalizeUtil::Lang::Ja}) {
        for (const auto& [key, files] : legal) {
            // The caption is looked up in English because the popup was made in English. Without
            // this switch back, the second document of the Chinese round would be searched for by
            // a caption that is not on the screen.
            LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
            const std::string caption = LocalizeUtil::GetText(key);
            LocalizeUtil::SetLang(lang);
            ASSERT_TRUE(Received(driver().Tap(caption))) << key;
            driver().StepSeconds(0.5);
            PopupScript* popup = FrontPopup();
            ASSERT_NE(popup, nullptr);
            auto* text = popup->GetComponent<LegalTextPopupScript>();
            ASSERT_NE(text, nullptr) << key;
            const std::string expected = ReadShippedText(lang == LocalizeUtil::Lang::Ja ? files.first : files.second);
            // Without this check, a text that could not be read and a blank popup would count as
            // equal.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(text->_note->Text(), expected) << key << " in " << static_cast<int>(lang);
            TapInFront(driver(), "ok");
        }
    }
    // The last round left Japanese set, and the credits caption below has to match the English
    // popup.
    LocalizeUtil::SetLang(LocalizeUtil::Lang::En);

    // Ten taps on the credits' logo show the version and switch the frame-rate display; the eleventh does nothing.
    ASSERT_TRUE(Received(driver().Tap(LocalizeUtil::GetText("about_staff_credit"))));
    driver().StepSeconds(0.5);
    auto* credits = Front<StaffCreditPopupScript>();
    ASSERT_NE(credits, nullptr);
    EXPECT_NE(credits->_note->Text().find("Made by the Vesk developers"), std::string::npos);
    Node* logo = credits->GetNode().FindDeep("button");
    ASSERT_NE(logo, nullptr);
    // The display may be on or off at the start, so the checks are relative to this value: taps 1
    // to 9 leave it, tap 10 flips it, and tap 11 must not flip it back.
    const bool fps = GameManager::Instance()->showFps();
    for (int tap = 1; tap <= 11; ++tap) {
        ASSERT_TRUE(Received(driver().Tap(*logo)));
        driver().Step();
        EXPECT_EQ(credits->_internalVersionText->GetNode().ActiveSelf(), tap >= 10) << tap;
        EXPECT_EQ(GameManager::Instance()->showFps(), tap >= 10 ? !fps : fps) << tap;
    }
    EXPECT_FALSE(credits->_internalVersionText->Text().empty());
}

TEST_F(SettingsAndAboutTest, AnAccountMovesToASecondDeviceWithItsCodeOnly) {
    OpenAsPlayer();
    // Taken before the device switch, so that the moved account can be compared with it
    // afterwards.
    const int32_t userId = UserData::Instance()->userId;
    OpenMenuTile("menu_transfer");
    TapInFront(driver(), "ok");
    auto* check = Front<TransferCodeCheckPopupScript>();
    ASSERT_NE(check, nullptr);
    TapInFront(driver(), "passwordButton");
    // -1 means that the popup has no code yet. The code arrives some time after the tap, hence the
    // wait before it is copied.
    ASSERT_TRUE(driver().StepUntil([&] { return check->_obtainedTransferCode != -1; }, 20));
    const int64_t code = check->_obtainedTransferCode;

    // The second device has an account of its own making: none at all.
    ASSERT_TRUE(session().SwitchDevice(1));
    EXPECT_EQ(StoredUserId(), "");
    ASSERT_TRUE(Received(driver().Tap("transferButton")));
    driver().StepSeconds(0.5);
    auto* transfer = Front<TransferExecutePopupScript>();
    ASSERT_NE(transfer, nullptr);
    TypeInto(*transfer->_userIdInputText, std::to_string(userId));
    // The user id is right and the code is off by one, so the refusal can only be about the code.
    TypeInto(*transfer->_passwordInputText, std::to_string(code + 1));
    TapInFront(driver(), "executeButton");
    // Success and refusal both end in a message popup, so the wait is the same for both and the
    // note tells them apart.
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 20));
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("transfer_error_mismatch"));
    EXPECT_EQ(StoredUserId(), "");
    TapInFront(driver(), "ok");
    // The same popup is still open after the refusal, so the second try retypes just the code.
    ASSERT_EQ(Front<TransferExecutePopupScript>(), transfer);

    TypeInto(*transfer->_passwordInputText, std::to_string(code));
    TapInFront(driver(), "executeButton");
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 20));
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("transfer_success"));
    TapInFront(driver(), "ok");
    driver().StepSeconds(1);
    EXPECT_EQ(StoredUserId(), std::to_string(userId));

    // A tap on the title logs the second device in as the moved account.
    (void)driver().Tap("tapArea");
    ASSERT_TRUE(driver().StepUntil([] { return ActiveScene() == "MainScene"; }, 60));
    EXPECT_EQ(UserData::Instance()->userId, userId);
}

TEST_F(SettingsAndAboutTest, TheBackKeyAndTheCloseButtonLeaveTheTransferCodeButOnlyFromTheFront) {
    OpenAsPlayer();
    // The transfer tile first brings up a popup that has to be accepted with "ok"; the code popup
    // follows. The lambda returns a value, so it cannot hold an ASSERT itself, and its callers
    // check for null.
    const auto openCodePopup = [&] {
        OpenMenuTile("menu_transfer");
        TapInFront(driver(), "ok");
        return Front<TransferCodeCheckPopupScript>();
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"back key", [&] { driver().PressBack(); }},
        {"close button", [&] { TapInFront(driver(), "PanelClose"); }},
    };
    for (const auto& [way, leave] : ways) {
        ASSERT_NE(openCodePopup(), nullptr) << way;
        leave();
        driver().StepSeconds(1);
        // Nothing may be left in front, neither the code popup nor the one accepted before it. The
        // next round also needs this, as it opens the menu again.
        EXPECT_EQ(FrontPopup(), nullptr) << way;
    }

    // Over the code, the question whether to issue a new one takes the back key, and the code stays in front.
    auto* check = openCodePopup();
    ASSERT_NE(check, nullptr);
    TapInFront(driver(), "passwordButton");
    ASSERT_TRUE(driver().StepUntil([&] { return check->_obtainedTransferCode != -1; }, 20));
    const int64_t code = check->_obtainedTransferCode;
    TapInFront(driver(), "passwordResetButton");
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("transfer_confirm_passwd_reset"));
    driver().PressBack();
    driver().StepSeconds(1);
    ASSERT_EQ(Front<TransferCodeCheckPopupScript>(), check);
    // The unchanged code shows that the back key answered the question with "no" and that no new
    // code was issued.
    EXPECT_EQ(check->_obtainedTransferCode, code);
    driver().PressBack();
    driver().StepSeconds(1);
    EXPECT_EQ(FrontPopup(), nullptr);
}

TEST_F(SettingsAndAboutTest, TheAboutPopupDeletesTheAccountAndANewOneBegins) {
    OpenAsPlayer();
    const std::string before = StoredUserId();
    ASSERT_FALSE(before.empty());
    OpenMenuTile("menu_about");
    auto* about = Front<AboutAppPopupScript>();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->_deleteAccountButton->GetNode().ActiveSelf());
    TapInFront(driver(), "deleteAccountButton");
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("delete_account_confirm_mes_1"));
    TapInFront(driver(), "okPink");
    auto* question = Front<DeleteAccountPopupScript>();
    ASSERT_NE(question, nullptr);
    (void)driver().Tap(question->_answerInputText->GetNode());
    // The answer is asked from the popup itself, so the test holds whatever question is shown.
    ASSERT_TRUE(driver().Type(std::to_string(question->RightAnswer())));
    driver().Step();
    ASSERT_TRUE(Received(driver().Tap(question->_answerButton->GetNode())));
    driver().StepSeconds(0.5);
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("delete_account_confirm_mes_2"));
    TapInFront(driver(), "okPink");
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 20));
    EXPECT_EQ(FrontNote(), LocalizeUtil::GetText("delete_account_success_mes"));
    TapInFront(driver(), "ok");
    ASSERT_TRUE(driver().StepUntil([] { return ActiveScene() == "TitleScene"; }, 20));
    // With no id stored, the tap on the title below has to create an account. In the transfer test
    // the same tap logs in with the stored one.
    EXPECT_EQ(StoredUserId(), "");

    // A tap on the title makes a new account and opens the home side for it.
    (void)driver().Tap("tapArea");
    ASSERT_TRUE(driver().StepUntil([] { return ActiveScene() == "MainScene"; }, 60));
    // Both checks are needed: an empty id would also differ from the old one.
    EXPECT_FALSE(StoredUserId().empty());
    EXPECT_NE(StoredUserId(), before);
}

}  // namespace
}  // namespace Vesk
