#pragma once
// The farm's content: the produce, the crates, the 56 crate layouts and the level ranges that
// choose among them, and OFarmGameData, which hands out the layout of each new crate complex.
//
// A product index 0..38 names one product in one size: 0..12 are 1x1, 13..25 2x2 and 26..38
// 3x3, and each size group lists the same 13 products: five vegetables (family 0), five fruits
// (family 1) and three dairy products (family 2). ProductionName[i] is the entity that rides
// the conveyor, ShadowProductionName[i] the shadow a crate shows for it; the two carry the
// same MatchID in their prototypes, and that is what a drop compares.
//
// A crate cell is 56 x 56 pixels; a crate of size n covers n x n cells. A layout lists its
// crates as (code, column, row) of their top-left cells; its width centres the complex on the
// screen and clips nothing (two layouts have crates beyond their stated width).

#include <array>
#include <string>

constexpr int PRODUCT_COUNT = 39;
constexpr int PRODUCTS_PER_SIZE = 13;
constexpr int BOX_CELL = 56; // pixels of one crate cell

enum eProductFamily : int { FAMILY_VEGETABLE = 0, FAMILY_FRUIT = 1, FAMILY_DAIRY = 2 };

extern const std::array<std::string, PRODUCT_COUNT> ProductionName;
extern const std::array<std::string, PRODUCT_COUNT> ShadowProductionName;

// A random product of a family (vegetable, fruit or dairy) in a size (1, 2 or 3), drawn
// with one rand() from KRandom; -1 for a family or size that does not exist.
int DrawProduct(int family, int size);

// Crate codes: 1..9 a crate of a colour (green holds vegetables, red fruit, blue dairy) and a
// size; 10..12 a crate of a size whose colour is drawn when it is built; 0 no crate.
enum eCrateCode : int {
    CRATE_NONE = 0,
    CRATE_GREEN_1X1 = 1,
    CRATE_GREEN_2X2 = 2,
    CRATE_GREEN_3X3 = 3,
    CRATE_RED_1X1 = 4,
    CRATE_RED_2X2 = 5,
    CRATE_RED_3X3 = 6,
    CRATE_BLUE_1X1 = 7,
    CRATE_BLUE_2X2 = 8,
    CRATE_BLUE_3X3 = 9,
    CRATE_ANY_1X1 = 10,
    CRATE_ANY_2X2 = 11,
    CRATE_ANY_3X3 = 12,
};

// The entity file of a crate of code 1..9; null for any other code.
const char* CrateFile(int code);
// A coloured code for a code 10..12 from a draw r of rand() mod 300 (0..100 green, 101..200
// red, 201.. blue); every other code as it is.
int CrateColourOf(int code, int r);
// The family and the size of a coloured crate code 1..9.
inline int CrateFamily(int code) {
    return (code - 1) / 3;
}
inline int CrateSize(int code) {
    return (code - 1) % 3 + 1;
}

struct sBoxEntry {
    int code;   // eCrateCode
    int column; // the crate's top-left cell
    int row;
};

// One crate layout.
struct sBoxComplex {
    int count;              // entries in boxes
    const sBoxEntry* boxes; // in the order the crates are built
    int width, height;      // pixels
};

constexpr int BOX_COMPLEX_COUNT = 56;
// Small layouts (rows 0..15), medium (16..30), large (31..42) and huge (43..55).
extern const sBoxComplex BoxComplex[BOX_COMPLEX_COUNT];

// The level ranges into BoxComplex, both ends included; each complex of a game takes the next
// level in turn.
struct sComplexRange {
    int first, last;
};
constexpr int COMPLEX_LEVELS = 6;
extern const sComplexRange Complex[COMPLEX_LEVELS];

// What GetBoxComplex is asked for; it does not change the answer (the logic asks for the huge).
enum eBoxComplexType : int {
    BOXCOMPLEX_SMALL = 0,
    BOXCOMPLEX_MEDIUM = 1,
    BOXCOMPLEX_LARGE = 2,
    BOXCOMPLEX_HUGE = 3,
};

// Where a complex and the products lying in it are on their way.
enum eTravelState : int {
    TRAVEL_NONE = -1,
    TRAVEL_MOVING_IN = 0,
    TRAVEL_STOPPED = 1,
    TRAVEL_LEAVING = 2,
};

// What a crate-list entity is: a crate, a shadow waiting for its product or filled, or the
// closed crate that replaces a full one.
enum eBoxState : int {
    BOX_EMPTY = 0,
    BOX_SHADOW_FILLED = 1,
    BOX_SHADOW_OPEN = 2,
    BOX_CLOSED = 4,
};

class OFarmGameData {
public:
    // The level counter back to 0: the next complex is small again.
    void Init() { level = 0; }
    // The layout of the next complex: one of its level's range, every one equally likely (one
    // rand() from KRandom); the level goes on to the next, after the last back to the first.
    // Never null.
    const sBoxComplex* GetBoxComplex(eBoxComplexType type);

    int Level() const { return level; }

private:
    int level = 0;
};
