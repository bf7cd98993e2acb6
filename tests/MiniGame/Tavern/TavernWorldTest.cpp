// The tavern's world on its sample data: the kitchen it is made of, the timer bar, the peel,
// the bells, the customers, the people a pizza feeds, and the orders' bowls, marks, stack and
// refills.

#include "TavernWorldFixture.h"

#include <cmath>

// Counts every entity that ForEach visits over all of the world's lists. Any change to the sample
// data or to how the world fills its lists moves the total of 92. The rest checks a fresh world:
// help hidden, five raw pizzas in the stack with none ready, no empty bowls, a full timer of 100
// and no game over.
TEST_F(TavernWorldTest, TheKitchenIsMadeOfItsNinetyTwoEntities) {
    size_t entities = 0;
    for (int list = 0; list < world->ListCount(); list++)
        world->ForEach(list, [&](OEntity*) { entities++; });
    EXPECT_EQ(entities, 92u);
    EXPECT_EQ(world->List(world->clouds).count, 0) << "sample mission 01 has no clouds";

    // Help is found by its ObjectId tag rather than by match id. ASSERT stops the test if there is
    // not exactly one, so help[0] is never read past the vector's end.
    auto help = All<OMiniGameBG>(
        world->backgrounds, [](OMiniGameBG* bg) { return bg->ObjectId == OTavernWorld::TAG_HELP; });
    ASSERT_EQ(help.size(), 1u);
    EXPECT_FALSE(Shown(help[0]));
    EXPECT_EQ(world->CalcRawPizza(), 5);
    EXPECT_FALSE(world->PizzaReady());
    EXPECT_EQ(world->CalcEmptyRawingIng(), 0);
    EXPECT_EQ(world->timer, 100);
    EXPECT_FALSE(world->IsGameOver());

    // Toppings: two of each but spices, hidden; the second of a pair a frame further.
    for (int id = 1; id <= TAVERN_INGREDIENTS; id++) {
        // Toppings are matched by their prototype's MatchID. The spice ingredient has one copy, so
        // the frame check runs only for pairs. In handle order, the first copy must be on frame 0
        // and the second on frame 1.
        auto copies = All<OMiniGameUnit>(
            world->toppings, [id](OMiniGameUnit* u) { return u->proto->MatchID == id; });
        ASSERT_EQ(copies.size(), id == TAVERN_SPICES ? 1u : 2u) << id;
        for (OMiniGameUnit* topping : copies)
            EXPECT_FALSE(Shown(topping));
        if (copies.size() == 2) {
            EXPECT_EQ(int(copies[0]->Frame), 0);
            EXPECT_EQ(int(copies[1]->Frame), 1);
        }
    }
    // The leaving waitress and both customers start hidden, each with an animation step of 0.4.
    // EXPECT_FLOAT_EQ allows for rounding in the loaded value.
    for (int id :
         {int(OTavernWorld::ROLE_WAITRESS_LEAVING), TAVERN_CUSTOMER_GIRL, TAVERN_CUSTOMER_MAN}) {
        EXPECT_FALSE(Shown(AnimUnit(id))) << id;
        EXPECT_FLOAT_EQ(AnimUnit(id)->FrameStep, 0.4f) << id;
    }
    // The bowls take TAVERN_INGREDIENTS consecutive match ids from TAVERN_FIRST_BOWL, and each one
    // starts shown.
    for (int id = TAVERN_FIRST_BOWL; id < TAVERN_FIRST_BOWL + TAVERN_INGREDIENTS; id++)
        EXPECT_TRUE(Shown(Bowl(id))) << id;
    EXPECT_FALSE(world->IsBellChiefOn() || world->IsBellWaitressOn());
}

