/*
 * Sends the mouse to the gold mine's drag only while the logic is in play. From a press in play to
 * the next release, the help and back buttons take no mouse.
 */
#include "OGoldMineGameView.h"

#include "MiniGameInfo.h"
#include "OGoldMineGameLogic.h"

OGoldMineGameView::OGoldMineGameView(OGoldMineGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_GOLDMINE)), game(logic) {}

void OGoldMineGameView::OnMouseDown(pos2 pos) {
    if (game.state != OGoldMineGameLogic::STATE_PLAY)
        return;
    game.MouseDown(pos);
    // The buttons are taken only after the logic has had a press in play, so a press in any other
    // state leaves them alone.
    ButtonsTakeMouse(false);
}

void OGoldMineGameView::OnMouseMove(pos2 pos) {
    if (game.state == OGoldMineGameLogic::STATE_PLAY)
        game.MouseMove(pos);
}

void OGoldMineGameView::OnMouseUp(pos2 pos) {
    // The buttons come back whatever the state: the press that took them has ended.
    ButtonsTakeMouse(true);
    if (game.state == OGoldMineGameLogic::STATE_PLAY)
        game.MouseUp(pos);
}

void OGoldMineGameView::ButtonsTakeMouse(bool take) {
    helpButton.mouseEnabled = take;
    backButton.mouseEnabled = take;
}
