/*
 * Forwards mouse moves and releases to the saw mill's logic, but only in play: a move is a hover
 * and a release is a click.
 */
#include "OSawMillGameView.h"

#include "MiniGameInfo.h"
#include "OSawMillGameLogic.h"

OSawMillGameView::OSawMillGameView(OSawMillGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_SAWMILL)), game(logic) {}

void OSawMillGameView::OnMouseMove(pos2 pos) {
    if (game.state == OSawMillGameLogic::STATE_PLAY)
        game.MouseOver(pos, false);
}

void OSawMillGameView::OnMouseUp(pos2 pos) {
    if (game.state == OSawMillGameLogic::STATE_PLAY)
        game.MouseOver(pos, true);
}
