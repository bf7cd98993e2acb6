#pragma once
// The farm's screen on the mini-games' frame: the mouse picks a product off the conveyor,
// drags it (its pivot follows the mouse, snapping into the chute's mouth or lighting a matching
// shadow on the way) and drops it into a shadow of its kind or the chute; a press that picks
// nothing presses the speed button and any release in play lets it go.
//
// A release above y 67 (over the resource bar) or over no target keeps the product on the
// mouse. Either question ends the drag when it is shown: a product held then is lost, even when
// the player stays. The exit button leaves the world running until the question shows.

#include "OMiniGameView.h"

class OFarmGameLogic;

class OFarmGameView : public OMiniGameView {
public:
    // Releases at or above this height never drop: the resource bar is there.
    static constexpr float DROP_TOP = 66;

    explicit OFarmGameView(OFarmGameLogic& logic);

    void OnMouseDown(pos2 pos) override;
    void OnMouseMove(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;
    // Drops a held product (deleted) and lets the speed button go.
    void ClearDragMode();
    // Leaves the farm: the farm's exit message.
    virtual void ExitFarm();

    OFarmGameLogic& game;

protected:
    // The drag ends under either question.
    void RenderGame() override;
    void SendExit() override { ExitFarm(); }
};
