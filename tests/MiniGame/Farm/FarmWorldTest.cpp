// The farm world: its standard entities, the building of complexes and their queue of
// products, the conveyor, the travel of the complexes, the speed button and the pause.

#include "FarmTwoCrates.h"
#include "FarmWorldFixture.h"
#include "OMiniGameRewardTxt.h"

#include <set>

namespace {

class FarmWorld : public FarmWorldFixture {};

} // namespace

// Creation makes the reward text at (400, 260), a frozen help picture, thirteen units tagged
// LINE_UNIT, six other units including the stopped speed button, two backgrounds and three
// statics. No complex id is used yet.
TEST_F(FarmWorld, OpensWithTheBackdropTheConveyorTheButtonAndTheHiddenHelp) {
    ASSERT_NE(world->rewardText, nullptr) << "the sample texts have \"mg_cbonus_farm\"";
    EXPECT_EQ(world->rewardText->Position.x, 400);
    EXPECT_EQ(world->rewardText->Position.y, 260);
    OMiniGameBG* help = world->HelpPicture();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsFrozen());
    int lineUnits = 0, others = 0;
    world->EachUnit([&](OMiniGameUnit* unit) {
        (LineTagOf(unit) == OFarmWorld::LINE_UNIT ? lineUnits : others)++;
    });
    EXPECT_EQ(lineUnits, 13) << "the belt, its curve and eleven gears";
    EXPECT_EQ(others, 6) << "the chute's five units and the button";
    OMiniGameUnit* button = world->UnitWithId(OFarmWorld::SPEED_BUTTON);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->DrawPass);
    EXPECT_EQ(button->AnimState, OMiniGameUnit::ANIM_STOPPED);
    EXPECT_EQ(world->List(world->backgrounds).live, 2);
    EXPECT_EQ(world->List(world->statics).live, 3);
    EXPECT_EQ(world->idCounter, 0);
}

// CreateBox writes the coloured code back into its code variable. The crate's top-left corner is
// the origin, it starts empty, moving in and owned by no crate (-1), and it carries its layout's
// size. Layout 2 is 392 x 224, seven by four 56-pixel cells.
TEST_F(FarmWorld, CratesTakeTheirDrawnColourAndTheirComplex) {
    struct {
        int code, draw, coloured;
        const char* file;
    } const cases[] = {
        {CRATE_ANY_1X1, 100, CRATE_GREEN_1X1, "1x1_emptybox_green.ent"},
        {CRATE_ANY_2X2, 101, CRATE_RED_2X2, "2x2_emptybox_red.ent"},
        {CRATE_ANY_3X3, 200, CRATE_RED_3X3, "3x3_emptybox_red.ent"},
        {CRATE_ANY_1X1, 201, CRATE_BLUE_1X1, "1x1_emptybox_blue.ent"},
        {CRATE_BLUE_2X2, -1, CRATE_BLUE_2X2, "2x2_emptybox_blue.ent"},
    };
    for (const auto& c : cases) {
        // Draw -1 means no script, because a code that is already coloured takes no draw.
        if (c.draw >= 0)
            KRandom::script({c.draw});
        int code = c.code;
        const pos2 origin{866, 122};
        OMiniGameBoxBG* crate = world->Box(world->CreateBox(code, &origin, 5, &BoxComplex[2]));
        EXPECT_EQ(code, c.coloured) << c.file;
        ASSERT_NE(crate, nullptr) << c.file;
        EXPECT_EQ(crate->proto->name, c.file);
        EXPECT_EQ(crate->position.x, 866);
        EXPECT_EQ(crate->position.y, 122);
        EXPECT_EQ(crate->BoxState, BOX_EMPTY);
        EXPECT_EQ(crate->TravelState, TRAVEL_MOVING_IN);
        EXPECT_EQ(ComplexIdOf(crate), 5);
        EXPECT_EQ(OwnerOf(crate), -1);
        EXPECT_EQ(ComplexWidthOf(crate), 392);
        EXPECT_EQ(ComplexHeightOf(crate), 224);
    }
    // CRATE_NONE, 13 and -1 are each refused with -1 and add nothing, so only the five crates made
    // above live.
    for (int code : {int(CRATE_NONE), 13, -1}) {
        const pos2 origin{866, 122};
        EXPECT_EQ(world->CreateBox(code, &origin, 5, &BoxComplex[2]), -1) << code;
    }
    EXPECT_EQ(world->List(world->crates).live, 5);
}

