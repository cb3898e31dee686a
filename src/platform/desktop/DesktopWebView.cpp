/*
 * Shows a web page as plain text blocks in the engine's own UI instead of running a browser.
 * LoadURL starts a transfer; OnFrame waits for it, and ReadPage parses the HTML and has PageReader
 * flatten the tree into headings, paragraphs and list items whose spans carry their links. Show
 * then replaces the old blocks with labels and link buttons. A tapped link goes to Follow, which
 * either reports it to the hooked callback or loads it in the same view. Two nodes under the host
 * share the work: a scroll view that can be hidden and a loader that stays active.
 */
#include "platform/desktop/DesktopWebView.h"

#include <regex>

#include <gumbo.h>

#include "engine/Node.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "framework/FrameworkDebug.h"
#include "framework/FrameworkServices.h"

namespace Vesk {
namespace {

constexpr double FETCH_TIMEOUT_SECONDS = 30;
constexpr float PAGE_PADDING = 24;
constexpr Colour PAGE_BACKGROUND{255, 250, 240, 255};
constexpr Colour TEXT_COLOUR{74, 44, 42, 255};
constexpr Colour LINK_COLOUR{47, 134, 196, 255};

// --- Reading a page -----------------------------------------------------------------------------------------------

bool IsSkipped(GumboTag tag) {
    // Walk turns back at these elements without looking at their children, so a script's source or
    // a style sheet never becomes text on the page.
    return tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_NOSCRIPT ||
           tag == GUMBO_TAG_TEMPLATE || tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_SVG;
}

// Gives 1 to 6 for a heading and 0 for anything else; IsBlock and Walk both rely on 0 meaning no
// heading.
int HeadingLevel(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_H1:
            return 1;
        case GUMBO_TAG_H2:
            return 2;
        case GUMBO_TAG_H3:
            return 3;
        case GUMBO_TAG_H4:
            return 4;
        case GUMBO_TAG_H5:
            return 5;
        case GUMBO_TAG_H6:
            return 6;
        default:
            return 0;
    }
}

/// Elements that end the text before them and begin a block of their own.
bool IsBlock(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_P:
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_LI:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_SECTION:
        case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER:
        case GUMBO_TAG_FOOTER:
        case GUMBO_TAG_NAV:
        case GUMBO_TAG_MAIN:
        case GUMBO_TAG_ASIDE:
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_TR:
        case GUMBO_TAG_DL:
        case GUMBO_TAG_DT:
        case GUMBO_TAG_DD:
        case GUMBO_TAG_PRE:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_BODY:
            return true;
        default:
            return HeadingLevel(tag) > 0;
    }
}

// Only ASCII white space counts. A non-breaking space is two other bytes in UTF-8, so it is kept
// as text and does not collapse.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
}

