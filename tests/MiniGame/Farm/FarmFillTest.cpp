// The farm's hand and pay: picking a product, dropping it into a matching shadow or the exit
// chute, closing full crates and complexes, and the meal they pay.

#include "FakeRunningGame.h"
#include "FarmWorldFixture.h"
#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"
#include "OProfile.h"

#include <cstdint>
#include <limits>

namespace {

// Resources, buildings and pirated counts start at zero, so the meal each test expects comes only
// from the counts it sets itself.
class FarmFill : public FarmWorldFixture {
protected:
    FarmFill() {
        gProfile.Resources = {};
        gProfile.Buildings = {};
        gProfile.PiratedFarms = gProfile.PiratedHouses = 0;
    }
    ~FarmFill() override {
        gProfile.Resources = {};
        gProfile.Buildings = {};
    }
    // The product a shadow asks for, held over the shadow's middle.
    OMiniGameBG* ProductFor(OMiniGameBoxBG* shadow) {
        // MatchID counts from 1, so MatchID - 1 is the catalogue index. The product is made on the
        // belt, then moved onto the shadow's pivot and marked Dragged as if the player held it.
        OMiniGameBG* product = Product(shadow->proto->MatchID - 1, {300, 548});
        product->Dragged = true;
        product->SetPos({shadow->position.x, shadow->position.y});
        return product;
    }
    // Fills every open shadow of a crate with its product, by drops.
    void Fill(int crate) {
        // Shadows that are already filled are skipped, so Fill also works on a partly filled
        // crate. A refused drop ends only this helper; the test itself keeps running.
        for (OMiniGameBoxBG* shadow : Shadows(crate)) {
            if (shadow->BoxState == BOX_SHADOW_OPEN) {
                ASSERT_TRUE(world->DraggedMouseOver(ProductFor(shadow), true));
            }
        }
    }

    // Filled by the fake running game. It stays empty until a complex is completed.
    std::vector<std::string> events;
    FakeRunningGame game{&events};
};

} // namespace

// Picking measures from the point to a product's pivot and accepts only distances under 50. The
// point 349 is 49 from both a (300) and b (398), so the first one made wins, while 350 is 48 from
// b. Each successful pick plays the pick-up sound, so three picks play it three times and the miss
// plays nothing.
TEST_F(FarmFill, PicksTheNearestFreeProductWithinFiftyPixels) {
    OMiniGameBG* a = Product(0, {300, 548});
    OMiniGameBG* b = Product(0, {398, 548});
    EXPECT_EQ(world->GetNearestProduction({349, 548}), a) << "a tie takes the first";
    EXPECT_EQ(world->GetNearestProduction({300, 597}), a) << "49 pixels";
    EXPECT_EQ(world->GetNearestProduction({300, 598}), nullptr) << "50 pixels";
    EXPECT_EQ(world->GetNearestProduction({350, 548}), b);
    EXPECT_EQ(Played(FARM_SOUND_PICK_UP), 3);
    // In a crate, in the chute, or frozen: never picked; falling: picked.
    ComplexIdOf(a) = 0;
    b->DriftSpeedX = -1;
    EXPECT_EQ(world->GetNearestProduction({349, 548}), nullptr);
    OMiniGameBG* frozen = Product(0, {349, 548});
    frozen->Freeze(true);
    OMiniGameBG* falling = Product(0, {349, 560});
    falling->FallSpeed = 0.5f;
    // The falling product is 12 pixels away and is picked, while the frozen one at distance 0 is
    // passed over.
    EXPECT_EQ(world->GetNearestProduction({349, 548}), falling);
}

