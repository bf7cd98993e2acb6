/*
 * Runs the tavern's pizza cycle as a state machine that Update advances by one step per frame,
 * leaving everything visible to the world and the order cursor to the data. Update reads the
 * millisecond clock once and hands that time to the Chef and Baked helpers. Each timed wait stores
 * its start in walkInTime, ovenTime, waitressTime or chefTime and tests it with Passed. The view
 * also changes the shared state, through MouseOver and GetNearest and by writing it directly.
 * Create must run first: Update, MouseOver and GetNearest return early while there is no world.
 */
#include "OTavernGameLogic.h"

#include "KMiscTools.h"
#include "OMiniGameIni.h"

namespace {

// Every timestamp in the logic comes from this clock, so all Passed differences compare like with
// like.
uint32_t Now() {
    return KMiscTools::getMilliseconds();
}

// More than ms have passed since then, by an unsigned difference.
bool Passed(uint32_t now, uint32_t since, uint32_t ms) {
    // The cast keeps the difference unsigned across the clock's wrap. With since = 4294967196 and
    // now = 100 the difference is 200, so a 150 ms wait has passed. The test is strict, so a wait
    // of exactly ms has not yet passed.
    return uint32_t(now - since) > ms;
}

uint32_t Milliseconds(int value) {
    // A negative or zero tuning value becomes a zero wait, which then ends at the next check
    // instead of wrapping to a huge unsigned wait.
    return value > 0 ? uint32_t(value) : 0;
}

} // namespace

OTavernGameLogic::~OTavernGameLogic() {
    // The explicit resets release the world before the data, which is the reverse of the order
    // that the member declarations alone would give.
    world.reset();
    data.reset();
}

void OTavernGameLogic::Create() {
    world = std::make_unique<OTavernWorld>(kingdom);
    world->Create(unsigned(WINDOWSIZE.x), unsigned(WINDOWSIZE.y));
    data = std::make_unique<OTavernGameData>();
    // STATE_SETUP makes the next Update call StartPizza.
    state = STATE_SETUP;
}

void OTavernGameLogic::ResetHintTimer(bool wait) {
    // HintTime comes from the tuning file and is clamped at zero. A true wait pushes the next hint
    // that far away.
    hint.Reset(wait, Now(), Milliseconds(gMiniGameIni.Tavern.HintTime));
}

bool OTavernGameLogic::ShowHint() {
    return hint.Due(Now(), Milliseconds(gMiniGameIni.Tavern.EffectHintTime));
}

void OTavernGameLogic::Hint(int particle) {
    // Hint is called every frame, so the particle appears only when the hint timer says it is due.
    if (ShowHint())
        world->ShowHelpParticle(particle);
}

