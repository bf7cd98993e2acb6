#pragma once
// How a merchant prices what he sells, over plain numbers: the rules the shop prices by
// (OMerchantPrices.h) and the sample data's generator writes mission 02's table of his prices
// by (tools/datagen/MerchantTable.h). It includes nothing of the game, so that the generator,
// which links none of it, prices by these same rules.
//
// A price is an unsigned 32-bit number; it becomes a cost amount (signed 32-bit) clamped to
// 0 .. 2^31 - 1, so no price from the file turns into a gift or overflows a counter.

#include <algorithm>
#include <cstdint>

// The resources a merchant takes, in the order that settles equal amounts in the ranking.
enum eMerchantResource : int {
    MERCHANT_WOOD = 0,
    MERCHANT_STONE = 1,
    MERCHANT_GOLD = 2,
    MERCHANT_MEAL = 3,
};

inline constexpr float ORB_PRICE_MULTIPLIER = 1.5f;
inline constexpr int32_t GOODS_PRICE = 120;  // every raw good, in the paying resource
inline constexpr int32_t GOODS_AMOUNT = 100; // what one raw good adds to its counter
inline constexpr int MERCHANT_POTIONS = 6;
inline constexpr int MERCHANT_ORBS = 5;

// A base price moved by a per-cent adjustment, in single precision as the game always priced:
// below 0 is 0, 2^32 or more is 2^32 - 1.
inline uint32_t AdjustedPrice(uint32_t base, int32_t percent) {
    const float b = float(base);
    const float p = float(percent) * (b / 100) + b;
    if (!(p > 0))
        return 0;
    return p >= 4294967296.0f ? UINT32_MAX : uint32_t(p);
}

// A price as a cost amount: at most 2^31 - 1.
inline int32_t CostAmount(uint32_t price) {
    return int32_t(std::min<uint32_t>(price, INT32_MAX));
}

// Orbs 1 to 5 are paid in wood, meal, stone, gold and meal.
inline eMerchantResource OrbResource(int orb) {
    switch (orb) {
    case 3:
        return MERCHANT_STONE;
    case 4:
        return MERCHANT_GOLD;
    case 2:
    case 5:
        return MERCHANT_MEAL;
    default:
        return MERCHANT_WOOD;
    }
}

// An orb's amount, built from the price of the potion of the same number: × 1.5, truncated
// towards zero, at most 2^31 - 1.
inline int32_t OrbAmount(uint32_t potionPrice) {
    const float price = float(potionPrice) * ORB_PRICE_MULTIPLIER;
    return price >= 2147483648.0f ? INT32_MAX : int32_t(price);
}

// The text key of a resource's name: "Wood", "Stone", "Gold", "Meal".
inline const char* ResourceName(eMerchantResource resource) {
    static const char* const names[] = {"Wood", "Stone", "Gold", "Meal"};
    return names[resource];
}
