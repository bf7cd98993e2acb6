/*
 * Checks the tavern minigame's rules as plain functions. It covers the ingredient tables and their
 * ids, how an order is filled from random draws with repeat limits, which open item becomes
 * current and which baked picture a completed pair selects, and bowl hit areas. It also covers the
 * customer draw, portion costs, the entry state, hint timing and reading clouds from an ini.
 * Draws, Icons and OrderOf script the draws and build or read orders, so most rules run without
 * the game. The OTavernGameData tests instead script or seed KRandom and leave it with an empty
 * script.
 */
#include "TavernRules.h"
#include "KRandom.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "OProfileKingdom.h"
#include "OTavernGameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace {

// A draw function that hands out the values in order and fails the test when
// they run out.
TavernDraw Draws(const std::vector<int>& values, size_t* used = nullptr) {
    // The lambda isn't mutable, so the position can't be a plain captured value; it lives behind a
    // shared pointer that the const call operator can still advance, and every copy of the
    // returned function shares that one count.
    auto next = std::make_shared<size_t>(0);
    return [values, next, used]() {
        EXPECT_LT(*next, values.size()) << "more draws than scripted";
        // Once the script is used up, the failed expectation is recorded and 0 is returned, so the
        // rule under test still gets a value and the test runs on instead of reading past the
        // vector.
        const int value = *next < values.size() ? values[*next] : 0;
        ++*next;
        if (used)
            *used = *next;
        return value;
    };
}

std::vector<int> Icons(const TavernOrder& order) {
    std::vector<int> icons;
    for (const sOrder& item : order)
        icons.push_back(item.iconId);
    return icons;
}

// An order of the given topping ids, none done or current.
TavernOrder OrderOf(const std::vector<int>& toppings) {
    TavernOrder order;
    // Stops at the shorter of the list and the order, so unlisted slots keep their default fields.
    for (size_t i = 0; i < toppings.size() && i < order.size(); i++) {
        order[i].iconId = order[i].toppingId = toppings[i];
        // Bowl kinds are the topping id plus 10, the same relation SetOrderList is checked for
        // below.
        order[i].bowlKind = toppings[i] + 10;
    }
    return order;
}

} // namespace

TEST(TavernRules, EachIngredientsIdsLeadBackToItAndItsIconFileIsNamedAfterIt) {
    for (int i = 0; i < TAVERN_INGREDIENTS; i++) {
        SCOPED_TRACE(TavernIngredients[i].name);
        // The icon and topping ids are the order list's and the toppings' MatchIDs: the
        // ingredient's place in the table, from 1.
        EXPECT_EQ(OrderIcons[i], i + 1);
        EXPECT_EQ(Rawings[i], i + 1);
        // Going from the ingredient's bowl kind back through IngredientOfBowl must land on that
        // very row of the table.
        EXPECT_EQ(IngredientOfBowl(RawingIng[i]), &TavernIngredients[i]);
        EXPECT_EQ(std::string(TavernOrderIconName[i]),
                  std::string("ord_") + TavernIngredients[i].name + ".ent");
    }
    // Spices is the row at TAVERN_SPICES - 1, so by the rule above its icon and topping ids are
    // TAVERN_SPICES itself.
    const int spices = TAVERN_SPICES - 1;
    EXPECT_STREQ(TavernIngredients[spices].name, "spices");
    EXPECT_EQ(TavernIngredients[spices].toppings, 1);
    EXPECT_EQ(OrderIcons[spices], TAVERN_SPICES);
    EXPECT_EQ(Rawings[spices], TAVERN_SPICES);
    EXPECT_EQ(RawingIng[spices], TAVERN_SPICES_BOWL);
    EXPECT_STREQ(IngredientOfBowl(TAVERN_CHILI_BOWL)->name, "chili");
    // None of these kinds belongs to an ingredient's bowl, so each, including the extremes of int,
    // must find no ingredient.
    for (int kind : {INT_MIN, 0, 10, 21, 22, INT_MAX})
        EXPECT_EQ(IngredientOfBowl(kind), nullptr) << kind;
}

