#pragma once
// The stone mine's stones and its level files. A level is a list of stones lodged in the rock
// face, each of one of 41 kinds at a position in screen pixels: rocks of four sets in four sizes
// (5, 10, 15 and 20, the kind mod 4), gems of three colours in three sizes, four bonuses and
// bricks of three sets. Every stone's entity file declares its kind as its MatchID.
//
// Level files ("minigame/stonemine/%04d.dat") are whitespace-separated decimal ints: a count,
// then count elements of three ints, kind, x and y. Reading keeps at most 72 elements, skips
// kinds outside 0 to 40, and stops at the first thing that is not an int (or does not fit one)
// or at the end of the file: what was read whole so far is the level.

#include <string_view>

enum eStone : int {
    STONE_WHITE_ROCK_5 = 0, // 0 to 3: white rocks, which pay stone
    STONE_WHITE_ROCK_20 = 3,
    STONE_ROCK_FIRST = 4, // 4 to 15: rocks of sets 2 to 4, which damage the cart (but size 5)
    STONE_ROCK_LAST = 15,
    STONE_GEM_FIRST = 16, // 16 to 24: blue, green and red gems, which pay stone and glow
    STONE_GEM_LAST = 24,
    STONE_BONUS_2X = 25,
    STONE_BONUS_3X = 26,
    STONE_BONUS_REPAIR = 27,
    STONE_BONUS_RESET = 28, // resets the multiplier
    STONE_BRICK_FIRST = 29, // 29 to 40: bricks of three sets, broken by the ball
    STONE_BRICK_LAST = 40,
    STONE_KINDS = 41,
};

// The most elements a level holds.
constexpr int STONEMINE_MAX_ELEMENTS = 72;

struct sStoneElement {
    int kind = 0; // eStone
    int x = 0, y = 0;

    bool operator==(const sStoneElement&) const = default;
};

// The entity file of a kind ("set_01_05.ent"); null for anything but 0 to 40.
const char* StoneName(int kind);
// The size of a rock kind (0 to 15) as a step: 0 for size 5, 1 for 10, 2 for 15, 3 for 20.
inline int RockSizeStep(int kind) {
    return kind % 4;
}
inline bool IsBrick(int kind) {
    return kind >= STONE_BRICK_FIRST && kind <= STONE_BRICK_LAST;
}
inline bool IsBonus(int kind) {
    return kind >= STONE_BONUS_2X && kind <= STONE_BONUS_RESET;
}
inline bool IsGem(int kind) {
    return kind >= STONE_GEM_FIRST && kind <= STONE_GEM_LAST;
}

// What a level element becomes in the world: a picture lodged in the rock face (rocks, gems and
// bonuses), a brick (a unit whose frames count its hits), or nothing.
enum eStoneBuild : int {
    STONE_BUILD_NONE = 0,
    STONE_BUILD_PICTURE = 1,
    STONE_BUILD_BRICK = 2,
};
inline eStoneBuild StoneBuildOf(int kind) {
    if (kind >= 0 && kind < STONE_BRICK_FIRST)
        return STONE_BUILD_PICTURE;
    return IsBrick(kind) ? STONE_BUILD_BRICK : STONE_BUILD_NONE;
}

// Reads a level file's text into elements; returns the number of elements read (0 to 72). A
// count below 0 counts as 0.
int ReadStoneLevel(std::string_view text, sStoneElement (&elements)[STONEMINE_MAX_ELEMENTS]);

// The elements of the level read last (OStoneMineGameData::LoadPlayField).
extern sStoneElement StonePlayFieldElements[STONEMINE_MAX_ELEMENTS];
