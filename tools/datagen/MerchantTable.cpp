#include "MerchantTable.h"

#include "Table.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int potions = 6;
constexpr int goodsPrice = 120;
constexpr float orbMultiplier = 1.5f;
// The resource each orb is paid in.
const char* const orbResources[] = {"Wood", "Meal", "Stone", "Gold", "Meal"};

// A key of the price file as the game reads a whole number: 0 when it is not set.
int32_t valueOf(const Sections& prices, const std::string& section, const std::string& key,
                const TableRow& row) {
    const std::string* text = prices.find(section, key);
    if (!text)
        return 0;
    const std::string what = "price file value " + section + "." + key;
    return parseInt(row, *text, INT_MIN, INT_MAX, what.c_str());
}

// A base price moved by a per-cent adjustment in single precision: below 0 is 0, 2^32 or more
// is 2^32 - 1.
uint32_t adjusted(uint32_t base, int32_t percent) {
    const float b = float(base);
    const float p = float(percent) * (b / 100) + b;
    if (!(p > 0))
        return 0;
    return p >= 4294967296.0f ? UINT32_MAX : uint32_t(p);
}

// What a price takes of a counter: at most 2^31 - 1.
long long amount(uint32_t price) {
    return std::min<uint32_t>(price, INT32_MAX);
}

// An orb's price from the potion of its number: × 1.5, truncated, at most 2^31 - 1.
long long orbAmount(uint32_t potionPrice) {
    const float price = float(potionPrice) * orbMultiplier;
    return price >= 2147483648.0f ? INT32_MAX : (long long)price;
}

} // namespace

std::string merchantTable(const Sections& prices, int number, const TableRow& row) {
    char section[16];
    std::snprintf(section, sizeof section, "merchant%02d", number);
    const auto potionBase = uint32_t(valueOf(prices, "potion", "price", row));
    const auto scrollBase = uint32_t(valueOf(prices, "scroll", "price", row));
    uint32_t potion[potions];
    for (int i = 0; i < potions; i++) {
        char key[16];
        std::snprintf(key, sizeof key, "potion_%02d", i + 1);
        potion[i] = adjusted(potionBase, valueOf(prices, section, key, row));
    }
    const uint32_t scroll = adjusted(scrollBase, valueOf(prices, section, "scroll", row));

    std::string text = "{\n  number = " + std::to_string(number) + ",\n  potions = {";
    for (int i = 0; i < potions; i++)
        text += (i ? ", " : "") + std::to_string(amount(potion[i]));
    text += "},\n  orbs = {";
    for (int orb = 0; orb < int(std::size(orbResources)); orb++)
        text += std::string(orb ? ", " : "") + "{\"" + orbResources[orb] + "\", " +
                std::to_string(orbAmount(potion[orb])) + "}";
    text += "},\n  scroll = " + std::to_string(amount(scroll)) + ",\n";
    text += "  goods = " + std::to_string(goodsPrice) + ",\n}";
    return text;
}
