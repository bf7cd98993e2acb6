/*
 * Builds one merchant's Lua price table. It reads base prices and that merchant's adjustments from
 * the parsed price file, passes them through the game's price functions, and writes the results in
 * a fixed field order. A value that does not parse is reported through parseInt against row.
 */
#include "MerchantTable.h"

#include "MerchantPriceRules.h"
#include "Table.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

// A key of the price file as the game reads a whole number: 0 when it is not set.
int32_t valueOf(const Sections& prices, const std::string& section, const std::string& key,
                const TableRow& row) {
    const std::string* text = prices.find(section, key);
    if (!text)
        return 0;
    const std::string what = "price file value " + section + "." + key;
    // The label names the exact section and key for parseInt's message, for example "price file
    // value merchant03.scroll".
    return parseInt(row, *text, INT_MIN, INT_MAX, what.c_str());
}

} // namespace

std::string merchantTable(const Sections& prices, int number, const TableRow& row) {
    char section[16];
    // Two digits with a leading zero, so number 3 gives merchant03, matching the file's section
    // names.
    std::snprintf(section, sizeof section, "merchant%02d", number);
    // The bases are read as int32 and then taken as unsigned for AdjustedPrice.
    const auto potionBase = uint32_t(valueOf(prices, "potion", "price", row));
    const auto scrollBase = uint32_t(valueOf(prices, "scroll", "price", row));
    uint32_t potion[MERCHANT_POTIONS];
    for (int i = 0; i < MERCHANT_POTIONS; i++) {
        char key[16];
        // Keys start at potion_01, one per potion, so i = 0 reads potion_01.
        std::snprintf(key, sizeof key, "potion_%02d", i + 1);
        potion[i] = AdjustedPrice(potionBase, valueOf(prices, section, key, row));
    }
    const uint32_t scroll = AdjustedPrice(scrollBase, valueOf(prices, section, "scroll", row));

    std::string text = "{\n  number = " + std::to_string(number) + ",\n  potions = {";
    for (int i = 0; i < MERCHANT_POTIONS; i++)
        text += (i ? ", " : "") + std::to_string(CostAmount(potion[i]));
    text += "},\n  orbs = {";
    // Orbs count from 1, and orb n is priced from potion n's adjusted price (potion[n - 1]), so
    // this loop depends on the potion loop above.
    for (int orb = 1; orb <= MERCHANT_ORBS; orb++)
        text += std::string(orb > 1 ? ", " : "") + "{\"" + ResourceName(OrbResource(orb)) + "\", " +
                std::to_string(OrbAmount(potion[orb - 1])) + "}";
    text += "},\n  scroll = " + std::to_string(CostAmount(scroll)) + ",\n";
    text += "  goods = " + std::to_string(GOODS_PRICE) + ",\n}";
    return text;
}
