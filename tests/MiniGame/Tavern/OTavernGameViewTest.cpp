// The tavern under the kingdom's game object: entered by its message as the program registers
// it, a pizza made and served with the mouse through the window's event path, its notices (a
// pizza that cannot start, the time run out, the exit question) and help and back in any state.

#include "KRandom.h"
#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OHelpScreen.h"
#include "OProfile.h"
#include "OTavernGame.h"
#include "OUnit.h"
#include "OWorld.h"
#include "RunningMiniGame.h"
#include "TavernWorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;
using Logic = OTavernGameLogic;

// The tavern runs inside the kingdom's game, and input goes through the window's event path.
class TavernGameTest : public testing::Test {
protected:
    TavernGameTest() {
        // A fixed seed makes the random order the same on each run. Three guests waiting, 20 meal
        // and 20 flour at a cost of 1 each let a pizza start.
        KRandom::seed(33);
        gProfile.People.TavernQueueCount = 3;
        gProfile.Resources.Meal = 20;
        gProfile.Resources.Flour = 20;
        gProfile.TavernMealCost = gProfile.TavernFlourCost = 1;
    }

    Logic& GameLogic() { return t.Logic(); }
    OTavernGameView& View() { return t.View(); }
    OTavernWorld& World() { return *t.Logic().world; }
    // Bowls and bells are found by their match value in the world's bowl and unit lists.
    OMiniGameUnit* Bowl(int kind) { return World().ByMatch<OMiniGameUnit>(World().bowls, kind); }
    OMiniGameUnit* Bell(int role) { return World().ByMatch<OMiniGameUnit>(World().units, role); }

    void Click(OMiniGameEntity* entity) { t.Click(entity->position.x, entity->position.y); }
    // Steps the running game until the logic reaches state; returns false after limit steps.
    bool StepTo(int state, int limit = 3000) {
        return t.StepUntil([&] { return GameLogic().state == state; }, limit);
    }
    // Entered, the order taken through a click on the waitress's note, the pizza on the table.
    void EnterAndPlay() {
        // The note is clicked 2 pixels inside its corner. The order is taken at once, and play
        // follows within three steps.
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        ASSERT_TRUE(StepTo(Logic::STATE_WAITRESS));
        OMiniGameBG* note =
            World().ByMatch<OMiniGameBG>(World().statics, OTavernWorld::ROLE_ORDER_NOTE);
        t.Click(note->position.x + 2, note->position.y + 2);
        ASSERT_EQ(GameLogic().state, Logic::STATE_ORDER_TAKEN);
        ASSERT_TRUE(StepTo(Logic::STATE_PLAY, 3));
    }
    // A press inside the current item's bowl.
    pos2 CurrentBowlPoint() {
        // With no current item (index -1), the point returned is off the window, so a press there
        // hits no bowl.
        const int item = World().GetActOrderIdx();
        if (item < 0)
            return {-100, -100};
        const OMiniGameUnit* bowl = Bowl(PizzeriaOrder[size_t(item)].bowlKind);
        // A press 5 pixels inside the bowl's start place picks its item.
        return {bowl->proto->InitPos.x + 5, bowl->proto->InitPos.y + 5};
    }
    pos2 PizzaPoint() {
        const OMiniGameUnit* pizza = Bowl(TAVERN_RAW_PIZZA);
        return {pizza->position.x, pizza->position.y};
    }
    // The current item dragged from its bowl and dropped on the pizza.
    void AddCurrentItem() {
        // A press on the bowl starts a drag, and moving and releasing on the pizza drops the item.
        // The extra Step lets the logic take the dropped item before the next pick.
        const pos2 bowl = CurrentBowlPoint();
        t.Down(bowl);
        ASSERT_TRUE(View().dragMode);
        const pos2 pizza = PizzaPoint();
        t.Move(pizza);
        t.Up(pizza);
        ASSERT_EQ(GameLogic().state, Logic::STATE_ITEM_DROPPED);
        t.Step();
    }
    // Sends the dialog the closed message with value, as a pressed answer would.
    void Answer(int value) { View().dialog->CallGismo(MSG_DIALOG_CLOSED, value); }