// A 2x2 or 3x3 crate splits on its second draw. Below 500 it becomes smaller shadows; at 500 or
// more it becomes one shadow of its own size. Each shadow's corner lies on the crate's 56-pixel
// grid, each shadow queues its product in turn, and the cursor ends just after them.
TEST_F(FarmWorld, ACrateHoldsShadowsThatFillItsCellsExactly) {
    struct {
        int code, split;
        // The shadows in the order they are made: product, column, row.
        std::vector<std::array<int, 3>> shadows;
    } const cases[] = {
        {CRATE_ANY_1X1, -1, {{0, 0, 0}}},
        {CRATE_ANY_2X2, 499, {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}}},
        {CRATE_ANY_2X2, 500, {{13, 0, 0}}},
        {CRATE_ANY_3X3, 499, {{13, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 2}, {4, 1, 2}, {0, 2, 2}}},
        {CRATE_ANY_3X3, 500, {{26, 0, 0}}},
    };
    // In the 3x3 case below 500, product draw 0 gives a 2x2 pumpkin (13) over the four top-left
    // cells. The draws 1..5 fill the other five cells, with 5 wrapping back to the pumpkin 0.
    for (const auto& c : cases) {
        // Green (0), the split, then the products: pumpkin, carrot, onion, peas, potato ...
        if (c.split < 0)
            KRandom::script({0, 0});
        else
            KRandom::script({0, c.split, 0, 1, 2, 3, 4, 5});
        // Clearing the queue puts the cursor back, so each case's shadows queue from entry 0.
        world->ClearProductionQueue();
        const pos2 origin{900, 100};
        const int crate = Crate(c.code, origin, 2);
        ASSERT_GE(crate, 0);
        const auto shadows = Shadows(crate);
        ASSERT_EQ(shadows.size(), c.shadows.size()) << "code " << c.code << ", split " << c.split;
        for (size_t i = 0; i < shadows.size(); i++) {
            const auto [product, column, row] = c.shadows[i];
            OMiniGameBoxBG* shadow = shadows[i];
            EXPECT_EQ(shadow->proto->name, ShadowProductionName[size_t(product)]);
            EXPECT_EQ(shadow->position.x - shadow->proto->Pivot.x, 900 + 56 * column);
            EXPECT_EQ(shadow->position.y - shadow->proto->Pivot.y, 100 + 56 * row);
            EXPECT_EQ(shadow->BoxState, BOX_SHADOW_OPEN);
            EXPECT_EQ(shadow->TravelState, TRAVEL_MOVING_IN);
            EXPECT_EQ(ComplexIdOf(shadow), 2);
            EXPECT_EQ(world->queue[i], product) << "each shadow queues its product";
        }
        EXPECT_EQ(world->cursor, int(c.shadows.size()));
    }
    // Handle 99 names no crate, and a colourless code cannot pick shadows, so both calls return
    // false.
    EXPECT_FALSE(world->CreateBoxShadow(CRATE_GREEN_1X1, {0, 0}, 2, 99)) << "no such crate";
    EXPECT_FALSE(world->CreateBoxShadow(CRATE_ANY_1X1, {0, 0}, 2, 0)) << "no colour";
}

