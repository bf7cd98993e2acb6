/*
 * Works out a merchant ship's offer and settles purchases with plain functions over the price
 * file, the player's stock and price values. ComputeOffer adjusts the base prices of the "potion"
 * and "scroll" sections by the keys of the merchant's own section, then ranks the stock's
 * counters: the largest pays for potions and raw goods, the second largest for the scroll. Each
 * cost is an sMerchantPrice with at most one field set, which PaidIn, AmountIn and PriceTagName
 * read back and StockCost turns into a charge on the stock. The Buy functions charge through the
 * stock's Spend and change nothing else when it fails.
 */
#include "OMerchantPrices.h"

#include "KIniReader.h"
#include "OFHelper.h"

#include <algorithm>
#include <climits>

namespace {

// The reader is given 0 as the default, so a missing key gives 0; the value is narrowed to 32
// bits.
int32_t ReadInt(const KIniReader& ini, const char* section, const char* key) {
    return int32_t(ini.getValue(section, key, 0));
}

} // namespace

unsigned MerchantNumber(unsigned number) {
    // For example, 3 stays 3, while 0 and 6 both become 1 and so read the section "merchant01".
    return number >= 1 && number <= 5 ? number : 1;
}

// Only the chosen field is set and the rest stay 0, which keeps the one-resource rule that PaidIn
// relies on; a value outside the four cases gives a cost of nothing.
sMerchantPrice PriceIn(eMerchantResource resource, int32_t amount) {
    sMerchantPrice price;
    switch (resource) {
    case MERCHANT_WOOD:
        price.Wood = amount;
        break;
    case MERCHANT_STONE:
        price.Stone = amount;
        break;
    case MERCHANT_GOLD:
        price.Gold = amount;
        break;
    case MERCHANT_MEAL:
        price.Meal = amount;
        break;
    }
    return price;
}

std::array<eMerchantResource, 4> RankResources(const sResources& stock) {
    std::array<eMerchantResource, 4> rank{MERCHANT_WOOD, MERCHANT_STONE, MERCHANT_GOLD,
                                          MERCHANT_MEAL};
    // A greater-than comparison puts the largest counter first, and stable_sort keeps the starting
    // order for ties: wood 50, stone 80, gold 50, meal 10 ranks stone, wood, gold, meal.
    std::stable_sort(rank.begin(), rank.end(), [&stock](eMerchantResource a, eMerchantResource b) {
        return Counter(stock, a) > Counter(stock, b);
    });
    return rank;
}

sMerchantOffer ComputeOffer(const KIniReader& prices, unsigned number, const sResources& stock) {
    sMerchantOffer offer;
    const std::string section = Format("merchant%02u", MerchantNumber(number));
    // All potions share one base price; each potion's key in the merchant's section is passed with
    // it to AdjustedPrice, so merchant 3's first potion reads "potion_01" in "merchant03".
    const auto potionBase = uint32_t(ReadInt(prices, "potion", "price"));
    for (int i = 0; i < MERCHANT_POTIONS; i++) {
        const std::string key = Format("potion_%02d", i + 1);
        offer.potionPrice[i] =
            AdjustedPrice(potionBase, ReadInt(prices, section.c_str(), key.c_str()));
    }
    offer.scrollPrice = AdjustedPrice(uint32_t(ReadInt(prices, "scroll", "price")),
                                      ReadInt(prices, section.c_str(), "scroll"));

    const std::array<eMerchantResource, 4> rank = RankResources(stock);
    // Two different ranks, so the scroll is never paid in the same resource as the potions and raw
    // goods.
    offer.paying = rank[0];
    offer.scrollResource = rank[1];
    for (int i = 0; i < MERCHANT_POTIONS; i++)
        offer.potionCost[i] = PriceIn(offer.paying, CostAmount(offer.potionPrice[i]));
    // Every raw good has the same price, GOODS_PRICE in the paying resource, whichever good it is.
    offer.goodsCost = PriceIn(offer.paying, GOODS_PRICE);
    offer.scrollCost = PriceIn(offer.scrollResource, CostAmount(offer.scrollPrice));
    return offer;
}