    SavedTavernProfile saved;
    // The harness enters the tavern by its id and records the four named script callbacks.
    RunningGameHarness<OTavernGame> t{
        MINIGAME_TAVERN,
        "tavern",
        {"OnMiniGameEnter_Tavern", "OnMiniGameExit_Tavern", "OnPizzaFinished", "OnOneManNoHungry"}};
};

TEST_F(TavernGameTest, MessageTwentyTwoEntersTheTavernWithoutAResourceBar) {
    // The tavern's creator must be registered for the message to make it.
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_TAVERN), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the tavern";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_Tavern"});
    // The view is bound to the game's logic. Its resource bar has no parent, so no bar shows.
    EXPECT_EQ(&View().game, &GameLogic());
    EXPECT_EQ(View().resourceBar.parent, nullptr);
    EXPECT_EQ(GameLogic().state, Logic::STATE_SETUP);
    // One step moves from setup to the walk-in, with no dialog, since the pizza can start.
    t.Step();
    EXPECT_EQ(GameLogic().state, Logic::STATE_WALK_IN);
    EXPECT_EQ(View().dialog, nullptr);
}

TEST_F(TavernGameTest, APizzaThatCannotStartSaysWhyAndAnyAnswerLeavesWithNothingSpent) {
    struct Case {
        int waiting, meal, flour;
        const char* text;
        int answer;
    };
    // Each case fails one check: nobody waiting, too little meal, both short (where meal is
    // reported), and too little flour. Answers 1, 2 and 0 all just leave.
    const Case cases[] = {
        {0, 20, 20, "mg_tavern_nohungryman", 1},
        {3, 1, 20, "mg_tavern_nofood", 2},
        {3, 1, 1, "mg_tavern_nofood", 0},
        {3, 20, 1, "mg_tavern_noflour", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gProfile.People.TavernQueueCount = c.waiting;
        gProfile.Resources.Meal = c.meal;
        gProfile.Resources.Flour = c.flour;
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        // The check runs on the first step and shows the failure dialog at once, pausing the
        // kingdom.
        t.Step();
        ASSERT_NE(View().dialog, nullptr) << "shown at once";
        EXPECT_EQ(View().dialog->props.name, "TavernExit2");
        EXPECT_EQ(View().dialog->props.kind, "Failure");
        EXPECT_FALSE(gProfile.Messages[c.text].empty());
        EXPECT_EQ(View().dialog->props.text, gProfile.Messages[c.text]);
        EXPECT_EQ(GameLogic().state, Logic::STATE_FAILURE_SHOWN);
        EXPECT_TRUE(t.KingdomPaused());
        // The entry callbacks are dropped so that only the exit's callback remains to be checked.
        t.TakeCallbacks();
        Answer(c.answer);
        EXPECT_EQ(t.game->MiniGame(MINIGAME_TAVERN), nullptr);
        EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_Tavern"});
        EXPECT_FALSE(t.KingdomPaused());
        // Nothing is spent, and the queue is left as it was.
        EXPECT_EQ(gProfile.Resources.Meal, c.meal);
        EXPECT_EQ(gProfile.Resources.Flour, c.flour);
        EXPECT_EQ(gProfile.People.TavernQueueCount, c.waiting);
    }
    // A missing text shows its id.
    gProfile.Messages.erase("mg_tavern_noflour");
    // With its text erased, the dialog shows the message id itself.
    t.Enter();
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.text, "mg_tavern_noflour");
}

