#include "sResources.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A stock with one counter set and every other at a mark of its own, so that a change to the
// wrong counter shows.
sResources StockWith(eResource resource, int value) {
    sResources stock;
    int* const counters[] = {&stock.Gold, &stock.Stone, &stock.Wood,
                             &stock.Meal, &stock.Flour, &stock.Water};
    for (int r = 0; r < RESOURCE_COUNT; r++)
        *counters[r] = r == resource ? value : 11 + r;
    return stock;
}

std::string Trace(eResource resource, int64_t counter, int64_t amount) {
    return std::string(sResources::Name(resource)) + " " + std::to_string(counter) + " + " +
           std::to_string(amount);
}

} // namespace

TEST(Stock, AddKeepsACounterWithinZeroAndItsLimitWhateverTheAmount) {
    // What the mini-games pay, an orb yields and the script's _ModifyResource changes.
    struct Case {
        eResource resource;
        int counter;
        int64_t amount;
        int result;
    } const cases[] = {
        {RESOURCE_GOLD, 0, 1, 1},
        {RESOURCE_WOOD, 9998, 1, 9999},
        {RESOURCE_STONE, 9999, 5, 9999},
        {RESOURCE_STONE, 9990, 30, 9999},
        {RESOURCE_MEAL, 9000, INT_MAX, 9999}, // no overflow of an int sum
        {RESOURCE_FLOUR, 3, -10, 0},          // a negative amount takes nothing below 0
        {RESOURCE_GOLD, 20, -50, 0},
        {RESOURCE_GOLD, INT_MAX, INT_MAX, 9999}, // a damaged counter comes back within bounds
        {RESOURCE_GOLD, INT_MIN, INT_MIN, 0},
        {RESOURCE_MEAL, 5, INT64_MAX, 9999},
        {RESOURCE_MEAL, 5, INT64_MIN, 0},
        {RESOURCE_WATER, 90, 30, 100},
        {RESOURCE_WATER, 99, 5, 100},
        {RESOURCE_WATER, 10, -30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.resource, c.counter, c.amount));
        sResources stock = StockWith(c.resource, c.counter);
        stock.Add(c.resource, c.amount);
        EXPECT_EQ(stock, StockWith(c.resource, c.result));
    }
}

TEST(Stock, GrowAndPayStopAtZeroButKeepNoLimit) {
    // The scroll's gift and a merchant's goods grow a counter past its limit, which a shown bar
    // caps later; costs never take a counter below 0.
    struct Case {
        eResource resource;
        int counter;
        int64_t amount;
        int result;
    } const cases[] = {
        {RESOURCE_GOLD, 9900, 300, 10200},      {RESOURCE_WATER, 90, 50, 140},
        {RESOURCE_MEAL, INT_MAX, 100, INT_MAX}, {RESOURCE_WOOD, 3, -10, 0},
        {RESOURCE_STONE, -5, 50, 45},           {RESOURCE_FLOUR, 7, INT64_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.resource, c.counter, c.amount));
        sResources grown = StockWith(c.resource, c.counter);
        grown.Grow(c.resource, c.amount);
        EXPECT_EQ(grown, StockWith(c.resource, c.result));
        // Paying the opposite amount is the same growth.
        sResources paid = StockWith(c.resource, c.counter);
        paid.Pay(sResourceCost{}.With(c.resource, c.amount == INT64_MIN ? INT64_MAX : -c.amount));
        EXPECT_EQ(paid, StockWith(c.resource, c.result));
    }
}

