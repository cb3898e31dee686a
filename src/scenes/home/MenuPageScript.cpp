/*
 * Turns each menu entry's tap into one action and logs the call first. Popup entries are routines
 * that go through ShowPopup and stay suspended until the popup closes, while page entries are
 * plain handlers that ask the current page host. The host and the popup manager are looked up at
 * each tap and not stored, so an entry tapped while its service is absent ends without effect.
 */
#include "scenes/home/MenuPageScript.h"

#include <string>
#include <utility>

#include "data/Constants.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "platform/AnalyticsManager.h"
#include "platform/Browser.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

// Null when either the GameManager or its popup manager is missing, so callers need one test.
IPopupManager* Popups() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

// Takes the bare method name and adds the class prefix, so a renamed method needs its string
// changed by hand.
void LogCalled(std::string_view method) {
    FrameworkDebug::Log("called MenuPageScript#{}", method);
}

}  // namespace

// Entries that wait for a popup are bound as routines, those that return at once as handlers. The
// strings are the names the template's buttons refer to, so they must change together with the
// template.
void MenuPageScript::Bind(Binder& bind) {
    bind.Routine("OnJewelShopButtonClicked", &MenuPageScript::OnJewelShopButtonClicked);
    bind.Routine("OnIdleTreasureButtonClicked", &MenuPageScript::OnIdleTreasureButtonClicked);
    bind.Routine("OnNoticeButtonClicked", &MenuPageScript::OnNoticeButtonClicked);
    bind.Handler("OnShopButtonClicked", &MenuPageScript::OnShopButtonClicked);
    bind.Handler("OnMissionButtonClicked", &MenuPageScript::OnMissionButtonClicked);
    bind.Handler("OnInquiryButtonClicked", &MenuPageScript::OnInquiryButtonClicked);
    bind.Routine("OnTransferButtonClicked", &MenuPageScript::OnTransferButtonClicked);
    bind.Handler("OnGotoTitleButtonClicked", &MenuPageScript::OnGotoTitleButtonClicked);
    bind.Routine("OnItemButtonClicked", &MenuPageScript::OnItemButtonClicked);
    bind.Handler("OnAlbumButtonClicked", &MenuPageScript::OnAlbumButtonClicked);
    bind.Routine("OnPushTokenCopyButtonClicked", &MenuPageScript::OnPushTokenCopyButtonClicked);
    bind.Routine("OnSettingButtonClicked", &MenuPageScript::OnSettingButtonClicked);
    bind.Routine("OnAboutButtonClicked", &MenuPageScript::OnAboutButtonClicked);
    bind.Routine("OnHelpMenuButtonClicked", &MenuPageScript::OnHelpMenuButtonClicked);
}

// The coroutine keeps only the view, not a copy of the text, so the caller's string must outlive
// the routine. The static template constants do; a temporary string might not.
Routine<> MenuPageScript::ShowPopup(std::string_view popupTemplate) {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    // Instantiated after the manager check, so a missing manager leaves no unshown popup behind.
    auto& popup = Instantiate<PopupScript>(popupTemplate);
    co_await popups->ShowPopup(popup);
}

Routine<> MenuPageScript::OnJewelShopButtonClicked() {
    LogCalled("OnJewelShopButtonClicked");
    co_await ShowPopup(JEWEL_SHOP_POPUP_TEMPLATE);
}

Routine<> MenuPageScript::OnIdleTreasureButtonClicked() {
    LogCalled("OnIdleTreasureButtonClicked");
    co_await ShowPopup(IDLE_TREASURE_POPUP_TEMPLATE);
}

Routine<> MenuPageScript::OnNoticeButtonClicked() {
    LogCalled("OnNoticeButtonClicked");
    co_await ShowPopup(NOTICE_POPUP_TEMPLATE);
}

