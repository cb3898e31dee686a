#pragma once

// The rewrite of links that a web page asks the game to open. Ordinary web links open as they stand; links in the
// game's own scheme open in the browser as https, carrying the player's id and a digest of the uuid; anything else
// is refused.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vesk::FormatUtil {

/// The scheme of links that open in the browser with the player's id added.
inline constexpr std::string_view OPEN_BROWSER_WITH_UID_SCHEME = "zuboqxhttps";
inline constexpr std::array<std::string_view, 2> HttpHttpsSchemes = {"http", "https"};

/// The address to open for a link, or nothing when the link is not to be opened.
std::optional<std::string> ConvertOpenUrl(std::string_view url, int64_t userId, std::string_view uuid);
/// `baseQuery` (with its leading "?", or empty) followed by "uid" = the decimal user id and "isu" = the lower-case
/// hex of the salted MD5 of the uuid.
std::string AddUserQueryString(std::string_view baseQuery, int64_t userId, std::string_view uuid);
/// Appends "?" when `first`, else "&", then key=value with the value escaped as URI data.
void AppendQueryString(std::string& builder, std::string_view key, std::string_view value, bool first);
/// Every byte but the unreserved A-Z a-z 0-9 - _ . ~ as %XX.
std::string EscapeDataString(std::string_view value);

}  // namespace Vesk::FormatUtil
