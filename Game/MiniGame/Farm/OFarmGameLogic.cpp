/*
 * Runs the farm one step at a time. Update moves the lead crate complex through Travel, asks the
 * world for a new product, ends the game when an unfinished crate reaches the terminus, and times
 * a halted conveyor through TimeJam. Create must run before Update or Restart, since both use the
 * world and data it allocates; the destructor deletes both.
 */
#include "OFarmGameLogic.h"

#include "KMiscTools.h"

OFarmGameLogic::~OFarmGameLogic() {
    delete world;
    delete data;
}

void OFarmGameLogic::Create() {
    world = new OFarmWorld(kingdom);
    // Travel's stop point, 400, is the middle of this 800-wide area.
    world->Create(800, 600);
    data = new OFarmGameData;
    jammed = false;
    haltStart = 0;
    state = STATE_PLAY;
    stopCountdown = 0;
}

void OFarmGameLogic::Update() {
    if (state != STATE_PLAY) {
        world->GameRefresh();
        return;
    }
    if (world->IsPaused()) {
        // Nothing moves meanwhile: a jam is timed afresh after the pause.
        jammed = false;
        world->GameRefresh();
        return;
    }
    Travel();
    if (world->PossibleProduction())
        world->CreateProduction();
    if (world->EmptyBoxInTerminus()) {
        // The world is paused as well as the state changed, so its entities stop moving while the
        // next steps only refresh.
        world->SetPause(true);
        state = STATE_GAME_OVER;
    }
    TimeJam();
    world->GameRefresh();
}

void OFarmGameLogic::Travel() {
    float left = 0;
    int width = 0, handle = -1;
    switch (world->GetFirstBoxTravelState(left, width, handle)) {
    case TRAVEL_MOVING_IN:
        // The complex stops once its left edge is at or past the point that centres it: a complex
        // 200 wide stops when left reaches 300 or less.
        if (float(400 - width / 2) >= left) {
            world->SetBoxComplexTravelState(TRAVEL_STOPPED, handle);
            // GetBox gives the sum of the squared sizes of the complex's crates: sizes 1 and 2
            // give 5, so 350 steps.
            stopCountdown = world->GetBox(handle) * STOP_STEPS;
        }
        break;
    case TRAVEL_STOPPED:
        // The pre-decrement means a countdown of 350 lets the complex leave on the 350th stopped
        // step; a countdown of 0 lets it leave on the first.
        if (--stopCountdown < 1)
            world->SetBoxComplexTravelState(TRAVEL_LEAVING, handle);
        break;
    // Reached when no complex is moving in or stopped (GetFirstBoxTravelState returns -1), so a
    // new complex may start.
    default:
        if (world->PossibleBox())
            world->CreateBoxComplex(data->GetBoxComplex(eBoxComplexType(BOX_COMPLEX_ASKED)));
        break;
    }
}

void OFarmGameLogic::TimeJam() {
    // Any step with the line moving resets the jam, so only an unbroken halt is timed.
    if (!world->ProductionLineHalt()) {
        jammed = false;
        return;
    }
    const uint32_t now = KMiscTools::getMilliseconds();
    if (!jammed) {
        jammed = true;
        haltStart = now;
    }
    // Unsigned 32-bit difference: right across the clock's wrap.
    if (uint32_t(now - haltStart) > JAM_MS) {
        world->StartProductionShake();
        state = STATE_GAME_OVER;
    }
}

void OFarmGameLogic::Restart() {
    world->Restart();
    state = STATE_PLAY;
    // The data is reinitialised after the world is rebuilt and play resumed.
    data->Init();
}
