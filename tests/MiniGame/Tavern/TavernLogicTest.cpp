// The tavern's pizza cycle step by step on the fake clock: the check before each pizza, every
// wait of the cycle (also across the clock's wrap and while the world is paused), the bells,
// the chef's refill, the time running out and the restart after it.

#include "KMiscTools.h"
#include "OTavernGameLogic.h"
#include "TavernWorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Logic = OTavernGameLogic;

class TavernLogicTest : public testing::Test {
protected:
    // The clock starts at 5000. Resources are zeroed before meal and flour are set, so every other
    // resource starts at 0. Create builds the world before any update runs.
    TavernLogicTest() {
        KRandom::seed(33);
        gProfile.People.TavernQueueCount = 3;
        gProfile.Resources = {};
        gProfile.Resources.Meal = 50;
        gProfile.Resources.Flour = 50;
        gProfile.TavernMealCost = gProfile.TavernFlourCost = 1;
        harness.widgets.SetClock(5000);
        logic->Create();
    }
    // logic is released in the destructor body, before any fixture member is destroyed.
    ~TavernLogicTest() override { logic.reset(); }

    OTavernWorld& World() { return *logic->world; }
    OMiniGameUnit* Bowl(int kind) { return World().ByMatch<OMiniGameUnit>(World().bowls, kind); }
    OMiniGameUnit* Bell(int role) { return World().ByMatch<OMiniGameUnit>(World().units, role); }
    OMiniGameBG* Static(int role) { return World().ByMatch<OMiniGameBG>(World().statics, role); }
    static pos2 At(OMiniGameEntity* entity) { return {entity->position.x, entity->position.y}; }

    // Moves the fake clock by ms, then runs one update; an ms of 0 updates at the same clock time.
    void Update(uint64_t ms = 0) {
        harness.widgets.AdvanceClock(ms);
        logic->Update();
    }
    // Steps of ms until the state is reached; false after limit steps.
    bool RunTo(int state, int limit = 3000, uint64_t ms = 20) {
        // Each step advances the clock by ms; returns whether the state was reached within limit
        // steps.
        for (int i = 0; i < limit && logic->state != state; i++)
            Update(ms);
        return logic->state == state;
    }
    // The waitress waiting with her note.
    void ToWaitress() {
        // Setup passes to WALK_IN in at most two updates.
        ASSERT_TRUE(RunTo(Logic::STATE_WALK_IN, 2));
        ASSERT_TRUE(RunTo(Logic::STATE_WAITRESS));
    }
    // The order taken and the raw pizza on the table.
    void ToPlay() {
        ToWaitress();
        OMiniGameBG* note = Static(OTavernWorld::ROLE_ORDER_NOTE);
        // A press 2 pixels inside the note takes the order.
        logic->MouseOver({note->position.x + 2, note->position.y + 2}, true);
        ASSERT_TRUE(RunTo(Logic::STATE_PLAY, 3));
    }
    // What the view does for a pick of the current item dropped on the pizza.
    bool AddCurrentItem() {
        // Mirrors the view's pick. GetNearest at the bowl gives a mark, which is put on the raw
        // pizza and offered to DraggedMouseOver. If accepted, the state is set to ITEM_DROPPED and
        // one 20 ms update takes the item. Returns false when no item is current, the bowl gives
        // no mark or the drop is refused.
        const int item = World().GetActOrderIdx();
        if (item < 0)
            return false;
        OMiniGameUnit* bowl = Bowl(PizzeriaOrder[size_t(item)].bowlKind);
        OMiniGameBG* mark =
            logic->GetNearest({bowl->proto->InitPos.x + 5, bowl->proto->InitPos.y + 5});
        if (!mark)
            return false;
        mark->SetPos(At(Bowl(TAVERN_RAW_PIZZA)));
        if (!World().DraggedMouseOver(mark, true))
            return false;
        logic->state = Logic::STATE_ITEM_DROPPED;
        Update(20);
        return true;
    }
    void CompleteOrder() {
        for (int i = 0; i < TAVERN_ORDER_ITEMS; i++)
            ASSERT_TRUE(AddCurrentItem()) << "item " << i;
        ASSERT_EQ(logic->state, Logic::STATE_ORDER_COMPLETE);
    }
    // A press at a bell through GetNearest toggles it, as a click would.
    void Ring(int bell) { logic->GetNearest(At(Bell(bell))); }
    // Every ingredient bowl full again, as the chef leaves it.
    void RefillAll() {
        // Every bowl except the raw-pizza stack is stopped, unfrozen and marked refilled.
        World().Each<OMiniGameUnit>(World().bowls, [](OMiniGameUnit* bowl) {
            if (bowl->proto->MatchID == TAVERN_RAW_PIZZA)
                return;
            bowl->StopAnimation();
            bowl->Freeze(false);
            bowl->Tag1 = OTavernWorld::MARK_REFILLED;
        });
    }
    // The baked pizza waiting for the waitress's bell.
    void ToBaked() {
        ToPlay();
        CompleteOrder();
        Ring(OTavernWorld::ROLE_CHEF_BELL);
        ASSERT_TRUE(RunTo(Logic::STATE_BAKED));
    }
    // Counts exact log lines such as "event OnPizzaFinished".
    int Events(const std::string& name) { return int(std::count(log.begin(), log.end(), name)); }
    // Each hint starts a particle effect, so hints are counted as Start calls.
    int HintsShown() { return int(harness.particles->Calls("Start").size()); }

