#pragma once
// What a merchant ship offers and how a purchase works, apart from the screen that shows it:
// the prices read from "missions/merchant.ini", the resource the player pays in, the raw goods
// on offer and where they stand, the orbs' prices and the purchase rules. Pure functions over
// values; OMerchant applies their results to the profile and the screen. How a price is made
// of the file's numbers is MerchantPriceRules.h.

#include "MerchantPriceRules.h"
#include "sResources.h"

#include <array>
#include <cstdint>

class KIniReader;

// What one item costs: at most one amount is above 0, in the resource the item is paid in.
struct sMerchantPrice {
    int32_t Stone = 0;
    int32_t Wood = 0;
    int32_t Gold = 0;
    int32_t Meal = 0;

    bool operator==(const sMerchantPrice&) const = default;
};

// The raw goods a merchant may sell, 100 each.
enum eMerchantGood : int {
    GOOD_GOLD = 0,
    GOOD_STONE = 1,
    GOOD_WOOD = 2,
    GOOD_VEGETABLES = 3,
    GOOD_FLOUR = 4,
};

// Everything fixed when the screen opens.
struct sMerchantOffer {
    uint32_t potionPrice[MERCHANT_POTIONS] = {};
    sMerchantPrice potionCost[MERCHANT_POTIONS];
    uint32_t scrollPrice = 0;
    sMerchantPrice scrollCost;
    sMerchantPrice goodsCost;
    eMerchantResource paying = MERCHANT_WOOD; // potions and raw goods are paid in it
    eMerchantResource scrollResource = MERCHANT_STONE;
};

// A raw good's button and its top-left corner.
struct sGoodPlace {
    eMerchantGood good;
    float x, y;
};

enum class ePurchase {
    ALREADY_OWNED, // a potion or orb the player has: nothing changes
    NOT_AFFORDABLE,
    BOUGHT,
};

// A merchant number outside 1 to 5 is merchant 1.
unsigned MerchantNumber(unsigned number);

// A cost of amount in one resource.
sMerchantPrice PriceIn(eMerchantResource resource, int32_t amount);

// The four counters ranked largest first; equal amounts keep the order wood, stone, gold, meal.
std::array<eMerchantResource, 4> RankResources(const sResources& stock);

// The offer of merchant number (1 to 5) from the price file, with the paying resource and the
// scroll resource ranked from the stock at this moment. Missing keys read as 0.
sMerchantOffer ComputeOffer(const KIniReader& prices, unsigned number, const sResources& stock);

// The raw goods on offer when this resource pays, in the order their buttons are made: the
// paying resource is never sold and flour always is.
std::array<sGoodPlace, 4> RawGoodsLayout(eMerchantResource paying);

// Orb number's price, built from the potion of the same number: × 1.5, truncated.
sMerchantPrice OrbCost(int orb, uint32_t potionPrice);

// The resource of the first amount above 0 in the order wood, stone, gold, meal; false when
// the cost is nothing.
bool PaidIn(const sMerchantPrice& cost, eMerchantResource& resource);
// The amount of one resource in a cost.
int32_t AmountIn(const sMerchantPrice& cost, eMerchantResource resource);
// The stock's resource of a merchant's resource or of a good.
eResource ResourceOf(eMerchantResource resource);
eResource ResourceOf(eMerchantGood good);
// The stock's counter of a resource.
int32_t Counter(const sResources& stock, eMerchantResource resource);
// What a price takes of the stock: its stone, wood, gold and meal.
sResourceCost StockCost(const sMerchantPrice& cost);
// The price tag's picture for a cost: the first resource above 0 (wood when none).
const char* PriceTagName(const sMerchantPrice& cost);

// Each purchase is checked and paid in one (the stock's Spend).
// A potion or an orb: owned ones are refused; an affordable one becomes owned and is charged.
ePurchase BuyItem(bool& owned, sResources& stock, const sMerchantPrice& cost);
// The scroll: charged when affordable.
ePurchase BuyScroll(sResources& stock, const sMerchantPrice& cost);
// A raw good: when affordable the cost is charged and its counter gains 100, with no limit.
ePurchase BuyGood(eMerchantGood good, sResources& stock, const sMerchantPrice& cost);
