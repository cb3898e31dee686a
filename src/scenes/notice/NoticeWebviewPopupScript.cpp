/*
 * Start-up runs as one routine: it either fetches the stored address again behind a blocker or
 * waits briefly, and both branches end in ShowNotice. That method builds the page address from
 * platform and language and hands it to the web view.
 */
#include "scenes/notice/NoticeWebviewPopupScript.h"

#include <cctype>

#include "api/MissionApiService.h"
#include "data/api/NetworkStatus.h"
#include "data/user/NoticeAndShowcase.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "platform/PlatformServices.h"
#include "platform/WebviewScript.h"

namespace Vesk {

VESK_SCRIPT(NoticeWebviewPopupScript);

namespace {
constexpr double WAIT_WITHOUT_FETCH_SECONDS = 0.5;
}  // namespace

void NoticeWebviewPopupScript::Bind(Binder& bind) {
    bind.Child("webview", _webview);
    bind.Handler("OnClose", &NoticeWebviewPopupScript::OnClose);
}

void NoticeWebviewPopupScript::OnStart() {
    StartRoutine(ShowAfterFetch());
}

Routine<> NoticeWebviewPopupScript::ShowAfterFetch() {
    const auto user = UserData::Instance();
    GameManager* root = GameManager::Instance();
    if (user && root != nullptr && UserDataLogic::NeedsShowNoticeURL(*user)) {
        IBlockerManager* blockers = root->blockerManager();
        const std::string key = GetNode().Name();
        blockers->ShowBlocker(key, true);
        auto call = NetworkService::NoticeApiService::NoticeShow(*root->networkManager());
        co_await std::move(call.routine);
        blockers->HideBlocker(key);
    } else {
        co_await WaitSeconds{WAIT_WITHOUT_FETCH_SECONDS};
    }
    // ShowNotice reads the user data anew, so an address that the fetch has just stored is the one
    // that gets loaded.
    ShowNotice();
}

void NoticeWebviewPopupScript::ShowNotice() {
    const auto user = UserData::Instance();
    // Returning here leaves noticeForceDisplay as it was, so a popup that stayed empty does not
    // use up the request to show the notice.
    if (!user || user->noticeUrl.empty() ||
        SessionData::Instance().networkStatus.Status != NetworkStatus::VersionStatus::VALID) {
        return;
    }
    if (WebviewScript* webview = _webview.Get()) {
        webview->Init(GetNoticeUrl(user->noticeUrl));
    }
    user->noticeForceDisplay = false;
}

std::string NoticeWebviewPopupScript::GetNoticeUrl(const std::string& url) {
    std::string lang(LocalizeUtil::LangName(LocalizeUtil::lang()).substr(0, 2));
    for (char& c : lang) {
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string address = url;
    // With base B on Android and a language name starting "Ja" this gives B/android/ja/index.html.
    // B must come without a trailing slash, or the address gets two.
    address.append("/").append(GetPlatformPath()).append("/").append(lang).append("/index.html");
    FrameworkDebug::Log("notice base address {0}, page {1}", url, address);
    return address;
}

std::string NoticeWebviewPopupScript::GetPlatformPath() {
    // The run-time checks must come first: iOS builds also define __APPLE__ and would otherwise
    // report "mac".
    if (PlatformServices::IsAndroid()) {
        return "android";
    }
    if (PlatformServices::IsIos()) {
        return "ios";
    }
#if defined(_WIN32)
    return "win";
#elif defined(__APPLE__)
    return "mac";
#else
    return "linux";
#endif
}

void NoticeWebviewPopupScript::OnClose() {
    if (auto* popup = GetComponent<PopupScript>()) {
        popup->Close();
    }
}

}  // namespace Vesk
