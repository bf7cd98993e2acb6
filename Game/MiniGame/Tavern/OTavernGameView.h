#pragma once
// The tavern's screen on the mini-games' frame, without a resource bar (the world draws its own
// meal and flour counters). In play a press on the current item's bowl takes its mark, which
// stays on the mouse, held or not, until a release below the top band (y above 66) drops it on
// the raw pizza; a press on a silent bell rings it and anywhere else stops both. A release
// takes the waitress's note or a question mark. Help and back work in every state.
//
// Its notices: "TavernGameOver" when the time runs out (the dragged mark is put away; any
// answer starts a new pizza), "TavernExit" for the back button and "TavernExit2" when nobody
// waits or the meal or the flour is short (any answer leaves).

#include "OMiniGameView.h"

class OMiniGameBG;
class OTavernGameLogic;

class OTavernGameView : public OMiniGameView {
public:
    // Releases at or above this height never drop.
    static constexpr float DROP_TOP = 66;

    explicit OTavernGameView(OTavernGameLogic& logic);

    // The dragged mark put away when the time has run out, then the frame's render.
    void Render() override;
    void OnMouseDown(pos2 pos) override;
    void OnMouseMove(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;

    OTavernGameLogic& game;

protected:
    // The notice of a pizza that cannot start.
    void RenderGame() override;

private:
    void EndDrag();
};