TEST_F(TavernGameTest, APizzaIsMadeAndServedWithTheMouse) {
    // Three people of the kingdom wait at the tavern (frozen, so that only the feeding changes
    // them).
    std::vector<OUnit*> guests;
    // Real kingdom units fill the queue slots. They are frozen so that only the feeding changes
    // their satiety.
    for (int i = 0; i < 3; i++) {
        OUnit* guest = t.game->logic->world->CreateUnit("man.ent", pos3{100.0f + 20 * i, 300, 0});
        ASSERT_NE(guest, nullptr);
        guest->Freeze(true);
        guest->satiety = 10;
        gProfile.TavernQueueUnits[i] = {ENTITY_UNIT, guest->id};
        guests.push_back(guest);
    }
    EnterAndPlay();
    // Each item of the order is dragged onto the pizza in turn.
    for (int i = 0; i < TAVERN_ORDER_ITEMS; i++) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(AddCurrentItem());
    }
    EXPECT_EQ(GameLogic().state, Logic::STATE_ORDER_COMPLETE);
    // The chef's bell sends the complete pizza to bake, and the waitress's bell serves it once it
    // is baked.
    Click(Bell(OTavernWorld::ROLE_CHEF_BELL));
    EXPECT_TRUE(World().IsBellChiefOn());
    ASSERT_TRUE(StepTo(Logic::STATE_BAKED));
    Click(Bell(OTavernWorld::ROLE_WAITRESS_BELL));
    EXPECT_TRUE(World().IsBellWaitressOn());
    t.TakeCallbacks();
    ASSERT_TRUE(StepTo(Logic::STATE_SERVED));
    // Serving feeds two of the three guests, with one OnOneManNoHungry each. The queue drops from
    // 3 to 1, and 2 meal and 2 flour are spent at a cost of 1 per guest.
    EXPECT_EQ(t.TakeCallbacks(),
              (Texts{"OnPizzaFinished", "OnOneManNoHungry", "OnOneManNoHungry"}));
    EXPECT_EQ(gProfile.People.TavernQueueCount, 1);
    EXPECT_EQ(gProfile.Resources.Meal, 18);
    EXPECT_EQ(gProfile.Resources.Flour, 18);
    // The game fed the kingdom's first two guests through the kingdom it was made with.
    EXPECT_EQ(guests[0]->satiety, 200);
    // The first two slots are fed to 200, while the third guest keeps 10 and stays in slot 2.
    EXPECT_EQ(guests[1]->satiety, 200);
    EXPECT_EQ(guests[2]->satiety, 10);
    EXPECT_EQ(gProfile.TavernQueueUnits[2], (sEntityIdentifier{ENTITY_UNIT, guests[2]->id}));
    // With one guest still waiting, the cycle comes back to the walk-in.
    ASSERT_TRUE(StepTo(Logic::STATE_WALK_IN));
}

TEST_F(TavernGameTest, AMarkStaysOnTheMouseUntilReleasedOnThePizzaBelowTheTopBand) {
    EnterAndPlay();
    const pos2 bowl = CurrentBowlPoint();
    t.Down(bowl);
    // The press puts a mark on the mouse as the dragged entity.
    OMiniGameBG* mark = static_cast<OMiniGameBG*>(View().dragged);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->Dragged);
    // Presses meanwhile take nothing more.
    t.Down(bowl);
    // A second press while dragging keeps the same mark.
    EXPECT_EQ(View().dragged, mark);

    const pos2 pizza = PizzaPoint();
    // The mark follows the mouse. A release 80 pixels right of the pizza does not drop it, and the
    // drag stays on.
    t.Move(pizza.x + 80, pizza.y);
    EXPECT_EQ(mark->position.x, pizza.x + 80);
    t.Up(pizza.x + 80, pizza.y);
    EXPECT_EQ(GameLogic().state, Logic::STATE_PLAY) << "80 pixels away";
    EXPECT_TRUE(View().dragMode);

    t.Move(pizza);
    // A release at DROP_TOP counts as inside the top band and is refused, so the mark stays shown.
    t.Up(pizza.x, OTavernGameView::DROP_TOP);
    EXPECT_EQ(GameLogic().state, Logic::STATE_PLAY) << "released in the top band";
    EXPECT_TRUE(Shown(mark));

    // Not held, the mark still follows the mouse.
    t.Move(pizza.x + 3, pizza.y + 2);
    // After a release the mark still follows the mouse. A release 3 and 2 pixels off the pizza
    // drops it: the drag ends, and the mark is let go and hidden.
    EXPECT_EQ(mark->position.x, pizza.x + 3);
    t.Up(pizza.x + 3, pizza.y + 2);
    EXPECT_EQ(GameLogic().state, Logic::STATE_ITEM_DROPPED);
    EXPECT_FALSE(View().dragMode);
    EXPECT_EQ(View().dragged, nullptr);
    EXPECT_FALSE(mark->Dragged);
    EXPECT_FALSE(Shown(mark));
}