void OTavernGameLogic::Update() {
    if (!world)
        return;
    // One clock read per step, so every branch of this step compares against the same instant.
    const uint32_t now = Now();
    switch (state) {
    case STATE_SETUP:
        StartPizza();
        break;
    case STATE_WALK_IN:
        // The world reports that no customer is walking once the shown one has passed the window.
        // Recording the time then starts the WAITRESS_COMES_MS wait.
        if (!world->WalkingManOrGirl()) {
            walkInTime = now;
            state = STATE_BEFORE_WAITRESS;
        }
        break;
    case STATE_BEFORE_WAITRESS:
        // Example: with walkInTime 5000, the waitress arrives at the first step where now is 6001
        // or later.
        if (Passed(now, walkInTime, WAITRESS_COMES_MS)) {
            walkInTime = 0;
            world->ArriveWaitress();
            state = STATE_WAITRESS;
            // No wait, so the note hint can show as soon as she stands there.
            ResetHintTimer(false);
        }
        break;
    case STATE_WAITRESS:
        Hint(HINT_NOTE);
        break;
    // This state and STATE_PIZZA_ON_TABLE each last exactly one step: they set up the scene and
    // move on.
    case STATE_ORDER_TAKEN:
        world->ShowWaitress(OTavernWorld::WAITRESS_ORDER_TAKEN);
        world->CreateOrderList();
        world->ShowOrderForm(true);
        state = STATE_PIZZA_ON_TABLE;
        ResetHintTimer(true);
        break;
    case STATE_PIZZA_ON_TABLE:
        world->ShowWaitress(OTavernWorld::WAITRESS_NONE);
        world->MoveRawPizza();
        // The order cursor moves to its first item only after the raw pizza is on the table.
        data->SetOrderListCursor();
        state = STATE_PLAY;
        ResetHintTimer(true);
        break;
    case STATE_PLAY:
        Play();
        break;
    case STATE_ITEM_DROPPED:
        ItemDropped();
        break;
    case STATE_QUESTIONS:
        // A click on a question mark, passed in through MouseOver, moves this state on to
        // STATE_CHEF.
        if (world->IsGameOver())
            state = STATE_GAME_OVER;
        else
            Hint(HINT_QUESTIONS);
        break;
    case STATE_CHEF:
        Chef(now);
        break;
    case STATE_ORDER_COMPLETE:
        // The chef's bell is rung from a press through GetNearest. Once it is ringing, the
        // complete pizza goes to the peel.
        if (world->IsBellChiefOn())
            state = STATE_PEEL;
        else if (world->IsGameOver())
            state = STATE_GAME_OVER;
        else
            Hint(HINT_CHEF_BELL);
        break;
    case STATE_PEEL:
        world->ShowOrderFormTimer(true);
        // PeelMove returns true only after the peel has come back down. The oven then lights and
        // the baking time starts.
        if (world->PeelMove()) {
            world->ShowPizzaOwen(true);
            ovenTime = now;
            state = STATE_BAKING;
        }
        break;
    case STATE_BAKING:
        // The baking length is BakingTime from the tuning file.
        if (Passed(now, ovenTime, Milliseconds(gMiniGameIni.Tavern.BakingTime))) {
            world->ShowPizzaOwen(false);
            ovenTime = 0;
            // SERVE_MS in Baked is counted from here, the end of baking, not from when the
            // waitress's bell is rung.
            waitressTime = now;
            world->BellChefOnOff(false);
            world->ShowBakedPizza(data->GetBakedPizza());
            state = STATE_BAKED;
            ResetHintTimer(false);
        }
        break;
    case STATE_BAKED:
        Baked(now);
        break;
    case STATE_SERVED:
        // Baked resets waitressTime when it serves, so SERVED_MS counts from the serving.
        if (Passed(now, waitressTime, SERVED_MS)) {
            waitressTime = 0;
            state = STATE_CLEAR_TABLE;
        }
        break;
    case STATE_CLEAR_TABLE:
        world->ShowBakedPizza(BAKED_PIZZA_NONE);
        world->ShowWaitress(OTavernWorld::WAITRESS_WITH_PIZZA);
        world->ShowReadyToServe(false);
        world->ShowOrderForm(false);
        state = STATE_WAITRESS_OUT;
        break;
    case STATE_WAITRESS_OUT:
        // WaitressOut is polled every step until she has left.
        if (world->WaitressOut()) {
            // ReInit puts the waitress, the toppings and the raw pizza back and refills the timer,
            // and then SETUP starts the next pizza.
            world->ReInit();
            state = STATE_SETUP;
        }
        break;
    default: // game over, the exit asked, a notice shown: the view acts
        break;
    }
    // The world is refreshed once per update on every path, including the states that do nothing.
    world->GameRefresh();
}

void OTavernGameLogic::StartPizza() {
    data->SetOrderList();
    world->InitPizzeria();
    // EntryState turns the three checks into the next state: either the walk-in, or one of the
    // three states the view turns into a leaving notice.
    state = EntryState(world->HungryMan(), world->EnoughFood(), world->EnoughFlour());
}

void OTavernGameLogic::Play() {
    world->ShowOrderFormTimer(true);
    // This is false only when the order has no current item, which stops the play hint.
    const bool current = world->ShowActOrder();
    if (world->IsGameOver()) {
        state = STATE_GAME_OVER;
    } else if (world->CalcEmptyRawingIng() > 0 && world->IsBellChiefOn()) {
        world->ShowEmptyQuestionMark(true);
        state = STATE_QUESTIONS;
        ResetHintTimer(true);
    } else if (current) {
        Hint(HINT_PLAY);
    }
}