// A whole complex queues its shadows' products from entry 7 on and leaves the cursor at 0. Here
// every queue entry is one of those products. GetNextProductionQueue moves the cursor to 1 and
// returns entry 1.
TEST_F(FarmWorld, AComplexQueuesItsProductsFromEntrySevenInTheOrderOfItsShadows) {
    world->CreateBoxComplex(&BoxComplex[9]);
    std::vector<int> needed;
    world->EachBox([&](OMiniGameBoxBG* box) {
        if (box->BoxState == BOX_SHADOW_OPEN)
            needed.push_back(box->proto->MatchID - 1);
    });
    ASSERT_GE(needed.size(), 5u);
    EXPECT_EQ(world->cursor, 0);
    for (size_t i = 0; i < needed.size(); i++)
        EXPECT_EQ(world->queue[7 + i], needed[i]) << "entry " << 7 + i;
    const std::set<int> products(needed.begin(), needed.end());
    for (int entry : world->queue)
        EXPECT_EQ(products.count(entry), 1u) << entry;
    // The conveyor's first product is entry 1.
    EXPECT_EQ(world->GetNextProductionQueue(), world->queue[1]);
    EXPECT_EQ(world->cursor, 1);
}

// Crates are placed from x 810 and y 66, 56 pixels per cell. A null layout builds nothing and uses
// no id.
TEST_F(FarmWorld, AComplexStartsBeyondTheRightEdgeAndSkipsItsEmptyEntry) {
    // The large layout 31 ends with an entry of code 0: nine crates, ids by handle.
    world->CreateBoxComplex(&BoxComplex[31]);
    world->CreateBoxComplex(nullptr);
    std::vector<OMiniGameBoxBG*> crates;
    world->EachBox([&](OMiniGameBoxBG* box) {
        // Crates have owner -1, while shadows have their crate's handle as owner.
        if (OwnerOf(box) == -1)
            crates.push_back(box);
    });
    ASSERT_EQ(crates.size(), 9u);
    for (size_t i = 0; i < crates.size(); i++) {
        const sBoxEntry& entry = BoxComplex[31].boxes[i];
        EXPECT_EQ(crates[i]->position.x, 810 + 56 * entry.column);
        EXPECT_EQ(crates[i]->position.y, 66 + 56 * entry.row);
        EXPECT_EQ(ComplexIdOf(crates[i]), 0);
        EXPECT_FALSE(Shadows(crates[i]->id).empty());
    }
    EXPECT_EQ(world->idCounter, 1) << "a null layout takes no id";
}

// With every shadow prototype renamed, the eight crates of layout 0 get no shadows. The queue
// stays all -1, and even 300 calls to CreateProduction make no product.
TEST_F(FarmWorld, WithoutShadowPrototypesAComplexBringsNoProduct) {
    for (const std::string& name : ShadowProductionName)
        harness.Find<OMiniGameBoxBGProto>(PROTO_BOX_BGS, name)->name = "gone_" + name;
    world->CreateBoxComplex(&BoxComplex[0]);
    EXPECT_EQ(world->List(world->crates).live, 8) << "the crates only";
    for (int entry : world->queue)
        ASSERT_EQ(entry, -1);
    for (int i = 0; i < 300; i++)
        world->CreateProduction();
    EXPECT_TRUE(Products().empty());
}

// A product enters with its right edge at 800 and moves 1 a step. It reaches the belt's end at
// left edge 220 after 540 steps, within the 600 allowed. The 70-pixel 2x2 then stops with its left
// edge at 260, against the first product's right edge at 220 + 40.
TEST_F(FarmWorld, ProductsRunToTheBeltsEndAndQueueNoseToTail) {
    world->queue[1] = 0;  // a 1x1 pumpkin, 40 pixels
    world->queue[2] = 13; // a 2x2 pumpkin, 70 pixels
    world->CreateProduction();
    OMiniGameBG* first = Products().at(0);
    EXPECT_EQ(first->position.x - 20, 760) << "it enters with its right edge at 800";
    EXPECT_EQ(first->position.y + 20, 568);
    Refresh(600);
    EXPECT_EQ(first->position.x - 20, 220);
    EXPECT_EQ(first->SpeedX, 0);
    world->CreateProduction();
    OMiniGameBG* second = Products().at(1);
    Refresh(600);
    EXPECT_EQ(second->position.x - 35, 260) << "it stops touching the product ahead";
    EXPECT_EQ(second->SpeedX, 0);
    EXPECT_EQ(first->position.x - 20, 220);
}

