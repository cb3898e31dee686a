#pragma once

// The random source. One shared stream serves the game; Seed makes it repeat. Independent streams serve code that must
// not disturb the shared one. The generator is fixed and defined here bit for bit (xoshiro256** seeded through
// SplitMix64), so the same seed gives the same sequence on every machine and in every build. Main thread only for the
// shared stream; an instance belongs to its owner.

#include <cstdint>

namespace Vesk {

class Random {
public:
    /// Reseeds the shared stream. Until the first call it is seeded from the machine's entropy.
    static void Seed(uint64_t seed);
    /// An integer from minInclusive up to but not including maxExclusive; minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    /// A float from minInclusive to maxInclusive, both ends included.
    static float Range(float minInclusive, float maxInclusive);
    /// A float from 0 to 1, both ends included.
    static float Value();
    /// The shared stream itself.
    static Random& Shared();

    explicit Random(uint64_t seed);

    void Reseed(uint64_t seed);
    int32_t NextRange(int32_t minInclusive, int32_t maxExclusive);
    float NextRange(float minInclusive, float maxInclusive);
    float NextValue();
    uint64_t NextU64();
    /// A double in [0, 1).
    double NextDouble();

private:
    uint64_t _state[4] = {};
};

}  // namespace Vesk
