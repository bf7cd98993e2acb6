/*
 * Builds the farm's product and crate file names, and draws products, crate colours and crate
 * layouts from KRandom. DrawProduct and the name tables share one index scheme, and GetBoxComplex
 * moves through the Complex ranges one level per call.
 */
#include "OFarmGameData.h"

#include "KRandom.h"

namespace {

// The order fixes the family offsets DrawProduct adds: vegetables 0..4, fruit 5..9, dairy 10..12.
const char* const productWords[PRODUCTS_PER_SIZE] = {
    "pumpkin", "carrot", "onion", "peas", "potato",     // vegetables
    "apple",   "cherry", "grape", "pear", "strawberry", // fruit
    "cheese",  "egg",    "milk",                        // dairy
};

// "<size>x<size>_<infix><word>.ent" for every product index.
std::array<std::string, PRODUCT_COUNT> ProductFiles(const char* infix) {
    std::array<std::string, PRODUCT_COUNT> names;
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        // For index 18, the size is 18 / 13 + 1 = 2 and the word is 18 % 13 = 5. That gives
        // "2x2_apple.ent", or "2x2_shadow_apple.ent" with the shadow infix.
        const std::string size = std::to_string(i / PRODUCTS_PER_SIZE + 1);
        names[size_t(i)] =
            size + "x" + size + "_" + infix + productWords[i % PRODUCTS_PER_SIZE] + ".ent";
    }
    return names;
}

const char* const crateFiles[] = {
    "1x1_emptybox_green.ent", "2x2_emptybox_green.ent", "3x3_emptybox_green.ent",
    "1x1_emptybox_red.ent",   "2x2_emptybox_red.ent",   "3x3_emptybox_red.ent",
    "1x1_emptybox_blue.ent",  "2x2_emptybox_blue.ent",  "3x3_emptybox_blue.ent",
};

} // namespace

const std::array<std::string, PRODUCT_COUNT> ProductionName = ProductFiles("");
const std::array<std::string, PRODUCT_COUNT> ShadowProductionName = ProductFiles("shadow_");

const sComplexRange Complex[COMPLEX_LEVELS] = {
    {0, 15}, {0, 15}, {16, 30}, {16, 30}, {31, 42}, {31, 55},
};

int DrawProduct(int family, int size) {
    if (size < 1 || size > 3)
        return -1;
    const int base = (size - 1) * PRODUCTS_PER_SIZE;
    switch (family) {
    case FAMILY_VEGETABLE:
        return KRandom::next() % 5 + base;
    case FAMILY_FRUIT:
        // For fruit of size 2, the base is 13, so the result lies in 18..22.
        return KRandom::next() % 5 + 5 + base;
    case FAMILY_DAIRY:
        return KRandom::next() % 3 + 10 + base;
    default:
        return -1;
    }
}

const char* CrateFile(int code) {
    if (code < CRATE_GREEN_1X1 || code > CRATE_BLUE_3X3)
        return nullptr;
    // Codes start at 1, so code 5 reads entry 4, "2x2_emptybox_red.ent".
    return crateFiles[code - 1];
}

int CrateColourOf(int code, int r) {
    if (code < CRATE_ANY_1X1 || code > CRATE_ANY_3X3)
        return code;
    // Code 11 with r 150 gives size 1 and red, so CRATE_RED_1X1 + 1 = 5.
    const int size = code - CRATE_ANY_1X1; // 0, 1 or 2
    if (r <= 100)
        return CRATE_GREEN_1X1 + size;
    if (r <= 200)
        return CRATE_RED_1X1 + size;
    return CRATE_BLUE_1X1 + size;
}

const sBoxComplex* OFarmGameData::GetBoxComplex(eBoxComplexType) {
    // Past the last level, the counter wraps to 0 before the range is read.
    if (level > COMPLEX_LEVELS - 1)
        level = 0;
    const sComplexRange range = Complex[level];
    level++;
    // Level 2 covers 16..30, which is 15 layouts; a draw of 37 gives 16 + 37 % 15 = 23.
    return &BoxComplex[range.first + KRandom::next() % (range.last - range.first + 1)];
}
