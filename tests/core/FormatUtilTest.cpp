/*
 * Checks which addresses may be opened, how the user's id and digest are added to a query, and
 * what is logged on the way. ConvertOpenUrl returns plain web addresses unchanged, rewrites
 * prefixed ones with the user parameters, and gives nullopt for the rest. Test keys are installed
 * first because the digest depends on them.
 */
#include <gtest/gtest.h>

#include "core/FormatUtil.h"
#include "core/HashUtil.h"
#include "core/Log.h"
#include "core/TestKeys.h"

namespace Vesk {
namespace {

TEST(FormatUtil, LinksOpenAsTheyStandAreRewrittenOrAreRefused) {
    // The salt goes in front of the uuid: "abcd" plus the rest of the alphabet gives the
    // well-known MD5 of a to z asserted below.
    Testing::InstallTestKeys("abcd");
    // The digest of the uuid: salted MD5, lower-case hex.
    const std::string isu = HashUtil::LowerHex(HashUtil::CreateMd5(AsBytes("efghijklmnopqrstuvwxyz")));
    ASSERT_EQ(isu, "c3fcd3d76192e4007dfb496cca67e13b");
    // Rewriting lower-cases scheme and host, keeps the port, supplies a missing "/" path and puts
    // the parameters before the fragment. An empty query does not lead to a second question mark.
    const struct {
        const char* url;
        std::optional<std::string> opened;
    } cases[] = {
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"HTTPS://EXAMPLE.ORG/Page", "HTTPS://EXAMPLE.ORG/Page"},
        {"http://example.org", "http://example.org"},
        {"zuboqxhttps://shop.example.org/page", "https://shop.example.org/page?uid=1234&isu=" + isu},
        {"ZuboqxHttps://Shop.Example.org:8443/page?a=1#top",
         "https://shop.example.org:8443/page?a=1&uid=1234&isu=" + isu + "#top"},
        {"zuboqxhttps://shop.example.org", "https://shop.example.org/?uid=1234&isu=" + isu},
        {"zuboqxhttps://shop.example.org/p?", "https://shop.example.org/p?uid=1234&isu=" + isu},
        {"mailto:someone@example.org", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"/relative/page", std::nullopt},
        {"page.html", std::nullopt},
        {"", std::nullopt},
        {"zuboqxhttps:no-host", std::nullopt},
        {"https://example.org/a b", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(FormatUtil::ConvertOpenUrl(each.url, 1234, "efghijklmnopqrstuvwxyz"), each.opened) << each.url;
    }
}

TEST(FormatUtil, QueryPairsAreEscapedAndJoined) {
    Testing::InstallTestKeys();
    std::string query;
    // Escaping works on UTF-8 bytes, so é becomes %C3%A9, while ~ stays.
    FormatUtil::AppendQueryString(query, "name", "a b&c=d/é~", true);
    FormatUtil::AppendQueryString(query, "n", "1", false);
    EXPECT_EQ(query, "?name=a%20b%26c%3Dd%2F%C3%A9~&n=1");
    const std::string added = FormatUtil::AddUserQueryString("?x=1", -5, "uuid");
    EXPECT_EQ(added.substr(0, 16), "?x=1&uid=-5&isu=");
    // The prefix is 16 characters, and an MD5 digest is 32 hex digits.
    EXPECT_EQ(added.size(), 16u + 32u);
}

TEST(FormatUtil, LogsTheSchemeOrThatItIsNoAddress) {
    Testing::InstallTestKeys();
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it must be cleared before the test returns.
    Log::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    Log::SetEnabled(true);
    (void)FormatUtil::ConvertOpenUrl("HTTP://x.org", 1, "u");
    (void)FormatUtil::ConvertOpenUrl("nothing", 1, "u");
    Log::SetEnabled(false);
    Log::SetSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"URI Scheme: http", "URLでない"}));
}

}  // namespace
}  // namespace Vesk
