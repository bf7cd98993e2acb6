#pragma once
// The kingdom's stock: the six resource counters of the running mission (gProfile.Resources)
// and the only operations that change them. Anyone may read a counter's field; every change
// is one of the operations below (the save reader alone sets the fields, each within its
// limit).
//
// Gold, Stone, Wood, Meal and Flour are kept within 0 and MAX_COUNT, Water within 0 and
// MAX_WATER. The game's rules reach those limits in three ways, each an operation of its own:
//   - Add: what a mini-game pays, an orb yields or the script changes: within 0 and the limit
//     at once, what lies beyond is lost;
//   - Grow and Pay: the scroll's gift, a merchant's goods and every cost: never below 0, and
//     above the limit until a shown resource bar or the merchant's figures Cap the counter;
//   - Open and Set: the mission's opening stock as its file gives it, the water rule's full
//     well and the water mill's mirrored well. A file may give an opening below 0: that counter
//     opens at 0, so no frame, save or resume ever sees a counter below 0 (Water opens at most
//     its limit besides).
// Sums are taken in 64 bits: no amount wraps a counter.

#include <cstdint>
#include <cstdio>

class OSaveReader;
class OSaveWriter;

enum eResource : int {
    RESOURCE_GOLD = 0,
    RESOURCE_STONE,
    RESOURCE_WOOD,
    RESOURCE_MEAL,
    RESOURCE_FLOUR,
    RESOURCE_WATER,
    RESOURCE_COUNT,
};

// What a cost takes of the resources it is in (an amount below 0 gives instead). A cost is in
// the resources it names, also at 0: paying it brings those counters, and only those, to 0 at
// least.
struct sResourceCost {
    int64_t amount[RESOURCE_COUNT] = {};
    bool in[RESOURCE_COUNT] = {};

    // The same cost, taking amount of the resource besides.
    constexpr sResourceCost With(eResource resource, int64_t taken) const {
        sResourceCost cost = *this;
        cost.amount[resource] = taken;
        cost.in[resource] = true;
        return cost;
    }
};

struct sResources {
    static constexpr int MAX_COUNT = 9999; // Gold, Stone, Wood, Meal and Flour
    static constexpr int MAX_WATER = 100;

    int Gold = 0;
    int Stone = 0;
    int Wood = 0;
    int Meal = 0;
    int Flour = 0;
    int Water = 0;

    // The most a counter of the resource holds.
    static constexpr int Limit(eResource resource) {
        return resource == RESOURCE_WATER ? MAX_WATER : MAX_COUNT;
    }
    // A value brought within 0 and the resource's limit.
    static int Limited(eResource resource, int64_t value);
    // The resource's word in scripts, texts and the run driver ("Gold", "Stone", "Wood",
    // "Meal", "Flour", "Water").
    static const char* Name(eResource resource);
    // The resource of a word, compared exactly; false when none has it.
    static bool Named(const char* name, eResource& resource);

    int Get(eResource resource) const;

    // The counter plus amount (minus, when below 0), kept within 0 and its limit.
    void Add(eResource resource, int64_t amount);
    // The counter plus amount, never below 0 and with no limit but the int's.
    void Grow(eResource resource, int64_t amount);
    // Every counter of the cost holds at least the cost's amount.
    bool CanAfford(const sResourceCost& cost) const;
    // Each counter of the cost lowered by its amount, never below 0: a cost larger than the
    // stock takes what there is.
    void Pay(const sResourceCost& cost);
    // Pays the cost when the stock affords it; false, and nothing paid, when it does not.
    bool Spend(const sResourceCost& cost);
    // A counter above its limit is brought down to it; the counter is returned.
    int Cap(eResource resource);
    // The counter becomes value, kept within 0 and its limit.
    void Set(eResource resource, int64_t value);
    // The mission's opening stock: every counter as given, but never below 0, and Water at most
    // its limit. Returns the counters given below 0 and opened at 0, one bit (1 << resource)
    // each, for the mission's loader to report.
    int Open(const sResources& opening);

    bool operator==(const sResources&) const = default;
    // Written within their limits, each times a factor of its own; read back within them.
    bool SaveMissionDuring(OSaveWriter& out) const;
    bool LoadMissionDuring(OSaveReader& in);

private:
    int& Counter(eResource resource);
};
