/*
 * Packs and unpacks raw deflate data in memory through zlib, with no header or checksum around it.
 * Compress sizes its output up front and needs one call; Decompress cannot know the size and grows
 * its buffer up to a limit. Compress throws on failure, while Decompress returns an empty
 * optional.
 */
#include "core/CompressExtension.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace Vesk::CompressExtension {
namespace {

// Negative window bits select raw deflate in zlib.
constexpr int RAW_WINDOW_BITS = -15;
constexpr int MEMORY_LEVEL = 8;

// A null error drops the text; the caller still gets the empty result.
std::optional<Bytes> Failed(std::string* error, const std::string& why) {
    if (error != nullptr) {
        *error = why;
    }
    return std::nullopt;
}

}  // namespace

Bytes Compress(ByteView buffer) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RAW_WINDOW_BITS, MEMORY_LEVEL, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflate could not start");
    }
    Bytes out;
    out.reserve(std::max<size_t>(INITIAL_CAPACITY, deflateBound(&stream, static_cast<uLong>(buffer.size()))));
    // deflateBound is the worst case for this input, so the single Z_FINISH call has room to end
    // the stream.
    out.resize(deflateBound(&stream, static_cast<uLong>(buffer.size())));
    stream.next_in = const_cast<Bytef*>(buffer.data());
    stream.avail_in = static_cast<uInt>(buffer.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate did not finish");
    }
    out.resize(written);
    return out;
}

std::optional<Bytes> Decompress(ByteView compressData, std::string* error) {
    z_stream stream{};
    if (inflateInit2(&stream, RAW_WINDOW_BITS) != Z_OK) {
        return Failed(error, "inflate could not start");
    }
    Bytes out(std::min<size_t>(INITIAL_CAPACITY, MAX_OUTPUT));
    stream.next_in = const_cast<Bytef*>(compressData.data());
    stream.avail_in = static_cast<uInt>(compressData.size());
    int result = Z_OK;
    while (true) {
        if (stream.total_out == out.size()) {
            if (out.size() >= MAX_OUTPUT) {
                // Full to the limit: the stream may still end here, with no more output.
                Bytef probe = 0;
                stream.next_out = &probe;
                stream.avail_out = 1;
                // If avail_out is still 1, the probe byte was not written: output of exactly the
                // limit passes, one byte more fails.
                if (inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END && stream.avail_out == 1) {
                    break;
                }
                inflateEnd(&stream);
                return Failed(error, "the inflated data is larger than 64 MiB");
            }
            // Doubling keeps reallocations few; from 40 MiB the cap would give 64 MiB, not 80.
            out.resize(std::min(out.size() * 2, MAX_OUTPUT));
        }
        // Worked out anew on each pass, since resize may have moved the storage.
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            break;
        }
        // At least one output byte is free here, so no progress with no input left means the
        // stream's end is missing, as with empty input.
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            inflateEnd(&stream);
            return Failed(error, "the deflate stream is cut short");
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            const std::string why = stream.msg != nullptr ? stream.msg : "unknown error";
            inflateEnd(&stream);
            return Failed(error, "the deflate stream is damaged: " + why);
        }
    }
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

}  // namespace Vesk::CompressExtension
