/*
 * Runs the gold mine as a state machine that Update steps after the world refreshes. PLAY moves
 * the belt, previews a drag and checks for moves every hint period. A mouse release snaps the
 * dragged line and goes to SETTLE, which removes groups and loops through REFILL and FALLING,
 * rolls an unmatched line back, returns to PLAY or fades the board out under NO_MOVES. The mouse
 * handlers share the drag fields: the first move picks a row or column, and each later move sets
 * that line's speed for one step.
 */
#include "OGoldMineGameLogic.h"

#include "OMiniGameIni.h"
#include "SafeInt.h"

#include <algorithm>
#include <cmath>

void OGoldMineGameLogic::Create() {
    world = std::make_unique<OGoldMineWorld>(kingdom);
    world->Create(unsigned(WINDOWSIZE.x), unsigned(WINDOWSIZE.y));
    // The names are drawn before the stones are created, since GetPlayFieldElement is null before
    // the fill.
    world->data->InitPlayFieldElement();
    for (int row = 0; row < GOLDMINE_LINES; ++row)
        for (int column = 0; column < GOLDMINE_LINES; ++column)
            world->InitPlayFieldElement(
                {float(GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * column),
                 float(GOLDMINE_TOP + GOLDMINE_CELL_SIZE * row)},
                world->data->GetPlayFieldElement(GOLDMINE_LINES * row + column));
    world->SetPlayFieldElements();
    state = STATE_PLAY;
    EndDrag();
    HintCounter = 0;
}

uint64_t OGoldMineGameLogic::HintPeriod() {
    // A HintTime below 1 counts as 1.
    return STEPS_PER_SECOND * uint64_t(std::max(gMiniGameIni.Goldmine.HintTime, 1));
}

void OGoldMineGameLogic::Update() {
    if (!world)
        return;
    world->GameRefresh();
    switch (state) {
    case STATE_PLAY:
        Play();
        break;
    case STATE_SETTLE:
        Settle();
        break;
    case STATE_REFILL:
        // Falling both counts the empty cells and starts their stones; a count of 0 means the
        // board is full.
        if (world->Falling() > 0) {
            state = STATE_FALLING;
        } else {
            world->ClearReset();
            state = STATE_SETTLE;
        }
        break;
    case STATE_FALLING:
        if (world->HowManyFalling() == 0) {
            world->ClearReset();
            state = STATE_SETTLE;
        }
        break;
    case STATE_ROLL_BACK:
        if (!world->RollBack()) {
            world->ClearReset();
            BackToPlay();
        }
        break;
    case STATE_NO_MOVES:
        if (world->WaitingNoMoreMoves()) {
            // The board is rebuilt from the stones still on it, so REFILL fills every other cell.
            world->RefreshBoard();
            state = STATE_REFILL;
            HintCounter = 0;
            world->ClearHintArrow();
        } else {
            RunBelt();
        }
        break;
    default: // leaving asked or asked about: the world only refreshes
        break;
    }
}

void OGoldMineGameLogic::RunBelt() {
    world->CheckStopFall();
    world->CheckEndLine();
    world->CheckOutStone();
}

void OGoldMineGameLogic::Play() {
    RunBelt();
    if (Dragging) {
        HintCounter = 0;
        world->ClearHintArrow();
        // The board is rebuilt from positions, then the dragged line's stones are written to the
        // cells they would snap to, without moving them, so MatchMove animates the groups the drop
        // would make.
        world->RefreshBoard();
        if (DragColumn != -1)
            world->MoveGoValidColumnPos(DragColumn, DragDirection, false);
        else if (DragRow != -1)
            world->MoveGoValidRowPos(DragRow, DragDirection, false);
        world->MatchMove();
        return;
    }
    HintCounter += 1;
    if (HintCounter % HintPeriod() != 0)
        return;
    world->RefreshBoard();
    if (!world->Hint(true)) {
        world->StartNoMoreMoves();
        state = STATE_NO_MOVES;
    }
}

void OGoldMineGameLogic::Settle() {
    world->RefreshBoard();
    if (world->Match() > 0) {
        state = STATE_REFILL;
    } else if (world->InitReset()) {
        state = STATE_ROLL_BACK;
    } else if (world->Hint(false)) {
        BackToPlay();
    } else {
        world->StartNoMoreMoves();
        state = STATE_NO_MOVES;
    }
}

void OGoldMineGameLogic::BackToPlay() {
    state = STATE_PLAY;
    HintCounter = 0;
    world->ClearHintArrow();
}

void OGoldMineGameLogic::EndDrag() {
    Dragging = false;
    DragRow = DragColumn = -1;
    DragDirection = LastDirection = 1;
}

void OGoldMineGameLogic::MouseDown(pos2 p) {
    if (Dragging || !world || !world->CheckPlayFieldPos(p))
        return;
    EndDrag();
    LastMouse = p;
    Dragging = true;
}

void OGoldMineGameLogic::MouseMove(pos2 p) {
    if (!Dragging || !world)
        return;
    if (DragRow == -1 && DragColumn == -1) {
        // In whole pixels.
        const int dx = SafeInt(std::fabs(double(LastMouse.x) - p.x));
        const int dy = SafeInt(std::fabs(double(LastMouse.y) - p.y));
        if (dx > dy) {
            DragRow = world->CalcRow(p);
            world->SetResetElement(DragRow, -1);
        } else if (dy > dx) {
            DragColumn = world->CalcColumn(p);
            world->SetResetElement(-1, DragColumn);
        }
    }
    float moved = 0;
    if (DragColumn != -1) {
        moved = p.y - LastMouse.y;
        // The clamped step is the speed for one step only; OGoldMineGame::Update zeroes it
        // afterwards.
        world->SetColumnSpeed(DragColumn, std::clamp(moved, -MAX_DRAG_STEP, MAX_DRAG_STEP));
    } else if (DragRow != -1) {
        moved = p.x - LastMouse.x;
        world->SetRowSpeed(DragRow, std::clamp(moved, -MAX_DRAG_STEP, MAX_DRAG_STEP));
    } else {
        return;
    }
    LastMouse = p;
    if (moved < 0)
        DragDirection = LastDirection = -1;
    else if (moved > 0)
        DragDirection = LastDirection = 1;
    else
        DragDirection = LastDirection;
}

void OGoldMineGameLogic::MouseUp(pos2 p) {
    if (!Dragging)
        return;
    DropDragged(p);
    EndDrag();
    LastMouse = {0, 0};
    state = STATE_SETTLE;
}

void OGoldMineGameLogic::DropDragged(pos2) {
    if (!world)
        return;
    if (DragColumn != -1)
        world->MoveGoValidColumnPos(DragColumn, DragDirection, true);
    else if (DragRow != -1)
        world->MoveGoValidRowPos(DragRow, DragDirection, true);
}

void OGoldMineGameLogic::StopStones() {
    if (!Dragging || !world)
        return;
    if (DragColumn != -1)
        world->SetColumnSpeed(DragColumn, 0);
    else if (DragRow != -1)
        world->SetRowSpeed(DragRow, 0);
}
