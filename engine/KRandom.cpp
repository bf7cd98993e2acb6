#include "KRandom.h"

namespace {
// PCG32 (O'Neill): small, fast and well distributed.
uint64_t gState = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

uint32_t step() {
    uint64_t old = gState;
    gState = old * 6364136223846793005ULL + kIncrement;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
} // namespace

void KRandom::seed(uint64_t seed) {
    gState = 0;
    step();
    gState += seed;
    step();
}

int KRandom::next() {
    return int(step() >> 1);
}

int KRandom::below(int n) {
    if (n <= 0)
        return 0;
    return int(uint64_t(step()) * uint64_t(n) >> 32);
}

float KRandom::unit() {
    return float(step() >> 8) * (1.0f / 16777216.0f);
}