    SavedTavernProfile saved;
    MiniGameHarness harness{{"tavern"}};
    std::vector<std::string> log;
    FakeRunningGame running{&log};
    // The logic is made with the profile's kingdom and owned by the fixture.
    std::unique_ptr<Logic> logic = std::make_unique<Logic>(ProfileKingdom());
};

} // namespace

TEST_F(TavernLogicTest, EachPizzaStartsOnlyWhenSomeoneWaitsAndMealAndFlourCoverIt) {
    struct Case {
        int waiting, meal, flour, state;
    };
    // Two guests a pizza at one portion each.
    const Case cases[] = {
        {0, 10, 10, Logic::STATE_NOBODY}, {3, 1, 10, Logic::STATE_NO_MEAL},
        {3, 1, 0, Logic::STATE_NO_MEAL},  {3, 10, 1, Logic::STATE_NO_FLOUR},
        {3, 2, 2, Logic::STATE_WALK_IN},  {1, 2, 2, Logic::STATE_WALK_IN},
    };
    // Two guests per pizza at a cost of 1 each need 2 meal and 2 flour. Nobody waiting gives
    // NOBODY. Meal 1 gives NO_MEAL even with flour 0, since meal is reported first. Flour 1 gives
    // NO_FLOUR. With 2 and 2 a pizza starts, for one waiting guest as well as for three.
    ASSERT_EQ(gMiniGameIni.Tavern.PeopleFedBy1pizza, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiting << " " << c.meal << " " << c.flour);
        gProfile.People.TavernQueueCount = c.waiting;
        gProfile.Resources.Meal = c.meal;
        gProfile.Resources.Flour = c.flour;
        // Each case forces SETUP and runs one update at the same clock time.
        logic->state = Logic::STATE_SETUP;
        Update();
        EXPECT_EQ(logic->state, c.state);
        EXPECT_EQ(gProfile.Resources.Meal, c.meal) << "nothing spent";
        EXPECT_EQ(gProfile.Resources.Flour, c.flour);
        EXPECT_EQ(gProfile.People.TavernQueueCount, c.waiting);
        EXPECT_EQ(World().GetActOrderIdx(), -1) << "a new order, nothing current yet";
    }
}