// Walks the parsed tree depth first and gathers text into _current until a block element begins or
// ends; Flush then moves it to _blocks. Read hands the blocks away, so a reader serves one page.
class PageReader {
public:
    explicit PageReader(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {}

    std::vector<PageBlock> Read(const GumboNode* root) {
        Walk(root, {});
        // Text after the last block element is still waiting in _current.
        Flush();
        return std::move(_blocks);
    }

private:
    // The address in href is that of the link around this node, empty outside one. It is passed
    // down and not stored, so it ends by itself where the link's element ends.
    void Walk(const GumboNode* node, const std::string& href) {
        // White space between elements counts too: it may be the only gap between two words in
        // neighbouring inline elements.
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            AddText(node->v.text.text, href);
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) {
            return;
        }
        const GumboVector* children =
            node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children : &node->v.element.children;
        if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboTag tag = node->v.element.tag;
            if (IsSkipped(tag)) {
                return;
            }
            if (tag == GUMBO_TAG_BR) {
                // A single newline on its own is the form that AddText keeps as a line break.
                AddText("\n", href);
                return;
            }
            if (tag == GUMBO_TAG_A) {
                const GumboAttribute* attribute = gumbo_get_attribute(&node->v.element.attributes, "href");
                // An anchor without an address of its own keeps the one around it. Links do not
                // flush, so they stay in the sentence they stand in.
                const std::string link = attribute != nullptr ? ResolveLink(_baseUrl, attribute->value) : href;
                WalkChildren(children, link);
                return;
            }
            if (IsBlock(tag)) {
                // Must come before the kind changes, since Flush stamps the waiting text with the
                // current _kind and _level.
                Flush();
                const int level = HeadingLevel(tag);
                const PageBlock::Kind kind = level > 0             ? PageBlock::Kind::Heading
                                             : tag == GUMBO_TAG_LI ? PageBlock::Kind::ListItem
                                                                   : PageBlock::Kind::Paragraph;
                // Kept so that text after a nested block gets the outer kind back. A list item
                // holding One, a paragraph Two, then Three gives a list item, a paragraph and a
                // list item.
                const PageBlock::Kind outer = _kind;
                const int outerLevel = _level;
                _kind = kind;
                _level = level;
                WalkChildren(children, href);
                // Again before the kind is restored, so the block's last text is stamped as its
                // own.
                Flush();
                _kind = outer;
                _level = outerLevel;
                return;
            }
        }
        WalkChildren(children, href);
    }

    void WalkChildren(const GumboVector* children, const std::string& href) {
        for (unsigned i = 0; i < children->length; ++i) {
            Walk(static_cast<const GumboNode*>(children->data[i]), href);
        }
    }

    /// Runs of white space become one space, as a browser shows them; a line break stays.
    void AddText(std::string_view text, const std::string& href) {
        for (const char c : text) {
            // A newline inside longer text is ordinary white space and falls through to the check
            // below.
            if (c == '\n' && text.size() == 1) {
                Append("\n", href);
                continue;
            }
            if (IsSpace(c)) {
                // Only remembered here. It is written when a visible character follows, so white
                // space at the start or end of a block leaves nothing behind.
                _pendingSpace = true;
                continue;
            }
            if (_pendingSpace) {
                // A space between a link and plain text goes to the plain text, so a link's text is only its words.
                if (!_current.spans.empty() && !_current.spans.back().text.empty() &&
                    _current.spans.back().text.back() != '\n') {
                    // For "See", the link "terms" and "now", the spans become "See ", "terms" and
                    // " now": the first space joins the plain span before the link, the second
                    // opens a plain span after it. Between two links the space stays with the
                    // first.
                    if (_current.spans.back().href.empty() || !href.empty()) {
                        _current.spans.back().text += ' ';
                    } else {
                        Append(" ", href);
                    }
                }
                _pendingSpace = false;
            }
            // Text is copied byte by byte. The bytes of a multi-byte UTF-8 character are never
            // taken for spaces and share one address, so they stay together in one span.
            Append(std::string(1, c), href);
        }
    }

    void Append(const std::string& text, const std::string& href) {
        // A new span starts only where the address changes, so bold or italic parts of a sentence
        // run together in one.
        if (_current.spans.empty() || _current.spans.back().href != href) {
            _current.spans.push_back({.text = {}, .href = href});
        }
        _current.spans.back().text += text;
    }

    // Closes the current block. A block with no text left adds nothing, so wrapper elements that
    // only hold other blocks leave no empty lines.
    void Flush() {
        // Trailing spaces and breaks of the block go.
        while (!_current.spans.empty()) {
            std::string& text = _current.spans.back().text;
            while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
                text.pop_back();
            }
            if (!text.empty()) {
                break;
            }
            _current.spans.pop_back();
        }
        if (!_current.spans.empty()) {
            _current.kind = _kind;
            _current.level = _level;
            _blocks.push_back(std::move(_current));
        }
        _current = {};
        // A space left over from this block must not open the next one.
        _pendingSpace = false;
    }

    std::string _baseUrl;
    std::vector<PageBlock> _blocks;
    PageBlock _current;
    PageBlock::Kind _kind = PageBlock::Kind::Paragraph;
    int _level = 0;
    // White space was seen but not yet written. It carries over from one text node to the next
    // within a block.
    bool _pendingSpace = false;
};

// --- Showing a page -----------------------------------------------------------------------------------------------