// Worked numbers: the bar starts at 100. While it is shown and not paused, it loses one every 20
// refreshes. After 20 steps it reads 99, with one row cut from the top.
TEST_F(TavernWorldTest, APizzaLastsTheBarsHeightTimesTwentyStepsWhileTheBarShows) {
    OMiniGameBG* bar = Order(OTavernWorld::ROLE_TIMER_BAR);
    Steps(40);
    EXPECT_EQ(world->timer, 100) << "a hidden bar does not run";
    world->ShowOrderFormTimer(true);
    Steps(20);
    EXPECT_EQ(world->timer, 99);
    EXPECT_EQ(bar->CutTop, 1);
    world->SetPause(true);
    Steps(200);
    EXPECT_EQ(world->timer, 99) << "nor a paused one";
    world->SetPause(false);
    // 1979 more steps are 98 full periods of 20 plus 19, which leaves the timer at 1. The next
    // single step reaches 0, ends the game and cuts the bar to its full 100.
    Steps(99 * 20 - 1);
    EXPECT_EQ(world->timer, 1);
    EXPECT_FALSE(world->IsGameOver());
    Steps(1);
    EXPECT_TRUE(world->IsGameOver());
    EXPECT_EQ(bar->CutTop, 100);
    // Further refreshes leave the timer at 0 and the cut at 100, so neither runs past its end.
    Steps(40);
    EXPECT_EQ(world->timer, 0);
    EXPECT_EQ(bar->CutTop, 100);

    // ReInit restores both the timer and the bar's cut, so the next pizza starts with a full bar.
    world->ReInit();
    EXPECT_EQ(world->timer, 100);
    EXPECT_EQ(bar->CutTop, 0);
}

