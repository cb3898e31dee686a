#pragma once

// The notice popup: the notice page that the server names, in a web view. The home side's start-up sequence, the home
// page and the menu page open it as "Common/NoticePopup".
//
// When it starts it fetches the notice's address again when the stored one is too old (a blocker keyed by the popup
// holds input meanwhile), else it waits half a second; then it loads the page, unless there is no address or a version
// error was found, in which case it stays empty and can be closed. Loading the page clears the server's request to show
// the notice at start-up, so the start-up sequence does not open it twice. It lives from its show to its close.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Vesk {

class WebviewScript;

class NoticeWebviewPopupScript final : public Component {
public:
    static constexpr const char* TEMPLATE = "Common/NoticePopup";

    void Bind(Binder& bind) override;

    void ShowNotice();
    /// `url`/<platform>/<two-letter language>/index.html.
    static std::string GetNoticeUrl(const std::string& url);
    /// "android", "ios", "win", "mac" or "linux".
    static std::string GetPlatformPath();

    void OnClose();

protected:
    void OnStart() override;

private:
    Routine<> ShowAfterFetch();

    Ref<WebviewScript> _webview;
};

}  // namespace Vesk
