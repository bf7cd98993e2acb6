#pragma once
// The water mill's screen on the mini-games' frame, without a resource bar: in play the mouse
// aims the arrow and a press shoots. Help and back also work while a lost game's balls fall;
// the exit question is "WaterMillExit".

#include "OMiniGameView.h"

class OWaterMillGameLogic;

class OWaterMillGameView : public OMiniGameView {
public:
    explicit OWaterMillGameView(OWaterMillGameLogic& logic);

    void OnMouseMove(pos2 pos) override;
    void OnMouseDown(pos2 pos) override;

    OWaterMillGameLogic& game;
};