TEST_F(TavernWorldTest, ThePeelRisesOnADiagonalHoldsAndCarriesThePizzaDown) {
    const OMiniGameIni::sTavern& tuning = gMiniGameIni.Tavern;
    // A pizza is put on the board first. Then the first tomato (match 10) is unfrozen to stand for
    // a placed topping, while its twin is left as it was to show that only shown toppings are
    // carried.
    world->MoveRawPizza();
    OMiniGameUnit* pizza = Bowl(TAVERN_RAW_PIZZA);
    auto tomatoes = All<OMiniGameUnit>(world->toppings,
                                       [](OMiniGameUnit* u) { return u->proto->MatchID == 10; });
    tomatoes[0]->Freeze(false);
    OMiniGameBG* peel = Static(OTavernWorld::ROLE_PEEL);

    // PeelMove returns true only when the whole run is over. It stays false while the peel rises,
    // holds and comes down.
    EXPECT_FALSE(world->PeelMove());
    ASSERT_TRUE(Shown(peel));
    EXPECT_EQ(peel->position.x, tuning.PeelInitX);
    EXPECT_EQ(peel->position.y, tuning.PeelInitY);
    int steps = 0;
    // Each rising step must move x and y by the same amount from the start, keeping the peel on a
    // 45-degree diagonal. The 1000-step cap keeps a stuck peel from hanging the test.
    while (peel->SpeedY != 0 && steps < 1000) {
        world->GameRefresh();
        EXPECT_FLOAT_EQ(peel->position.x - float(tuning.PeelInitX),
                        peel->position.y - float(tuning.PeelInitY))
            << "on the diagonal";
        EXPECT_FALSE(world->PeelMove());
        steps++;
    }
    EXPECT_LE(peel->position.y, tuning.PeelLimitTop);
    // The expected step count rounds up because the last step overshoots the limit. For example, a
    // 100-pixel climb at speed 3 takes ceil(33.3) = 34 refreshes.
    EXPECT_EQ(steps, int(std::ceil((tuning.PeelInitY - tuning.PeelLimitTop) / tuning.PeelSpeedX)));

    // The hold is timed on the widgets' clock, not in refreshes. One tick short of PeelHold, three
    // refreshes still leave the peel still.
    harness.widgets.AdvanceClock(uint64_t(tuning.PeelHold) - 1);
    Steps(3);
    EXPECT_FALSE(world->PeelMove());
    EXPECT_EQ(peel->SpeedY, 0) << "held";
    harness.widgets.AdvanceClock(1);
    // After the last tick, this PeelMove call, with no refresh in between, sets the descent
    // speeds. The peel, the pizza and the shown tomato all get the peel's tuning speeds.
    EXPECT_FALSE(world->PeelMove());
    for (OMiniGameEntity* carried :
         {static_cast<OMiniGameEntity*>(peel), static_cast<OMiniGameEntity*>(pizza),
          static_cast<OMiniGameEntity*>(tomatoes[0])}) {
        // The peel is a background and the others are units, so each speed is read through the
        // matching type.
        const float sx =
            carried == peel ? peel->SpeedX : static_cast<OMiniGameUnit*>(carried)->SpeedX;
        const float sy =
            carried == peel ? peel->SpeedY : static_cast<OMiniGameUnit*>(carried)->SpeedY;
        EXPECT_EQ(sx, tuning.PeelSpeedX);
        EXPECT_EQ(sy, tuning.PeelSpeedY);
    }
    EXPECT_EQ(tomatoes[1]->SpeedX, 0) << "a hidden topping stays";

    bool done = false;
    // The descent ends when PeelMove reports true. By then the peel is hidden at or below
    // PeelLimitBottom.
    for (steps = 0; !done && steps < 1000; steps++) {
        world->GameRefresh();
        done = world->PeelMove();
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(Shown(peel));
    EXPECT_GE(peel->position.y, tuning.PeelLimitBottom);

    // The next pizza puts the raw pizza and its toppings back home, hidden and still.
    world->ReInit();
    EXPECT_FALSE(Shown(pizza));
    EXPECT_EQ(pizza->SpeedX, 0);
    // Home is InitPos plus Pivot, so an entity's position is its pivot point, not its picture's
    // corner.
    EXPECT_EQ(pizza->position.x, pizza->proto->InitPos.x + pizza->proto->Pivot.x);
    EXPECT_EQ(pizza->position.y, pizza->proto->InitPos.y + pizza->proto->Pivot.y);
    EXPECT_FALSE(Shown(tomatoes[0]));
}

TEST_F(TavernWorldTest, ARingingBellIsNotFoundAgain) {
    OMiniGameUnit* chef = AnimUnit(OTavernWorld::ROLE_CHEF_BELL);
    OMiniGameUnit* waitress = AnimUnit(OTavernWorld::ROLE_WAITRESS_BELL);
    const pos2 at{chef->position.x, chef->position.y};
    EXPECT_EQ(world->GetNearestBell(at), OTavernWorld::ROLE_CHEF_BELL);
    // The bell's reach ends between 39.9 and 40 pixels along x. A miss returns -1.
    EXPECT_EQ(world->GetNearestBell({at.x + 39.9f, at.y}), OTavernWorld::ROLE_CHEF_BELL);
    EXPECT_EQ(world->GetNearestBell({at.x + 40, at.y}), -1);
    // A ringing bell is skipped by the search even at its own position, while the other bell is
    // still found. Switching it off makes it findable again.
    world->BellChefOnOff(true);
    EXPECT_TRUE(world->IsBellChiefOn());
    EXPECT_FALSE(world->IsBellWaitressOn());
    EXPECT_EQ(world->GetNearestBell(at), -1);
    EXPECT_EQ(world->GetNearestBell({waitress->position.x, waitress->position.y}),
              OTavernWorld::ROLE_WAITRESS_BELL);
    world->BellChefOnOff(false);
    EXPECT_FALSE(world->IsBellChiefOn());
    EXPECT_EQ(world->GetNearestBell(at), OTavernWorld::ROLE_CHEF_BELL);
}

TEST_F(TavernWorldTest, TheDrawSendsTheManOrTheGirlPastTheWindow) {
    for (auto [draw, customer] :
         {std::pair{500, TAVERN_CUSTOMER_MAN}, std::pair{501, TAVERN_CUSTOMER_GIRL}}) {
        SCOPED_TRACE(draw);
        // KRandom::script sets the generator's next draws. The two adjacent draws 500 and 501 are
        // expected to send different walkers.
        KRandom::script({draw});
        // WalkingManOrGirl starts a walk and keeps returning true while it lasts. The loop
        // therefore ends once the walker has gone, capped at 2000 refreshes.
        EXPECT_TRUE(world->WalkingManOrGirl());
        OMiniGameUnit* walker = AnimUnit(customer);
        ASSERT_TRUE(Shown(walker));
        EXPECT_EQ(walker->SpeedX, -walker->proto->MoveSpeed);
        int steps = 0;
        while (world->WalkingManOrGirl() && steps < 2000) {
            world->GameRefresh();
            steps++;
        }
        // No draws left means the walk took exactly one draw, with no further draws during the
        // refreshes.
        EXPECT_EQ(KRandom::scriptLeft(), 0) << "one draw a customer";
        EXPECT_FALSE(Shown(walker));
        EXPECT_LE(walker->position.x, 200);
        EXPECT_GT(steps, 0);
    }
}

TEST_F(TavernWorldTest, AServedPizzaFeedsWhoWaitsAndSpendsItsPortions) {
    struct Case {
        int guests, waiting, mealCost, meal, flour;
        int fed, mealLeft, flourLeft;
    };
    // Rows give guests per pizza, queue length, meal cost, meal and flour stock, then how many are
    // fed and the stock left. Row one: 3 guests with 2 waiting feeds 2, yet meal and flour both go
    // 10 to 7. Row two: meal 2 with three portions due stops at 0. Row four: cost 3 times 2 guests
    // takes meal 20 to 14. In every row, flour drops by the guest count.
    const Case cases[] = {
        {3, 2, 1, 10, 10, 2, 7, 7}, // two fed, three portions spent all the same
        {3, 5, 1, 2, 9, 3, 0, 6},   // meal 2 with three due: 0, not -1
        {2, 0, 1, 5, 5, 0, 3, 3},
        {2, 4, 3, 20, 20, 2, 14, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting);
        gMiniGameIni.Tavern.PeopleFedBy1pizza = c.guests;
        gProfile.TavernMealCost = c.mealCost;
        gProfile.People.TavernQueueCount = c.waiting;
        gProfile.Resources.Meal = c.meal;
        gProfile.Resources.Flour = c.flour;
        EXPECT_EQ(world->HungryMan(), c.waiting > 0);
        log.clear();
        world->FeedPeople();
        // The running game logs OnPizzaFinished first, then one OnOneManNoHungry for each person
        // fed.
        std::vector<std::string> expected{"event OnPizzaFinished"};
        for (int i = 0; i < c.fed; i++)
            expected.push_back("event OnOneManNoHungry");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(gProfile.People.TavernQueueCount, c.waiting - c.fed);
        EXPECT_EQ(gProfile.Resources.Meal, c.mealLeft);
        EXPECT_EQ(gProfile.Resources.Flour, c.flourLeft);
    }
    // Three meal at cost 1 covers two guests, but one flour does not.
    gProfile.Resources.Meal = 3;
    gProfile.Resources.Flour = 1;
    gProfile.TavernMealCost = gProfile.TavernFlourCost = 1;
    gMiniGameIni.Tavern.PeopleFedBy1pizza = 2;
    EXPECT_TRUE(world->EnoughFood());
    EXPECT_FALSE(world->EnoughFlour());
}

TEST_F(TavernWorldTest, OnlyTheCurrentItemsBowlGivesAPickAndItsMarkDropsOnThePizza) {
    // The order's items are toppings 1 to 8, and topping 1 is current. Its bowl here is match 11.
    OrderOf({1, 2, 3, 4, 5, 6, 7, 8});
    world->MoveRawPizza();
    OMiniGameUnit* cheese = Bowl(11);
    OMiniGameUnit* chili = Bowl(12);
    const pos2 onCheese{cheese->position.x, cheese->position.y};
    // Inside the chili's picture and beyond the cheese's reach.
    const pos2 onChili{chili->proto->InitPos.x + 55, chili->proto->InitPos.y + 5};
    // The point lies inside the chili bowl but not the cheese bowl. GetNearestRaw still refuses it
    // because chili is not the current item, and the chili frame stays 0, so no pick was spent.
    ASSERT_TRUE(world->NearestRawingIng(chili, onChili));
    ASSERT_FALSE(world->NearestRawingIng(cheese, onChili));
    EXPECT_EQ(world->GetNearestRaw(onChili), nullptr) << "not the current item's";
    EXPECT_EQ(int(chili->Frame), 0);
    EXPECT_EQ(world->GetNearestRaw({onCheese.x + 95, onCheese.y}), nullptr) << "a miss";

    // A hit returns a drag mark tagged TAG_DRAGGED, shown and flagged. It also moves the bowl from
    // frame 0 to 1, so frames count the picks taken.
    OMiniGameBG* mark = world->GetNearestRaw(onCheese);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->proto->MatchID, 20);
    EXPECT_EQ(mark->ObjectId, OTavernWorld::TAG_DRAGGED);
    EXPECT_TRUE(Shown(mark) && mark->TagFlag);
    EXPECT_EQ(int(cheese->Frame), 1);

    // Dropped: within 80 pixels of the raw pizza only, and only on a release.
    OMiniGameUnit* pizza = Bowl(TAVERN_RAW_PIZZA);
    // The drop radius is strictly under 80 pixels. At exactly 80 a release fails and the mark
    // stays on the mouse. At 79.9 only a release drops it, which hides the mark and resets its
    // ObjectId to -1.
    mark->SetPos({pizza->position.x + 80, pizza->position.y});
    EXPECT_FALSE(world->DraggedMouseOver(mark, true));
    EXPECT_EQ(mark->ObjectId, OTavernWorld::TAG_DRAGGED) << "still on the mouse";
    mark->SetPos({pizza->position.x + 79.9f, pizza->position.y});
    EXPECT_FALSE(world->DraggedMouseOver(mark, false));
    EXPECT_TRUE(world->DraggedMouseOver(mark, true));
    EXPECT_FALSE(Shown(mark));
    EXPECT_EQ(mark->ObjectId, -1);

    // The item is done: its topping shows and a tick covers it.
    world->SetOrderIconOK(0);
    EXPECT_TRUE(PizzeriaOrder[0].done);
    EXPECT_EQ(
        All<OMiniGameUnit>(world->toppings,
                           [](OMiniGameUnit* u) { return u->proto->MatchID == 1 && Shown(u); })
            .size(),
        1u);
    EXPECT_NE(Order(OTavernWorld::ROLE_TICK), nullptr);
    // Hiding the form deletes the ticks only on the next refresh, so the refresh must come before
    // the check.
    world->ShowOrderForm(false);
    world->GameRefresh();
    EXPECT_EQ(Order(OTavernWorld::ROLE_TICK), nullptr) << "ticks go with the form";
}

