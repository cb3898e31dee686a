#pragma once

// The web view on a desktop: it fetches the page with the engine's HTTP client and shows its headings, paragraphs,
// lists and links with the engine's text, in a scroll view over the node's rectangle. A tapped link that matches the
// hook pattern is reported, never followed; any other link is loaded in place.

#include <memory>
#include <string>
#include <vector>

#include "platform/WebViewService.h"

namespace Vesk {

class Node;

/// One block of a page as the desktop view shows it.
struct PageBlock {
    enum class Kind { Heading, Paragraph, ListItem };
    struct Span {
        std::string text;
        std::string href;  // empty: plain text
    };
    Kind kind = Kind::Paragraph;
    int level = 0;  // a heading's level, 1 to 6
    std::vector<Span> spans;
};

/// The readable blocks of an HTML page; links keep their href as written, resolved against `baseUrl`.
std::vector<PageBlock> ReadPage(const std::string& html, const std::string& baseUrl);
/// A link as the page writes it, made absolute against the page's address.
std::string ResolveLink(const std::string& baseUrl, const std::string& href);

class DesktopWebViewService final : public IWebViewService {
public:
    std::shared_ptr<IWebView> Create(Node& node) override;
};

}  // namespace Vesk
