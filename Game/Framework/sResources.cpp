/*
 * Keeps six int counters, reached by eResource through Counter. Add and Set clamp to 0 up to
 * Limit; Grow and Pay clamp only to 0 up to INT_MAX, so a counter can pass its limit until Cap
 * trims it. Spend checks CanAfford before Pay, and Open copies an opening state and lifts negative
 * counters to 0.
 */
#include "sResources.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Order matches Counter's table: index r names the same field in both.
const char* const NAMES[RESOURCE_COUNT] = {"Gold", "Stone", "Wood", "Meal", "Flour", "Water"};

// An amount that no sum with a counter can wrap: far beyond every limit, well inside 64 bits.
constexpr int64_t AMOUNT_REACH = int64_t(1) << 40;

int64_t Sum(int counter, int64_t amount) {
    // Clamping the amount first keeps the addition in range, e.g. an amount of INT64_MIN becomes
    // -2^40.
    return int64_t(counter) + std::clamp(amount, -AMOUNT_REACH, AMOUNT_REACH);
}

} // namespace

int sResources::Limited(eResource resource, int64_t value) {
    // With a limit of 100, a value of -5 gives 0 and 250 gives 100.
    return int(std::clamp<int64_t>(value, 0, Limit(resource)));
}

const char* sResources::Name(eResource resource) {
    return NAMES[resource];
}

bool sResources::Named(const char* name, eResource& resource) {
    for (int r = 0; r < RESOURCE_COUNT; r++) {
        // Exact, case-sensitive match; on no match resource is left unchanged.
        if (std::strcmp(NAMES[r], name) == 0) {
            resource = eResource(r);
            return true;
        }
    }
    return false;
}

int& sResources::Counter(eResource resource) {
    int* const counters[RESOURCE_COUNT] = {&Gold, &Stone, &Wood, &Meal, &Flour, &Water};
    return *counters[resource];
}

int sResources::Get(eResource resource) const {
    // Reuses the non-const mapping and only reads through it.
    return const_cast<sResources*>(this)->Counter(resource);
}

void sResources::Add(eResource resource, int64_t amount) {
    int& counter = Counter(resource);
    counter = Limited(resource, Sum(counter, amount));
}

void sResources::Grow(eResource resource, int64_t amount) {
    int& counter = Counter(resource);
    // Ignores the limit: Stone at a limit of 100 plus 50 becomes 150.
    counter = int(std::clamp<int64_t>(Sum(counter, amount), 0, INT_MAX));
}

bool sResources::CanAfford(const sResourceCost& cost) const {
    for (int r = 0; r < RESOURCE_COUNT; r++) {
        // Only resources marked in cost.in are checked.
        if (cost.in[r] && int64_t(Get(eResource(r))) < cost.amount[r])
            return false;
    }
    return true;
}

void sResources::Pay(const sResourceCost& cost) {
    for (int r = 0; r < RESOURCE_COUNT; r++) {
        // Floors at 0 without checking affordability; Spend is the checked path.
        if (cost.in[r])
            Grow(eResource(r), -cost.amount[r]);
    }
}

bool sResources::Spend(const sResourceCost& cost) {
    if (!CanAfford(cost))
        return false;
    Pay(cost);
    return true;
}

int sResources::Cap(eResource resource) {
    int& counter = Counter(resource);
    // Only lowers a counter.
    counter = std::min(counter, Limit(resource));
    return counter;
}

void sResources::Set(eResource resource, int64_t value) {
    Counter(resource) = Limited(resource, value);
}

int sResources::Open(const sResources& opening) {
    *this = opening;
    int raised = 0;
    for (int r = 0; r < RESOURCE_COUNT; r++) {
        int& counter = Counter(eResource(r));
        if (counter < 0) {
            counter = 0;
            // Bit r marks resource r as raised from negative, e.g. Gold and Wood negative give
            // 0b101, which is 5.
            raised |= 1 << r;
        }
    }
    // Only Water is capped here; other counters may stay above their limits.
    Water = std::min(Water, MAX_WATER);
    return raised;
}