TEST_F(TavernWorldTest, ABowlGivesAPickPerFrameAndTheChefRefillsOneSupplyPerSpell) {
    // Topping 1 appears twice so the cheese bowl can be picked twice.
    OrderOf({1, 1, 2, 3, 4, 5, 6, 7});
    world->MoveRawPizza();
    OMiniGameUnit* cheese = Bowl(11);
    const pos2 at{cheese->position.x, cheese->position.y};
    ASSERT_EQ(cheese->proto->frames.sprites.size(), 2u);
    // The cheese bowl has two frames. The pick on its last frame still succeeds, but it hides the
    // bowl and marks it MARK_EMPTY, so a third pick returns null.
    EXPECT_NE(world->GetNearestRaw(at), nullptr);
    EXPECT_NE(world->GetNearestRaw(at), nullptr) << "the last pick still succeeds";
    EXPECT_FALSE(Shown(cheese));
    EXPECT_EQ(cheese->Tag1, OTavernWorld::MARK_EMPTY);
    EXPECT_EQ(world->GetNearestRaw(at), nullptr);
    // A second empty bowl.
    Bowl(13)->Tag1 = OTavernWorld::MARK_EMPTY;
    // CalcEmptyRawingIng counts bowls by Tag1, so setting the tag by hand on bowl 13 raises the
    // count to 2.
    EXPECT_EQ(world->CalcEmptyRawingIng(), 2);

    // Question marks show only over empty bowls: statics 11 and 13, not 12. Each carries its
    // bowl's id as ObjectId. A point 29 pixels to the right still hits the mark and sets Placed.
    world->ShowEmptyQuestionMark(true);
    OMiniGameBG* question = Static(11);
    ASSERT_TRUE(Shown(question));
    EXPECT_EQ(question->ObjectId, 11);
    EXPECT_TRUE(Shown(Static(13)));
    EXPECT_FALSE(Shown(Static(12)));
    EXPECT_TRUE(world->OverQuestionMark({question->position.x + 29, question->position.y}));
    EXPECT_TRUE(question->Placed);

    // With the chef shown, two spells refill the cheese bowl, whose mark was placed. It is shown
    // again at frame 0 and tagged MARK_REFILLED, while bowl 13 stays empty.
    world->ShowZezoze(true);
    EXPECT_TRUE(world->ZezozeActive());
    world->ZezozeSpell();
    world->ZezozeSpell();
    EXPECT_TRUE(Shown(cheese));
    EXPECT_EQ(cheese->Tag1, OTavernWorld::MARK_REFILLED);
    EXPECT_EQ(int(cheese->Frame), 0);
    EXPECT_EQ(Bowl(13)->Tag1, OTavernWorld::MARK_EMPTY) << "one refill per call";
    // Hiding the marks also clears Placed, and one empty bowl remains.
    world->ShowEmptyQuestionMark(false);
    EXPECT_FALSE(Shown(question) || question->Placed);
    EXPECT_EQ(world->CalcEmptyRawingIng(), 1);
}

