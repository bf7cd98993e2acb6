/*
 * Passes mouse moves and presses on to the logic's MouseOver, which aims or shoots only during
 * play.
 */
#include "OWaterMillGameView.h"

#include "MiniGameInfo.h"
#include "OWaterMillGameLogic.h"

OWaterMillGameView::OWaterMillGameView(OWaterMillGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_WATERMILL)), game(logic) {}

void OWaterMillGameView::OnMouseMove(pos2 pos) {
    game.MouseOver(pos, false);
}

void OWaterMillGameView::OnMouseDown(pos2 pos) {
    game.MouseOver(pos, true);
}
