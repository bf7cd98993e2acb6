#pragma once
// The gold mine's screen on the mini-games' frame: in play (state 0) the mouse drags the board's
// rows and columns through the logic. From a press in play to the next release the help and
// back buttons take no mouse, so neither can be used in the middle of a drag; the release gives
// them back in any state.

#include "OMiniGameView.h"

class OGoldMineGameLogic;

class OGoldMineGameView : public OMiniGameView {
public:
    explicit OGoldMineGameView(OGoldMineGameLogic& logic);

    void OnMouseDown(pos2 pos) override;
    void OnMouseMove(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;

    OGoldMineGameLogic& game;

private:
    void ButtonsTakeMouse(bool take);
};
