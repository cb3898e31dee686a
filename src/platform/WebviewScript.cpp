/*
 * Prepares a page address, derives from it the pattern of links that must leave the view, and then
 * creates, configures and loads the view. `Init` drives all of this in order; afterwards the
 * view's callbacks drive the rest. A finished load makes the view visible, while hooked links and
 * messages from the page's script share one path that converts them and opens the result in the
 * browser. The callbacks look the component up again on each call, so one that arrives after it is
 * gone does nothing.
 */
#include "platform/WebviewScript.h"

#include "core/FormatUtil.h"
#include "core/Time.h"
#include "data/Constants.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"
#include "platform/Browser.h"
#include "platform/PlatformServices.h"
#include "platform/WebViewService.h"

namespace Vesk {

VESK_SCRIPT(WebviewScript);

namespace {

// Lets literal text stand inside an ECMAScript pattern: `a.b/c` becomes `a\.b\/c`. The text is
// read once and written to a new string, so the added backslashes are not escaped again.
std::string RegexEscape(std::string_view text) {
    static constexpr std::string_view SPECIAL = R"(\^$.|?*+()[]{}/-)";
    std::string escaped;
    for (const char c : text) {
        if (SPECIAL.find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The search resumes after the inserted text, so a replacement that itself contains `from` does
// not loop. `from` must not be empty, because an empty text is found at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string WebviewScript::SiteRootOf(std::string& url, const std::string& storedServerName) {
    if (url.find("localhost") == std::string::npos) {
        const size_t schemeEnd = url.find("://");
        // Without a scheme there is no authority to cut out, so the whole text serves as the root.
        if (schemeEnd == std::string::npos) {
            return url;
        }
        // The search starts three characters on, past the `://`, whose slashes would otherwise end
        // the root at once. If nothing follows the authority, `find_first_of` gives `npos` and the
        // whole address is kept.
        return url.substr(0, url.find_first_of("/?#", schemeEnd + 3));
    }
    // A development page: the stored server stands in for "localhost". The page's own port stays part of the site
    // root, so its links to that port stay in the view while another port is another site.
    std::string port;
    // The port has to be read before the replacement below removes the name it is found by. For
    // `localhost:3000/a` and a stored server `dev`, the port is `:3000`, the address becomes
    // `dev:3000/a` and the root ends in `dev:3000`.
    if (const size_t at = url.find("localhost:"); at != std::string::npos) {
        const size_t start = at + std::string_view("localhost:").size();
        const size_t end = url.find_first_not_of("0123456789", start);
        port = ":" + url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    ReplaceAll(url, "localhost", storedServerName);
    // A size of 1 means a colon with no digits after it, which is left out of the root.
    return "http://" + storedServerName + (port.size() > 1 ? port : std::string());
}

std::string WebviewScript::HookPatternOf(const std::string& siteRoot) {
    // Links in the game's scheme, and http or https links whose text after "http" is not the site root's rest. The
    // root must end where the link's authority ends, so a longer host or another port is another site.
    const std::string rest = siteRoot.size() > 4 ? siteRoot.substr(4) : std::string();
    // The root is escaped so that a dot in a host name matches only a dot.
    return "^(" + std::string(Constants::WebviewUrl::OPEN_BROWSER_WITH_UID_SCHEME) + "|http(?!" + RegexEscape(rest) +
           "(?:[/?#]|$)))";
}

// The node's rectangle is measured here, so the node must have its place on the screen before this
// is called.
void WebviewScript::Init(const std::string& url) {
    _url = url;
    std::string serverName(IStorageManager::DEFAULT_SPECIFIC_SERVER_NAME);
    if (_url.find("localhost") != std::string::npos) {
        GameManager* root = GameManager::Instance();
        if (IStorageManager* storage = root != nullptr ? root->storageManager() : nullptr) {
            serverName = storage->LoadString(IStorageManager::WriteKey::SPECIFIC_SERVER_NAME_OPTION_STRING,
                                             IStorageManager::DEFAULT_SPECIFIC_SERVER_NAME);
        }
    }
    // This may rewrite `_url` as well as return the root, so it has to run before the address is
    // loaded.
    const std::string siteRoot = SiteRootOf(_url, serverName);
    const std::string hookPattern = HookPatternOf(siteRoot);

    _webView = PlatformServices::Current().webView->Create(GetNode());
    // The callbacks capture this reference instead of `this` and test what it gives before calling
    // the handler.
    const Ref<WebviewScript> self(this);
    const auto call = [self](void (WebviewScript::*handler)(const std::string&)) {
        return [self, handler](const std::string& message) {
            if (WebviewScript* script = self.Get()) {
                (script->*handler)(message);
            }
        };
    };
    WebViewCallbacks callbacks;
    callbacks.cb = call(&WebviewScript::OnJsCallBack);
    callbacks.err = call(&WebviewScript::OnError);
    callbacks.httpErr = call(&WebviewScript::OnError);
    callbacks.ld = call(&WebviewScript::OnWebViewLoaded);
    callbacks.started = [](const std::string&) { FrameworkDebug::Log("CallOnStarted"); };
    callbacks.hooked = call(&WebviewScript::OnHooked);
    WebViewSettings settings;
    settings.transparent = true;
    settings.zoom = true;
    settings.userAgent = "";
    settings.radius = 0;
    settings.androidForceDarkMode = 1;
    settings.enableWKWebView = true;
    settings.wkContentMode = 0;
    settings.wkAllowsLinkPreview = true;
    settings.wkAllowsBackForwardNavigationGestures = true;
    settings.separated = false;
    _webView->Init(std::move(callbacks), settings);
    // Set before the load, so the pattern already applies to the page's first links.
    _webView->SetURLPattern("", "", hookPattern);
    SetWebViewMargin();
    // Hidden until `OnWebViewLoaded` shows it, so an unfinished page is not seen.
    _webView->SetVisibility(false);
    // The time keeps a cached page from standing in for a fresh one; a query already there gets a second "?".
    _webView->LoadURL(_url + "?" + std::to_string(Clock::NowUnixMilliseconds()));
}

// The rectangle is measured from the screen's centre with y upwards, while margins count inwards
// from each edge in device pixels. On a 2560x1440 device with a current size of 1280x720 the scale
// is 2: x -400, right 400, y -200 and top 200 give 480 left and right and 320 top and bottom. The
// current size must not be zero, as it is the divisor.
void WebviewScript::SetWebViewMargin() {
    GameManager* root = GameManager::Instance();
    const ScreenSize current = root != nullptr ? root->currentScreenSize() : ScreenSize{1280, 720};
    const ScreenSize device = root != nullptr ? root->deviceScreenSize() : ScreenSize{1280, 720};
    const double scaleW = static_cast<double>(device.width) / current.width;
    const double scaleH = static_cast<double>(device.height) / current.height;
    const Rect rect = UiLayout::WorldRect(GetNode());
    const int halfW = current.width / 2;
    const int halfH = current.height / 2;
    const auto left = static_cast<int>(scaleW * (rect.x + halfW));
    const auto top = static_cast<int>(scaleH * (halfH - rect.Top()));
    const auto right = static_cast<int>(scaleW * (halfW - rect.Right()));
    const auto bottom = static_cast<int>(scaleH * (rect.y + halfH));
    FrameworkDebug::Log("WebView device {}x{} current {}x{} rect {} {} {} {}", device.width, device.height,
                        current.width, current.height, rect.x, rect.y, rect.width, rect.height);
    _webView->SetMargins(left, top, right, bottom);
}

void WebviewScript::OnWebViewLoaded(const std::string& msg) {
    FrameworkDebug::Log("CallOnLoaded [{}]", msg);
    if (_webView) {
        _webView->SetVisibility(true);
    }
}

void WebviewScript::OnError(const std::string& msg) {
    // Being offline is an expected state, so this one error is kept out of the error log.
    if (!msg.starts_with("-2 net::ERR_INTERNET_DISCONNECTED")) {
        FrameworkDebug::LogError("CallOnError [" + msg + "]");
    }
}

void WebviewScript::OnJsCallBack(const std::string& msg) {
    FrameworkDebug::Log("CallFromJS [{}]", msg);
    // A script message is handled as a link, so a page can ask for the browser without navigating.
    OnHooked(msg);
}

void WebviewScript::OnHooked(const std::string& url) {
    FrameworkDebug::Log("CallOnHooked");
    const auto user = UserData::Instance();
    // Without a user the link is converted with id 0 and an empty uuid. An empty result means
    // there is nothing to open.
    const auto open = FormatUtil::ConvertOpenUrl(url, user ? user->userId : 0, user ? user->uuid : std::string());
    if (open.has_value()) {
        Browser::OpenURL(*open);
    }
}

}  // namespace Vesk
