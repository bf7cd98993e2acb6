/*
 * Keeps one shared generator state: step() advances it and mixes the old state into 32 output
 * bits. next() first hands out values queued by script(), while below() and unit() always step the
 * generator.
 */
#include "KRandom.h"

#include <deque>

namespace {
// PCG32 (O'Neill): small, fast and well distributed.
uint64_t gState = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

// The tests' values (made on first use: static constructors may draw).
std::deque<int>& Script() {
    static std::deque<int> script;
    return script;
}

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
    if (std::deque<int>& script = Script(); !script.empty()) {
        int value = script.front();
        script.pop_front();
        return value;
    }
    return int(step() >> 1);
}

void KRandom::script(std::initializer_list<int> values) {
    Script().assign(values);
}

int KRandom::scriptLeft() {
    return int(Script().size());
}

int KRandom::below(int n) {
    if (n <= 0)
        return 0;
    // Multiplies the 32-bit output by n and keeps the high 32 bits: an output of 0x80000000 with n
    // = 10 gives 5.
    return int(uint64_t(step()) * uint64_t(n) >> 32);
}

float KRandom::unit() {
    // Keeps the top 24 bits, so the largest result is 16777215 / 16777216, still below 1.
    return float(step() >> 8) * (1.0f / 16777216.0f);
}
