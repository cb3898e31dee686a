#pragma once

// Downloaded master files: undoing their framing.
//
// A downloaded file is AES-128 (CFB, 128-bit feedback) under the master-download key and IV, whose plaintext is a
// raw deflate stream of the file's UTF-8 JSON text. Fetching the file is the framework's; this is what follows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Vesk::MasterDownload {

/// The text of a fetched body: decrypted when `useDecrypt`, inflated when `useDecompress`, then read as UTF-8. None,
/// with the reason in `error`, when a step fails.
std::optional<std::string> DecodeFile(std::span<const uint8_t> body, bool useDecrypt, bool useDecompress,
                                      std::string* error = nullptr);

}  // namespace Vesk::MasterDownload
