/*
 * Checks the conversions between text and bytes (Base64, hex and UTF-8), the markup helpers for
 * debug lines, the JSON shortcuts and the log switch. Decoders return an empty optional for bad
 * input instead of throwing, while FromJson passes on Json::ReadError. The log's sink, switch and
 * frame-count provider are shared state, so tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/Log.h"
#include "core/StringExtension.h"

namespace Vesk {
namespace {

// Copies the bytes so the result does not depend on the lifetime of the text.
Bytes ToBytes(std::string_view text) {
    const auto bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

TEST(StringExtension, Base64MatchesThePublishedVectorsAndIsStrict) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(StringExtension::ToBase64(AsBytes(plain)), encoded);
        const auto decoded = StringExtension::FromBase64(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(AsText(*decoded), plain);
    }
    // Covers all 256 byte values, including zero and those that are not valid text.
    const Bytes everyByte = [] {
        Bytes all;
        for (int i = 0; i < 256; ++i) {
            all.push_back(static_cast<uint8_t>(i));
        }
        return all;
    }();
    EXPECT_EQ(StringExtension::FromBase64(StringExtension::ToBase64(everyByte)), everyByte);
    // Decoding refuses missing or surplus padding, padding before the end, whitespace, the
    // URL-safe "-" and two encoded texts joined together.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zm9-", "=Zm9", "Zg==Zg==", "Zm=v", "Zm9v===="}) {
        EXPECT_FALSE(StringExtension::FromBase64(bad).has_value()) << bad;
    }
}

TEST(StringExtension, HexUpperCaseOutLenientCaseIn) {
    EXPECT_EQ(StringExtension::ToHexString(Bytes{0x0A, 0xFF, 0x00, 0x7e}), "0AFF007E");
    // A last digit without a partner is dropped, so "0a1" gives one byte and "f" gives none. A
    // character that is not a hex digit rejects the whole text.
    const struct {
        const char* text;
        std::optional<Bytes> bytes;
    } cases[] = {
        {"0a1", Bytes{0x0A}}, {"", Bytes{}},          {"f", Bytes{}},         {"aBcD", Bytes{0xAB, 0xCD}},
        {"0g", std::nullopt}, {"zz00", std::nullopt}, {"00 1", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(StringExtension::FromHexString(each.text), each.bytes) << each.text;
    }
    // Because of the dropped digit, decoding and encoding again does not always restore the input.
    EXPECT_EQ(StringExtension::ToHexString(*StringExtension::FromHexString("0a1")), "0A");
}

TEST(StringExtension, Utf8ReplacesWhatIsNotUtf8) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", "plain"},
        {"日本語", "日本語"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE6\x97", "\xEF\xBF\xBD"},                              // a cut three-byte character is one replacement
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},                        // a byte-order mark in the data is kept as data
    };
    for (const auto& each : cases) {
        // Both directions clean the text in the same way, so they are checked against the same
        // expected column.
        EXPECT_EQ(StringExtension::FromUtf8(AsBytes(each.bytes)), each.text) << each.text;
        EXPECT_EQ(StringExtension::ToUtf8(each.bytes), ToBytes(each.text)) << each.text;
    }
    EXPECT_TRUE(StringExtension::ToUtf8("").empty());
}

TEST(StringExtension, DebugLineMarkup) {
    const auto provider = [] { return int64_t{42}; };
    Log::SetFrameCountProvider(provider);
    EXPECT_EQ(StringExtension::LogFrameCount("sent"), "<b>[42]</b>sent");
    // Without a provider the frame count falls back to 0.
    Log::SetFrameCountProvider({});
    EXPECT_EQ(StringExtension::LogFrameCount("x"), "<b>[0]</b>x");
    EXPECT_EQ(StringExtension::LogBold("a"), "<b>a</b>");
    EXPECT_EQ(StringExtension::LogItalic("a"), "<i>a</i>");
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F.
    EXPECT_EQ(StringExtension::LogColor("hp", {1.0f, 0.5f, 0.0f, 1.0f}), "<color=#FF7F00FF>hp</color>");
    // Values outside 0 to 1 are clamped first, so 2 becomes FF and -1 becomes 00; 0.999 gives
    // 254.7 and so FE.
    EXPECT_EQ(StringExtension::LogColor("", {2.0f, -1.0f, 0.999f, 0.1f}), "<color=#FF00FE19></color>");
}

struct Reply {
    int32_t code = 0;
    std::string message;
    VESK_FIELDS(code, message)
};

TEST(StringExtension, JsonGoesThroughTheRecordCodec) {
    const Reply reply{3, "ok"};
    EXPECT_EQ(StringExtension::ToJson(reply), R"({"code":3,"message":"ok"})");
    // The missing code keeps its default and the unknown member is ignored.
    EXPECT_EQ(StringExtension::FromJson<Reply>(R"({"message":"hi","extra":1})").message, "hi");
    // Text holding a digit is not converted to a number.
    EXPECT_THROW(StringExtension::FromJson<Reply>(R"({"code":"3"})"), Json::ReadError);
}

TEST(Log, OffUnlessSwitchedOn) {
    std::vector<std::string> lines;
    Log::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    // Holds only while no earlier test in the same process leaves logging switched on.
    EXPECT_FALSE(Log::IsEnabled());
    Log::Debug("hidden");
    Log::SetEnabled(true);
    Log::Debug("shown");
    Log::Error("broken");
    Log::SetEnabled(false);
    // Errors obey the switch too; they are not let through when logging is off.
    Log::Error("hidden too");
    Log::SetSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"shown", "error: broken"}));
}

}  // namespace
}  // namespace Vesk
