#pragma once

// The two digests. The MD5 digest is salted with the build's salt word (see core/Keys.h); whatever checks such a
// digest must use the same word.

#include <array>
#include <string>
#include <string_view>

#include "core/Bytes.h"

namespace Vesk::HashUtil {

/// The build's salt word, read from the keys.
const std::string& SALT();

/// MD5 of SALT followed by `inputData`.
std::array<uint8_t, 16> CreateMd5(ByteView inputData);
/// SHA-256 of the text's bytes, as 64 lower-case hex digits.
std::string CreateSHA256(std::string_view inputData);

/// The plain digest, unsalted.
std::array<uint8_t, 32> Sha256(ByteView data);

/// Lower-case hex, two digits a byte, as digests are written.
std::string LowerHex(ByteView data);

}  // namespace Vesk::HashUtil
