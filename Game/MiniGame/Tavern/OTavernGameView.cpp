/*
 * Draws the tavern screen and routes its input on top of the shared mini-game view, reading and
 * writing the logic's state directly. In play, a press takes a mark through the logic's GetNearest
 * and holds it in dragged and dragMode. Moves carry the mark, and a release that drops it near the
 * raw pizza sets the state to an item dropped, which the logic's next Update handles. RenderGame
 * turns the three states that stop a pizza from starting into one notice.
 */
#include "OTavernGameView.h"

#include "MiniGameInfo.h"
#include "OMiniGameBG.h"
#include "OTavernGameLogic.h"

namespace {

// The notice of a pizza that cannot start, and its text by state.
const char* const LEAVE_DIALOG = "TavernExit2";
struct sLeaveText {
    int state;
    const char* textId;
};
// Maps each state that stops a pizza from starting to the text of its notice.
constexpr sLeaveText LEAVE_TEXTS[] = {
    {OTavernGameLogic::STATE_NOBODY, "mg_tavern_nohungryman"},
    {OTavernGameLogic::STATE_NO_MEAL, "mg_tavern_nofood"},
    {OTavernGameLogic::STATE_NO_FLOUR, "mg_tavern_noflour"},
};

} // namespace

OTavernGameView::OTavernGameView(OTavernGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_TAVERN)), game(logic) {}

void OTavernGameView::EndDrag() {
    // The picture's Dragged flag is cleared as well as the view's own drag fields.
    if (OMiniGameBG* mark = DraggedPicture())
        mark->Dragged = false;
    dragged = nullptr;
    dragMode = false;
}

void OTavernGameView::Render() {
    // GameOver puts the dragged mark away and returns true every time, so the drag ends on every
    // frame while the game is over.
    if (game.state == OTavernGameLogic::STATE_GAME_OVER && game.world &&
        game.world->GameOver(DraggedPicture()))
        EndDrag();
    OMiniGameView::Render();
}

void OTavernGameView::RenderGame() {
    for (const sLeaveText& leave : LEAVE_TEXTS) {
        if (game.state != leave.state)
            continue;
        PauseKingdom(true);
        // Switching the state before showing the notice means the loop matches only once, so the
        // notice opens once.
        game.state = OTavernGameLogic::STATE_FAILURE_SHOWN;
        ShowNotice(LEAVE_DIALOG, leave.textId, "Failure");
        return;
    }
}

void OTavernGameView::OnMouseDown(pos2 pos) {
    if (dragMode)
        return;
    if (game.state == OTavernGameLogic::STATE_PLAY) {
        if (OMiniGameBG* mark = game.GetNearest(pos)) {
            mark->Dragged = true;
            dragMode = true;
            dragged = mark;
            // A pick pushes the play hint a full HintTime further away.
            game.ResetHintTimer(true);
        }
    } else if (game.state == OTavernGameLogic::STATE_ORDER_COMPLETE ||
               game.state == OTavernGameLogic::STATE_BAKED) {
        // In these states only ringing a bell matters, so the result is ignored.
        game.GetNearest(pos);
    }
}

void OTavernGameView::OnMouseMove(pos2 pos) {
    if (game.state != OTavernGameLogic::STATE_PLAY)
        return;
    if (OMiniGameBG* mark = DraggedPicture())
        mark->SetPos(pos);
}

void OTavernGameView::OnMouseUp(pos2 pos) {
    OMiniGameBG* mark = DraggedPicture();
    // A release that is not above DROP_TOP or not near the pizza leaves the mark dragging. The
    // release then falls through to MouseOver.
    if (game.state == OTavernGameLogic::STATE_PLAY && dragMode && mark && pos.y > DROP_TOP &&
        game.world->DraggedMouseOver(mark, true)) {
        game.state = OTavernGameLogic::STATE_ITEM_DROPPED;
        EndDrag();
        return;
    }
    // Releases do nothing while the game-over or exit notice is up.
    if (game.state == OTavernGameLogic::STATE_GAME_OVER ||
        game.state == OTavernGameLogic::STATE_EXIT_ASKED)
        return;
    game.MouseOver(pos, true);
}