TEST_F(TavernLogicTest, EveryStepOfTheCycleWaitsItsTime) {
    ASSERT_TRUE(RunTo(Logic::STATE_BEFORE_WAITRESS));
    // The wait before the waitress is 1000 ms and ends only once more has passed: at 1000 ms she
    // is still waiting, and at 1001 she comes.
    Update(1000);
    EXPECT_EQ(logic->state, Logic::STATE_BEFORE_WAITRESS);
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_WAITRESS);
    EXPECT_TRUE(Shown(Static(OTavernWorld::ROLE_ORDER_NOTE)));

    // Only a click on her note takes the order.
    OMiniGameBG* note = Static(OTavernWorld::ROLE_ORDER_NOTE);
    const pos2 onNote{note->position.x + 2, note->position.y + 2};
    // A press elsewhere, and a hover over the note without a press, both leave her waiting.
    logic->MouseOver(onNote, false);
    logic->MouseOver({onNote.x + 300, onNote.y}, true);
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_WAITRESS);
    // A press on the note changes the state at once, without an update.
    logic->MouseOver(onNote, true);
    EXPECT_EQ(logic->state, Logic::STATE_ORDER_TAKEN);
    // One update each then brings the pizza and its order form, and then play with a current item.
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_PIZZA_ON_TABLE);
    EXPECT_TRUE(Shown(World().ByMatch<OMiniGameBG>(World().orders, OTavernWorld::ROLE_ORDER_FORM)));
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_PLAY);
    EXPECT_TRUE(World().PizzaReady());
    EXPECT_GE(World().GetActOrderIdx(), 0);

    CompleteOrder();
    // Rung once the order is complete, the chef's bell sends the pizza on at the next update.
    Ring(OTavernWorld::ROLE_CHEF_BELL);
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_PEEL);
    ASSERT_TRUE(RunTo(Logic::STATE_BAKING));
    // Baking lasts BakingTime and ends only 1 ms past it; the chef's bell then goes off.
    Update(uint64_t(gMiniGameIni.Tavern.BakingTime));
    EXPECT_EQ(logic->state, Logic::STATE_BAKING);
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_BAKED);
    EXPECT_FALSE(World().IsBellChiefOn());

    // The pizza is served 2001 ms after it became baked. Serving raises OnPizzaFinished, feeds two
    // guests (queue 3 to 1) and spends 2 meal and 2 flour.
    Ring(OTavernWorld::ROLE_WAITRESS_BELL);
    Update(2000);
    EXPECT_EQ(logic->state, Logic::STATE_BAKED);
    EXPECT_EQ(Events("event OnPizzaFinished"), 0);
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_SERVED);
    EXPECT_EQ(Events("event OnPizzaFinished"), 1);
    EXPECT_EQ(gProfile.People.TavernQueueCount, 1) << "two guests fed";
    EXPECT_EQ(gProfile.Resources.Meal, 48);
    EXPECT_EQ(gProfile.Resources.Flour, 48);
    // The served state holds for 1000 ms. Then the table is cleared, the waitress leaves and the
    // order form is hidden.
    Update(1000);
    EXPECT_EQ(logic->state, Logic::STATE_SERVED);
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_CLEAR_TABLE);
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_WAITRESS_OUT);
    EXPECT_FALSE(
        Shown(World().ByMatch<OMiniGameBG>(World().orders, OTavernWorld::ROLE_ORDER_FORM)));
    // Back at setup the pizza is gone. The one guest still waiting, with 48 meal and 48 flour,
    // starts the next pizza.
    ASSERT_TRUE(RunTo(Logic::STATE_SETUP));
    EXPECT_FALSE(World().PizzaReady());
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_WALK_IN) << "one guest still waits";
}

TEST_F(TavernLogicTest, TheCycleWaitsRightAcrossTheClocksWrap) {
    ASSERT_TRUE(RunTo(Logic::STATE_WALK_IN, 2));
    // The customer passes 300 ms before the clock wraps.
    harness.widgets.SetClock(uint64_t(UINT32_MAX) - 300);
    // The clock is set 300 ms before the 32-bit wrap, so the walk-in time is taken as 4294966995.
    ASSERT_TRUE(RunTo(Logic::STATE_BEFORE_WAITRESS, 3000, 0));
    const uint32_t walkIn = logic->walkInTime;
    ASSERT_EQ(walkIn, UINT32_MAX - 300u);
    // 1000 ms later the clock is 4294967995, which is 699 in 32 bits and below walkIn. Counted
    // modulo 2^32, 699 − 4294966995 is exactly 1000, so she still waits, and she comes 1 ms later.
    Update(1000);
    EXPECT_EQ(logic->state, Logic::STATE_BEFORE_WAITRESS) << "not yet, though the clock wrapped";
    EXPECT_LT(KMiscTools::getMilliseconds(), walkIn);
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_WAITRESS);
}