// A press counts when it is less than 30 pixels from the button's centre, its position + 30. A
// second press while the button is held is refused. While held, line units animate at 0.5 instead
// of 0.2, and products move 2.5 a step instead of 1.
TEST_F(FarmWorld, TheSpeedButtonRunsProductsAndTheLineTwoAndAHalfTimesAsFast) {
    world->queue[1] = 0;
    world->CreateProduction();
    OMiniGameBG* product = Products().at(0);
    OMiniGameUnit* button = world->UnitWithId(OFarmWorld::SPEED_BUTTON);
    const pos2 centre{button->position.x + 30, button->position.y + 30};
    EXPECT_FALSE(world->ButtonOn({centre.x + 30, centre.y})) << "30 pixels away";
    ASSERT_TRUE(world->ButtonOn({centre.x + 29, centre.y}));
    EXPECT_FALSE(world->ButtonOn(centre)) << "already held";
    EXPECT_EQ(Played(FARM_SOUND_SPEED_BUTTON), 1);
    EXPECT_EQ(button->Frame, 1);
    world->EachUnit([](OMiniGameUnit* unit) {
        if (LineTagOf(unit) == OFarmWorld::LINE_UNIT) {
            EXPECT_FLOAT_EQ(unit->FrameStep, 0.5f);
        }
    });
    float x = product->position.x;
    Refresh();
    EXPECT_FLOAT_EQ(product->position.x, x - 2.5f);
    world->ButtonOff();
    EXPECT_EQ(button->Frame, 0);
    EXPECT_FALSE(world->buttonHeld);
    world->EachUnit([](OMiniGameUnit* unit) {
        if (LineTagOf(unit) == OFarmWorld::LINE_UNIT) {
            EXPECT_FLOAT_EQ(unit->FrameStep, 0.2f);
        }
    });
    x = product->position.x;
    Refresh();
    EXPECT_FLOAT_EQ(product->position.x, x - 1);
}

// There is room for a product while every free product's right edge is at most 755. There is room
// for a complex while every crate's right edge is at most 805. A product in a crate, a held
// product and a frozen crate are not counted, so 780 + 20 and 780 + 56 still leave room.
TEST_F(FarmWorld, RoomForProductsAndComplexesIsMeasuredAtTheirRightEdges) {
    struct {
        const char* what;
        float productX; // a 40-pixel product's pivot x; its right edge is x + 20
        int productComplex;
        bool dragged;
        float crateX; // a 56-pixel crate's left edge
        bool frozen;
        bool productRoom, crateRoom;
    } const cases[] = {
        {"edges at 755 and 805", 735, -1, false, 749, false, true, true},
        {"edges past 755 and 805", 736, -1, false, 750, false, false, false},
        {"a product in a crate, a frozen crate", 780, 0, false, 780, true, true, true},
        {"a held product", 780, -1, true, 700, false, true, true},
    };
    for (const auto& c : cases) {
        world->RemoveAllEntities();
        OMiniGameBG* product = Product(0, {c.productX, 548});
        ComplexIdOf(product) = c.productComplex;
        product->Dragged = c.dragged;
        const pos2 at{c.crateX, 100};
        int code = CRATE_GREEN_1X1;
        world->Box(world->CreateBox(code, &at, 0, &BoxComplex[0]))->Freeze(c.frozen);
        EXPECT_EQ(world->PossibleProduction(), c.productRoom) << c.what;
        EXPECT_EQ(world->PossibleBox(), c.crateRoom) << c.what;
    }
    // A product whose right edge is beyond 805 holds the next one back, cursor and all.
    world->RemoveAllEntities();
    world->queue[1] = 0;
    Product(0, {786, 548});
    world->CreateProduction();
    EXPECT_EQ(world->cursor, 0);
    EXPECT_EQ(Products().size(), 1u);
}