void OTavernGameLogic::ItemDropped() {
    // The current item is ticked before the cursor advances. SetOrderIconOK ignores a negative
    // index.
    world->SetOrderIconOK(world->GetActOrderIdx());
    data->SetOrderListCursor();
    // After the cursor advances, a negative index means every item is done and the order is
    // complete.
    if (world->GetActOrderIdx() >= 0) {
        state = STATE_PLAY;
        ResetHintTimer(true);
    } else {
        state = STATE_ORDER_COMPLETE;
        // With no current item, ShowActOrder hides the cursor.
        world->ShowActOrder();
        ResetHintTimer(false);
    }
}

void OTavernGameLogic::Chef(uint32_t now) {
    // Called once per click: a chef still fading out from the last call comes back for it.
    if (!chefCalled) {
        // MouseOver clears chefCalled on the click, so the first Chef step casts the spell and
        // later steps only wait.
        chefCalled = true;
        world->ShowZezoze(true);
        world->ZezozeSpell();
        world->ShowEmptyQuestionMark(false);
        chefTime = now;
    } else if (Passed(now, chefTime, CHEF_MS)) {
        world->ShowZezoze(false);
        world->BellChefOnOff(false);
        state = STATE_PLAY;
        ResetHintTimer(true);
    }
}

void OTavernGameLogic::Baked(uint32_t now) {
    // Nothing is served until the waitress's bell rings. Game over is checked only while the bell
    // is silent.
    if (!world->IsBellWaitressOn()) {
        if (world->IsGameOver())
            state = STATE_GAME_OVER;
        else
            Hint(HINT_WAITRESS_BELL);
        return;
    }
    // If the bell is rung more than SERVE_MS after baking ended, the pizza is served at once.
    if (!Passed(now, waitressTime, SERVE_MS))
        return;
    world->FeedPeople();
    world->ShowWaitress(OTavernWorld::WAITRESS_ORDER_TAKEN);
    world->BellWaitressOnOff(false);
    world->ShowReadyToServe(true);
    // The clock restarts for the SERVED_MS wait.
    waitressTime = now;
    state = STATE_SERVED;
    ResetHintTimer(true);
}

void OTavernGameLogic::Restart() {
    // Before Create there is no world, so only the state and the hint timer are reset.
    if (world)
        world->ReInit();
    state = STATE_SETUP;
    ResetHintTimer(true);
}

void OTavernGameLogic::MouseOver(pos2 p, bool click) {
    if (!world)
        return;
    // Clicks count only on the note while she waits or on a question mark while they show. In
    // play, the position always goes on to the world.
    if (state == STATE_WAITRESS && click && world->OverWaitressOrder(p))
        state = STATE_ORDER_TAKEN;
    else if (state == STATE_QUESTIONS && click && world->OverQuestionMark(p)) {
        state = STATE_CHEF;
        // Clearing the flag makes Chef's first step cast the spell for this click.
        chefCalled = false;
    } else if (state == STATE_PLAY)
        world->MouseOver(p, click);
}

OMiniGameBG* OTavernGameLogic::GetNearest(pos2 p) {
    if (!world)
        return nullptr;
    // GetNearestBell gives the id of a silent bell within reach, or -1 when there is none.
    switch (world->GetNearestBell(p)) {
    case OTavernWorld::ROLE_CHEF_BELL:
        world->BellChefOnOff(true);
        return nullptr;
    case OTavernWorld::ROLE_WAITRESS_BELL:
        world->BellWaitressOnOff(true);
        return nullptr;
    default:
        world->BellChefOnOff(false);
        world->BellWaitressOnOff(false);
        // A mark can be taken only while the raw pizza is shown on the table.
        return world->PizzaReady() ? world->GetNearestRaw(p) : nullptr;
    }
}