TEST_F(TavernLogicTest, TheWaitsRunOnWhileTheWorldIsPaused) {
    ASSERT_TRUE(RunTo(Logic::STATE_BEFORE_WAITRESS));
    // The world's pause does not hold the logic's waits: both the 1000 ms wait and the baking end
    // on clock time alone.
    World().SetPause(true);
    Update(1001);
    EXPECT_EQ(logic->state, Logic::STATE_WAITRESS);
    World().SetPause(false);

    OMiniGameBG* note = Static(OTavernWorld::ROLE_ORDER_NOTE);
    logic->MouseOver({note->position.x + 2, note->position.y + 2}, true);
    ASSERT_TRUE(RunTo(Logic::STATE_PLAY, 3));
    CompleteOrder();
    Ring(OTavernWorld::ROLE_CHEF_BELL);
    ASSERT_TRUE(RunTo(Logic::STATE_BAKING));
    World().SetPause(true);
    Update(uint64_t(gMiniGameIni.Tavern.BakingTime) + 1);
    EXPECT_EQ(logic->state, Logic::STATE_BAKED);
}

TEST_F(TavernLogicTest, TheWaitresssBellRungEarlyServesOnceWhenTwoSecondsHavePassed) {
    ToBaked();
    // The bell is rung 500 ms into BAKED, and the ring does not restart the wait. The elapsed
    // count runs from BAKED, so the state holds through 2000 and serves at 2001, turning the bell
    // off.
    Update(500);
    Ring(OTavernWorld::ROLE_WAITRESS_BELL);
    ASSERT_TRUE(World().IsBellWaitressOn());
    for (int elapsed = 520; elapsed <= 2000; elapsed += 20) {
        Update(20);
        ASSERT_EQ(logic->state, Logic::STATE_BAKED) << elapsed;
    }
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_SERVED);
    EXPECT_FALSE(World().IsBellWaitressOn());
    // Running on to the next setup shows that the pizza was served only once.
    RunTo(Logic::STATE_SETUP);
    EXPECT_EQ(Events("event OnPizzaFinished"), 1);

    // Stopped again by a click elsewhere before the time: no service.
    log.clear();
    // Resources and bowls are refilled so that a second pizza can be made.
    gProfile.Resources.Meal = gProfile.Resources.Flour = 50;
    RefillAll();
    ToBaked();
    Ring(OTavernWorld::ROLE_WAITRESS_BELL);
    // A press far from the bell, at (10,590), turns the bell off again, so 2500 ms pass without
    // service.
    logic->GetNearest({10, 590});
    Update(2500);
    EXPECT_EQ(logic->state, Logic::STATE_BAKED);
    EXPECT_EQ(Events("event OnPizzaFinished"), 0);
}

TEST_F(TavernLogicTest, TheChefsBellDuringPlaySendsThePizzaToTheOvenOnlyOnceTheOrderIsComplete) {
    ToPlay();
    // The bell alone does nothing while the order is incomplete and no bowl is empty.
    Ring(OTavernWorld::ROLE_CHEF_BELL);
    ASSERT_TRUE(World().IsBellChiefOn());
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_PLAY) << "nothing empty, the order not complete";
    // A pick is a press away from the bell and stops it: rung again after each item, with
    // the bowls kept full.
    for (int i = 0; i < TAVERN_ORDER_ITEMS; i++) {
        // Each pick is a press away from the bell, which turns it off, so the bell is rung again
        // after every item. The bowls are refilled so that none runs empty. After the last item
        // the state is ORDER_COMPLETE, and no update runs.
        ASSERT_TRUE(AddCurrentItem());
        RefillAll();
        Ring(OTavernWorld::ROLE_CHEF_BELL);
        if (logic->state == Logic::STATE_PLAY) {
            Update(20);
            ASSERT_EQ(logic->state, Logic::STATE_PLAY) << "item " << i;
        }
    }
    EXPECT_EQ(logic->state, Logic::STATE_ORDER_COMPLETE);
    Update(20);
    // The bell rung in ORDER_COMPLETE sends the pizza to the peel at the next update.
    EXPECT_EQ(logic->state, Logic::STATE_PEEL) << "to the oven at once";
}