TEST_F(TavernWorldTest, SpicesHideOnEveryPickAndComeBackWhenDoneOrWhenTheGameEnds) {
    // Putting topping 9 first makes spices the current item. A point one pixel inside the bowl's
    // initial corner picks from it.
    OrderOf({9, 1, 2, 3, 4, 5, 6, 7});
    world->MoveRawPizza();
    OMiniGameUnit* spices = Bowl(TAVERN_SPICES_BOWL);
    const pos2 in{spices->proto->InitPos.x + 1, spices->proto->InitPos.y + 1};
    OMiniGameBG* mark = world->GetNearestRaw(in);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(Shown(spices));
    world->SetOrderIconOK(0);
    EXPECT_TRUE(Shown(spices)) << "back when its item is done";

    // The time runs out while its mark is dragged.
    spices->Tag1 = OTavernWorld::MARK_REFILLED;
    PizzeriaOrder[0].done = false;
    mark = world->GetNearestRaw(in);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(Shown(spices));
    // GameOver with the dragged mark returns true. It shows the spices again, drops the mark with
    // ObjectId -1 and switches off the ringing chef's bell.
    world->BellChefOnOff(true);
    EXPECT_TRUE(world->GameOver(mark));
    EXPECT_TRUE(Shown(spices));
    EXPECT_FALSE(Shown(mark));
    EXPECT_EQ(mark->ObjectId, -1);
    EXPECT_FALSE(world->IsBellChiefOn());
}