std::array<sGoodPlace, 4> RawGoodsLayout(eMerchantResource paying) {
    constexpr float LEFT_X = 182, RIGHT_X = 303, UPPER_Y = 295;
    constexpr sGoodPlace FLOUR{GOOD_FLOUR, 0, 430};
    constexpr sGoodPlace VEGETABLES{GOOD_VEGETABLES, 158, 461};
    // Each case leaves the paying resource out of the goods. Vegetables count as meal (see
    // ResourceOf), so when meal pays they are left out and stone takes the lower row's second
    // place.
    switch (paying) {
    case MERCHANT_WOOD:
        return {{{GOOD_STONE, LEFT_X, UPPER_Y}, {GOOD_GOLD, RIGHT_X, UPPER_Y}, FLOUR, VEGETABLES}};
    case MERCHANT_STONE:
        return {{{GOOD_WOOD, LEFT_X, UPPER_Y}, {GOOD_GOLD, RIGHT_X, UPPER_Y}, FLOUR, VEGETABLES}};
    case MERCHANT_GOLD:
        return {{{GOOD_WOOD, LEFT_X, UPPER_Y}, {GOOD_STONE, RIGHT_X, UPPER_Y}, FLOUR, VEGETABLES}};
    case MERCHANT_MEAL:
    default:
        return {{{GOOD_WOOD, LEFT_X, UPPER_Y},
                 {GOOD_GOLD, RIGHT_X, UPPER_Y},
                 FLOUR,
                 {GOOD_STONE, 326, 488}}};
    }
}

sMerchantPrice OrbCost(int orb, uint32_t potionPrice) {
    // The resource comes from the orb number alone, not from the offer's paying resource.
    return PriceIn(OrbResource(orb), OrbAmount(potionPrice));
}

bool PaidIn(const sMerchantPrice& cost, eMerchantResource& resource) {
    // When no amount is above 0, resource keeps the value the caller gave it.
    for (eMerchantResource r : {MERCHANT_WOOD, MERCHANT_STONE, MERCHANT_GOLD, MERCHANT_MEAL}) {
        if (AmountIn(cost, r) > 0) {
            resource = r;
            return true;
        }
    }
    return false;
}

int32_t AmountIn(const sMerchantPrice& cost, eMerchantResource resource) {
    switch (resource) {
    case MERCHANT_WOOD:
        return cost.Wood;
    case MERCHANT_STONE:
        return cost.Stone;
    case MERCHANT_GOLD:
        return cost.Gold;
    case MERCHANT_MEAL:
    default:
        return cost.Meal;
    }
}

eResource ResourceOf(eMerchantResource resource) {
    switch (resource) {
    case MERCHANT_WOOD:
        return RESOURCE_WOOD;
    case MERCHANT_STONE:
        return RESOURCE_STONE;
    case MERCHANT_GOLD:
        return RESOURCE_GOLD;
    case MERCHANT_MEAL:
    default:
        return RESOURCE_MEAL;
    }
}

eResource ResourceOf(eMerchantGood good) {
    switch (good) {
    case GOOD_GOLD:
        return RESOURCE_GOLD;
    case GOOD_STONE:
        return RESOURCE_STONE;
    case GOOD_WOOD:
        return RESOURCE_WOOD;
    // Vegetables add to the meal counter; flour and any other value add to flour.
    case GOOD_VEGETABLES:
        return RESOURCE_MEAL;
    case GOOD_FLOUR:
    default:
        return RESOURCE_FLOUR;
    }
}

int32_t Counter(const sResources& stock, eMerchantResource resource) {
    return stock.Get(ResourceOf(resource));
}

sResourceCost StockCost(const sMerchantPrice& cost) {
    return sResourceCost{}
        .With(RESOURCE_STONE, cost.Stone)
        .With(RESOURCE_WOOD, cost.Wood)
        .With(RESOURCE_GOLD, cost.Gold)
        .With(RESOURCE_MEAL, cost.Meal);
}

const char* PriceTagName(const sMerchantPrice& cost) {
    static const char* const tags[] = {"merch_resourcebar_wood", "merch_resourcebar_stone",
                                       "merch_resourcebar_gold", "merch_resourcebar_food"};
    eMerchantResource resource = MERCHANT_WOOD;
    // The result is ignored: for a cost of nothing resource stays wood. The array is indexed by
    // the enum's value, so its order has to follow eMerchantResource.
    PaidIn(cost, resource);
    return tags[resource];
}

ePurchase BuyItem(bool& owned, sResources& stock, const sMerchantPrice& cost) {
    // Checked before Spend, so an owned potion or orb is never charged again.
    if (owned)
        return ePurchase::ALREADY_OWNED;
    if (!stock.Spend(StockCost(cost)))
        return ePurchase::NOT_AFFORDABLE;
    // Set only after Spend succeeds, so a refused purchase leaves the item unowned.
    owned = true;
    return ePurchase::BOUGHT;
}

ePurchase BuyScroll(sResources& stock, const sMerchantPrice& cost) {
    return stock.Spend(StockCost(cost)) ? ePurchase::BOUGHT : ePurchase::NOT_AFFORDABLE;
}

ePurchase BuyGood(eMerchantGood good, sResources& stock, const sMerchantPrice& cost) {
    // The good's counter grows only after the charge succeeds, and nothing here caps it.
    if (!stock.Spend(StockCost(cost)))
        return ePurchase::NOT_AFFORDABLE;
    // Above the limit until the screen's figures cap the counter.
    stock.Grow(ResourceOf(good), GOODS_AMOUNT);
    return ePurchase::BOUGHT;
}
