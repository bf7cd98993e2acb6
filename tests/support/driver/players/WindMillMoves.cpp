/*
 * Keeps the grain with the smallest x that has a slot of its kind, paired with the first such
 * slot; of equal x the earlier grain stays.
 */
#include "WindMillMoves.h"

std::optional<sGrainDrop> NextGrainDrop(const std::vector<sMillThing>& grains,
                                        const std::vector<sMillThing>& slots) {
    std::optional<sGrainDrop> best;
    for (const sMillThing& grain : grains) {
        if (best && grain.at.x >= best->grain.x)
            continue;
        for (const sMillThing& slot : slots) {
            if (slot.kind == grain.kind) {
                best = sGrainDrop{grain.at, slot.at};
                break;
            }
        }
    }
    return best;
}
