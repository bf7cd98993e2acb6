#pragma once
// The game's one random generator. Every random choice of the game draws from it, so a
// seed replays a run; the game seeds it with the time at start-up.

#include <cstdint>
#include <initializer_list>

class KRandom {
public:
    static void seed(uint64_t seed);
    // 0 to 0x7FFFFFFF, like the C library's rand().
    static int next();
    // 0 to n - 1; 0 when n is not positive.
    static int below(int n);
    // A float in [0, 1).
    static float unit();

    // Tests: the next calls of next() return these values in order before the generator goes
    // on; a new script replaces what is left of the last one. below() and unit() draw from the
    // generator as always.
    static void script(std::initializer_list<int> values);
    // The scripted values not drawn yet.
    static int scriptLeft();
};
