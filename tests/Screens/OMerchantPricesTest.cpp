/*
 * Checks the merchant screen's pricing rules without any window. ComputeOffer turns a price file,
 * a merchant number and the player's stock into an offer. RawGoodsLayout places the raw goods, and
 * OrbCost derives orb prices from potion prices. PriceTagName and PaidIn read a price back, and
 * BuyItem, BuyScroll and BuyGood charge a stock. Most tests run a table of cases and name each
 * failing row through SCOPED_TRACE or a streamed message. Stock and Ini build fresh inputs for
 * each call, so cases do not affect each other.
 */
#include "OMerchantPrices.h"

#include "KIniReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Flour defaults to 0 because most cases only care about the four paying resources.
OProfile::sResources Stock(int wood, int stone, int gold, int meal, int flour = 0) {
    OProfile::sResources stock;
    stock.Wood = wood;
    stock.Stone = stone;
    stock.Gold = gold;
    stock.Meal = meal;
    stock.Flour = flour;
    return stock;
}

// Parses the text as an in-memory ini file. A parse failure is recorded as a test failure, but the
// reader is still returned, so the case goes on and fails on its prices.
KIniReader Ini(const std::string& text) {
    KIniReader ini;
    EXPECT_TRUE(ini.setIni(text.c_str(), long(text.size())));
    return ini;
}

} // namespace

