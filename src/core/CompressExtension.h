#pragma once

// Raw deflate (no zlib or gzip header or trailer) at the library's default level, and its inverse. Inflating stops at
// the end of the stream, so bytes after it are ignored; a stream that is damaged, cut short, or would inflate past
// MAX_OUTPUT gives nothing. Each call uses buffers of its own.

#include <optional>
#include <string>

#include "core/Bytes.h"

namespace Vesk::CompressExtension {

inline constexpr int32_t INITIAL_CAPACITY = 1048576;
/// Inflating stops with an error beyond this much output, so a small hostile body cannot exhaust memory.
inline constexpr size_t MAX_OUTPUT = size_t{64} * 1024 * 1024;

Bytes Compress(ByteView buffer);
/// The inflated bytes, or nothing with the reason in `error`.
std::optional<Bytes> Decompress(ByteView compressData, std::string* error = nullptr);

}  // namespace Vesk::CompressExtension