/// The desktop web view's node: it fetches, lays out the page's blocks and reports.
class DesktopWebViewScript final : public Component {
public:
    // A load first calls started, then ends in one of three: err when no response came, httpErr
    // for a status outside 200 to 299, ld when the page is up.
    WebViewCallbacks callbacks;
    std::string hookPattern;
    Ref<Node> content;
    Ref<ScrollView> scroll;

    void Load(const std::string& url) {
        HttpClient* http = FrameworkServices::Current().http;
        if (callbacks.started) {
            callbacks.started(url);
        }
        if (http == nullptr) {
            Report(callbacks.err, "no HTTP client");
            return;
        }
        // Kept until the answer comes: relative links on the page are resolved against it, and ld
        // reports it.
        _url = url;
        // A new load replaces the transfer being watched, so the answer to an earlier one is no
        // longer shown or reported.
        _transfer = http->Send({.method = "GET",
                                .url = url,
                                .headers = {{"Accept", "text/html"}},
                                .timeoutSeconds = FETCH_TIMEOUT_SECONDS});
    }

    /// A tapped link: reported when it matches the hook pattern, otherwise followed here.
    void Follow(const std::string& link) {
        // The hook is asked first, so an http or https link that matches is reported and not
        // loaded. A link with any other scheme that is not hooked does nothing.
        if (IsHooked(link)) {
            if (callbacks.hooked) {
                callbacks.hooked(link);
            }
            return;
        }
        if (link.starts_with("http://") || link.starts_with("https://")) {
            Load(link);
        }
    }

    bool IsHooked(const std::string& link) const {
        // An empty expression would match every link, so no pattern means no hook.
        if (hookPattern.empty()) {
            return false;
        }
        try {
            // The match must begin at the link's first character but may end before its last: the
            // pattern "shop:" takes "shop:coins" but not "my-shop:coins". A pattern that is not a
            // valid expression hooks nothing.
            return std::regex_search(link, std::regex(hookPattern), std::regex_constants::match_continuous);
        } catch (const std::regex_error&) {
            return false;
        }
    }

protected:
    void OnFrame() override {
        if (!_transfer || _transfer->KeepWaiting()) {
            return;
        }
        // Taken out before any callback runs: a callback may call Load, and clearing _transfer
        // afterwards would throw the new request away.
        const auto transfer = std::exchange(_transfer, nullptr);
        if (transfer->Outcome() != HttpOutcome::Response) {
            Report(callbacks.err, std::string(OutcomeName(transfer->Outcome())) + " " + transfer->ErrorText());
            return;
        }
        if (transfer->Status() < 200 || transfer->Status() >= 300) {
            Report(callbacks.httpErr, std::to_string(transfer->Status()));
            return;
        }
        // The page is built before ld is reported, so the listener finds it in place.
        Show(ReadPage(transfer->Body(), _url));
        Report(callbacks.ld, _url);
    }

private:
    static void Report(const std::function<void(const std::string&)>& callback, const std::string& message) {
        if (callback) {
            callback(message);
        }
    }

    void Show(const std::vector<PageBlock>& blocks) {
        Node* page = content.Get();
        if (page == nullptr) {
            return;
        }
        // Destroying a child changes the list of children, so the loop goes over a copy, which
        // also holds each node until its turn.
        for (const auto& child : std::vector<std::shared_ptr<Node>>(page->Children().begin(), page->Children().end())) {
            DestroyNow(*child);
        }
        for (const PageBlock& block : blocks) {
            AddBlock(*page, block);
        }
        // The layout comes first, because the scroll position depends on the height of the new
        // content. The view then goes to the top and not to where the last page was left.
        UiLayout::LayoutNow(*page);
        if (ScrollView* view = scroll.Get()) {
            view->StopMovement();
            view->SetNormalizedPosition({0, 1});
        }
    }

    static float SizeOf(const PageBlock& block) {
        if (block.kind != PageBlock::Kind::Heading) {
            return 22;
        }
        // Headings shrink by 4 a level but stay above the 22 of plain text: 38, 34, 30 and 26 for
        // levels 1 to 4, then 24 for 5 and 6, where the formula would give 22 and 18.
        return std::max(24.0F, 38.0F - 4.0F * static_cast<float>(block.level - 1));
    }