TEST(TavernOrders, AnIngredientStandsTwiceAtMostAndSpicesOnce) {
    // A thousand seeds drive the real generator through SetOrderList, and the repeat limits must
    // hold for every one.
    for (uint64_t seed = 1; seed <= 1000; seed++) {
        KRandom::seed(seed);
        OTavernGameData data;
        // A picture other than plain is set first, so the check below shows SetOrderList resets
        // it.
        data.bakedPizza = eBakedPizza(5);
        data.SetOrderList();
        EXPECT_EQ(data.GetBakedPizza(), BAKED_PIZZA_PLAIN);
        std::map<int, int> count;
        for (int slot = 0; slot < TAVERN_ORDER_ITEMS; slot++) {
            const sOrder& item = PizzeriaOrder[size_t(slot)];
            ASSERT_GE(item.iconId, 1);
            ASSERT_LE(item.iconId, 10);
            count[item.iconId]++;
            // Every field of the slot follows from its ingredient and its place.
            EXPECT_EQ(item.toppingId, item.iconId);
            EXPECT_EQ(item.bowlKind, item.iconId + 10);
            EXPECT_EQ(item.iconFile, TavernOrderIconName[item.iconId - 1]);
            EXPECT_FALSE(item.done || item.current);
            EXPECT_EQ(item.x, TavernIconPos[slot].x);
            EXPECT_EQ(item.y, TavernIconPos[slot].y);
            EXPECT_EQ(item.cursorX, item.x - 11);
            EXPECT_EQ(item.cursorY, item.y - 11);
        }
        for (const auto& [icon, n] : count)
            ASSERT_LE(n, icon == TAVERN_SPICES ? 1 : 2) << "seed " << seed << " icon " << icon;
    }
    KRandom::script({});
}

