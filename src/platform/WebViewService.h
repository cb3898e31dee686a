#pragma once

// An embedded web view over a part of the screen. It reports through its callbacks on the main thread: a page's script
// message, an error, a load's start and end, and a link that matched the hook pattern (which the view does not follow).

#include <functional>
#include <memory>
#include <string>

namespace Vesk {

class Node;

struct WebViewSettings {
    bool transparent = false;
    bool zoom = false;
    std::string userAgent;
    int radius = 0;
    int androidForceDarkMode = 0;
    bool enableWKWebView = false;
    int wkContentMode = 0;
    bool wkAllowsLinkPreview = false;
    bool wkAllowsBackForwardNavigationGestures = false;
    bool separated = false;
};

struct WebViewCallbacks {
    std::function<void(const std::string&)> cb;  // a message from the page's script
    std::function<void(const std::string&)> err;
    std::function<void(const std::string&)> httpErr;
    std::function<void(const std::string&)> ld;  // loaded
    std::function<void(const std::string&)> started;
    std::function<void(const std::string&)> hooked;
};

class IWebView {
public:
    virtual ~IWebView() = default;
    virtual void Init(WebViewCallbacks callbacks, const WebViewSettings& settings) = 0;
    /// Links that match `hookPattern` (an ECMAScript regular expression) are reported, never followed.
    virtual void SetURLPattern(const std::string& allowPattern, const std::string& denyPattern,
                               const std::string& hookPattern) = 0;
    /// Absolute pixels of the device's screen from its edges.
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual bool GetVisibility() const = 0;
};

class IWebViewService {
public:
    virtual ~IWebViewService() = default;
    /// A web view that lives on `node` and ends with it.
    virtual std::shared_ptr<IWebView> Create(Node& node) = 0;
};

}  // namespace Vesk