TEST(MerchantPrices, AdjustmentsMoveTheBasePriceAndClampToACost) {
    struct Case {
        const char* ini;   // the price file
        unsigned merchant; // the number asked for
        uint32_t potion1;  // potionPrice of potion 1
        int32_t cost1;     // its cost amount
        uint32_t scroll;   // scrollPrice
    } cases[] = {
        // 15 % of 150 is 22.5: 172.5 is truncated.
        {"[potion]\nprice=150\n[merchant02]\npotion_01=15\n", 2, 172, 172, 0},
        {"[potion]\nprice=100\n[scroll]\nprice=200\n[merchant03]\npotion_01=-20\nscroll=50\n", 3,
         80, 80, 300},
        // -100 % and below make the item free.
        {"[potion]\nprice=100\n[merchant01]\npotion_01=-100\n", 1, 0, 0, 0},
        {"[potion]\nprice=100\n[merchant01]\npotion_01=-250\n", 1, 0, 0, 0},
        // Numbers outside 1 to 5 are merchant 1.
        {"[potion]\nprice=100\n[merchant01]\npotion_01=10\n", 0, 110, 110, 0},
        {"[potion]\nprice=100\n[merchant01]\npotion_01=10\n", 6, 110, 110, 0},
        // A missing section leaves the base prices.
        {"[potion]\nprice=100\n[scroll]\nprice=70\n", 4, 100, 100, 70},
        // A negative base is a huge unsigned price; a huge one saturates: neither is a gift.
        {"[potion]\nprice=-5\n", 1, UINT32_MAX, INT32_MAX, 0},
        {"[potion]\nprice=4000000000\n", 1, 2147483648u, INT32_MAX, 0},
        {"[potion]\nprice=1000\n[merchant01]\npotion_01=2000000000\n", 1, UINT32_MAX, INT32_MAX, 0},
        // No base at all: everything is free.
        {"[merchant01]\npotion_01=50\n", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // Stock(1, 0, 0, 0) makes wood the richest resource, so every cost here is expected in
        // wood and only the amounts vary between rows.
        const sMerchantOffer offer = ComputeOffer(Ini(c.ini), c.merchant, Stock(1, 0, 0, 0));
        EXPECT_EQ(offer.potionPrice[0], c.potion1);
        // The cost is the price clamped into int32: prices of UINT32_MAX or 2147483648 become
        // INT32_MAX, while a price that fits, such as 172, is kept as it is.
        EXPECT_EQ(offer.potionCost[0], PriceIn(MERCHANT_WOOD, c.cost1));
        // The scroll is 0 when the file has no scroll section, and the merchant's adjustment
        // applies to it as well: 200 raised by 50 % gives 300.
        EXPECT_EQ(offer.scrollPrice, c.scroll);
        // The goods cost is the same for every price file, so it is not a column of the table.
        EXPECT_EQ(offer.goodsCost, PriceIn(MERCHANT_WOOD, GOODS_PRICE));
    }
}

// Each potion_NN key changes only its own potion. With a base of 200, +10 % gives 220 for potion
// 1, -50 % gives 100 for potion 3 and +25 % gives 250 for potion 6, while potions 2, 4 and 5 keep
// 200.
TEST(MerchantPrices, EachPotionHasItsOwnAdjustment) {
    const sMerchantOffer offer =
        ComputeOffer(Ini("[potion]\nprice=200\n[merchant05]\npotion_01=10\npotion_03=-50\n"
                         "potion_06=25\n"),
                     5, Stock(0, 0, 0, 0));
    const uint32_t expected[] = {220, 200, 100, 200, 200, 250};
    for (int i = 0; i < MERCHANT_POTIONS; i++)
        EXPECT_EQ(offer.potionPrice[i], expected[i]) << "potion " << i + 1;
}

TEST(MerchantPrices, TheRichestResourcePaysAndTheNextPaysTheScroll) {
    struct Case {
        int wood, stone, gold, meal;
        // The largest counter pays, and ties go to the earlier of wood, stone, gold, meal: in
        // 5/9/9/1 stone and gold tie at 9 and stone pays. The scroll goes to the richest of the
        // rest by the same rule: in 50/50/10/80 meal pays and wood beats stone.
        eMerchantResource paying, scroll;
    } cases[] = {
        {50, 50, 10, 80, MERCHANT_MEAL, MERCHANT_WOOD},
        {10, 10, 10, 10, MERCHANT_WOOD, MERCHANT_STONE},
        {0, 0, 0, 0, MERCHANT_WOOD, MERCHANT_STONE},
        {5, 9, 9, 1, MERCHANT_STONE, MERCHANT_GOLD},
        {5, 1, 9, 9, MERCHANT_GOLD, MERCHANT_MEAL},
        {9999, 0, 0, 10000, MERCHANT_MEAL, MERCHANT_WOOD},
    };
    const KIniReader ini = Ini("[potion]\nprice=150\n[scroll]\nprice=200\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wood << "/" << c.stone << "/" << c.gold << "/" << c.meal);
        const sMerchantOffer offer = ComputeOffer(ini, 1, Stock(c.wood, c.stone, c.gold, c.meal));
        EXPECT_EQ(offer.paying, c.paying);
        EXPECT_EQ(offer.scrollResource, c.scroll);
        // The file has no merchant section, so potion 4 costs its base of 150 in whichever
        // resource pays.
        EXPECT_EQ(offer.potionCost[3], PriceIn(c.paying, 150));
        // The goods cost 120 whatever the stock, only the resource changes.
        EXPECT_EQ(offer.goodsCost, PriceIn(c.paying, 120));
        EXPECT_EQ(offer.scrollCost, PriceIn(c.scroll, 200));
    }
}

TEST(MerchantPrices, ThePayingResourceIsNeverSoldAndFlourAlwaysIs) {
    struct Case {
        eMerchantResource paying;
        // Wood pays: stone and gold take the upper row. Meal pays: wood and gold do, vegetables
        // are not offered, and stone moves into the fourth slot at 326, 488 instead of vegetables
        // at 158, 461. Flour always takes the third slot at 0, 430.
        eMerchantGood upperLeft, upperRight, fourth;
        float fourthX, fourthY;
    } cases[] = {
        {MERCHANT_WOOD, GOOD_STONE, GOOD_GOLD, GOOD_VEGETABLES, 158, 461},
        {MERCHANT_STONE, GOOD_WOOD, GOOD_GOLD, GOOD_VEGETABLES, 158, 461},
        {MERCHANT_GOLD, GOOD_WOOD, GOOD_STONE, GOOD_VEGETABLES, 158, 461},
        {MERCHANT_MEAL, GOOD_WOOD, GOOD_GOLD, GOOD_STONE, 326, 488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paying);
        const std::array<sGoodPlace, 4> goods = RawGoodsLayout(c.paying);
        EXPECT_EQ(goods[0].good, c.upperLeft);
        EXPECT_EQ(goods[0].x, 182);
        EXPECT_EQ(goods[0].y, 295);
        EXPECT_EQ(goods[1].good, c.upperRight);
        EXPECT_EQ(goods[1].x, 303);
        EXPECT_EQ(goods[1].y, 295);
        EXPECT_EQ(goods[2].good, GOOD_FLOUR);
        EXPECT_EQ(goods[2].x, 0);
        EXPECT_EQ(goods[2].y, 430);
        EXPECT_EQ(goods[3].good, c.fourth);
        EXPECT_EQ(goods[3].x, c.fourthX);
        EXPECT_EQ(goods[3].y, c.fourthY);
    }
}

TEST(MerchantPrices, OrbsCostHalfAgainTheirPotionInTheirOwnResource) {
    struct Case {
        int orb;
        uint32_t potion;
        // The orb number picks the resource: 1 wood, 2 and 5 meal, 3 stone, 4 gold. The amount is
        // 1.5 times the potion price, truncated: 101 gives 151.5, kept as 151, and 7 gives 10. A
        // potion price of 0 gives an empty price with no resource at all.
        sMerchantPrice cost;
    } cases[] = {
        {1, 15, PriceIn(MERCHANT_WOOD, 22)}, // 22.5 truncated, not rounded
        {2, 100, PriceIn(MERCHANT_MEAL, 150)},
        {3, 101, PriceIn(MERCHANT_STONE, 151)},
        {4, 0, sMerchantPrice{}},
        {5, 7, PriceIn(MERCHANT_MEAL, 10)},
        // 1.5 times a price above 2^31 / 1.5 stays a cost.
        {1, 1500000000, PriceIn(MERCHANT_WOOD, INT32_MAX)},
        {4, UINT32_MAX, PriceIn(MERCHANT_GOLD, INT32_MAX)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrbCost(c.orb, c.potion), c.cost) << "orb " << c.orb << " of " << c.potion;
}

TEST(MerchantPrices, ThePriceTagAndTheResourceFollowTheFirstAmount) {
    struct Case {
        sMerchantPrice cost;
        const char* tag;
        bool paid;
        eMerchantResource resource;
    } cases[] = {
        {PriceIn(MERCHANT_WOOD, 5), "merch_resourcebar_wood", true, MERCHANT_WOOD},
        {PriceIn(MERCHANT_STONE, 5), "merch_resourcebar_stone", true, MERCHANT_STONE},
        {PriceIn(MERCHANT_GOLD, 5), "merch_resourcebar_gold", true, MERCHANT_GOLD},
        {PriceIn(MERCHANT_MEAL, 5), "merch_resourcebar_food", true, MERCHANT_MEAL},
        {sMerchantPrice{}, "merch_resourcebar_wood", false, MERCHANT_WOOD},
        {sMerchantPrice{3, 0, 0, 4}, "merch_resourcebar_stone", true, MERCHANT_STONE},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PriceTagName(c.cost), c.tag);
        // For an empty price PaidIn returns false, the expected resource is the wood the caller
        // started with, and the tag falls back to the wood bar.
        eMerchantResource resource = MERCHANT_WOOD;
        EXPECT_EQ(PaidIn(c.cost, resource), c.paid) << c.tag;
        EXPECT_EQ(resource, c.resource) << c.tag;
    }
}

TEST(MerchantPrices, PurchasesChargeOnlyWhatIsAffordableAndNeverGoBelowZero) {
    // Every row is charged 150 meal; only the meal and wood counters are compared afterwards.
    const sMerchantPrice potion = PriceIn(MERCHANT_MEAL, 150);
    struct Case {
        const char* what;
        bool owned;
        OProfile::sResources stock;
        ePurchase result;
        bool ownedAfter;
        OProfile::sResources after;
    } cases[] = {
        {"bought", false, Stock(1, 2, 3, 200), ePurchase::BOUGHT, true, Stock(1, 2, 3, 50)},
        {"exactly", false, Stock(0, 0, 0, 150), ePurchase::BOUGHT, true, Stock(0, 0, 0, 0)},
        {"owned", true, Stock(0, 0, 0, 900), ePurchase::ALREADY_OWNED, true, Stock(0, 0, 0, 900)},
        {"short", false, Stock(900, 900, 900, 149), ePurchase::NOT_AFFORDABLE, false,
         Stock(900, 900, 900, 149)},
    };
    for (const Case& c : cases) {
        // owned and stock are copies, so each row starts from its own values. The 'bought' row
        // goes from 200 meal to 200 - 150 = 50 and sets owned.
        bool owned = c.owned;
        OProfile::sResources stock = c.stock;
        EXPECT_EQ(BuyItem(owned, stock, potion), c.result) << c.what;
        EXPECT_EQ(owned, c.ownedAfter) << c.what;
        EXPECT_EQ(stock.Meal, c.after.Meal) << c.what;
        EXPECT_EQ(stock.Wood, c.after.Wood) << c.what;
    }

    // A price of 0 is always affordable, even with empty counters.
    bool owned = false;
    OProfile::sResources empty;
    EXPECT_EQ(BuyItem(owned, empty, sMerchantPrice{}), ePurchase::BOUGHT);
    EXPECT_EQ(BuyScroll(empty, sMerchantPrice{}), ePurchase::BOUGHT);
    EXPECT_EQ(BuyGood(GOOD_FLOUR, empty, sMerchantPrice{}), ePurchase::BOUGHT);
    // One purchase of flour raises the flour counter by 100, the same step the raw-goods test
    // counts.
    EXPECT_EQ(empty.Flour, 100);

    // The scroll has no owned flag: it is charged whenever it is affordable.
    OProfile::sResources stock = Stock(0, 250, 0, 0);
    EXPECT_EQ(BuyScroll(stock, PriceIn(MERCHANT_STONE, 200)), ePurchase::BOUGHT);
    EXPECT_EQ(stock.Stone, 50);
    // The second attempt finds 50 stone against a price of 200 and leaves the stock as it is.
    EXPECT_EQ(BuyScroll(stock, PriceIn(MERCHANT_STONE, 200)), ePurchase::NOT_AFFORDABLE);
    EXPECT_EQ(stock.Stone, 50);
}

TEST(MerchantPrices, ARawGoodIsBoughtAgainUntilThePayingResourceRunsShort) {
    struct Case {
        eMerchantGood good;
        // Pointer to the counter the good raises, so one loop checks every good.
        int OProfile::sResources::*counter;
    } cases[] = {
        {GOOD_GOLD, &OProfile::sResources::Gold},   {GOOD_STONE, &OProfile::sResources::Stone},
        {GOOD_WOOD, &OProfile::sResources::Wood},   {GOOD_VEGETABLES, &OProfile::sResources::Meal},
        {GOOD_FLOUR, &OProfile::sResources::Flour},
    };
    for (const Case& c : cases) {
        // Paid in the one resource the good is not.
        const eMerchantResource paying = c.good == GOOD_WOOD ? MERCHANT_STONE : MERCHANT_WOOD;
        OProfile::sResources stock;
        // From 370 of the paying resource, three purchases at 120 leave 370 - 3 * 120 = 10. That
        // is below the price, so the fourth purchase fails and the loop stops.
        stock.Set(ResourceOf(paying), 370);
        const int before = stock.*c.counter;
        int bought = 0;
        while (BuyGood(c.good, stock, PriceIn(paying, GOODS_PRICE)) == ePurchase::BOUGHT)
            bought++;
        EXPECT_EQ(bought, 3) << c.good;
        EXPECT_EQ(Counter(stock, paying), 10) << c.good;
        // Each purchase adds 100 of the good, so three purchases add 300.
        EXPECT_EQ(stock.*c.counter, before + 300) << c.good;
    }

    // A counter already at the top of the int range does not wrap.
    OProfile::sResources full = Stock(500, 0, INT32_MAX, 0);
    // Wood still pays 120, so 500 - 120 = 380 are left, even though the gold gained is capped at
    // INT32_MAX.
    EXPECT_EQ(BuyGood(GOOD_GOLD, full, PriceIn(MERCHANT_WOOD, GOODS_PRICE)), ePurchase::BOUGHT);
    EXPECT_EQ(full.Gold, INT32_MAX);
    EXPECT_EQ(full.Wood, 380);
}
