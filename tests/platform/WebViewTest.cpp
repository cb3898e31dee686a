/*
 * Checks how web links are sorted, how a page is read, and how a web view component behaves on top
 * of both. Plain tests come first: which links a pattern hooks, how HTML becomes blocks, how links
 * resolve, and which addresses may open. The component is then driven through a fake view that
 * stores its callbacks, so a test plays the page's part by calling them. Last, the desktop view
 * fetches real pages from a loopback server, where results arrive only while the test polls the
 * client and steps frames. In both component fixtures, opened links are read from the shared
 * browser record.
 */
#include <regex>

#include "core/HashUtil.h"
#include "engine/LoopbackServer.h"
#include "engine/net/HttpClient.h"
#include "engine/support/TestFonts.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkServices.h"
#include "platform/Browser.h"
#include "platform/PlatformFixture.h"
#include "platform/WebviewScript.h"
#include "platform/desktop/DesktopWebView.h"

namespace Vesk::Testing {
namespace {

// The match must start at the link's first character but need not reach its end, so a pattern may
// decide on the beginning of a link alone. A malformed pattern throws std::regex_error here.
bool Hooked(const std::string& pattern, const std::string& link) {
    return std::regex_search(link, std::regex(pattern), std::regex_constants::match_continuous);
}

// The flag in each case is true when the link leaves the view. The root has no closing slash, so
// the pattern must also judge what follows the host: a slash, "?", "#" or the end stays, while
// "s", ".evil.org", ":8443" or "@" means another site.
TEST(WebViewHooks, OnlyTheSitesOwnSchemeHostAndPortStayInTheView) {
    std::string url = "https://site.example/notice/1?lang=ja";
    // The address is not on localhost, so the stored server name given as second argument does not
    // show up in the root.
    const std::string root = WebviewScript::SiteRootOf(url, "unused");
    EXPECT_EQ(root, "https://site.example");
    const std::string pattern = WebviewScript::HookPatternOf(root);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://site.example/notice/2", false},
        {"https://site.example", false},
        {"https://site.example?page=2", false},
        {"https://site.example#top", false},
        {"https://other.example/", true},
        {"http://site.example/notice/2", true},  // plain http to the same host leaves too
        {"https://site.example.evil.org/", true},
        {"https://site.examples/", true},
        {"https://site.example:8443/", true},
        {"https://site.example@evil.org/", true},
        {"zuboqxhttps://site.example/form", true},
        {"mailto:someone@site.example", false},  // not a web link: the view keeps it (and opens nothing)
    };
    for (const auto& [link, hooked] : cases) {
        EXPECT_EQ(Hooked(pattern, link), hooked) << link;
    }
}

// SiteRootOf changes the address it is given as well as returning the root: localhost becomes the
// stored server in both, and 8020 stays. The caller must therefore load the changed string, or the
// page would not match its own pattern.
TEST(WebViewHooks, ADevelopmentPageUsesTheStoredServerAndKeepsItsPort) {
    std::string url = "http://localhost:8020/notice?id=1";
    const std::string root = WebviewScript::SiteRootOf(url, "devbox");
    EXPECT_EQ(url, "http://devbox:8020/notice?id=1");
    EXPECT_EQ(root, "http://devbox:8020");
    const std::string pattern = WebviewScript::HookPatternOf(root);
    EXPECT_FALSE(Hooked(pattern, "http://devbox:8020/other"));
    // A missing port counts as a different site from port 8020, just as a different scheme does in
    // the next line.
    EXPECT_TRUE(Hooked(pattern, "http://devbox/other"));
    EXPECT_TRUE(Hooked(pattern, "https://devbox:8020/other"));

    // With no port in the address none is added, and a stored server that is itself localhost
    // leaves the address as it was.
    std::string plain = "http://localhost/page";
    EXPECT_EQ(WebviewScript::SiteRootOf(plain, "localhost"), "http://localhost");
    EXPECT_EQ(plain, "http://localhost/page");
    EXPECT_FALSE(Hooked(WebviewScript::HookPatternOf("http://localhost"), "http://localhost/other"));
    EXPECT_TRUE(Hooked(WebviewScript::HookPatternOf("http://localhost"), "https://localhost/other"));
}

// Title, style and script give no block. What remains is five blocks in page order: the heading,
// the paragraph, one for each list item, and the div.
TEST(WebViewPage, HeadingsParagraphsListsAndLinksAreRead) {
    const auto blocks = ReadPage(R"(<html><head><title>t</title><style>p{}</style></head><body>
        <h2>Notice  of
          the day</h2>
        <p>Read <a href="/rules">the rules</a> or <a href="https://other.example/x">elsewhere</a>.</p>
        <script>document.write("no")</script>
        <ul><li><a href="page2.html">Next</a></li><li>Plain &amp; simple</li></ul>
        <div>Loose text<br>second line</div></body></html>)",
                                 "https://site.example/news/today.html?x=1");
    // Stops the test on a wrong count, since the lines below index the blocks directly.
    ASSERT_EQ(blocks.size(), 5U);
    EXPECT_EQ(blocks[0].kind, PageBlock::Kind::Heading);
    EXPECT_EQ(blocks[0].level, 2);
    // The double space and the line break inside the heading each shrink to one space.
    EXPECT_EQ(blocks[0].spans.at(0).text, "Notice of the day");
    // Links split the paragraph: "Read ", the first link, " or ", the second link, ".". The links
    // are therefore spans 1 and 3.
    ASSERT_EQ(blocks[1].spans.size(), 5U);
    EXPECT_EQ(blocks[1].spans[1].text, "the rules");
    EXPECT_EQ(blocks[1].spans[1].href, "https://site.example/rules");
    EXPECT_EQ(blocks[1].spans[3].href, "https://other.example/x");
    EXPECT_EQ(blocks[2].kind, PageBlock::Kind::ListItem);
    // A relative link replaces the page's last path part and its query: /news/today.html?x=1
    // becomes /news/page2.html.
    EXPECT_EQ(blocks[2].spans.at(0).href, "https://site.example/news/page2.html");
    EXPECT_EQ(blocks[3].spans.at(0).text, "Plain & simple");
    // A br stays inside its span as a newline and starts no new block.
    EXPECT_EQ(blocks[4].spans.at(0).text, "Loose text\nsecond line");
}