TEST_F(TavernWorldTest, TheStackRunsOutAfterFivePizzasUntilTheChefRefillsIt) {
    OMiniGameUnit* pizza = Bowl(TAVERN_RAW_PIZZA);
    // Each pass freezes the raw pizza and moves a new one in. The stack counts down from 4 to 0
    // with a pizza ready each time, and a sixth call finds none.
    for (int left = 4; left >= 0; left--) {
        pizza->Freeze(true);
        world->MoveRawPizza();
        EXPECT_TRUE(world->PizzaReady());
        EXPECT_EQ(world->CalcRawPizza(), left);
    }
    pizza->Freeze(true);
    world->MoveRawPizza();
    EXPECT_FALSE(world->PizzaReady()) << "no sixth pizza";
    // An empty stack counts as one empty supply and gets its own question mark under
    // ROLE_STACK_QUESTION.
    EXPECT_EQ(world->CalcEmptyRawingIng(), 1);
    world->ShowEmptyQuestionMark(true);
    OMiniGameBG* question = Static(OTavernWorld::ROLE_STACK_QUESTION);
    ASSERT_TRUE(Shown(question));
    ASSERT_TRUE(world->OverQuestionMark({question->position.x, question->position.y}));
    // Once the mark is placed, the spell refills the stack. It then reads 4 with a pizza ready,
    // and the raw pizza is tagged MARK_REFILLED.
    world->ZezozeSpell();
    EXPECT_TRUE(world->PizzaReady());
    EXPECT_EQ(world->CalcRawPizza(), 4);
    EXPECT_EQ(pizza->Tag1, OTavernWorld::MARK_REFILLED);
}

