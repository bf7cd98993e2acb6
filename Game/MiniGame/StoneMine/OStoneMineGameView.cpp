/*
 * Passes the frame's mouse events to the stone mine logic and sets the frame buttons from the
 * game's state.
 */
#include "OStoneMineGameView.h"

#include "MiniGameInfo.h"
#include "OMainWindow.h"
#include "OStoneMineGameLogic.h"

namespace {

// Strictly inside: a point exactly one radius away is outside. Squared distances are compared, so
// no square root is needed.
bool OnCircle(pos2 pos, pos2 centre, float radius) {
    const float dx = pos.x - centre.x, dy = pos.y - centre.y;
    return dx * dx + dy * dy < radius * radius;
}

} // namespace

OStoneMineGameView::OStoneMineGameView(OStoneMineGameLogic& logic)
    : OMiniGameView(logic, MiniGameInfo(MINIGAME_STONEMINE)), game(logic) {}

void OStoneMineGameView::OnMouseMove(pos2 pos) {
    if (game.state == OMiniGameLogic::STATE_PLAY)
        game.MouseOver(pos, false);
}

void OStoneMineGameView::OnMouseDown(pos2 pos) {
    // Clicks on either button's circle belong to the buttons, so they never launch the ball.
    if (OnCircle(pos, BACK_BUTTON_CENTRE, BUTTON_RADIUS) ||
        OnCircle(pos, HELP_BUTTON_CENTRE, BUTTON_RADIUS))
        return;
    if (game.state == OMiniGameLogic::STATE_PLAY)
        game.MouseOver(pos, true);
}

bool OStoneMineGameView::ButtonsAllowed() const {
    return game.state == OMiniGameLogic::STATE_PLAY && gMainWindow && gMainWindow->IsValidCursor();
}

void OStoneMineGameView::RenderGame() {
    const bool onCart = game.BallState == OStoneMineGameLogic::BALL_ON_CART;
    helpButton.SetEnabled(onCart);
    backButton.SetEnabled(onCart);
    // While the kingdom is paused and the drawn cursor is off, it is turned back on.
    if (KingdomPaused() && gMainWindow && !gMainWindow->IsValidCursor())
        gMainWindow->SetCursor(CURSOR_NORMAL);
}