TEST(TavernOrders, ADrawThatWouldMakeAThirdIsDrawnAgain) {
    struct Case {
        const char* what;
        std::vector<int> draws;
        std::vector<int> icons;
    };
    // Draw d names icon d % 10 + 1, so 10 gives 1 and 21 gives 2. A draw refused for a repeat is
    // used up and the next one tries the same slot. In the cheese case the third and fourth 0 are
    // refused, so eight items take ten draws. In the spices case 8 is spices: only its first draw
    // counts, while 9 (icon 10) may come twice.
    const Case cases[] = {
        {"no repeats", {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"draws are taken modulo 10", {10, 21, 32, 43, 54, 65, 76, 87}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a third cheese is refused", {0, 0, 0, 0, 1, 2, 3, 4, 5, 6}, {1, 1, 2, 3, 4, 5, 6, 7}},
        {"a second spices is refused", {8, 8, 8, 9, 9, 0, 1, 2, 3, 4}, {9, 10, 10, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        TavernOrder order;
        size_t used = 0;
        FillOrder(order, Draws(c.draws, &used));
        EXPECT_EQ(Icons(order), c.icons) << c.what;
        // Every scripted draw must be consumed, so a rule that takes one too few fails here and
        // one that takes too many trips the expectation inside Draws.
        EXPECT_EQ(used, c.draws.size()) << c.what;
    }
}

TEST(TavernOrders, TheLastPairMadeCurrentChoosesTheBakedPicture) {
    struct Case {
        const char* what;
        std::vector<int> toppings;
        std::vector<int> done; // items done before the choice, in this order
        std::vector<int> draws;
        int chosen;
        int picture;
    };
    // The draw indexes the open items. In "the second salami" item 0 is done, so draw 1 picks slot
    // 2, the second 8, which completes the salami pair and gives picture 4. With nothing done,
    // draw 0 picks slot 0, a first salami, and the picture stays 1. Cheese and tomato pairs leave
    // it unchanged.
    const Case cases[] = {
        {"no pair", {1, 2, 3, 4, 5, 6, 7, 8}, {0}, {0}, 1, 1},
        {"the second salami", {8, 1, 8, 2, 3, 4, 5, 6}, {0}, {1}, 2, 4},
        {"a salami not yet paired", {8, 1, 8, 2, 3, 4, 5, 6}, {}, {0}, 0, 1},
        {"a cheese pair keeps the picture", {1, 2, 1, 3, 4, 5, 6, 7}, {0}, {1}, 2, 1},
        {"a tomato pair keeps it too", {10, 10, 1, 2, 3, 4, 5, 6}, {0}, {0}, 1, 1},
        {"chili", {2, 2, 1, 1, 3, 4, 5, 6}, {0}, {0}, 1, 7},
        {"corn", {3, 3, 1, 1, 2, 4, 5, 6}, {0}, {0}, 1, 2},
        {"egg", {4, 4, 1, 1, 2, 3, 5, 6}, {0}, {0}, 1, 3},
        {"mushroom", {5, 5, 1, 1, 2, 3, 4, 6}, {0}, {0}, 1, 8},
        {"olive", {6, 6, 1, 1, 2, 3, 4, 5}, {0}, {0}, 1, 6},
        {"onion", {7, 7, 1, 1, 2, 3, 4, 5}, {0}, {0}, 1, 5},
        // The draw picks among the items not done, in slot order.
        {"the draw counts only open items", {2, 2, 3, 3, 1, 4, 5, 6}, {0, 2}, {1}, 3, 2},
    };
    for (const Case& c : cases) {
        TavernOrder order = OrderOf(c.toppings);
        order[5].current = true; // cleared by the choice unless chosen again
        for (int i : c.done)
            order[size_t(i)].done = true;
        const eBakedPizza baked = ChooseNextItem(order, BAKED_PIZZA_PLAIN, Draws(c.draws));
        EXPECT_EQ(int(baked), c.picture) << c.what;
        EXPECT_EQ(CurrentItem(order), c.chosen) << c.what;
        // After the choice exactly one item is current: the chosen one.
        for (int i = 0; i < TAVERN_ORDER_ITEMS; i++)
            EXPECT_EQ(order[size_t(i)].current, i == c.chosen) << c.what << " item " << i;
    }

    // Of two pairs, the later one decides: chili first (7), then corn (2).
    OTavernGameData data;
    // PizzeriaOrder is the order the game data works on, so SetOrderListCursor acts on this list
    // and draws through KRandom.
    PizzeriaOrder = OrderOf({2, 2, 3, 3, 1, 4, 5, 6});
    PizzeriaOrder[0].done = true;
    KRandom::script({0}); // item 1, the second chili
    // The picture is kept in data between calls, so the second call starts from chili's 7 and the
    // corn pair replaces it with 2.
    data.SetOrderListCursor();
    EXPECT_EQ(data.GetBakedPizza(), 7);
    PizzeriaOrder[1].done = PizzeriaOrder[2].done = true;
    KRandom::script({0}); // item 3, the second corn
    data.SetOrderListCursor();
    EXPECT_EQ(data.GetBakedPizza(), 2);
    KRandom::script({});
}

TEST(TavernOrders, AFinishedOrderHasNoCurrentItem) {
    TavernOrder order = OrderOf({1, 2, 3, 4, 5, 6, 7, 8});
    for (sOrder& item : order)
        item.done = true;
    order[3].current = true;
    EXPECT_EQ(CurrentItem(order), -1) << "a done item is never the current one";
    // With no open item nothing is drawn, as Draws({}) would fail on any draw, and the picture
    // passed in comes back unchanged.
    EXPECT_EQ(ChooseNextItem(order, eBakedPizza(6), Draws({})), 6) << "no draw, picture kept";
    for (const sOrder& item : order)
        EXPECT_FALSE(item.current);
    order[6].done = false;
    order[6].current = true;
    // Item 2 is done though marked current, so it is skipped and the open item 6 is returned even
    // though it comes later.
    order[2].current = true;
    EXPECT_EQ(CurrentItem(order), 6);
}

TEST(TavernRules, EachBowlAnswersWithinItsOwnArea) {
    // Every bowl stands at (100, 200); the pictures are 60 x 40 at their home
    // (100.7, 200.2), so their bounds are x 100 to 160 and y 200 to 240.
    const pos2 bowl{100, 200};
    const pos2 home{100.7f, 200.2f};
    struct Case {
        int kind;
        pos2 p;
        bool hit;
    };
    const Case cases[] = {
        {11, {189.9f, 200}, true},  {11, {190, 200}, false}, // cheese: radius 90
        {13, {139.9f, 200}, true},  {13, {140, 200}, false}, // corn: radius 40
        {14, {100, 239.9f}, true},  {15, {100, 160.1f}, true},  {16, {71.8f, 228.2f}, true},
        {17, {60, 200}, false},     {20, {100, 240}, false}, // tomato
        {12, {100, 200}, true},     {12, {160, 240}, true},  // chili: inclusive
        {12, {99.9f, 220}, false},  {12, {160.1f, 220}, false}, {12, {130, 240.1f}, false},
        {19, {130, 220}, true},                             // spices
        {19, {161, 220}, false},    {18, {140, 220}, true}, // salami: to x 140
        {18, {140.5f, 220}, false}, {18, {100, 200}, true},     {21, {100, 200}, false},
        {10, {100, 200}, false},    {0, {100, 200}, false},
    };
    // For each circle bowl one point lies just inside its radius and one exactly on it, and the
    // one on it must miss, so the circle test is strict. The chili rectangle keeps both edges.
    // Kinds 10, 21 and 0 are no bowls and never answer.
    for (const Case& c : cases)
        EXPECT_EQ(BowlUnderMouse(c.kind, bowl, home, 60, 40, c.p), c.hit)
            << "bowl " << c.kind << " at " << c.p.x << "," << c.p.y;
}

TEST(TavernRules, TheManWalksPastFor501OfEveryThousandDraws) {
    // Only the draw modulo 1000 counts: 1500 acts as 500 and INT_MAX as 647. Remainders 0 to 500,
    // 501 of them, give 1008, the man, and the other 499 give 1007.
    const std::pair<int, int> cases[] = {{0, 1008},    {500, 1008},  {501, 1007},  {999, 1007},
                                         {1000, 1008}, {1500, 1008}, {1501, 1007}, {INT_MAX, 1007}};
    for (auto [draw, customer] : cases)
        EXPECT_EQ(CustomerOfDraw(draw), customer) << draw;
    int men = 0;
    for (int draw = 0; draw < 1000; draw++)
        men += CustomerOfDraw(draw) == TAVERN_CUSTOMER_MAN;
    EXPECT_EQ(men, 501);
}

TEST(TavernRules, APizzaCostsItsPortionsWithinTheStock) {
    struct Case {
        int stock, perGuest, guests;
        bool enough;
        int left;
    };
    // The cost is portions per guest times guests: 2 x 2 takes 9999 to 9995. A zero or negative
    // factor costs nothing and is always enough. A cost above the stock isn't enough, and spending
    // it still stops the stock at 0 (2 against 3 leaves 0). A product beyond int, as INT_MAX x 3,
    // still counts as more than 9999.
    const Case cases[] = {
        {10, 1, 3, true, 7},
        {3, 1, 3, true, 0},
        {2, 1, 3, false, 0},
        {0, 1, 2, false, 0},
        {9999, 2, 2, true, 9995},
        {50, 0, 3, true, 50},
        {50, -4, 3, true, 50},
        {50, 3, -2, true, 50},
        {9999, INT_MAX, 3, false, 0},
        {9999, INT_MIN, 3, true, 9999},
        {INT_MAX, INT_MAX, 1, true, 0},
        {9999, INT_MAX, INT_MAX, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stock) + " " + std::to_string(c.perGuest) + " x " +
                     std::to_string(c.guests));
        OProfile profile;
        profile.Resources.Meal = c.stock;
        profile.Resources.Flour = 7;
        // The kingdom is built over the profile, so spending through it shows in
        // profile.Resources.
        OProfileKingdom kingdom(profile);
        EXPECT_EQ(EnoughPortions(kingdom, RESOURCE_MEAL, c.perGuest, c.guests), c.enough);
        SpendPortions(kingdom, RESOURCE_MEAL, c.perGuest, c.guests);
        EXPECT_EQ(profile.Resources.Meal, c.left);
        EXPECT_EQ(profile.Resources.Flour, 7) << "the other counters stay";
        // The cost is never negative, even for a negative factor or INT_MIN.
        EXPECT_GE(PortionCost(c.perGuest, c.guests), 0);
    }
}

TEST(TavernRules, EachPizzaStartsWithItsCheck) {
    struct Case {
        bool waits, meal, flour;
        int state;
    };
    // The checks go in order. Without a waiting customer the state is 37 whatever the stock. Then
    // missing meal gives 38 even when flour is missing too, and missing flour alone gives 39. Only
    // all three give 14.
    const Case cases[] = {
        {false, true, true, 37},  {false, false, false, 37}, {true, false, true, 38},
        {true, false, false, 38}, {true, true, false, 39},   {true, true, true, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryState(c.waits, c.meal, c.flour), c.state) << c.waits << c.meal << c.flour;
}

TEST(TavernRules, TheHintWaitsAndThenRepeatsAcrossTheClocksWrap) {
    struct Case {
        const char* what;
        uint32_t start;
    };
    // The second start is 4096 below 2^32, so start + 6001 wraps to 1905, and the hint must still
    // see 6001 elapsed, as unsigned subtraction gives.
    for (const Case& c : {Case{"mid-range", 5000}, Case{"across the wrap", 0xFFFFF000u}}) {
        SCOPED_TRACE(c.what);
        sTavernHint hint;
        hint.Reset(true, c.start, 6000);
        EXPECT_FALSE(hint.Due(c.start + 6000, 3000)) << "not more than the wait yet";
        EXPECT_TRUE(hint.Due(c.start + 6001, 3000));
        // A due check restarts the count from its own time: the next is due only more than 3000
        // after 6001, so 9001 is not and 9002 is.
        EXPECT_FALSE(hint.Due(c.start + 9001, 3000));
        EXPECT_TRUE(hint.Due(c.start + 9002, 3000));
        // Reset to none: due at the next check that comes later at all.
        hint.Reset(false, c.start + 10000, 6000);
        EXPECT_FALSE(hint.Due(c.start + 10000, 3000));
        EXPECT_TRUE(hint.Due(c.start + 10001, 3000));
    }
}

TEST(TavernRules, TheCloudsAreTheCloudSectionsUpToTheFirstWithoutAPrototype) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> protos;
        std::vector<pos2> places;
    };
    // Cases one and three show that sections not starting with the lowercase letters cloud are
    // passed over, and a missing WindowPosX or WindowPosY reads as 0. The second case has no [02],
    // and the list stops after [01] although [03] names a cloud. An empty Proto in [01] ends the
    // list at once.
    const Case cases[] = {
        {"clouds among scenery",
         "[01]\nProto=island_02.ent\n[02]\nProto=cloud01.ent\nWindowPosX="
         "500\nWindowPosY=-20\n"
         "[03]\nProto=cloud_big.ent\nWindowPosX=12\n",
         {"cloud01.ent", "cloud_big.ent"},
         {{500, -20}, {12, 0}}},
        {"the list ends at the first section without Proto",
         "[01]\nProto=cloud01.ent\n[03]\nProto=cloud02.ent\n",
         {"cloud01.ent"},
         {{0, 0}}},
        {"an empty Proto ends it too", "[01]\nProto=\n[02]\nProto=cloud02.ent\n", {}, {}},
        {"only the five letters at the start count",
         "[01]\nProto=Cloud01.ent\n[02]\nProto=my_cloud.ent\n[03]\nProto=clou."
         "ent\n",
         {},
         {}},
        {"no sections", "Proto=cloud01.ent\n", {}, {}},
    };
    for (const Case& c : cases) {
        OIniReader ini;
        // The text is handed over from memory with its length, with no file on disk.
        ASSERT_TRUE(ini.setIni(c.file, long(std::string(c.file).size()))) << c.what;
        const std::vector<sCloudPlace> clouds = ReadCloudSet(ini);
        std::vector<std::string> protos;
        std::vector<pos2> places;
        for (const sCloudPlace& cloud : clouds) {
            protos.push_back(cloud.proto);
            places.push_back(cloud.position);
        }
        EXPECT_EQ(protos, c.protos) << c.what;
        ASSERT_EQ(places.size(), c.places.size()) << c.what;
        for (size_t i = 0; i < places.size(); i++) {
            EXPECT_EQ(places[i].x, c.places[i].x) << c.what;
            EXPECT_EQ(places[i].y, c.places[i].y) << c.what;
        }
    }
    OIniReader unread;
    // A reader never given any text yields an empty list rather than failing.
    EXPECT_TRUE(ReadCloudSet(unread).empty()) << "no file, no clouds";
}