TEST_F(TavernWorldTest, TheWaitressShowsAsEachLookSaysAndWalksOutWithThePizza) {
    const int roles[] = {OTavernWorld::ROLE_WAITRESS, OTavernWorld::ROLE_WAITRESS_HAND,
                         OTavernWorld::ROLE_ORDER_NOTE, OTavernWorld::ROLE_CARRIED_PIZZA};
    // Rows are the five eWaitress looks in order. Columns follow the roles above: waitress, hand,
    // note, carried pizza. For example, look 3 shows the waitress and the pizza but no hand or
    // note.
    const std::vector<bool> looks[] = {{false, false, false, false},
                                       {true, true, false, false},
                                       {true, true, true, false},
                                       {true, false, false, true},
                                       {false, false, false, true}};
    for (int look = 0; look < 5; look++) {
        world->ShowWaitress(OTavernWorld::eWaitress(look));
        std::vector<bool> shown;
        for (int role : roles)
            shown.push_back(Shown(Static(role)));
        EXPECT_EQ(shown, looks[look]) << look;
    }
    // The note's hit test covers its picture as a half-open box. The corner is in, corner plus
    // width is out, and half a pixel above the top edge is out.
    OMiniGameBG* note = Static(OTavernWorld::ROLE_ORDER_NOTE);
    const float w = note->proto->picture.GetWidth(), h = note->proto->picture.GetHeight();
    const pos2 corner{note->position.x, note->position.y};
    EXPECT_TRUE(world->OverWaitressOrder(corner));
    EXPECT_TRUE(world->OverWaitressOrder({corner.x + w - 0.5f, corner.y + h - 0.5f}));
    EXPECT_FALSE(world->OverWaitressOrder({corner.x + w, corner.y}));
    EXPECT_FALSE(world->OverWaitressOrder({corner.x, corner.y - 0.5f}));

    // In this look the standing waitress hides and the leaving unit walks left at its MoveSpeed.
    // The carried pizza gets the same speed so both travel together until WaitressOut, capped at
    // 2000 refreshes.
    world->ShowWaitress(OTavernWorld::WAITRESS_WITH_PIZZA);
    EXPECT_FALSE(world->WaitressOut());
    OMiniGameUnit* walker = AnimUnit(OTavernWorld::ROLE_WAITRESS_LEAVING);
    OMiniGameBG* carried = Static(OTavernWorld::ROLE_CARRIED_PIZZA);
    EXPECT_TRUE(Shown(walker));
    EXPECT_FALSE(Shown(Static(OTavernWorld::ROLE_WAITRESS))) << "she walks as the walker now";
    EXPECT_TRUE(Shown(carried));
    EXPECT_EQ(walker->SpeedX, -walker->proto->MoveSpeed);
    EXPECT_EQ(carried->SpeedX, walker->SpeedX);
    int steps = 0;
    while (!world->WaitressOut() && steps < 2000) {
        world->GameRefresh();
        steps++;
    }
    EXPECT_FALSE(Shown(walker));
    EXPECT_FALSE(Shown(carried));
    EXPECT_LE(walker->position.x, 50);
    EXPECT_EQ(carried->SpeedX, 0);
}