TEST_F(FarmFill, AProductGoesOnlyIntoAnOpenShadowOfItsMatchID) {
    KRandom::script({0, 0}); // a green 1x1 crate asking for a pumpkin
    const int crate = Crate(CRATE_ANY_1X1, {400, 100}, 0);
    OMiniGameBoxBG* shadow = Shadows(crate).at(0);
    const pos2 middle{shadow->position.x, shadow->position.y};

    OMiniGameBG* carrot = Product(1, {300, 548});
    carrot->SetPos(middle);
    // The carrot (index 1, MatchID 2) is refused by the pumpkin shadow, and the refusal changes
    // neither the product nor the shadow.
    EXPECT_FALSE(world->DraggedMouseOver(carrot, true)) << "another MatchID";
    EXPECT_FALSE(carrot->Placed);
    EXPECT_EQ(shadow->BoxState, BOX_SHADOW_OPEN);

    // Hovering highlights the shadow for one step; its corners are inside, one pixel beyond not.
    OMiniGameBG* pumpkin = Product(0, {300, 548});
    pumpkin->SetPos({400, 100});
    // With false as its second argument the call is only a hover. It returns false and dims the
    // shadow to Alpha 0.6, and the next refresh restores it to 1.
    EXPECT_FALSE(world->DraggedMouseOver(pumpkin, false));
    EXPECT_FLOAT_EQ(shadow->Alpha, 0.6f);
    Refresh();
    EXPECT_FLOAT_EQ(shadow->Alpha, 1);
    // The shadow has travelled with the crate since middle was taken, so its 56-pixel square is
    // measured again from the pivot less 28. Both the corner and left + 56 count as inside, while
    // 56.5 does not.
    const float left = shadow->position.x - 28, top = shadow->position.y - 28; // it moved
    pumpkin->SetPos({left + 56, top + 56});
    EXPECT_EQ(world->GetNearestBoxIdx(pumpkin), shadow->id);
    pumpkin->SetPos({left, top});
    EXPECT_EQ(world->GetNearestBoxIdx(pumpkin), shadow->id);
    pumpkin->SetPos({left + 56.5f, top + 56});
    EXPECT_EQ(world->GetNearestBoxIdx(pumpkin), -1);
}

// The first three drops each place a product, bind it to complex 0, stop it with the complex and
// fill one shadow, all without pay. The fourth drop closes the crate, swaps the empty box for the
// closed one, removes the four products and pays once: Box2x2 times the multiplier, 4 * 3 = 12.
TEST_F(FarmFill, ADropIntoA2x2CrateOfFourShadowsClosesItAndPaysOnce) {
    gProfile.Buildings.NumHouses = 3; // two houses and one farm count: multiplier 1 + 1 + 1
    gProfile.Buildings.NumFarms = 1;
    gProfile.Resources.Water = 100;
    // Two crates of one complex: a 2x2 split into four 1x1 shadows, and a 1x1 left open.
    KRandom::script({0, 0, 0, 1, 2, 3, 0, 4});
    // The draws 0, 0 make the crate green and split it into four 1x1 shadows. Then 0..3 give
    // pumpkin, carrot, onion and peas, and the 1x1 crate takes green 0 and product 4.
    const int crate = Crate(CRATE_ANY_2X2, {500, 100}, 0);
    const int other = Crate(CRATE_ANY_1X1, {400, 100}, 0);
    // The complex is stopped first, so the placed products are expected to take TRAVEL_STOPPED.
    world->SetBoxComplexIDTravelState(TRAVEL_STOPPED, 0);
    const auto shadows = Shadows(crate);
    ASSERT_EQ(shadows.size(), 4u);
    std::vector<OMiniGameBG*> placed;
    for (size_t i = 0; i < 3; i++) {
        placed.push_back(ProductFor(shadows[i]));
        ASSERT_TRUE(world->DraggedMouseOver(placed.back(), true));
        EXPECT_TRUE(placed.back()->Placed);
        EXPECT_EQ(ComplexIdOf(placed.back()), 0);
        EXPECT_EQ(placed.back()->TravelState, TRAVEL_STOPPED);
        EXPECT_EQ(shadows[i]->BoxState, BOX_SHADOW_FILLED);
    }
    EXPECT_EQ(gProfile.Resources.Meal, 0);
    EXPECT_EQ(Played(FARM_SOUND_INTO_CRATE), 3);
    // The particles are cleared so that the starts counted below belong only to the closing drop.
    harness.particles->Clear();

    placed.push_back(ProductFor(shadows[3]));
    ASSERT_TRUE(world->DraggedMouseOver(placed.back(), true));
    EXPECT_EQ(gProfile.Resources.Meal, 4 * 3) << "Box2x2 4 times 3";
    EXPECT_EQ(Played(FARM_SOUND_CRATE_FULL), 1);
    EXPECT_EQ(Played(FARM_SOUND_CRATE_FILLED_TEXT), 1);
    EXPECT_EQ(CountBoxes("2x2_emptybox_green.ent"), 0);
    EXPECT_EQ(CountBoxes("2x2_closedbox_green.ent"), 1);
    EXPECT_TRUE(Shadows(crate).empty());
    EXPECT_EQ(Products(), std::vector<OMiniGameBG*>{}) << "the four products went with it";
    // The crate-filled text starts at the crate's middle and stands with the stopped crate.
    OMiniGameBG* text = nullptr;
    // The last entity of the fades list is kept, and it is expected to be the text.
    world->ForEach(world->fades, [&](OEntity* e) { text = static_cast<OMiniGameBG*>(e); });
    ASSERT_NE(text, nullptr);
    // The value 556 is 500 + 112 / 2 and 156 is 100 + 56: the middle of the 2x2 crate, whose
    // position is its top-left corner.
    EXPECT_EQ(text->position.x, 556);
    EXPECT_EQ(text->position.y, 156);
    EXPECT_EQ(text->SpeedX, 0);
    EXPECT_FLOAT_EQ(text->BlendSpeed, 0.02f);
    // Effects: put down, the text, the full crate (both Dynamic, at their places).
    const auto starts = harness.particles->Calls("Start");
    ASSERT_EQ(starts.size(), 3u);
    // The second start is the text's effect, placed at the crate's middle.
    EXPECT_NE(starts[1].find("@556,156"), std::string::npos) << starts[1];
    EXPECT_TRUE(events.empty()) << "the complex is not complete";
    EXPECT_FALSE(Shadows(other).empty());
}

