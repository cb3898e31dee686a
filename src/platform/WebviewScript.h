#pragma once

// An embedded web view over this node's UI rectangle. It loads a page and sends links that leave the site, and links
// in the game's own scheme, to the browser with the user's id attached. A link stays in the view only when its scheme,
// whole host and port are the site's. The view stays hidden until the page has loaded, and lives with the node.

#include <memory>
#include <string>

#include "engine/Component.h"

namespace Vesk {

class IWebView;

class WebviewScript final : public Component {
public:
    void Init(const std::string& url);

    /// The site root of a page: its scheme and authority ("https://host:port"); for a page on "localhost", "http://"
    /// and the stored development server's name. `url` gets the same replacement.
    static std::string SiteRootOf(std::string& url, const std::string& storedServerName);
    /// The links to hand to the browser: the game's scheme, and every http or https link off the site root.
    static std::string HookPatternOf(const std::string& siteRoot);

    void OnJsCallBack(const std::string& msg);
    void OnError(const std::string& msg);
    void OnWebViewLoaded(const std::string& msg);
    void OnHooked(const std::string& url);

    const std::string& url() const { return _url; }
    IWebView* webViewObject() const { return _webView.get(); }

private:
    void SetWebViewMargin();

    std::string _url;
    std::shared_ptr<IWebView> _webView;
};

}  // namespace Vesk
