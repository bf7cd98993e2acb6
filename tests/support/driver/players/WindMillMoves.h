#pragma once
// The wind mill player's choice, a pure function of what the screen shows: which grain on the
// conveyor to carry to which slot round the millstone.

#include "pos2.h"

#include <optional>
#include <vector>

struct sMillThing {
    pos2 at;
    int kind; // the grain kind (MatchID)
};

struct sGrainDrop {
    pos2 grain;
    pos2 slot;

    bool operator==(const sGrainDrop& o) const {
        return grain.x == o.grain.x && grain.y == o.grain.y && slot.x == o.slot.x &&
               slot.y == o.slot.y;
    }
};

// The grain furthest along the line (the smallest x) whose kind has a shown slot, with that
// slot; nothing when no grain has one. grains are those on the line, slots the shown ones.
std::optional<sGrainDrop> NextGrainDrop(const std::vector<sMillThing>& grains,
                                        const std::vector<sMillThing>& slots);
