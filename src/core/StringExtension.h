#pragma once

// Text and byte transforms under the server traffic and the device storage: UTF-8, Base64, hex, and the markup of
// debug lines. ToJson and FromJson are in core/Json.h, because they need the whole JSON library.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "core/Bytes.h"

namespace Vesk::StringExtension {

/// UTF-8 without a byte-order mark; ill-formed input becomes replacement characters, so the output is always UTF-8.
Bytes ToUtf8(std::string_view text);
std::string FromUtf8(ByteView data);

/// Standard Base64 with "=" padding.
std::string ToBase64(ByteView data);
/// Nothing unless the text is strict Base64: the standard alphabet, a length that is a multiple of 4, and "=" only
/// as the last one or two characters. No white space.
std::optional<Bytes> FromBase64(std::string_view base64);

/// Upper-case hex, two digits a byte, no separators; lower-case when asked.
std::string ToHexString(ByteView data, bool lowerCase = false);
/// The value of one hex digit of either case, or -1 when the character is not one.
int HexDigitValue(char c);
/// length / 2 bytes, each from two hex digits of either case; an odd last digit is ignored. Nothing when a pair is
/// not hex.
std::optional<Bytes> FromHexString(std::string_view hexString);

/// "<b>[frame]</b>text", with the current frame number: the prefix of the service routines' debug lines.
std::string LogFrameCount(std::string_view text);
std::string LogBold(std::string_view text);
std::string LogItalic(std::string_view text);
/// "<color=#RRGGBBAA>text</color>": each channel the whole part of channel x 255, held to 0..255, in upper-case hex.
std::string LogColor(std::string_view text, const glm::vec4& color);

}  // namespace Vesk::StringExtension
