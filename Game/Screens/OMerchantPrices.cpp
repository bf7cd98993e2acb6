#include "OMerchantPrices.h"

#include "KIniReader.h"
#include "OFHelper.h"

#include <algorithm>
#include <climits>

namespace {

constexpr float TWO_POW_32 = 4294967296.0f;
constexpr float TWO_POW_31 = 2147483648.0f;

int32_t ReadInt(const KIniReader& ini, const char* section, const char* key) {
    return int32_t(ini.getValue(section, key, 0));
}

} // namespace

unsigned MerchantNumber(unsigned number) {
    return number >= 1 && number <= 5 ? number : 1;
}

uint32_t AdjustedPrice(uint32_t base, int32_t percent) {
    const float b = float(base);
    const float p = float(percent) * (b / 100) + b;
    if (!(p > 0))
        return 0;
    return p >= TWO_POW_32 ? UINT32_MAX : uint32_t(p);
}

int32_t CostAmount(uint32_t price) {
    return int32_t(std::min<uint32_t>(price, INT32_MAX));
}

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

std::array<eMerchantResource, 4> RankResources(const OProfile::sResources& stock) {
    std::array<eMerchantResource, 4> rank{MERCHANT_WOOD, MERCHANT_STONE, MERCHANT_GOLD,
                                          MERCHANT_MEAL};
    OProfile::sResources copy = stock;
    std::stable_sort(rank.begin(), rank.end(), [&copy](eMerchantResource a, eMerchantResource b) {
        return Counter(copy, a) > Counter(copy, b);
    });
    return rank;
}

sMerchantOffer ComputeOffer(const KIniReader& prices, unsigned number,
                            const OProfile::sResources& stock) {
    sMerchantOffer offer;
    const std::string section = Format("merchant%02u", MerchantNumber(number));
    const auto potionBase = uint32_t(ReadInt(prices, "potion", "price"));
    for (int i = 0; i < MERCHANT_POTIONS; i++) {
        const std::string key = Format("potion_%02d", i + 1);
        offer.potionPrice[i] =
            AdjustedPrice(potionBase, ReadInt(prices, section.c_str(), key.c_str()));
    }
    offer.scrollPrice = AdjustedPrice(uint32_t(ReadInt(prices, "scroll", "price")),
                                      ReadInt(prices, section.c_str(), "scroll"));

    const std::array<eMerchantResource, 4> rank = RankResources(stock);
    offer.paying = rank[0];
    offer.scrollResource = rank[1];
    for (int i = 0; i < MERCHANT_POTIONS; i++)
        offer.potionCost[i] = PriceIn(offer.paying, CostAmount(offer.potionPrice[i]));
    offer.goodsCost = PriceIn(offer.paying, GOODS_PRICE);
    offer.scrollCost = PriceIn(offer.scrollResource, CostAmount(offer.scrollPrice));
    return offer;
}

std::array<sGoodPlace, 4> RawGoodsLayout(eMerchantResource paying) {
    constexpr float LEFT_X = 182, RIGHT_X = 303, UPPER_Y = 295;
    constexpr sGoodPlace FLOUR{GOOD_FLOUR, 0, 430};
    constexpr sGoodPlace VEGETABLES{GOOD_VEGETABLES, 158, 461};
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

eMerchantResource OrbResource(int orb) {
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

sMerchantPrice OrbCost(int orb, uint32_t potionPrice) {
    const float price = float(potionPrice) * ORB_PRICE_MULTIPLIER;
    // Truncated towards zero; kept below 2^31 before it becomes an int.
    const int32_t amount = price >= TWO_POW_31 ? INT32_MAX : int32_t(price);
    return PriceIn(OrbResource(orb), amount);
}

bool PaidIn(const sMerchantPrice& cost, eMerchantResource& resource) {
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

int32_t& Counter(OProfile::sResources& stock, eMerchantResource resource) {
    switch (resource) {
    case MERCHANT_WOOD:
        return stock.Wood;
    case MERCHANT_STONE:
        return stock.Stone;
    case MERCHANT_GOLD:
        return stock.Gold;
    case MERCHANT_MEAL:
    default:
        return stock.Meal;
    }
}

int32_t& Counter(OProfile::sResources& stock, eMerchantGood good) {
    switch (good) {
    case GOOD_GOLD:
        return stock.Gold;
    case GOOD_STONE:
        return stock.Stone;
    case GOOD_WOOD:
        return stock.Wood;
    case GOOD_VEGETABLES:
        return stock.Meal;
    case GOOD_FLOUR:
    default:
        return stock.Flour;
    }
}

const char* ResourceName(eMerchantResource resource) {
    static const char* const names[] = {"Wood", "Stone", "Gold", "Meal"};
    return names[resource];
}

const char* PriceTagName(const sMerchantPrice& cost) {
    static const char* const tags[] = {"merch_resourcebar_wood", "merch_resourcebar_stone",
                                       "merch_resourcebar_gold", "merch_resourcebar_food"};
    eMerchantResource resource = MERCHANT_WOOD;
    PaidIn(cost, resource);
    return tags[resource];
}

bool IsAffordable(const OProfile::sResources& stock, const sMerchantPrice& cost) {
    return stock.Stone >= cost.Stone && stock.Wood >= cost.Wood && stock.Gold >= cost.Gold &&
           stock.Meal >= cost.Meal;
}

void Charge(OProfile::sResources& stock, const sMerchantPrice& cost) {
    // In 64 bits: a counter and a cost are each within the int range, their difference not.
    auto take = [](int32_t& counter, int32_t amount) {
        counter = int32_t(std::clamp<int64_t>(int64_t(counter) - amount, 0, INT32_MAX));
    };
    take(stock.Stone, cost.Stone);
    take(stock.Wood, cost.Wood);
    take(stock.Gold, cost.Gold);
    take(stock.Meal, cost.Meal);
}

ePurchase BuyItem(bool& owned, OProfile::sResources& stock, const sMerchantPrice& cost) {
    if (owned)
        return ePurchase::ALREADY_OWNED;
    if (!IsAffordable(stock, cost))
        return ePurchase::NOT_AFFORDABLE;
    owned = true;
    Charge(stock, cost);
    return ePurchase::BOUGHT;
}

ePurchase BuyScroll(OProfile::sResources& stock, const sMerchantPrice& cost) {
    if (!IsAffordable(stock, cost))
        return ePurchase::NOT_AFFORDABLE;
    Charge(stock, cost);
    return ePurchase::BOUGHT;
}

ePurchase BuyGood(eMerchantGood good, OProfile::sResources& stock, const sMerchantPrice& cost) {
    if (!IsAffordable(stock, cost))
        return ePurchase::NOT_AFFORDABLE;
    int32_t& counter = Counter(stock, good);
    counter = int32_t(std::min<int64_t>(int64_t(counter) + GOODS_AMOUNT, INT32_MAX));
    Charge(stock, cost);
    return ePurchase::BOUGHT;
}