// Complex 4 is made of two 1x1 crates. With nothing built, the first crate pays Box1x1 alone. The
// second crate pays the same and then completes the complex, which adds FullComplex once, raises
// one event, plays the bonus sound and shows the reward text.
TEST_F(FarmFill, TheLastCrateCompletesTheComplexOnce) {
    gProfile.Resources.Meal = 100;
    KRandom::script({0, 0, 0, 1});
    const int first = Crate(CRATE_ANY_1X1, {400, 100}, 4);
    const int second = Crate(CRATE_ANY_1X1, {456, 100}, 4);
    world->SetBoxComplexIDTravelState(TRAVEL_STOPPED, 4);
    OMiniGameBG* free = Product(5, {600, 548});
    OMiniGameBG* held = Product(5, {300, 548});
    held->Dragged = true;
    Fill(first);
    EXPECT_EQ(gProfile.Resources.Meal, 101) << "Box1x1 without multiplier";
    EXPECT_TRUE(events.empty());
    // A free product stands still until the complex is completed.
    EXPECT_EQ(free->FallSpeed, 0);
    Fill(second);
    EXPECT_EQ(gProfile.Resources.Meal, 101 + 1 + 10) << "the crate, then FullComplex as it is";
    EXPECT_EQ(events, std::vector<std::string>{"event OnBoxComplexCompleted"});
    EXPECT_EQ(Played(FARM_SOUND_COMPLEX_BONUS), 1);
    EXPECT_TRUE(world->rewardText->Active);
    // Free products fall, the held one does not; the complex leaves and fades.
    EXPECT_FLOAT_EQ(free->FallSpeed, 0.02f);
    EXPECT_EQ(free->SpeedX, 0);
    EXPECT_EQ(held->FallSpeed, 0);
    world->EachBox([](OMiniGameBoxBG* box) {
        EXPECT_EQ(box->BoxState, BOX_CLOSED);
        EXPECT_EQ(box->TravelState, TRAVEL_LEAVING);
        EXPECT_FLOAT_EQ(box->BlendSpeed, -0.007f);
    });
    // Fading 0.007 a step, 142 steps take off 0.994, so both crates still live. The 143rd step
    // passes 1 and removes them.
    Refresh(142);
    EXPECT_EQ(world->List(world->crates).live, 2);
    Refresh();
    EXPECT_EQ(world->List(world->crates).live, 0) << "faded out in 143 steps";
    // The completion is reported only once, even though the world keeps refreshing.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(FarmFill, TheChuteTakesAProductUnlessItsMouthIsBusy) {
    // A hover snaps the product to (115, 533), which puts its left edge at 80 and its bottom at
    // 568, the belt's level. A drop there places it with no belt speed and a drift of -1, so it
    // slides left and can no longer be picked.
    OMiniGameBG* product = Product(13, {300, 548}); // 70 pixels, pivot 35
    product->Dragged = true;
    product->SetPos({151, 500});
    // The mouth takes a pivot at x 150 or less and y 410 or more, so x 151 and y 409 are both
    // refused and leave the product where it was.
    EXPECT_FALSE(world->DraggedMouseOver(product, true)) << "right of the chute";
    product->SetPos({150, 409});
    EXPECT_FALSE(world->DraggedMouseOver(product, true)) << "above it";
    EXPECT_EQ(product->position.x, 150);
    product->SetPos({150, 410});
    EXPECT_FALSE(world->DraggedMouseOver(product, false)) << "hovering snaps it into the mouth";
    EXPECT_EQ(product->position.x, 115);
    EXPECT_EQ(product->position.y, 533);
    EXPECT_TRUE(world->DraggedMouseOver(product, true));
    EXPECT_TRUE(product->Placed);
    EXPECT_EQ(product->SpeedX, 0);
    EXPECT_EQ(product->DriftSpeedX, -1);
    EXPECT_EQ(world->GetNearestProduction({115, 533}), nullptr) << "it slides out";

    // Another 1x1 (target x 130) waits while the first one's x + 70 reaches 130 ...
    OMiniGameBG* next = Product(0, {300, 548});
    // The chute counts as busy while the previous product's x + 70 is at least the new product's
    // target x of 130. At x 60 that is exactly 130, so the drop is refused; at 59.5 it is 129.5,
    // so the drop is accepted.
    next->SetPos({100, 500});
    product->SetPos({60, 533});
    EXPECT_FALSE(world->DraggedMouseOver(next, true));
    EXPECT_EQ(next->position.x, 100) << "a busy chute moves nothing";
    // ... and goes in once it has slid further.
    product->SetPos({59.5f, 533});
    EXPECT_TRUE(world->DraggedMouseOver(next, true));
    // The chute takes products without adding any meal.
    EXPECT_EQ(gProfile.Resources.Meal, 0) << "the chute pays nothing";
}