    Label& AddLabel(Node& parent, const std::string& text, float size, Colour colour) {
        Node& node = Node::Create("Text", &parent);
        node.Rect();
        auto& label = node.AddComponent<Label>();
        // Plain text takes no taps; AddLink turns this back on for its own label.
        label.raycastTarget = false;
        // The page is outside text: it is shown as it stands, never read as tags.
        label.style.plain = true;
        label.style.wrap = true;
        label.style.size = size;
        label.style.colour = colour;
        label.SetText(text);
        return label;
    }

    void AddLink(Node& parent, const std::string& text, const std::string& href, float size) {
        // The link's own text catches the tap.
        Label& label = AddLabel(parent, text, size, LINK_COLOUR);
        label.raycastTarget = true;
        label.GetNode().SetName("Link");
        auto& button = label.GetNode().AddComponent<Button>();
        // A weak hold on the view, checked at the tap. Follow only starts a transfer, so the old
        // page, this button included, stays until OnFrame shows the new one.
        const Ref<DesktopWebViewScript> self(this);
        button.onClick.AddListener(button, [self, href] {
            if (DesktopWebViewScript* view = self.Get()) {
                view->Follow(href);
            }
        });
    }

    void AddBlock(Node& page, const PageBlock& block) {
        const float size = SizeOf(block);
        const std::string bullet = block.kind == PageBlock::Kind::ListItem ? "• " : "";
        std::string text;
        // These point into the block's own spans, so they hold only while the block does, which is
        // for this call.
        std::vector<const PageBlock::Span*> links;
        for (const PageBlock::Span& span : block.spans) {
            text += span.text;
            if (!span.href.empty()) {
                links.push_back(&span);
            }
        }
        // A block that is one link is the link itself; otherwise its links follow it, one a line.
        if (links.size() == 1 && block.spans.size() == 1) {
            AddLink(page, bullet + text, links.front()->href, size);
            return;
        }
        // The sentence is shown whole, link words included, and each link is repeated below it.
        // "See terms now" gives that line and then "› terms" to tap.
        AddLabel(page, bullet + text, size, TEXT_COLOUR);
        for (const PageBlock::Span* link : links) {
            AddLink(page, "› " + link->text, link->href, size);
        }
    }

    std::shared_ptr<HttpTransfer> _transfer;
    std::string _url;
};

// Builds the nodes under the host and passes calls on to the script. Both are held by reference
// and checked at each use, so calls made after the host's nodes are gone do nothing.
class DesktopWebView final : public IWebView {
public:
    explicit DesktopWebView(Node& host) {
        Node& root = Node::Create("DesktopWebView", &host);
        root.Rect().anchorMin = {0, 0};
        root.Rect().anchorMax = {1, 1};
        root.Rect().sizeDelta = {0, 0};
        root.AddComponent<Image>().colour = PAGE_BACKGROUND;
        auto& view = root.AddComponent<ScrollView>();
        view.horizontal = false;
        view.movement = ScrollMovement::Elastic;
        Node& page = Node::Create("Page", &root);
        // Pinned to the top edge at full width with the pivot on top, so the page grows downwards
        // as the fitter below sets its height from the blocks.
        page.Rect().anchorMin = {0, 1};
        page.Rect().anchorMax = {1, 1};
        page.Rect().pivot = {0.5F, 1};
        page.Rect().sizeDelta = {0, 0};
        auto& column = page.AddComponent<ColumnLayout>();
        column.padding = {PAGE_PADDING, PAGE_PADDING, PAGE_PADDING, PAGE_PADDING};
        column.gap = 12;
        column.controlWidth = true;
        column.controlHeight = true;
        column.expandWidth = true;
        page.AddComponent<ContentSizeFitter>().vertical = FitMode::PreferredSize;
        view.content = page;
        // The loader stays active while the page is hidden, so a load goes on until it is shown.
        Node& loader = Node::Create("DesktopWebViewLoader", &host);
        _script = &loader.AddComponent<DesktopWebViewScript>();
        _script->content = page;
        _script->scroll = view;
        _root = root;
        // Starts hidden; nothing is seen until SetVisibility(true), though LoadURL already works.
        root.SetActive(false);
    }