// A jam needs no room for a new product and no free product still moving. A held product counts as
// neither, so holding the moving one turns the line jammed, and an empty line is never jammed.
TEST_F(FarmWorld, TheLineIsJammedOnlyWhenEveryFreeProductStandsAndThereIsNoRoom) {
    struct sOnLine {
        float x; // a 40-pixel product's pivot x; its right edge is x + 20
        float speedX;
        bool held;
    };
    struct {
        const char* what;
        std::vector<sOnLine> line;
        bool jammed;
    } const cases[] = {
        {"an empty line", {}, false},
        {"one standing product with room", {{240, 0, false}}, false},
        {"all standing, no room", {{780, 0, false}, {740, 0, false}}, true},
        {"one still moving", {{780, 0, false}, {740, -1, false}}, false},
        {"the moving one held", {{780, 0, false}, {740, -1, true}}, true},
    };
    for (const auto& c : cases) {
        world->RemoveAllEntities();
        for (const sOnLine& on : c.line) {
            OMiniGameBG* product = Product(0, {on.x, 548});
            product->SpeedX = on.speedX;
            product->Dragged = on.held;
        }
        EXPECT_EQ(world->ProductionLineHalt(), c.jammed) << c.what;
    }
}

// A crate or open shadow has left the screen when its left edge is -20 or less and it is neither
// closed nor frozen.
TEST_F(FarmWorld, OnlyAnUnfinishedCrateOrShadowAtMinusTwentyHasLeftTheScreen) {
    struct {
        const char* what;
        int state;
        float left;
        bool frozen;
        bool out;
    } const cases[] = {
        {"an empty crate at -20", BOX_EMPTY, -20, false, true},
        {"an empty crate at -19", BOX_EMPTY, -19, false, false},
        {"an open shadow at -30", BOX_SHADOW_OPEN, -30, false, true},
        {"a closed crate at -100", BOX_CLOSED, -100, false, false},
        {"a frozen crate at -100", BOX_EMPTY, -100, true, false},
    };
    for (const auto& c : cases) {
        world->RemoveAllEntities();
        int code = CRATE_RED_1X1;
        const pos2 at{c.left, 100};
        OMiniGameBoxBG* crate = world->Box(world->CreateBox(code, &at, 0, &BoxComplex[0]));
        // The state is set directly after creation, so each case tests only the check itself.
        crate->BoxState = c.state;
        crate->Freeze(c.frozen);
        EXPECT_EQ(world->EmptyBoxInTerminus(), c.out) << c.what;
    }
}

// GetFirstBoxTravelState reports the leading crate of a complex that is moving in, with the
// complex's left edge and width. SetBoxComplexTravelState, given a crate handle, sets every box of
// the complex and the products sitting in its crates, while a free product keeps -1.
TEST_F(FarmWorld, AComplexTravelsWithTheProductsInItsCratesAndWeighsItsSize) {
    KRandom::script({0, 0, 0, 0});
    world->CreateBoxComplex(&twoCrateComplex);
    float left = 0;
    int width = 0, handle = -1;
    EXPECT_EQ(world->GetFirstBoxTravelState(left, width, handle), TRAVEL_MOVING_IN);
    EXPECT_EQ(left, 810);
    EXPECT_EQ(width, 112);
    ASSERT_EQ(handle, 0) << "the first crate leads";
    EXPECT_EQ(world->GetBox(handle), 4) << "two crates and two shadows of size 1";
    EXPECT_EQ(world->GetBox(77), 0);

    OMiniGameBG* inCrate = Product(0, {838, 94});
    ComplexIdOf(inCrate) = 0;
    OMiniGameBG* free = Product(0, {600, 548});
    world->SetBoxComplexTravelState(TRAVEL_STOPPED, handle);
    world->EachBox([](OMiniGameBoxBG* box) { EXPECT_EQ(box->TravelState, TRAVEL_STOPPED); });
    EXPECT_EQ(inCrate->TravelState, TRAVEL_STOPPED);
    EXPECT_EQ(free->TravelState, -1);
    const float x = world->Box(handle)->position.x;
    Refresh(5);
    EXPECT_EQ(world->Box(handle)->position.x, x) << "a stopped complex stands";
    EXPECT_EQ(inCrate->position.x, 838);

    // Once the complex is leaving, nothing is reported as moving in, and each crate moves 2 pixels
    // a step.
    world->SetBoxComplexIDTravelState(TRAVEL_LEAVING, 0);
    EXPECT_EQ(inCrate->TravelState, TRAVEL_LEAVING);
    EXPECT_EQ(world->GetFirstBoxTravelState(left, width, handle), -1) << "nothing comes in";
    EXPECT_EQ(handle, -1);
    Refresh();
    EXPECT_EQ(world->Box(0)->position.x, x - 2);
    world->SetBoxComplexTravelState(TRAVEL_STOPPED, 99); // no such crate: nothing changes
    EXPECT_EQ(inCrate->TravelState, TRAVEL_LEAVING);
}

