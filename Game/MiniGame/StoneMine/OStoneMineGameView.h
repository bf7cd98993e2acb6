#pragma once
// The stone mine's screen on the mini-games' frame, without a resource bar (the world draws its
// own stone counter): in play the cart follows the mouse and a click launches the ball, except
// on the back and help buttons' circles. Help and back work only in play with the ball on the
// cart and the drawn cursor showing; the exit question is "StoneMineExit". While the kingdom's
// clock is paused the world is paused and the cursor shows.

#include "OMiniGameView.h"

class OStoneMineGameLogic;

class OStoneMineGameView : public OMiniGameView {
public:
    // The buttons' circles: clicks within 40 pixels of their centres are theirs.
    static constexpr pos2 BACK_BUTTON_CENTRE{40, 40}, HELP_BUTTON_CENTRE{761, 36};
    static constexpr float BUTTON_RADIUS = 40;

    explicit OStoneMineGameView(OStoneMineGameLogic& logic);

    void OnMouseMove(pos2 pos) override;
    void OnMouseDown(pos2 pos) override;
    bool ButtonsAllowed() const override;

    OStoneMineGameLogic& game;

protected:
    void RenderGame() override;
};
