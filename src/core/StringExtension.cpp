/*
 * Converts between text and bytes, and wraps text in markup for log lines. The UTF-8 functions
 * pass ill-formed input through Utf8::Sanitize, so they always give a result. The Base64 and hex
 * decoders instead return nullopt for input they reject, which callers must tell apart from an
 * empty but successful result.
 */
#include "core/StringExtension.h"

#include <algorithm>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "core/Log.h"
#include "core/Utf8.h"

namespace Vesk::StringExtension {
namespace {

bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

Bytes ToUtf8(std::string_view text) {
    // Valid text is copied straight from its bytes; only ill-formed text pays for building a
    // sanitized string first.
    if (Utf8::IsValid(text)) {
        const auto bytes = AsBytes(text);
        return {bytes.begin(), bytes.end()};
    }
    const std::string clean = Utf8::Sanitize(text);
    return {clean.begin(), clean.end()};
}

std::string FromUtf8(ByteView data) {
    return Utf8::Sanitize(AsText(data));
}

std::string ToBase64(ByteView data) {
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // appends. Five bytes give 4 * 2 + 1 = 9; the call returns 8, and the resize drops the NUL.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(), static_cast<int>(data.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<Bytes> FromBase64(std::string_view base64) {
    if (base64.size() % 4 != 0) {
        return std::nullopt;
    }
    // Counts at most two "=" from the end. A third one stays in body and fails the alphabet check,
    // so "====" is rejected.
    size_t padding = 0;
    while (padding < 2 && padding < base64.size() && base64[base64.size() - 1 - padding] == '=') {
        ++padding;
    }
    const auto body = base64.substr(0, base64.size() - padding);
    // This must come before decoding, because EVP_DecodeBlock itself tolerates white space around
    // the text.
    if (!std::ranges::all_of(body, IsBase64Character)) {
        return std::nullopt;
    }
    if (base64.empty()) {
        return Bytes{};
    }
    // Sized for full groups, since the decoder writes three bytes for every four characters.
    // "TQ==" decodes to three bytes, and removing its padding of 2 leaves one.
    Bytes out(base64.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                        static_cast<int>(base64.size()));
    if (written < 0 || static_cast<size_t>(written) != out.size()) {
        return std::nullopt;
    }
    // The decoder counts the padding as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string ToHexString(ByteView data, bool lowerCase) {
    static constexpr char UPPER_DIGITS[] = "0123456789ABCDEF";
    static constexpr char LOWER_DIGITS[] = "0123456789abcdef";
    const char* const digits = lowerCase ? LOWER_DIGITS : UPPER_DIGITS;
    std::string text;
    text.reserve(data.size() * 2);
    for (const uint8_t byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::optional<Bytes> FromHexString(std::string_view hexString) {
    Bytes out;
    out.reserve(hexString.size() / 2);
    // Testing at + 1 avoids the wrap that size() - 1 would have on empty input. An unpaired last
    // character is never examined, so "4fz" gives the single byte 4 * 16 + 15 = 79.
    for (size_t at = 0; at + 1 < hexString.size(); at += 2) {
        const int high = HexDigitValue(hexString[at]);
        const int low = HexDigitValue(hexString[at + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return out;
}

std::string LogFrameCount(std::string_view text) {
    return fmt::format("<b>[{}]</b>{}", Log::FrameCount(), text);
}

std::string LogBold(std::string_view text) {
    return fmt::format("<b>{}</b>", text);
}

std::string LogItalic(std::string_view text) {
    return fmt::format("<i>{}</i>", text);
}

std::string LogColor(std::string_view text, const glm::vec4& color) {
    // Limits are applied before the cast, because converting an out-of-range float to int is
    // undefined. 0.5 scales to 127.5 and becomes 127, printed as 7F; NaN fails both comparisons
    // and becomes 0.
    const auto channel = [](float value) {
        const float scaled = value * 255.0f;
        return scaled >= 255.0f ? 255 : scaled > 0.0f ? static_cast<int>(scaled) : 0;
    };
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", channel(color.r), channel(color.g),
                       channel(color.b), channel(color.a), text);
}

}  // namespace Vesk::StringExtension
