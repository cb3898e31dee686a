#pragma once

// Secrets and identifiers that must not be guessed (session ids, uuids, transfer codes, user ids) come from the
// operating system's secure generator, never from the game's seeded random source. Throws when it fails.

#include <cstdint>
#include <string>

namespace Vesk::Server::SecureRandom {

/// A number from `low` to `high`, both included, without bias.
uint64_t Between(uint64_t low, uint64_t high);
/// `bytes` random bytes as lower-case hex.
std::string Hex(size_t bytes);
/// A random (version 4) uuid in its usual text form.
std::string Uuid();

}  // namespace Vesk::Server::SecureRandom
