#include "core/FormatUtil.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Bytes.h"
#include "core/HashUtil.h"
#include "core/Log.h"

namespace Vesk::FormatUtil {
namespace {

struct Uri {
    std::string scheme;  // lower case
    std::string_view authority;
    std::string_view path;
    std::string_view query;     // with its "?", or empty
    std::string_view fragment;  // with its "#", or empty
};

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An absolute URI: a scheme, ":" and the rest. Spaces and control characters make it no URI at all.
std::optional<Uri> ParseAbsolute(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos || !IsAlpha(text[0])) {
        return std::nullopt;
    }
    Uri uri;
    for (const char c : text.substr(0, colon)) {
        if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        uri.scheme += Lower(c);
    }
    if (std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(colon + 1);
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        uri.fragment = rest.substr(hash);
        rest = rest.substr(0, hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        uri.query = rest.substr(question);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        uri.authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    uri.path = rest;
    return uri;
}

// The host in lower case; user information and port as written.
std::string NormalAuthority(std::string_view authority) {
    const size_t at = authority.rfind('@');
    const size_t hostStart = at == std::string_view::npos ? 0 : at + 1;
    std::string out(authority.substr(0, hostStart));
    for (const char c : authority.substr(hostStart)) {
        out += Lower(c);
    }
    return out;
}

}  // namespace

std::string EscapeDataString(std::string_view value) {
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAlpha(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

void AppendQueryString(std::string& builder, std::string_view key, std::string_view value, bool first) {
    builder += first ? '?' : '&';
    builder += key;
    builder += '=';
    builder += EscapeDataString(value);
}

std::string AddUserQueryString(std::string_view baseQuery, int64_t userId, std::string_view uuid) {
    // A lone "?" is an empty query: the pairs must not follow it with "&".
    std::string query(baseQuery == "?" ? std::string_view() : baseQuery);
    const bool first = query.empty();
    AppendQueryString(query, "uid", std::to_string(userId), first);
    AppendQueryString(query, "isu", HashUtil::LowerHex(HashUtil::CreateMd5(AsBytes(uuid))), false);
    return query;
}

std::optional<std::string> ConvertOpenUrl(std::string_view url, int64_t userId, std::string_view uuid) {
    const auto uri = ParseAbsolute(url);
    if (!uri) {
        Log::Debug("URLでない");
        return std::nullopt;
    }
    Log::Debug("URI Scheme: " + uri->scheme);
    if (std::ranges::find(HttpHttpsSchemes, uri->scheme) != HttpHttpsSchemes.end()) {
        return std::string(url);
    }
    if (uri->scheme != OPEN_BROWSER_WITH_UID_SCHEME || uri->authority.empty()) {
        return std::nullopt;
    }
    std::string address = "https://" + NormalAuthority(uri->authority);
    address += uri->path.empty() ? std::string_view("/") : uri->path;
    address += AddUserQueryString(uri->query, userId, uuid);
    address += uri->fragment;
    return address;
}

}  // namespace Vesk::FormatUtil