TEST_F(TavernWorldTest, TheOrderFormShowsItsIconsCursorAndTimerAndTakesThemAway) {
    OrderOf({3, 3, 1, 2, 4, 5, 6, 7});
    // CreateOrderList makes one hidden icon per item. In handle order, each icon carries its
    // item's iconId and sits at that item's TavernIconPos entry.
    world->CreateOrderList();
    auto icons = All<OMiniGameBG>(world->orders, [](OMiniGameBG* bg) {
        return bg->proto->MatchID >= 1 && bg->proto->MatchID <= TAVERN_INGREDIENTS;
    });
    ASSERT_EQ(icons.size(), 8u);
    for (size_t i = 0; i < icons.size(); i++) {
        EXPECT_FALSE(Shown(icons[i]));
        EXPECT_EQ(icons[i]->proto->MatchID, PizzeriaOrder[i].iconId);
        EXPECT_EQ(icons[i]->position.x, TavernIconPos[i].x);
        EXPECT_EQ(icons[i]->position.y, TavernIconPos[i].y);
    }
    world->ShowOrderForm(true);
    EXPECT_TRUE(Shown(Order(OTavernWorld::ROLE_ORDER_FORM)));
    for (OMiniGameBG* icon : icons)
        EXPECT_TRUE(Shown(icon));

    OMiniGameBG* cursor = Order(OTavernWorld::ROLE_ORDER_CURSOR);
    PizzeriaOrder[0].current = false;
    PizzeriaOrder[5].current = true;
    // ShowActOrder puts the cursor 11 pixels up and left of the current item's icon and returns
    // true. Once that item is done, it returns false and hides the cursor.
    EXPECT_TRUE(world->ShowActOrder());
    EXPECT_TRUE(Shown(cursor));
    EXPECT_EQ(cursor->position.x, TavernIconPos[5].x - 11);
    EXPECT_EQ(cursor->position.y, TavernIconPos[5].y - 11);
    // InitOrderCursor sets the cursor's alpha to 0, and five refreshes bring it to about 0.5.
    world->InitOrderCursor();
    EXPECT_EQ(cursor->Alpha, 0);
    Steps(5);
    EXPECT_NEAR(cursor->Alpha, 0.5f, 1e-4) << "it flashes from nothing";
    PizzeriaOrder[5].done = true;
    EXPECT_FALSE(world->ShowActOrder());
    EXPECT_FALSE(Shown(cursor));

    world->ShowOrderFormTimer(true);
    EXPECT_TRUE(Shown(Order(OTavernWorld::ROLE_TIMER_BAR)));
    EXPECT_TRUE(Shown(Order(OTavernWorld::ROLE_TIMER_FRAME)));
    world->SetOrderIconOK(5);
    ASSERT_NE(Order(OTavernWorld::ROLE_TICK), nullptr);
    world->ShowOrderForm(false);
    Steps(1);
    EXPECT_FALSE(Shown(Order(OTavernWorld::ROLE_ORDER_FORM)));
    EXPECT_FALSE(Shown(Order(OTavernWorld::ROLE_TIMER_BAR)));
    // The match id filter has no lower bound here, so every small-id entity left in the orders
    // list would count, ticks included.
    EXPECT_EQ(
        All<OMiniGameBG>(world->orders,
                         [](OMiniGameBG* bg) { return bg->proto->MatchID <= TAVERN_INGREDIENTS; })
            .size(),
        0u)
        << "icons and ticks deleted";
}

TEST_F(TavernWorldTest, TheOvenGlowsWhileBakingAndTheBakedPictureFadesIn) {
    // Only baked picture 4 shows. It starts at alpha 0 and reaches 1 after ten refreshes.
    world->ShowBakedPizza(eBakedPizza(4));
    auto shownBaked = [this] {
        std::vector<int> ids;
        world->ForEach(world->baked, [&](OEntity* e) {
            if (Shown(e))
                ids.push_back(static_cast<OMiniGameBG*>(e)->proto->MatchID);
        });
        return ids;
    };
    EXPECT_EQ(shownBaked(), std::vector<int>{4});
    OMiniGameBG* four = world->ByMatch<OMiniGameBG>(world->baked, 4);
    EXPECT_EQ(four->Alpha, 0);
    Steps(10);
    EXPECT_EQ(four->Alpha, 1);

    // The lists are in handle order, so the glow follows picture 4. Clearing the baked picture
    // hides it at once but leaves the glow. Switching the glow off fades it, and it is hidden
    // within twelve refreshes.
    world->ShowPizzaOwen(true);
    EXPECT_EQ(shownBaked(), (std::vector<int>{4, OTavernWorld::ROLE_OVEN}));
    world->ShowBakedPizza(BAKED_PIZZA_NONE);
    EXPECT_EQ(shownBaked(), std::vector<int>{OTavernWorld::ROLE_OVEN}) << "the glow is left";
    Steps(10);
    world->ShowPizzaOwen(false);
    Steps(12);
    EXPECT_EQ(shownBaked(), std::vector<int>{}) << "hidden once faded out";
}
