#pragma once
// The wind mill's screen on the mini-games' frame: the mouse picks a grain off the conveyor
// (in any state), drags it (its pivot follows the mouse, lighting the slot of its kind or the
// recycler on the way) and drops it into that slot or the recycler, where it goes.
//
// A release above y 67 (over the resource bar) or over no target keeps the grain on the mouse.
// Either question ends the drag when it is shown: a grain held then is lost.

#include "OMiniGameView.h"

class OWindMillGameLogic;

class OWindMillGameView : public OMiniGameView {
public:
    // Releases at or above this height never drop: the resource bar is there.
    static constexpr float DROP_TOP = 66;

    explicit OWindMillGameView(OWindMillGameLogic& logic);

    void OnMouseDown(pos2 pos) override;
    void OnMouseMove(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;
    // Drops a held grain (deleted).
    void ClearDragMode();

    OWindMillGameLogic& game;

protected:
    // The drag ends under either question.
    void RenderGame() override;
};
