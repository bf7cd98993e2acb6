/*
 * Maps each stone kind to its entity file and parses level text into the shared element array.
 * ReadStoneLevel checks each kind through StoneName, so the file table and the kind range must
 * stay in step.
 */
#include "StoneMineLevels.h"

#include "IntReader.h"

namespace {

// Indexed by kind, so the order must match eStone: rocks by set then size (which makes kind mod 4
// the size step), then gems, the four bonuses and the bricks.
const char* const stoneFiles[STONE_KINDS] = {
    "set_01_05.ent",
    "set_01_10.ent",
    "set_01_15.ent",
    "set_01_20.ent",
    "set_02_05.ent",
    "set_02_10.ent",
    "set_02_15.ent",
    "set_02_20.ent",
    "set_03_05.ent",
    "set_03_10.ent",
    "set_03_15.ent",
    "set_03_20.ent",
    "set_04_05.ent",
    "set_04_10.ent",
    "set_04_15.ent",
    "set_04_20.ent",
    "set_gem_blue_small.ent",
    "set_gem_blue_medium.ent",
    "set_gem_blue_big.ent",
    "set_gem_green_small.ent",
    "set_gem_green_medium.ent",
    "set_gem_green_big.ent",
    "set_gem_red_small.ent",
    "set_gem_red_medium.ent",
    "set_gem_red_big.ent",
    "set_bonus_2x.ent",
    "set_bonus_3x.ent",
    "set_bonus_health.ent",
    "set_bonus_resetmultiplier.ent",
    "brick_01_01.ent",
    "brick_01_02.ent",
    "brick_01_03.ent",
    "brick_01_04.ent",
    "brick_02_01.ent",
    "brick_02_02.ent",
    "brick_02_03.ent",
    "brick_02_04.ent",
    "brick_03_01.ent",
    "brick_03_02.ent",
    "brick_03_03.ent",
    "brick_03_04.ent",
};

} // namespace

sStoneElement StonePlayFieldElements[STONEMINE_MAX_ELEMENTS];

const char* StoneName(int kind) {
    return kind >= 0 && kind < STONE_KINDS ? stoneFiles[kind] : nullptr;
}

int ReadStoneLevel(std::string_view text, sStoneElement (&elements)[STONEMINE_MAX_ELEMENTS]) {
    IntReader in(text);
    int count = 0;
    // A missing or unreadable count gives an empty level.
    if (!in.Next(count))
        return 0;
    int kept = 0;
    // A negative count runs no pass at all, and reading stops once 72 are kept, so any elements
    // beyond that are never read.
    for (int i = 0; i < count && kept < STONEMINE_MAX_ELEMENTS; i++) {
        sStoneElement element;
        // A partial triple ends the read, and the elements kept so far stand as the level.
        if (!in.Next(element.kind) || !in.Next(element.x) || !in.Next(element.y))
            break;
        // An unknown kind is dropped without taking a slot, so kept can end below the count.
        if (StoneName(element.kind))
            elements[kept++] = element;
    }
    return kept;
}