// What a link lacks comes from the page: "//cdn.example/e" takes only the scheme, "/d" the scheme
// and host, and "c.html" the folder too. "?page=2" keeps the file name but replaces the old query.
// A link with a scheme of its own is left alone, even an unusual one.
TEST(WebViewPage, LinksResolveAgainstThePage) {
    const std::string base = "https://site.example/a/b.html?q=1#f";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"c.html", "https://site.example/a/c.html"},
        {"/d", "https://site.example/d"},
        {"//cdn.example/e", "https://cdn.example/e"},
        {"?page=2", "https://site.example/a/b.html?page=2"},
        {"#top", "https://site.example/a/b.html#top"},
        {"https://other.example/", "https://other.example/"},
        {"zuboqxhttps://site.example/f", "zuboqxhttps://site.example/f"},
    };
    for (const auto& [href, resolved] : cases) {
        EXPECT_EQ(ResolveLink(base, href), resolved) << href;
    }
}

// An address needs http or https in any letter case, then a host that is not empty, and no space
// or newline anywhere. A bare host is refused because no scheme is assumed.
TEST(BrowserTest, OnlyAbsoluteWebAddressesOpen) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://site.example/", true}, {"HTTP://site.example", true},   {"http://", false},
        {"https:///path", false},        {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
        {"site.example", false},         {"https://a.example/ b", false}, {"https://a.example/\n", false},
    };
    for (const auto& [url, openable] : cases) {
        EXPECT_EQ(Browser::IsOpenable(url), openable) << url;
    }
}

