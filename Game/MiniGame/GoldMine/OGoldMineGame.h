#pragma once
// The gold mine as the kingdom's game object enters it (messages 18 and 19). After each step,
// the view's included, the dragged line stops: it moves only by the next mouse event.

#include "OGoldMineGameLogic.h"
#include "OGoldMineGameView.h"
#include "OMiniGame.h"

class OGoldMineGame : public OMiniGameOf<OGoldMineGameLogic, OGoldMineGameView> {
public:
    using OMiniGameOf::OMiniGameOf;

    bool Update() override {
        OMiniGame::Update();
        GameLogic().StopStones();
        return true;
    }
};