TEST_F(TavernLogicTest, AnEmptyBowlAndTheChefsBellShowQuestionMarksAndTheChefRefillsTheOneClicked) {
    ToPlay();
    const int kind = PizzeriaOrder[size_t(World().GetActOrderIdx())].bowlKind;
    OMiniGameUnit* bowl = Bowl(kind);
    // The current item's bowl is marked empty. With the chef's bell off, play goes on, and a press
    // on the bowl gives no mark.
    bowl->Tag1 = OTavernWorld::MARK_EMPTY;
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_PLAY) << "the bell is not on";
    EXPECT_EQ(logic->GetNearest({bowl->proto->InitPos.x + 5, bowl->proto->InitPos.y + 5}), nullptr);
    // With the bell on and a bowl empty, the next update shows question marks. A bowl's question
    // mark is the static whose role equals the bowl's kind.
    Ring(OTavernWorld::ROLE_CHEF_BELL);
    Update(20);
    ASSERT_EQ(logic->state, Logic::STATE_QUESTIONS);
    OMiniGameBG* question = Static(kind);
    ASSERT_TRUE(Shown(question));
    // A press 200 pixels away from the mark is ignored, while a press on it calls the chef at
    // once.
    logic->MouseOver({question->position.x + 200, question->position.y}, true);
    EXPECT_EQ(logic->state, Logic::STATE_QUESTIONS);
    logic->MouseOver(At(question), true);
    EXPECT_EQ(logic->state, Logic::STATE_CHEF);
    // At the next update the chef appears, the bowl is refilled and its question mark is hidden.
    Update(20);
    EXPECT_TRUE(World().ZezozeActive());
    EXPECT_EQ(bowl->Tag1, OTavernWorld::MARK_REFILLED);
    EXPECT_FALSE(Shown(question));
    // The chef stays for 1500 ms. Play then resumes with the bell off and the bowl usable again.
    Update(1500);
    EXPECT_EQ(logic->state, Logic::STATE_CHEF);
    Update(1);
    EXPECT_EQ(logic->state, Logic::STATE_PLAY);
    EXPECT_FALSE(World().IsBellChiefOn());
    EXPECT_TRUE(AddCurrentItem()) << "the refilled bowl gives its ingredient";
}

TEST_F(TavernLogicTest, TheChefCalledAgainWhileHeStillFadesOutRefillsTheNextSupply) {
    ToPlay();
    OMiniGameUnit* first = Bowl(TAVERN_FIRST_BOWL);
    OMiniGameUnit* second = Bowl(TAVERN_FIRST_BOWL + 1);
    // Two bowls are emptied and called for one after the other.
    for (OMiniGameUnit* bowl : {first, second}) {
        SCOPED_TRACE(bowl->proto->MatchID);
        bowl->Tag1 = OTavernWorld::MARK_EMPTY;
        Ring(OTavernWorld::ROLE_CHEF_BELL);
        Update(20);
        ASSERT_EQ(logic->state, Logic::STATE_QUESTIONS);
        logic->MouseOver(At(Static(bowl->proto->MatchID)), true);
        ASSERT_EQ(logic->state, Logic::STATE_CHEF);
        Update(20);
        EXPECT_EQ(bowl->Tag1, OTavernWorld::MARK_REFILLED);
        EXPECT_FALSE(Shown(Static(bowl->proto->MatchID))) << "its question mark gone";
        // He fades in whole, stays his time and begins to fade out; the next call comes at
        // once.
        ASSERT_TRUE(RunTo(Logic::STATE_PLAY, 100, 60));
        // Play is reached again in 60 ms steps while the chef is still active, and the next call
        // comes without waiting for him to leave.
        ASSERT_TRUE(World().ZezozeActive());
    }
}

TEST_F(TavernLogicTest, TheTimeRunsOutOnlyWhereTheTimerIsWatched) {
    struct Case {
        int state;
        bool over;
    };
    // A zero timer ends the game in PLAY, ORDER_COMPLETE, QUESTIONS and BAKED. In BAKING, WAITRESS
    // and EXIT_SHOWN it is ignored.
    const Case cases[] = {
        {Logic::STATE_PLAY, true},        {Logic::STATE_ORDER_COMPLETE, true},
        {Logic::STATE_QUESTIONS, true},   {Logic::STATE_BAKED, true},
        {Logic::STATE_BAKING, false},     {Logic::STATE_WAITRESS, false},
        {Logic::STATE_EXIT_SHOWN, false},
    };
    ToPlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case forces the state, empties the timer and runs one update at the same clock
        // time.
        logic->state = c.state;
        World().timer = 0;
        Update();
        EXPECT_EQ(logic->state == Logic::STATE_GAME_OVER, c.over);
    }
    // With the waitress's bell on the timer is not looked at: she serves once her time comes.
    logic->state = Logic::STATE_BAKED;
    // The waitress's time is set to now and her bell is rung. The zero timer is skipped, and with
    // no time passed she has not served yet.
    logic->waitressTime = KMiscTools::getMilliseconds();
    Ring(OTavernWorld::ROLE_WAITRESS_BELL);
    Update();
    EXPECT_EQ(logic->state, Logic::STATE_BAKED);
}