/// A web view that records what the script asks of it.
class FakeWebView final : public IWebView {
public:
    // Empty until Init, so a test may call these only after the script has initialised the view.
    WebViewCallbacks callbacks;
    std::string hook;
    std::vector<std::string> loaded;
    std::array<int, 4> margins{};
    // Starts as true, so a hidden view after the script's Init shows that the script hid it.
    bool visible = true;
    void Init(WebViewCallbacks given, const WebViewSettings&) override { callbacks = std::move(given); }
    // Keeps only the hook pattern; the first two patterns are dropped and cannot be checked
    // through this fake.
    void SetURLPattern(const std::string&, const std::string&, const std::string& hookPattern) override {
        hook = hookPattern;
    }
    void SetMargins(int left, int top, int right, int bottom) override { margins = {left, top, right, bottom}; }
    void LoadURL(const std::string& url) override { loaded.push_back(url); }
    void SetVisibility(bool shown) override { visible = shown; }
    bool GetVisibility() const override { return visible; }
};

class FakeWebViewService final : public IWebViewService {
public:
    // Null until the first Create, and replaced by each later one. It shares ownership, so a test
    // can still read the view if the script lets go of it.
    std::shared_ptr<FakeWebView> last;
    std::shared_ptr<IWebView> Create(Node&) override {
        last = std::make_shared<FakeWebView>();
        return last;
    }
};

class WebviewScriptTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Install(DeviceKind::Android);
        auto services = PlatformServices::Current();
        // Only the web view entry of the copied services changes, so the rest, such as the browser
        // record, stay in place. The copy is taken after the Android install to build on what that
        // set up.
        services.webView = &webViews;
        PlatformServices::Install(services);
    }
    WebviewScript& MakeView(glm::vec2 at, glm::vec2 size) {
        Node& canvas = MakeCanvas();
        return MakeRect(canvas, "Web", at, size).AddComponent<WebviewScript>();
    }
    FakeWebViewService webViews;
};

TEST_F(WebviewScriptTest, ThePageLoadsFreshBehindTheHooksAndShowsWhenLoaded) {
    // Centred on a 1280 x 720 screen, this size leaves (1280 - 1000) / 2 = 140 at the sides and
    // (720 - 500) / 2 = 110 above and below.
    WebviewScript& script = MakeView({0, 0}, {1000, 500});
    script.Init("https://site.example/notice?id=3");
    FakeWebView& view = *webViews.last;
    EXPECT_EQ(view.hook, WebviewScript::HookPatternOf("https://site.example"));
    ASSERT_EQ(view.loaded.size(), 1U);
    // A "?" and digits are added even though the address already has a query. The digits are
    // matched by form only.
    EXPECT_TRUE(std::regex_match(view.loaded[0], std::regex(R"(https://site\.example/notice\?id=3\?\d+)")))
        << view.loaded[0];
    // The rectangle's edges, from the screen's: 1280 x 720 around a 1000 x 500 middle.
    EXPECT_EQ(view.margins, (std::array<int, 4>{140, 110, 140, 110}));
    EXPECT_FALSE(view.visible);
    view.callbacks.ld("done");
    EXPECT_TRUE(view.visible);
}

TEST_F(WebviewScriptTest, HookedLinksOpenInTheBrowserWithTheUsersIdOnlyWhenTheyAreWebLinks) {
    WebviewScript& script = MakeView({0, 0}, {400, 300});
    script.Init("https://site.example/");
    FakeWebView& view = *webViews.last;
    view.callbacks.hooked("https://other.example/a");
    view.callbacks.hooked("mailto:x@site.example");
    // The part before https is cut off, and the user's values are joined with "&" because the
    // address already has a query.
    view.callbacks.cb("zuboqxhttps://site.example/form?x=1");  // a page's script message is a link too
    // Three calls, two openings: the mailto link opened nothing.
    ASSERT_EQ(browser.opened.size(), 2U);
    EXPECT_EQ(browser.opened[0], "https://other.example/a");
    const std::string& form = browser.opened[1];
    EXPECT_TRUE(form.starts_with("https://site.example/form?x=1&uid=123456789&isu=")) << form;
    // Exactly 32 characters follow "isu="; their content is not compared.
    EXPECT_EQ(form.size(), std::string("https://site.example/form?x=1&uid=123456789&isu=").size() + 32);
    // An offline page's error is not worth a line; the page stays as it is either way.
    view.callbacks.err("-2 net::ERR_INTERNET_DISCONNECTED");
    EXPECT_FALSE(view.visible);
}

class DesktopWebViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        UiContext::SetFonts("ja", KitChain("ja"));
        UiContext::SetLanguage("ja");
        // The services hold a pointer to this fixture's client, so TearDown must clear them before
        // the client is destroyed.
        FrameworkServices::Install({.http = &http});
        server.Routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"(<h1>News</h1><p>Welcome.</p><ul><li><a href="/second">Second page</a></li>
                <li><a href="https://other.example/away">Away</a></li></ul>)",
                                 "text/html");
        });
        server.Routes().Get("/second", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<h1>Second</h1><p>More news.</p>", "text/html");
        });
        // Each page ends its connection, so the server stops at once at the end.
        server.Routes().set_keep_alive_max_count(1);
        server.Start();
    }
    void TearDown() override {
        server.Stop();
        FrameworkServices::Install({});
        PlatformTest::TearDown();
    }
    /// Steps frames, polling the HTTP client, until `done` or a few seconds have passed.
    void RunUntil(const std::function<bool()>& done) {
        // The loop ends silently when its 500 rounds are used up, so the caller has to check the
        // condition again afterwards.
        for (int i = 0; i < 500 && !done(); ++i) {
            http.Poll();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Collects active labels depth first, a parent before its children, which gives the order the
    // tests compare.
    static std::vector<std::string> Texts(const Node& root) {
        std::vector<std::string> texts;
        std::function<void(const Node&)> walk = [&](const Node& node) {
            if (auto* label = node.GetComponent<Label>(); label != nullptr && node.ActiveInHierarchy()) {
                texts.push_back(label->Text());
            }
            for (const auto& child : node.Children()) {
                walk(*child);
            }
        };
        walk(root);
        return texts;
    }
    // Searches below the root, never the root itself, for an exact text, so a list link needs its
    // bullet: "• Away". Gives null when nothing matches.
    static Node* FindLink(const Node& root, const std::string& text) {
        for (const auto& child : root.Children()) {
            if (auto* label = child->GetComponent<Label>(); label != nullptr && label->Text() == text) {
                return child.get();
            }
            if (Node* found = FindLink(*child, text)) {
                return found;
            }
        }
        return nullptr;
    }
    /// Taps where the real hit test finds `node` in front, searching down the screen's middle column.
    void TapNode(const Node& node) {
        // Tries x = 0 in steps of 2 from 360 down, so the node must cross the middle column and
        // not be covered there.
        for (float y = 360; y > -360; y -= 2) {
            if (SceneDrawing::Raycast({0, y}) == &node) {
                Tap({0, y});
                return;
            }
        }
        // Records a failure but does not stop the test.
        ADD_FAILURE() << "nothing shows " << node.Name();
    }

    HttpClient http;
    LoopbackServer server;
};

TEST_F(DesktopWebViewTest, ThePageIsFetchedShownAndItsLinksFollowTheHooks) {
    Node& canvas = MakeCanvas();
    Node& host = MakeRect(canvas, "Web", {0, 0}, {900, 560});
    auto& script = host.AddComponent<WebviewScript>();
    PlatformServices::Install({.browser = &browser});  // the desktop's own web view
    script.Init(server.Url("/"));
    EXPECT_FALSE(script.webViewObject()->GetVisibility());
    RunUntil([&] { return script.webViewObject()->GetVisibility(); });
    ASSERT_TRUE(script.webViewObject()->GetVisibility());
    Frames(1);
    EXPECT_EQ(Texts(host), (std::vector<std::string>{"News", "Welcome.", "• Second page", "• Away"}));

    Node* away = FindLink(host, "• Away");
    ASSERT_NE(away, nullptr);
    TapNode(*away);
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://other.example/away"}));

    // Found on the same page, which the tap on the outside link must have left in place.
    Node* second = FindLink(host, "• Second page");
    ASSERT_NE(second, nullptr);
    TapNode(*second);
    // Waits for the new heading, because visibility was already true for the first page.
    RunUntil([&] { return Texts(host).front() == "Second"; });
    EXPECT_EQ(Texts(host), (std::vector<std::string>{"Second", "More news."}));
    // Still one opening: the link to the same site was followed inside the view.
    EXPECT_EQ(browser.opened.size(), 1U);
}

}  // namespace
}  // namespace Vesk::Testing
