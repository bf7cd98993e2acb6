#pragma once
// The saw mill's screen on the mini-games' frame: in play (state 0) a mouse move hovers over
// the board and a release picks the stone under it; a press does nothing, so a stone is taken
// on the release. The frame's help and back buttons, exit question and pause apply as they are.

#include "OMiniGameView.h"

class OSawMillGameLogic;

class OSawMillGameView : public OMiniGameView {
public:
    explicit OSawMillGameView(OSawMillGameLogic& logic);

    void OnMouseMove(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;

    OSawMillGameLogic& game;
};
