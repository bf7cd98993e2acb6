/*
 * Builds the game's logic and then its view on that logic when the gismo is created. Each step
 * runs the logic before the gismo's own update draws the view.
 */
#include "OMiniGame.h"

#include "IMiniGameKingdom.h"
#include "OMiniGameLogic.h"
#include "OMiniGameView.h"

OMiniGame::OMiniGame(IMiniGameKingdom& kingdom) : kingdom(kingdom) {}

// The reference is bound from *owned before the move, and moving only changes the unique_ptr, so
// kingdom stays on the object that ownedKingdom keeps alive.
OMiniGame::OMiniGame(std::unique_ptr<IMiniGameKingdom> owned) : OMiniGame(*owned) {
    ownedKingdom = std::move(owned);
}

OMiniGame::~OMiniGame() {
    logic.reset();
    delete view;
    view = nullptr;
}

void OMiniGame::Create(OGismo* parent) {
    OGismo::Create(parent);
    logic.reset(NewLogic());
    logic->Create();
    view = NewView(*logic);
    view->Create(this);
}

bool OMiniGame::Update() {
    logic->Update();
    OGismo::Update();
    return true;
}

bool OMiniGame::OnGismoCalling(OGismo*, int, int) {
    return false;
}
