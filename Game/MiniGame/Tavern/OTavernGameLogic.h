#pragma once
// The tavern's pizza cycle, one step at a time. Each pizza starts with a new order and the
// check that someone waits and that meal and flour cover it; then a customer walks past the
// window, the waitress arrives with her note, a click on it shows the order and puts the raw
// pizza on the table, and the player drops each current item's ingredient on it. The chef's
// bell calls Zezoze to refill an empty supply (a click on its question mark) or, once the order
// is complete, sends the pizza into the oven; the waitress's bell serves the baked pizza, which
// feeds the guests, and she walks out with it. The timer bar running out ends the game, which
// starts again with a new order after its notice.
//
// States: the frame's (OMiniGameLogic: -1 the start of a pizza, 0 play, 1, 4, 35, 36) and
//   14 a customer walks past       34 before the waitress comes    16 she waits with her note
//   17 the order taken             18 the raw pizza on the table   19 an item dropped
//   27 question marks shown        28 the chef refills             21 complete: the chef's bell
//   20 the peel to the oven        22 baking                       23 baked: the waitress's bell
//   24 served                      25 the table cleared            26 the waitress walks out
//   37, 38, 39 nobody waits, the meal or the flour short (the view says so and leaves).
// Times are unsigned differences of the millisecond clock, right across its wrap, and run on
// while the world is paused; only the timer bar and the entities stop.

#include "OMiniGameLogic.h"
#include "OTavernGameData.h"
#include "OTavernWorld.h"
#include "TavernRules.h"
#include "pos2.h"

#include <cstdint>
#include <memory>

class OMiniGameBG;

class OTavernGameLogic final : public OMiniGameLogic {
public:
    using OMiniGameLogic::OMiniGameLogic;

    enum eState : int {
        STATE_WALK_IN = TAVERN_STATE_WALK_IN,
        STATE_BEFORE_WAITRESS = 34,
        STATE_WAITRESS = 16,
        STATE_ORDER_TAKEN = 17,
        STATE_PIZZA_ON_TABLE = 18,
        STATE_ITEM_DROPPED = 19,
        STATE_QUESTIONS = 27,
        STATE_CHEF = 28,
        STATE_ORDER_COMPLETE = 21,
        STATE_PEEL = 20,
        STATE_BAKING = 22,
        STATE_BAKED = 23,
        STATE_SERVED = 24,
        STATE_CLEAR_TABLE = 25,
        STATE_WAITRESS_OUT = 26,
        STATE_NOBODY = TAVERN_STATE_NOBODY,
        STATE_NO_MEAL = TAVERN_STATE_NO_MEAL,
        STATE_NO_FLOUR = TAVERN_STATE_NO_FLOUR,
    };
    // Waits of the cycle, in milliseconds: before the waitress comes, of the chef, from baked
    // to served, and of the served pizza on the table.
    static constexpr uint32_t WAITRESS_COMES_MS = 1000;
    static constexpr uint32_t CHEF_MS = 1500;
    static constexpr uint32_t SERVE_MS = 2000;
    static constexpr uint32_t SERVED_MS = 1000;
    // The help particles the hints show.
    enum eHint : int {
        HINT_CHEF_BELL = 3,
        HINT_WAITRESS_BELL = 4,
        HINT_QUESTIONS = 5,
        HINT_NOTE = 6,
        HINT_PLAY = 7,
    };

    // Destroys the world, then the data.
    ~OTavernGameLogic() override;

    // The world (built at 800 x 600) and the data; a pizza starts at the next step.
    void Create() override;
    // One step of the state; the world refreshes once on every path.
    void Update() override;
    // After the game-over notice: the table cleared, a new pizza with a full timer; the bowls
    // and the stack stay as they are.
    void Restart() override;
    OMiniGameWorld* World() override { return world.get(); }

    // A release: on the waitress's note while she waits, on a question mark while they show.
    void MouseOver(pos2 p, bool click);
    // A press: a silent bell under the mouse rings (null); elsewhere both bells stop and, with
    // the raw pizza on the table, the current item's bowl gives its mark (or null).
    OMiniGameBG* GetNearest(pos2 p);
    // True when the hint is due; it then repeats every EffectHintTime.
    bool ShowHint();
    // The hint waits HintTime from now (wait), or is due at the next check.
    void ResetHintTimer(bool wait);

    std::unique_ptr<OTavernWorld> world;
    std::unique_ptr<OTavernGameData> data;
    uint32_t walkInTime = 0, ovenTime = 0, waitressTime = 0, chefTime = 0;
    bool chefCalled = false; // the chef came for the question mark clicked last
    sTavernHint hint;

private:
    void Hint(int particle);
    void StartPizza();
    void Play();
    void ItemDropped();
    void Chef(uint32_t now);
    void Baked(uint32_t now);
};