void MenuPageScript::OnShopButtonClicked() {
    LogCalled("OnShopButtonClicked");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    // The page is named by template and built by the host; this script keeps no reference to it.
    host->ShowOnPageCanvas(SHOP_PAGE_TEMPLATE, false);
}

void MenuPageScript::OnMissionButtonClicked() {
    LogCalled("OnMissionButtonClicked");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    host->ShowOnPageCanvas(MISSION_PAGE_TEMPLATE, false);
}

// Needs neither the page host nor the popup manager, so this entry works even when both are
// absent.
void MenuPageScript::OnInquiryButtonClicked() {
    LogCalled("OnInquiryButtonClicked");
    (void)Browser::OpenURL(Constants::INQUIRY_TEST_URL());
}

Routine<> MenuPageScript::OnTransferButtonClicked() {
    LogCalled("OnTransferButtonClicked");
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    // The call returns two parts: a routine that ends when the dialog closes, and a reference to
    // the dialog for reading the answer.
    auto [shown, popup] =
        popups->ShowConfirmPopup(LocalizeUtil::GetText("transfer_confirm_note"), LocalizeUtil::GetText("common_next"),
                                 LocalizeUtil::GetText("common_back"), false);
    co_await std::move(shown);
    // The answer can be read only after the wait above. A popup reference that is already empty
    // counts as a refusal, just like the back button, so the transfer code popup opens only on a
    // clear yes.
    if (!popup || !popup->result) {
        co_return;
    }
    co_await ShowPopup(TRANSFER_CODE_POPUP_TEMPLATE);
}

// Leaves for the title at once, with no confirmation asked here, unlike the transfer entry.
void MenuPageScript::OnGotoTitleButtonClicked() {
    LogCalled("OnGotoTitleButtonClicked");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        return;
    }
    host->GotoTitleScene();
}

Routine<> MenuPageScript::OnItemButtonClicked() {
    LogCalled("OnItemButtonClicked");
    co_await ShowPopup(ITEMS_POPUP_TEMPLATE);
}

void MenuPageScript::OnAlbumButtonClicked() {
    LogCalled("OnAlbumButtonClicked");
    // A missing host is passed over silently here, whereas the shop, mission and title entries log
    // an error.
    if (IMainScript* host = IMainScript::GetCurrentMainScript()) {
        (void)host->ShowOnPageCanvas(ALBUM_PAGE_TEMPLATE, false);
    }
}

Routine<> MenuPageScript::OnPushTokenCopyButtonClicked() {
    LogCalled("OnPushTokenCopyButtonClicked");
    const AnalyticsManager* analytics = AnalyticsManager::Instance();
    // A missing analytics manager and a missing token both fall back to an empty string, so the
    // code below has one case to handle.
    const std::string token = analytics != nullptr ? analytics->GetDeviceToken().value_or("") : std::string();
    Input::SetClipboardText(token);
    // The clipboard has been written by now, so the copy does not depend on a popup manager; only
    // the message does.
    if (IPopupManager* popups = Popups()) {
        co_await popups->ShowMessagePopup(
            "コピー完了", "プッシュトークンをクリップボードにコピーしました。通知のテストに使ってください。", "OK");
    }
}

// This entry and the two after it differ only in their template; checks and waiting are left to
// ShowPopup.
Routine<> MenuPageScript::OnSettingButtonClicked() {
    LogCalled("OnSettingButtonClicked");
    co_await ShowPopup(SETTING_POPUP_TEMPLATE);
}

Routine<> MenuPageScript::OnAboutButtonClicked() {
    LogCalled("OnAboutButtonClicked");
    co_await ShowPopup(ABOUT_POPUP_TEMPLATE);
}

Routine<> MenuPageScript::OnHelpMenuButtonClicked() {
    LogCalled("OnHelpMenuButtonClicked");
    co_await ShowPopup(HELP_POPUP_TEMPLATE);
}

VESK_SCRIPT(MenuPageScript);

}  // namespace Vesk