// With the green 1x1 closed-box prototype renamed, filling the crate removes its shadows, but no
// closed crate is made and nothing is paid.
TEST_F(FarmFill, AnUnmadeLidLeavesTheCrateWithoutItsShadows) {
    KRandom::script({0, 0});
    const int crate = Crate(CRATE_ANY_1X1, {400, 100}, 0);
    harness.Find<OMiniGameBoxBGProto>(PROTO_BOX_BGS, "1x1_closedbox_green.ent")->name = "gone";
    Fill(crate);
    EXPECT_NE(world->Box(crate), nullptr);
    EXPECT_TRUE(Shadows(crate).empty());
    EXPECT_EQ(gProfile.Resources.Meal, 0);
    // StartBoxClose on a crate that has neither shadows nor a lid, and on handle -1, raises no
    // event.
    world->StartBoxClose(crate, true); // no shadow, no lid: nothing more happens
    world->StartBoxClose(-1, true);
    EXPECT_TRUE(events.empty());
}

// Each counted house and farm adds its own summand. For example, 2 houses and 1 farm give
// FirstHouse + SecondHouse + FirstFarm = 1 + 1 + 2 = 4. Counts of zero or below add nothing, and
// the cases show that the summands left at their defaults add nothing either.
TEST(FarmMeal, TheMultiplierCountsHousesAndWateredFarms) {
    OMiniGameIni::sFarm tuning;
    tuning.FirstHouse = 1;
    tuning.SecondHouse = 1;
    tuning.FirstFarm = 2;
    struct {
        int64_t houses, farms, multiplier;
    } const cases[] = {
        {2, 1, 4}, {0, 0, 0}, {-3, -1, 0}, {1, 0, 1}, {4, 4, 4}, {0, 5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FarmMealMultiplier(tuning, c.houses, c.farms), c.multiplier)
            << c.houses << " houses, " << c.farms << " farms";
    const int max = std::numeric_limits<int>::max();
    // The last eight fields are set to max. With four houses and four farms counted, all eight are
    // added in 64 bits, giving 8 * max.
    tuning = {0, 0, 0, 0, max, max, max, max, max, max, max, max};
    EXPECT_EQ(FarmMealMultiplier(tuning, 4, 4), 8 * int64_t(max)) << "no overflow";
}

// The payment is amount times multiplier, except that a multiplier of 0 pays the amount itself
// (10, not 0). The counter then stays within 0..9999: 9990 + 10 ends at 9999, 5 - 10 ends at 0,
// and 100 + max * -1 ends at 0. The bounds hold even when the product passes the int64_t range.
TEST(FarmMeal, APaymentIsKeptWithinTheCounter) {
    const int max = std::numeric_limits<int>::max();
    struct {
        int meal, amount;
        int64_t multiplier;
        int after;
    } const cases[] = {
        {0, 10, 4, 40},
        {0, 10, 0, 10},
        {9990, 9, 1, 9999},
        {9990, 10, 1, 9999},
        {5, -10, 1, 0},
        {9999, max, 8 * int64_t(max), 9999},
        {0, -max, int64_t(max) * 8, 0},
        {100, max, -1, 0},
    };
    for (const auto& c : cases) {
        sResources stock;
        stock.Meal = c.meal;
        stock.Add(RESOURCE_MEAL, FarmMealPaid(FarmMealPayment(c.amount, c.multiplier)));
        EXPECT_EQ(stock.Meal, c.after) << c.meal << " + " << c.amount << " x " << c.multiplier;
    }
}

// The cases fit the following reading. Plain houses are NumHouses - NumFarms, less pirated houses,
// up to four. Watered farms count up to four. For example, 4 houses and 1 watered farm give 3 + 1
// = 4, and 12 and 6 give 4 + 4 = 8. Water 20 waters one farm, and a pirated farm among dry ones
// changes nothing.
TEST_F(FarmFill, TheKingdomDecidesTheMultiplier) {
    // The tuning's summands are all 1, Box1x1 1: a crate pays the number of counted houses and
    // farms, or 1 when none counts.
    struct {
        const char* what;
        int houses, farms, water, piratedHouses, piratedFarms;
        int meal;
    } const cases[] = {
        {"three houses and a watered farm", 4, 1, 100, 0, 0, 4},
        {"nothing built", 0, 0, 0, 0, 0, 1},
        {"a pirated house", 4, 1, 100, 1, 0, 3},
        {"two farms, water for one", 5, 2, 20, 0, 0, 4},
        {"a pirated farm among dry ones", 5, 2, 0, 0, 1, 3},
        {"more than four of each", 12, 6, 100, 0, 0, 8},
    };
    for (const auto& c : cases) {
        // The resources are reset in each case, so Meal holds only that case's payment.
        gProfile.Resources = {};
        gProfile.Resources.Water = c.water;
        gProfile.Buildings.NumHouses = c.houses;
        gProfile.Buildings.NumFarms = c.farms;
        gProfile.PiratedHouses = c.piratedHouses;
        gProfile.PiratedFarms = c.piratedFarms;
        world->AddResource(gMiniGameIni.Farm.Box1x1, false);
        EXPECT_EQ(gProfile.Resources.Meal, c.meal) << c.what;
    }
    // The fixture's destructor does not clear the pirated counts, so they are cleared here.
    gProfile.PiratedHouses = gProfile.PiratedFarms = 0;
    gProfile.Resources.Meal = 9995;
    // Starting from 9995, a payment of 10 stops at the counter's limit of 9999.
    world->AddResource(10, true);
    EXPECT_EQ(gProfile.Resources.Meal, 9999);
}
