#pragma once
// The gold mine's rules, one step at a time, and the drag of a row or a column.
//
// A press on the board starts a drag; the first mouse event whose horizontal and vertical
// distances from the last one differ chooses the line under it (a row for a sideways move, a
// column for an upright one). Every event sets the line's speed to the mouse's movement since
// the one before, at most 50 pixels, and the line moves by it in the next step only (the game
// stops it after each step). The release snaps the line to whole cells and settles the board.
//
// States: the frame's (OMiniGameLogic), and
//   0   play: the belt runs; a drag previews its groups; idle play shows a hint every HintTime
//       seconds, or fades the board out when no move is left (41);
//   9   settle: groups leave (12), else a move without a group rolls back (33), else play;
//   12  refill: the gaps are closed from above (13), none left: settle again;
//   13  the stones fall; once they have landed, settle again;
//   33  the line rolls back to where the drag took it from, then play;
//   41  no move: the faded board and its notice end, then it refills (12).
// The belt runs in states 0 and 41 only: stones that left the board meanwhile wait at the end of
// their curve.

#include "OGoldMineWorld.h"
#include "OMiniGameLogic.h"
#include "pos2.h"

#include <cstdint>
#include <memory>

class OGoldMineGameLogic final : public OMiniGameLogic {
public:
    using OMiniGameLogic::OMiniGameLogic;

    static constexpr int STATE_SETTLE = 9;
    static constexpr int STATE_REFILL = 12;
    static constexpr int STATE_FALLING = 13;
    static constexpr int STATE_ROLL_BACK = 33;
    static constexpr int STATE_NO_MOVES = 41;
    // Steps a second: the hint comes every 50 x HintTime steps of idle play.
    static constexpr uint64_t STEPS_PER_SECOND = 50;
    // The most a line moves in one step of a drag, in pixels.
    static constexpr float MAX_DRAG_STEP = 50;

    // The world (built at 800 x 600) with its first board; play, no drag.
    void Create() override;
    // The world's refresh, then one step of the state.
    void Update() override;
    OMiniGameWorld* World() override { return world.get(); }

    // The drag: a press on the board starts one, moves choose and move its line, the release
    // drops it and settles the board.
    void MouseDown(pos2 p);
    void MouseMove(pos2 p);
    void MouseUp(pos2 p);
    // Snaps the dragged line to whole cells.
    void DropDragged(pos2 p);
    // The dragged line stands still until the next mouse event moves it; the game calls it after
    // every step.
    void StopStones();

    // Steps of idle play between two hints: HintTime seconds, 1 at least.
    static uint64_t HintPeriod();

    std::unique_ptr<OGoldMineWorld> world;
    bool Dragging = false;
    int DragRow = -1, DragColumn = -1; // the dragged line; -1 none chosen yet
    int DragDirection = 1;             // +1 or -1: the last movement along the line
    int LastDirection = 1;
    pos2 LastMouse{0, 0};
    uint64_t HintCounter = 0; // steps of play without a drag

private:
    void Play();
    void Settle();
    // The drag's mouse state back to none.
    void EndDrag();
    // Play again with the hint counted afresh.
    void BackToPlay();
    void RunBelt();
};
