#pragma once
// The kit's own random numbers (SplitMix64), one generator per emitter instance. The kit never
// draws from the game's KRandom, so particles leave the game's random sequence untouched, and a
// library hands its instances the same seeds in the same order on every run.

#include <cstdint>

namespace ParticleKit {

class CKitRandom {
public:
    explicit CKitRandom(uint64_t seed) : state_(seed) {}

    uint32_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    // [0, 1)
    float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
    // [-1, 1)
    float Symmetric() { return Unit() * 2 - 1; }

private:
    uint64_t state_;
};

} // namespace ParticleKit
