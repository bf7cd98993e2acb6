#include "WindMillRules.h"

#include "SafeInt.h"

#include <algorithm>

const char* const WindMillProductionName[WM_PRODUCTION_COUNT] = {
    "barley.ent", "corn.ent", "rice.ent", "rye.ent", "wheat.ent"};

namespace {
// With more open kinds than this, the next grain is any grain.
constexpr int MOST_OPEN_FOR_A_CHOICE = 3;
// A candidate kind is taken when its draw modulo 100 is over this (30 %).
constexpr int CHOICE_THRESHOLD = 69;
} // namespace

int NextProduction(const WindMillKinds& open, const WindMillKinds& moving,
                   const std::function<int()>& draw) {
    if (std::count(open.begin(), open.end(), true) > MOST_OPEN_FOR_A_CHOICE)
        return -1;
    for (int kind = 0; kind < WM_PRODUCTION_COUNT; kind++)
        if (open[size_t(kind)] && !moving[size_t(kind)] && draw() % 100 > CHOICE_THRESHOLD)
            return kind + 1;
    return -1;
}

int SlotShare(int amount, int index, int count) {
    const int share = amount / WM_PRODUCTION_COUNT;
    return index == count - 1 ? share + amount % WM_PRODUCTION_COUNT : share;
}

int SpinSteps(float maxSpeed, float speed) {
    if (speed == 0)
        return 0;
    // The quotient in floats, as the tuning's thousandths give it: 3.0 / 0.05 is 60.
    return SafeInt(double(maxSpeed / speed));
}

float StoneSpeed(float turnSpeed, float rotateSpeed, float maxSpeed, bool spinning) {
    return spinning ? std::min(turnSpeed + rotateSpeed, maxSpeed)
                    : std::max(turnSpeed - rotateSpeed, 0.0f);
}