TEST_F(TavernGameTest, TheTimeRunningOutPutsTheMarkAwayAndAnyAnswerStartsANewPizza) {
    EnterAndPlay();
    const pos2 bowl = CurrentBowlPoint();
    t.Down(bowl);
    OMiniGameBG* mark = static_cast<OMiniGameBG*>(View().dragged);
    ASSERT_NE(mark, nullptr);
    // Setting the timer to 0 during a drag makes the next step end the game.
    World().timer = 0;
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "TavernGameOver");
    EXPECT_EQ(View().dialog->props.kind, "Failure");
    EXPECT_EQ(View().dialog->props.text, gProfile.Messages["mg_gameover_tavern"]);
    EXPECT_EQ(GameLogic().state, Logic::STATE_FAILURE_SHOWN);
    EXPECT_TRUE(t.KingdomPaused());
    // The drag is dropped, the mark is hidden, and its ObjectId is cleared to -1.
    EXPECT_FALSE(View().dragMode);
    EXPECT_FALSE(Shown(mark));
    EXPECT_EQ(mark->ObjectId, -1);

    // Answer 2 restarts the game. The dialog closes, the kingdom resumes, and the timer is full at
    // 100. The next step walks in, with the tavern still running.
    Answer(2);
    EXPECT_EQ(View().dialog, nullptr);
    EXPECT_FALSE(t.KingdomPaused());
    EXPECT_EQ(GameLogic().state, Logic::STATE_SETUP);
    EXPECT_EQ(World().timer, 100);
    t.Step();
    EXPECT_EQ(GameLogic().state, Logic::STATE_WALK_IN);
    EXPECT_NE(t.game->MiniGame(MINIGAME_TAVERN), nullptr);
}

TEST_F(TavernGameTest, HelpAndBackWorkInAnyStateAndNoReturnsToIt) {
    t.Enter();
    ASSERT_TRUE(StepTo(Logic::STATE_WAITRESS));
    // Help pauses both the kingdom and the tavern world.
    View().helpButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    ASSERT_NE(View().helpScreen, nullptr);
    EXPECT_TRUE(t.KingdomPaused());
    EXPECT_TRUE(World().IsPaused());
    View().helpScreen->exitButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    // Help closes over several steps, so steps run until it is gone, at most 30.
    t.StepUntil([&] { return !View().helpScreen; }, 30);
    EXPECT_EQ(View().helpScreen, nullptr);
    EXPECT_FALSE(t.KingdomPaused());

    // Back asks to exit; the state changes and the world pauses before the dialog shows.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(GameLogic().state, Logic::STATE_EXIT_ASKED);
    EXPECT_TRUE(World().IsPaused());
    // Releases do nothing while the question comes.
    OMiniGameBG* note =
        World().ByMatch<OMiniGameBG>(World().statics, OTavernWorld::ROLE_ORDER_NOTE);
    // A click on the order note would take the order in WAITRESS, but here it does nothing.
    t.Click(note->position.x + 2, note->position.y + 2);
    EXPECT_EQ(GameLogic().state, Logic::STATE_EXIT_ASKED);
    // The exit dialog comes on the next step.
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "TavernExit");
    EXPECT_EQ(View().dialog->props.kind, "Exit");
    // Answer 2 returns to the state that was current before the question, and the world resumes on
    // the next step.
    Answer(2);
    EXPECT_EQ(GameLogic().state, Logic::STATE_WAITRESS);
    t.Step();
    EXPECT_FALSE(World().IsPaused());

    // Asked again, answer 1 leaves the tavern and fires the exit callback.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    t.TakeCallbacks();
    Answer(1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_TAVERN), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_Tavern"});
}

} // namespace