    // The settings are not used here. The callbacks should be set before LoadURL, since started is
    // called from within it.
    void Init(WebViewCallbacks callbacks, const WebViewSettings& /*settings*/) override {
        if (DesktopWebViewScript* script = _script.Get()) {
            script->callbacks = std::move(callbacks);
        }
    }
    // Only the hook pattern has an effect; the allow and deny patterns are ignored.
    void SetURLPattern(const std::string& /*allowPattern*/, const std::string& /*denyPattern*/,
                       const std::string& hookPattern) override {
        if (DesktopWebViewScript* script = _script.Get()) {
            script->hookPattern = hookPattern;
        }
    }
    /// The desktop view fills its node's rectangle, which already is where the margins would put it.
    void SetMargins(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) override {}
    void LoadURL(const std::string& url) override {
        if (DesktopWebViewScript* script = _script.Get()) {
            script->Load(url);
        }
    }
    void SetVisibility(bool visible) override {
        if (Node* root = _root.Get()) {
            root->SetActive(visible);
            if (visible) {
                // A hidden page is not laid out; it is as soon as it shows.
                UiLayout::LayoutNow(*root);
            }
        }
    }
    // Tells the view's own switch, whatever the state of the nodes above it, and false once the
    // node is gone.
    bool GetVisibility() const override { return _root && _root->ActiveSelf(); }

private:
    Ref<Node> _root;
    Ref<DesktopWebViewScript> _script;
};

}  // namespace

// Turns a link as written on a page into a full address. With a base path of /help/faq?x=1,
// "terms" gives /help/terms, "/top" gives /top, "?p=2" gives /help/faq?p=2 and an empty link gives
// /help/faq, each behind the base's origin.
std::string ResolveLink(const std::string& baseUrl, const std::string& href) {
    std::string link = href;
    while (!link.empty() && IsSpace(link.front())) {
        link.erase(link.begin());
    }
    while (!link.empty() && IsSpace(link.back())) {
        link.pop_back();
    }
    // A link with a scheme of its own stands as it is.
    const size_t colon = link.find(':');
    const size_t firstStop = link.find_first_of("/?#");
    // The colon must come before any slash, question mark or hash: "mailto:x" has a scheme,
    // "page?t=1:2" has not, and neither has a link that begins with the colon.
    if (colon != std::string::npos && (firstStop == std::string::npos || colon < firstStop) && colon > 0) {
        return link;
    }
    const size_t schemeEnd = baseUrl.find("://");
    // A base without a scheme gives nothing to resolve against, so the trimmed link is returned as
    // it is.
    if (schemeEnd == std::string::npos) {
        return link;
    }
    // The search starts behind "://", whose slashes would otherwise be taken for the path. A base
    // that is only a host finds none, and the origin is then the whole base.
    const size_t pathStart = baseUrl.find_first_of("/?#", schemeEnd + 3);
    const std::string origin = baseUrl.substr(0, pathStart);
    if (link.starts_with("//")) {
        // The link names its own host and borrows only the scheme; the + 1 keeps the colon.
        return baseUrl.substr(0, schemeEnd + 1) + link;
    }
    if (link.starts_with("/")) {
        return origin + link;
    }
    // The base's path without its query and fragment, up to its last slash.
    std::string path = pathStart == std::string::npos ? "/" : baseUrl.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    // A base whose query follows the host directly leaves an empty path here, which becomes "/".
    // The rfind below therefore always finds a slash.
    if (path.empty() || path.front() != '/') {
        path = "/" + path;
    }
    if (link.empty() || link.front() == '#' || link.front() == '?') {
        return origin + path + link;
    }
    return origin + path.substr(0, path.rfind('/') + 1) + link;
}

std::vector<PageBlock> ReadPage(const std::string& html, const std::string& baseUrl) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    std::vector<PageBlock> blocks = PageReader(baseUrl).Read(output->document);
    // The tree belongs to the parser's output, and the blocks hold copies of its text, so it can
    // go now. It must be freed with the options it was parsed with, as they carry the allocator.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return blocks;
}

std::shared_ptr<IWebView> DesktopWebViewService::Create(Node& node) {
    return std::make_shared<DesktopWebView>(node);
}

}  // namespace Vesk
