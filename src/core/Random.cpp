/*
 * Produces repeatable pseudo-random integers, floats and doubles from a 256-bit state. Reseed
 * spreads one 64-bit seed over that state, NextU64 advances it, and the range and fraction methods
 * shape what NextU64 returns. The static methods forward to one shared instance, so every draw
 * through them moves the same sequence on.
 */
#include "core/Random.h"

#include <random>

namespace Vesk {
namespace {

// shift must lie in 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t RotateLeft(uint64_t value, int shift) {
    return (value << shift) | (value >> (64 - shift));
}

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random(uint64_t seed) {
    Reseed(seed);
}

void Random::Reseed(uint64_t seed) {
    uint64_t mix = seed;
    // mix advances on each pass, so the four words differ and cannot all be zero, a state NextU64
    // would never leave.
    for (auto& word : _state) {
        word = SplitMix64(mix);
    }
}

uint64_t Random::NextU64() {
    const uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const uint64_t shifted = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= shifted;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

int32_t Random::NextRange(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widening first keeps INT32_MIN to INT32_MAX from overflowing. For 3 to 7 the span is 4, and
    // a draw of 10 gives 3 + 10 % 4 = 5.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejects the few values that would favour the low end of the range.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = NextU64();
    while (draw >= limit) {
        draw = NextU64();
    }
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::NextValue() {
    // 24 bits fill a float's mantissa exactly, so both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1U << 24) - 1);
}

float Random::NextRange(float minInclusive, float maxInclusive) {
    const float t = NextValue();
    // The top end is returned as given, because rounding in the sum could miss it.
    return t >= 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * t;
}

double Random::NextDouble() {
    // 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

Random& Random::Shared() {
    static Random shared(EntropySeed());
    return shared;
}

void Random::Seed(uint64_t seed) {
    Shared().Reseed(seed);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    return Shared().NextRange(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return Shared().NextRange(minInclusive, maxInclusive);
}

float Random::Value() {
    return Shared().NextValue();
}

}  // namespace Vesk
