#pragma once
// The gold mine's scenery, in the order the world creates it, each from its entity file at the
// prototype's own place. The kind says which of the world's makers creates it; the file's
// collection type then decides its list.

enum eGoldMineSceneryKind : int {
    GM_SCENERY_BACKGROUND,
    GM_SCENERY_UNIT,
    GM_SCENERY_ANIM_BACKGROUND,
};

// What the world does with a piece beyond creating it.
enum eGoldMineSceneryRole : int {
    GM_ROLE_NONE,
    GM_ROLE_HELP,        // hidden, ObjectId 28
    GM_ROLE_FURNACE_BAR, // ObjectId 29, starts empty
    GM_ROLE_HINT_ARROW,  // hidden; its MatchID is the arrow it shows
};

struct sGoldMineScenery {
    const char* file;
    eGoldMineSceneryKind kind;
    eGoldMineSceneryRole role;
};

constexpr int GOLDMINE_SCENERY_COUNT = 60;
extern const sGoldMineScenery GoldMineScenery[GOLDMINE_SCENERY_COUNT];

// The ObjectId of the help picture and of the furnace bar.
constexpr int GOLDMINE_HELP_OBJECT = 28;
constexpr int GOLDMINE_FURNACE_BAR_OBJECT = 29;
