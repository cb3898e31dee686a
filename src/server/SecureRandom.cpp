/*
 * Draws numbers, hex strings and uuids from OpenSSL's random bytes; each goes through one fill
 * step, which throws instead of handing back bytes that were not filled.
 */
#include "server/SecureRandom.h"

#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "core/HashUtil.h"

namespace Vesk::Server::SecureRandom {

namespace {

void Fill(uint8_t* data, size_t size) {
    if (RAND_bytes(data, static_cast<int>(size)) != 1) {
        throw std::runtime_error("the secure random generator failed");
    }
}

}  // namespace

uint64_t Between(uint64_t low, uint64_t high) {
    // With low 1 and high 10 the span is 10 and the limit 18446744073709551610, so a drawn 27
    // gives 1 + 7 = 8.
    const uint64_t span = high - low + 1;
    // Values at or past the last whole multiple of the span are drawn again, so every result is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t value = 0;
    do {
        Fill(reinterpret_cast<uint8_t*>(&value), sizeof value);
    } while (value >= limit);
    return low + value % span;
}

std::string Hex(size_t bytes) {
    std::vector<uint8_t> data(bytes);
    Fill(data.data(), data.size());
    return HashUtil::LowerHex(data);
}

std::string Uuid() {
    std::vector<uint8_t> data(16);
    Fill(data.data(), data.size());
    // Six fixed bits mark the uuid's version and variant: the 13th hex digit is 4, the 17th is 8,
    // 9, a or b.
    data[6] = static_cast<uint8_t>((data[6] & 0x0F) | 0x40);
    data[8] = static_cast<uint8_t>((data[8] & 0x3F) | 0x80);
    const std::string hex = HashUtil::LowerHex(data);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

}  // namespace Vesk::Server::SecureRandom
