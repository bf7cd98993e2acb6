/*
 * Turns the mouse into grain drags for the wind mill. A press picks the nearest grain on the line
 * and marks it Dragged. Moves carry it and light targets during play. A release hands it to the
 * world, which pays or recycles, and the view deletes it only when the world took it.
 */
#include "OWindMillGameView.h"

#include "MiniGameInfo.h"
#include "OMiniGameBG.h"
#include "OWindMillGameLogic.h"

OWindMillGameView::OWindMillGameView(OWindMillGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_WINDMILL)), game(logic) {}

void OWindMillGameView::OnMouseDown(pos2 pos) {
    // No state test: a grain may be picked up in any state.
    if (dragMode || !game.world)
        return;
    // GetNearestProduction also plays the pick-up sound; on a miss dragged is set to null and no
    // drag starts.
    OMiniGameBG* grain = game.world->GetNearestProduction(pos);
    dragged = grain;
    if (grain) {
        grain->Dragged = true;
        dragMode = true;
    }
}

void OWindMillGameView::OnMouseMove(pos2 pos) {
    OMiniGameBG* grain = DraggedPicture();
    if (game.state == OWindMillGameLogic::STATE_PLAY && grain) {
        grain->SetPos(pos);
        // With false the world only lights a slot or the recycler; nothing is paid or taken while
        // moving.
        game.world->DraggedMouseOver(grain, false);
    } else if (game.state == OWindMillGameLogic::STATE_GAME_OVER && dragMode) {
        // Once the game is lost, the first move with a grain held deletes it, so it cannot stay on
        // the mouse.
        DeleteDragged();
    }
}

void OWindMillGameView::OnMouseUp(pos2 pos) {
    OMiniGameBG* grain = DraggedPicture();
    // Only a true answer from DraggedMouseOver with drop set means the slot or recycler took the
    // grain. That call has already paid or recycled, so the grain must go here, or it would be
    // counted again on the next release.
    if (game.state != OWindMillGameLogic::STATE_PLAY || !dragMode || !grain || pos.y <= DROP_TOP ||
        !game.world->DraggedMouseOver(grain, true))
        return; // still held
    // It went into a slot or the recycler.
    grain->Delete();
    // Clearing both fields lets the next press pick a new grain.
    dragged = nullptr;
    dragMode = false;
}

void OWindMillGameView::ClearDragMode() {
    if (dragMode && dragged)
        DeleteDragged();
}

void OWindMillGameView::RenderGame() {
    if (game.state == OWindMillGameLogic::STATE_FAILURE_SHOWN ||
        game.state == OWindMillGameLogic::STATE_EXIT_SHOWN)
        ClearDragMode();
}