TEST(Stock, ACostIsCheckedAndPaidOnlyInItsOwnResources) {
    sResources stock;
    stock.Stone = 5;
    stock.Wood = 50;
    // No operation leaves a counter below 0 (a mission opens at 0 at least): set here, it shows
    // that a cost's resources count from 0.
    stock.Meal = -5;
    const sResourceCost house =
        sResourceCost{}.With(RESOURCE_STONE, 10).With(RESOURCE_WOOD, 20).With(RESOURCE_GOLD, 0);

    EXPECT_FALSE(stock.CanAfford(house));
    sResources spent = stock;
    EXPECT_FALSE(spent.Spend(house));
    EXPECT_EQ(spent, stock) << "a refused purchase pays nothing";

    // A cost larger than the stock takes what there is.
    sResources paid = stock;
    paid.Pay(house);
    EXPECT_EQ(paid.Stone, 0);
    EXPECT_EQ(paid.Wood, 30);
    EXPECT_EQ(paid.Gold, 0);
    EXPECT_EQ(paid.Meal, -5) << "the meal is no part of the cost";

    stock.Stone = 10;
    EXPECT_TRUE(stock.CanAfford(house));
    EXPECT_TRUE(stock.Spend(house));
    EXPECT_EQ(stock.Stone, 0);
    EXPECT_EQ(stock.Wood, 30);

    // A resource of the cost counts at 0 too: a counter below 0 affords nothing of it, and
    // paying brings it to 0. A cost of nothing is always affordable.
    const sResourceCost noMeal = sResourceCost{}.With(RESOURCE_MEAL, 0);
    EXPECT_FALSE(stock.CanAfford(noMeal));
    stock.Pay(noMeal);
    EXPECT_EQ(stock.Meal, 0);
    EXPECT_TRUE(sResources{}.CanAfford(sResourceCost{}));
    // A price beyond any counter is never affordable.
    EXPECT_FALSE(stock.CanAfford(sResourceCost{}.With(RESOURCE_WOOD, INT64_MAX)));
}

TEST(Stock, CapSetOpenAndLimitedKeepToTheLimitsTheirOwnWay) {
    struct Case {
        eResource resource;
        int64_t value;
        int capped;  // Cap: only from above (a shown bar, the merchant's figures)
        int set;     // Set and Limited: both ends (the water mill's well, the save)
        int opening; // Open: as the mission file gives it, never below 0, Water at most its limit
    } const cases[] = {
        {RESOURCE_GOLD, 12000, 9999, 9999, 12000},
        {RESOURCE_MEAL, 9999, 9999, 9999, 9999},
        {RESOURCE_WOOD, -5, -5, 0, 0},
        {RESOURCE_WATER, 250, 100, 100, 100},
        {RESOURCE_WATER, -5, -5, 0, 0},
        {RESOURCE_WATER, 42, 42, 42, 42},
        {RESOURCE_FLOUR, INT32_MIN, INT32_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.resource, c.value, 0));
        const sResources raw = StockWith(c.resource, int(c.value));
        sResources capped = raw;
        EXPECT_EQ(capped.Cap(c.resource), c.capped);
        EXPECT_EQ(capped, StockWith(c.resource, c.capped));
        sResources set = raw;
        set.Set(c.resource, c.value);
        EXPECT_EQ(set, StockWith(c.resource, c.set));
        EXPECT_EQ(sResources::Limited(c.resource, c.value), c.set);
        sResources opened;
        // The counters opened at 0 from below are named for the loader's log line.
        EXPECT_EQ(opened.Open(raw), c.value < 0 ? 1 << c.resource : 0);
        EXPECT_EQ(opened, StockWith(c.resource, c.opening));
    }
    // Every counter below 0 is named.
    sResources opened;
    EXPECT_EQ(opened.Open(sResources{-1, 2, -3, 4, -5, -6}),
              (1 << RESOURCE_GOLD) | (1 << RESOURCE_WOOD) | (1 << RESOURCE_FLOUR) |
                  (1 << RESOURCE_WATER));
    EXPECT_EQ(opened, (sResources{0, 2, 0, 4, 0, 0}));
    EXPECT_EQ(sResources::Limited(RESOURCE_FLOUR, INT64_MAX), sResources::MAX_COUNT);
}

TEST(Stock, ResourcesAreNamedByTheirExactWords) {
    for (int r = 0; r < RESOURCE_COUNT; r++) {
        eResource found = RESOURCE_COUNT;
        ASSERT_TRUE(sResources::Named(sResources::Name(eResource(r)), found));
        EXPECT_EQ(found, r);
    }
    eResource found = RESOURCE_COUNT;
    EXPECT_FALSE(sResources::Named("gold", found));
    EXPECT_FALSE(sResources::Named("", found));
    EXPECT_FALSE(sResources::Named("Gold ", found));
    EXPECT_EQ(found, RESOURCE_COUNT);
}