// SetPause pauses products, units, the reward text and the particles, but not the help picture. A
// second pause sends no further particle pauses. After resuming, products move 1 a step again.
TEST_F(FarmWorld, PausingStopsEverythingButTheHelpPictureOnce) {
    world->queue[1] = 0;
    world->CreateProduction();
    OMiniGameBG* product = Products().at(0);
    world->SetPause(true);
    EXPECT_TRUE(product->Paused);
    EXPECT_FALSE(world->HelpPicture()->Paused);
    world->EachUnit([](OMiniGameUnit* unit) { EXPECT_TRUE(unit->Paused); });
    EXPECT_TRUE(world->rewardText->Paused);
    const auto pauses = harness.particles->Calls("Pause");
    world->SetPause(true);
    EXPECT_EQ(harness.particles->Calls("Pause"), pauses) << "the second pause does nothing";
    const float x = product->position.x;
    Refresh(10);
    EXPECT_EQ(product->position.x, x);
    world->SetPause(false);
    EXPECT_FALSE(product->Paused);
    Refresh();
    EXPECT_EQ(product->position.x, x - 1);
}

// A chuted product drifts 1 a step and stays while it is at -90. It is removed on the step that
// takes it past -90. A falling product is removed once it passes y 600, which happens here within
// 40 steps.
TEST_F(FarmWorld, FallingAndChutedProductsLeaveAtTheirEnds) {
    OMiniGameBG* falling = Product(0, {400, 595});
    falling->FallSpeed = 0.02f;
    falling->SpeedY = 0.02f;
    OMiniGameBG* chuted = Product(0, {-89, 548});
    chuted->Placed = true;
    chuted->SpeedX = 0;
    chuted->DriftSpeedX = -1;
    Refresh();
    EXPECT_EQ(chuted->position.x, -90);
    EXPECT_EQ(Products().size(), 2u);
    Refresh();
    EXPECT_EQ(Products(), std::vector<OMiniGameBG*>{falling}) << "the chute ends at -90";
    Refresh(40);
    EXPECT_TRUE(Products().empty()) << "below 600";
}

// Restart empties the crates and products, builds the speed button and the help picture again, and
// starts complex ids again at 0.
TEST_F(FarmWorld, RestartRebuildsTheStandardEntitiesAndCountsComplexesAfresh) {
    world->CreateBoxComplex(&BoxComplex[0]);
    world->queue[1] = 0;
    world->CreateProduction();
    world->Restart();
    EXPECT_EQ(world->List(world->crates).live, 0);
    EXPECT_TRUE(Products().empty());
    EXPECT_EQ(world->idCounter, 0);
    EXPECT_NE(world->UnitWithId(OFarmWorld::SPEED_BUTTON), nullptr);
    EXPECT_NE(world->HelpPicture(), nullptr);
}
