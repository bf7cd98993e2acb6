#pragma once
// A mini-game's payment into one of the kingdom's resource counters (gProfile.Resources): the
// counter keeps within 0 and 9999, whatever the amount; what lies beyond is lost.

#include <algorithm>
#include <cstdint>

inline void PayResource(int& counter, int amount) {
    counter = int(std::clamp<int64_t>(int64_t(counter) + amount, 0, 9999));
}
