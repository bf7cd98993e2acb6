/*
 * Turns mouse input into drags of products from the conveyor. A press grabs the nearest product
 * not yet placed, or otherwise tries the speed button; moves carry the held product and let the
 * world show targets; a release drops it only when the world accepts the target. The drag lives in
 * dragMode and dragged, and input acts only while the logic's state is STATE_PLAY.
 */
#include "OFarmGameView.h"

#include "MiniGameInfo.h"
#include "OFarmGameLogic.h"
#include "OMiniGameBG.h"

OFarmGameView::OFarmGameView(OFarmGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_FARM)), game(logic) {}

void OFarmGameView::OnMouseDown(pos2 pos) {
    // A press while a drag is active is ignored, so the held product stays on the mouse.
    if (game.state != OFarmGameLogic::STATE_PLAY || dragMode)
        return;
    OMiniGameBG* product = game.world->GetNearestProduction(pos);
    if (product && !product->Placed) {
        dragged = product;
        product->Dragged = true;
        dragMode = true;
    } else {
        // A product lying in a crate is never held.
        dragged = nullptr;
        // ButtonOn does its own distance test, so a press anywhere off a free product reaches it.
        game.world->ButtonOn(pos);
    }
}

void OFarmGameView::OnMouseMove(pos2 pos) {
    OMiniGameBG* product = DraggedPicture();
    if (game.state == OFarmGameLogic::STATE_PLAY && product) {
        product->SetPos(pos);
        // The second argument is false while moving and true on release, where a true result ends
        // the drag.
        game.world->DraggedMouseOver(product, false);
    } else if (game.state == OFarmGameLogic::STATE_GAME_OVER && dragMode) {
        // Once the game is lost, the first move with a drag still active discards the held
        // product.
        DeleteDragged();
    }
}

void OFarmGameView::OnMouseUp(pos2 pos) {
    if (game.state != OFarmGameLogic::STATE_PLAY)
        return;
    // The button is let go on every release in play, before the drop test, so it lets go even when
    // the product stays held.
    game.world->ButtonOff();
    OMiniGameBG* product = DraggedPicture();
    // Releasing at y 66 or above keeps the product held: 66 fails, 67 passes this test.
    if (!dragMode || !product || pos.y <= DROP_TOP || !game.world->DraggedMouseOver(product, true))
        return; // still held
    product->Dragged = false;
    // A drop the world accepted without setting Placed removes the product.
    if (!product->Placed)
        product->Delete();
    dragged = nullptr;
    dragMode = false;
}

void OFarmGameView::ClearDragMode() {
    // Only a real held product is discarded; the button is released either way.
    if (dragMode && dragged)
        DeleteDragged();
    game.world->ButtonOff();
}

void OFarmGameView::ExitFarm() {
    // Leaving deletes the game, this view included: the last act.
    CallGismo(MSG_EXIT_FARM, 0);
}

void OFarmGameView::RenderGame() {
    // Checked on every render, so the drag ends on the first frame either question is shown.
    if (game.state == OFarmGameLogic::STATE_FAILURE_SHOWN ||
        game.state == OFarmGameLogic::STATE_EXIT_SHOWN)
        ClearDragMode();
}