TEST_F(TavernLogicTest, TheTimerBarRunsOutInPlayAndARestartBringsANewOrderButNoFullerBowls) {
    ToPlay();
    // The order is copied so it can be compared with the order after the restart.
    const TavernOrder before = PizzeriaOrder;
    OMiniGameUnit* empty = Bowl(TAVERN_FIRST_BOWL + 2);
    empty->Tag1 = OTavernWorld::MARK_EMPTY;
    // The raw-pizza count is kept to show that the restart does not restock it.
    const int stack = World().CalcRawPizza();
    // 100 rows of 20 steps.
    int steps = 0;
    // The 3000-step cap stops a timer that never runs out from looping forever. 100 rows of 20
    // steps at 20 ms each run out after about 2000 steps, or 40 seconds.
    while (logic->state == Logic::STATE_PLAY && steps < 3000) {
        Update(20);
        steps++;
    }
    EXPECT_EQ(logic->state, Logic::STATE_GAME_OVER);
    EXPECT_NEAR(steps, 2000, 20);

    // Restart returns to SETUP with a full timer of 100 and a cleared table.
    logic->Restart();
    EXPECT_EQ(logic->state, Logic::STATE_SETUP);
    EXPECT_EQ(World().timer, 100) << "a full timer";
    EXPECT_FALSE(World().PizzaReady()) << "the table cleared";
    Update(20);
    EXPECT_EQ(logic->state, Logic::STATE_WALK_IN);
    // With the seeded random, the new order differs from the old one in at least one icon.
    bool sameOrder = true;
    for (size_t i = 0; i < before.size(); i++)
        sameOrder = sameOrder && before[i].iconId == PizzeriaOrder[i].iconId;
    EXPECT_FALSE(sameOrder) << "a new order";
    // Restart refills nothing: the empty bowl and the raw-pizza count stay as they were.
    EXPECT_EQ(empty->Tag1, OTavernWorld::MARK_EMPTY) << "empty bowls stay empty";
    EXPECT_EQ(World().CalcRawPizza(), stack);
}

TEST_F(TavernLogicTest, HintsComeAtOnceForTheNoteAndAfterHintTimeInPlayThenRepeat) {
    ASSERT_TRUE(RunTo(Logic::STATE_BEFORE_WAITRESS));
    harness.particles->Clear();
    ASSERT_TRUE(RunTo(Logic::STATE_WAITRESS));
    // The note's hint starts on the first update in WAITRESS. The next one comes only once more
    // than EffectHintTime has passed.
    Update(1);
    EXPECT_EQ(HintsShown(), 1) << "the note's hint is due at once";
    Update(uint64_t(gMiniGameIni.Tavern.EffectHintTime));
    EXPECT_EQ(HintsShown(), 1);
    Update(1);
    EXPECT_EQ(HintsShown(), 2) << "then every EffectHintTime";

    OMiniGameBG* note = Static(OTavernWorld::ROLE_ORDER_NOTE);
    logic->MouseOver({note->position.x + 2, note->position.y + 2}, true);
    // In play, the first hint waits until more than HintTime has passed.
    ASSERT_TRUE(RunTo(Logic::STATE_PLAY, 3));
    harness.particles->Clear();
    Update(uint64_t(gMiniGameIni.Tavern.HintTime));
    EXPECT_EQ(HintsShown(), 0);
    Update(1);
    EXPECT_EQ(HintsShown(), 1);
    // A pick starts the wait again (the view resets it).
    logic->ResetHintTimer(true);
    // ResetHintTimer(true), as the view calls it for a pick, starts the wait again, so a full
    // HintTime passes without a hint.
    harness.particles->Clear();
    Update(uint64_t(gMiniGameIni.Tavern.HintTime));
    EXPECT_EQ(HintsShown(), 0);
}
