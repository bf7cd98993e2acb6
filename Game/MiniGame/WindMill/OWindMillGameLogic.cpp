/*
 * Drives the wind mill's game one step at a time. Create builds the world and the data. Each
 * Update runs the setup once (two sacks at fixed heights) or Play in the play state, then
 * refreshes the world. Play asks the world for new grains and sacks, sends a full sack away once
 * its flour stops pouring, and times a jam through Jammed and HaltStart to end the game.
 */
#include "OWindMillGameLogic.h"

#include "KMiscTools.h"
#include "pos2.h"

void OWindMillGameLogic::Create() {
    world = std::make_unique<OWindMillWorld>(kingdom);
    world->Create(unsigned(WINDOWSIZE.x), unsigned(WINDOWSIZE.y));
    data = std::make_unique<OWindMillGameData>();
    Jammed = false;
    HaltStart = 0;
    state = STATE_SETUP;
}

void OWindMillGameLogic::Update() {
    if (!world)
        return;
    if (state == STATE_SETUP) {
        world->StartBag(SACK_RANGE, FIRST_SACK_Y);
        world->StartBag(SACK_RANGE, SECOND_SACK_Y);
        state = STATE_PLAY;
    } else if (state == STATE_PLAY) {
        Play();
    }
    world->GameRefresh();
}

void OWindMillGameLogic::Play() {
    if (world->IsPaused()) {
        Jammed = false;
        return;
    }
    if (world->PossibleProduction() && world->IsAvailableBag())
        world->CreateProduction(data->GetProductionName(world->GetNextProduction()));
    // Play calls this on every step while the top sack is full, so the shake and BagOut must
    // tolerate repeats.
    if (world->BagIsFull()) {
        world->StartProductionShake();
        if (!world->ActiveFlourEmittingEffect())
            world->BagOut();
    } else if (world->PossibleBag()) {
        world->StartBag(SACK_RANGE, -1);
    } else {
        world->StopVerticalTransport();
    }
    if (!world->ProductionLineHalt()) {
        Jammed = false;
        return;
    }
    // Unsigned difference: right across the clock's wrap.
    const uint32_t now = KMiscTools::getMilliseconds();
    // Only the first jammed step sets HaltStart; later jammed steps keep it, so the measured time
    // grows.
    if (!Jammed) {
        Jammed = true;
        HaltStart = now;
    }
    if (now - HaltStart > LONGEST_JAM_MS) {
        world->StartProductionShake();
        state = STATE_GAME_OVER;
    }
}

void OWindMillGameLogic::Restart() {
    if (world)
        world->Restart();
    Jammed = false;
    state = STATE_PLAY;
}
