// The gold mine's board operations: stones into cells, sliding and snapping lines, the roll
// back, groups and their removal, falling and refilling, and the hint arrows.

#include "IRunningGame.h"
#include "KRandom.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OGoldMineWorld.h"
#include "SafeInt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// Where the stones fly when they leave the board: gold to the furnace's half of the belt,
// worthless stones to the heap's.
constexpr int BELT_Y = 478;
// Gold lands at x 455 and worthless stones at x 140, each plus the generator's draw modulo 180.
constexpr int GOLD_BELT_X = 455, JUNK_BELT_X = 140, BELT_SPREAD = 180;
// A new stone waits this far above the board's first row (9, -60, -129 ...).
constexpr int SPAWN_Y = 9;
// Where the arrows stand: along a row centred on x 367, along a column at y 251.
constexpr int ROW_ARROW_X = 367, COLUMN_ARROW_Y = 251;

// Width or height of the prototype's first sprite frame, used to judge how far a stone overhangs a
// cell; 0 without a prototype or frames.
int FirstFrameSize(const OMiniGameGoldStone* stone, bool width) {
    if (!stone->proto || stone->proto->frames.sprites.empty())
        return 0;
    const OSprite* frame = stone->proto->frames.sprites.front();
    return SafeInt(width ? frame->GetWidth() : frame->GetHeight());
}
} // namespace

// StartFall clears the index and the clip, so stones leaving for the belt stop following a dragged
// line.
bool OGoldMineWorld::Placed(OMiniGameGoldStone* stone) {
    return !stone->IsFrozen() && stone->BoardIndex != -1 && stone->Clipped;
}

// Returns the new stone's id, which is the handle the cells hold, or -1 when nothing usable was
// made.
int OGoldMineWorld::InitPlayFieldElement(pos2 position, const char* name) {
    if (!gEntityProtoRegistry || !name)
        return -1;
    auto desc = gEntityProtoRegistry->CreateDefaultMiniGameGoldStoneDesc(name);
    if (!desc)
        return -1;
    desc->position = {position.x, position.y, 0};
    auto* stone = static_cast<OMiniGameGoldStone*>(CreateEntity(std::move(desc)));
    if (!stone)
        return -1;
    if (stone->id == -1) { // a prototype of another collection: not a stone of this board
        stone->Delete();
        return -1;
    }
    // A stone spawned above the board gets no index: at y 9 the row is (9 - 78) / 69 = -1.
    const int row = GoldMineLineOf(position.y, GOLDMINE_TOP);
    stone->BoardIndex =
        row >= 0 ? GoldMineLineOf(position.x, GOLDMINE_LEFT) + GOLDMINE_LINES * row : -1;
    stone->WrapLine = -1;
    stone->WrapCount = 0;
    const sRect field{GOLDMINE_LEFT, GOLDMINE_TOP, GOLDMINE_RIGHT, GOLDMINE_BOTTOM};
    stone->SetPlayFieldCut(&field);
    stone->Clipped = true;
    return stone->id;
}

void OGoldMineWorld::ClearPlayField() {
    board.Clear();
}

// Each non-falling stone gets its index afresh from where it stands; a falling one keeps the
// target cell StoneMove gave it.
void OGoldMineWorld::SetPlayFieldElementIdx() {
    board.Clear();
    Each<OMiniGameGoldStone>(stones, [](OMiniGameGoldStone* stone) {
        if (stone->FallTargetY == -1)
            stone->BoardIndex = -1;
    });
    Each<OMiniGameGoldStone>(stones, [](OMiniGameGoldStone* stone) {
        if (stone->IsFrozen() || !stone->Clipped || stone->FallTargetY != -1)
            return;
        // Truncation puts a stone up to 68 pixels left of the board in column 0: x 160 gives -34 /
        // 69 = 0.
        stone->BoardIndex = GoldMineLineOf(stone->position.x, GOLDMINE_LEFT) +
                            GOLDMINE_LINES * GoldMineLineOf(stone->position.y, GOLDMINE_TOP);
    });
}

// A later stone with the same index overwrites an earlier one; cells that no stone claims stay
// empty from the clear.
void OGoldMineWorld::SetPlayFieldElements() {
    Each<OMiniGameGoldStone>(stones, [this](OMiniGameGoldStone* stone) {
        if (!stone->Clipped || stone->BoardIndex < 0 || stone->BoardIndex >= GOLDMINE_CELLS)
            return;
        board.Cells[stone->BoardIndex] = {Kind(stone), stone->id, false};
    });
}

void OGoldMineWorld::RefreshBoard() {
    ClearPlayField();
    SetPlayFieldElementIdx();
    SetPlayFieldElements();
}

// Half-open: x 194 to 607 and y 78 to 491.
bool OGoldMineWorld::CheckPlayFieldPos(pos2 p) const {
    return p.x >= GOLDMINE_LEFT && p.x < GOLDMINE_RIGHT && p.y >= GOLDMINE_TOP &&
           p.y < GOLDMINE_BOTTOM;
}

// The row is read from each stone's position, not from the board, so it holds while the row is
// mid-slide.
void OGoldMineWorld::SetRowSpeed(int row, float speed) {
    Each<OMiniGameGoldStone>(stones, [&](OMiniGameGoldStone* stone) {
        if (Placed(stone) && GoldMineLineOf(stone->position.y, GOLDMINE_TOP) == row)
            stone->SpeedX = speed;
    });
}

void OGoldMineWorld::SetColumnSpeed(int column, float speed) {
    Each<OMiniGameGoldStone>(stones, [&](OMiniGameGoldStone* stone) {
        if (Placed(stone) && GoldMineLineOf(stone->position.x, GOLDMINE_LEFT) == column)
            stone->SpeedY = speed;
    });
}

void OGoldMineWorld::CalcRowPos(OMiniGameGoldStone* stone, int& column, int dir) {
    column = GoldMineSnapLine(stone->position.x, FirstFrameSize(stone, true), GOLDMINE_LEFT, dir);
}

void OGoldMineWorld::CalcColumnPos(OMiniGameGoldStone* stone, int& row, int dir) {
    row = GoldMineSnapLine(stone->position.y, FirstFrameSize(stone, false), GOLDMINE_TOP, dir);
}

// With snap false only the cells change, which is the drag preview; with snap true each stone is
// also put on its cell and stopped.
void OGoldMineWorld::MoveGoValidRowPos(int row, int dir, bool snap) {
    Each<OMiniGameGoldStone>(stones, [&](OMiniGameGoldStone* stone) {
        if (!Placed(stone) || GoldMineLineOf(stone->position.y, GOLDMINE_TOP) != row)
            return;
        int column = 0;
        CalcRowPos(stone, column, dir);
        if (sGoldMineCell* cell = board.At(row, column))
            *cell = {Kind(stone), stone->id, false};
        if (!snap)
            return;
        // Only the reference stone counts its wrap, and only once: leaving column 0 leftwards into
        // column 5 gives WrapCount -1, which makes Reset roll the row back rightwards.
        if (stone->WrapLine == 0 && dir == -1 && column == GOLDMINE_LINES - 1 &&
            stone->WrapCount == 0)
            stone->WrapCount = -1; // in the last column by sticking out on the left
        stone->position.x = float(GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * column);
        stone->SpeedX = 0;
    });
}

void OGoldMineWorld::MoveGoValidColumnPos(int column, int dir, bool snap) {
    Each<OMiniGameGoldStone>(stones, [&](OMiniGameGoldStone* stone) {
        if (!Placed(stone) || GoldMineLineOf(stone->position.x, GOLDMINE_LEFT) != column)
            return;
        int row = 0;
        CalcColumnPos(stone, row, dir);
        if (sGoldMineCell* cell = board.At(row, column))
            *cell = {Kind(stone), stone->id, false};
        if (!snap)
            return;
        if (stone->WrapLine == 1 && dir == -1 && row == GOLDMINE_LINES - 1 && stone->WrapCount == 0)
            stone->WrapCount = -1;
        stone->position.y = float(GOLDMINE_TOP + GOLDMINE_CELL_SIZE * row);
        stone->SpeedY = 0;
    });
}

// Makes the stone in the line's first cell the reference that Reset rolls the line back by; a pair
// naming no single line, such as both -1, does nothing.
void OGoldMineWorld::SetResetElement(int row, int column) {
    const bool isRow = column == -1 && row >= 0 && row < GOLDMINE_LINES;
    const bool isColumn = row == -1 && column >= 0 && column < GOLDMINE_LINES;
    if (!isRow && !isColumn)
        return;
    const sGoldMineCell* cell = isRow ? board.At(row, 0) : board.At(0, column);
    if (OMiniGameGoldStone* stone = Stone(cell->stone)) {
        stone->WrapLine = isRow ? 0 : 1;
        stone->WrapCount = 0;
    }
}

// Works on the line of the first stone carrying a reference, and returns false when there is none.
// Without roll it starts the line moving back and returns true; with roll it returns true until
// the reference snaps to cell 0 with no net wrap, then snaps the whole line and returns false.
bool OGoldMineWorld::Reset(bool roll) {
    OMiniGameGoldStone* reference = nullptr;
    Each<OMiniGameGoldStone>(stones, [&](OMiniGameGoldStone* stone) {
        if (!reference && stone->WrapLine != -1)
            reference = stone;
    });
    if (!reference)
        return false;
    const bool isRow = reference->WrapLine == 0;
    const int line = isRow ? GoldMineLineAt(reference->position.y, GOLDMINE_TOP)
                           : GoldMineLineAt(reference->position.x, GOLDMINE_LEFT);
    if (!roll) {
        // Back against the reference stone's net wraps: to the left (up) when it has none.
        const float speed = reference->WrapCount < 0 ? ROLLBACK_SPEED : -ROLLBACK_SPEED;
        if (isRow)
            SetRowSpeed(line, speed);
        else
            SetColumnSpeed(line, speed);
        return true;
    }
    // A speed of 0 counts as moving up or left.
    const int dir = (isRow ? reference->SpeedX : reference->SpeedY) > 0 ? 1 : -1;
    int at = 0;
    if (isRow)
        CalcRowPos(reference, at, dir);
    else
        CalcColumnPos(reference, at, dir);
    if (at != 0 || reference->WrapCount != 0)
        return true;
    if (isRow)
        MoveGoValidRowPos(line, dir, true);
    else
        MoveGoValidColumnPos(line, dir, true);
    return false;
}

bool OGoldMineWorld::InitReset() {
    return Reset(false);
}

bool OGoldMineWorld::RollBack() {
    return Reset(true);
}

// Without a reference the next InitReset returns false, so a line that matched is not rolled back.
void OGoldMineWorld::ClearReset() {
    Each<OMiniGameGoldStone>(stones, [](OMiniGameGoldStone* stone) {
        stone->WrapLine = -1;
        stone->WrapCount = 0;
    });
}

// Animates exactly the stones of groups of three or more on the board as it stands, without
// restarting one already playing.
void OGoldMineWorld::MatchMove() {
    GoldMineMarkGroups(board);
    for (const sGoldMineCell& cell : board.Cells) {
        OMiniGameGoldStone* stone = Stone(cell.stone);
        if (!stone)
            continue;
        if (cell.mark && !stone->PlayingAnimation()) {
            stone->StartAnimation();
            stone->FrameStep = 0.3f;
        } else if (!cell.mark) {
            stone->StopAnimation();
            stone->FrameStep = 0;
        }
    }
}

// Groups of one or two are unmarked at once; removed cells turn kind 0 and are skipped. removed
// carries across groups, so after a first group of three every stone of a second group pays twice
// its score.
int OGoldMineWorld::Match() {
    board.ClearMarks();
    int removed = 0;
    for (int row = 0; row < GOLDMINE_LINES; ++row)
        for (int column = 0; column < GOLDMINE_LINES; ++column) {
            const int kind = board.At(row, column)->kind;
            if (kind == 0)
                continue;
            if (Mark(column, row, unsigned(kind)) <= 2)
                board.ClearMarks();
            else
                RemoveMarkedGroup(removed);
        }
    return removed;
}

// One gold sound and OnGoldMatch event for the group's first paying stone, and one belt sound for
// its first worthless one.
void OGoldMineWorld::RemoveMarkedGroup(int& removed) {
    bool goldSound = false, junkSound = false;
    for (int cell = 0; cell < GOLDMINE_CELLS; ++cell) {
        if (!board.Cells[cell].mark)
            continue;
        const OMiniGameGoldStone* stone = Stone(board.Cells[cell].stone);
        const int score = stone ? Score(stone) : 0;
        if (!goldSound && score > 0) {
            StartMatchSound(score);
            if (gRunningGame)
                gRunningGame->CallEventFunction("OnGoldMatch");
            goldSound = true;
        } else if (!junkSound && score == 0) {
            StartMatchSound(0);
            junkSound = true;
        }
        // removed grows only after the pay, so it counts the stones before this one; the 64-bit
        // pay is clamped to int.
        if (score > 0)
            AddResource(int(std::min<int64_t>(GoldMineStonePay(score, removed),
                                              std::numeric_limits<int>::max())),
                        false);
        StartFall(cell);
        board.Cells[cell] = sGoldMineCell{};
        removed += 1;
    }
}

// Without index or clip the stone is no longer Placed; the effect starts where it stood.
void OGoldMineWorld::StartFall(int cell) {
    if (cell < 0 || cell >= GOLDMINE_CELLS)
        return;
    OMiniGameGoldStone* stone = Stone(board.Cells[cell].stone);
    if (!stone)
        return;
    stone->BoardIndex = -1;
    stone->Clipped = false;
    const pos2 from{stone->position.x, stone->position.y};
    const bool gold = Score(stone) > 0;
    stone->StopAnimation();
    stone->StartMoveStone((gold ? GOLD_BELT_X : JUNK_BELT_X) + KRandom::next() % BELT_SPREAD,
                          BELT_Y);
    effects.StartEffect(gold ? EFFECT_GOLD_LEAVES : EFFECT_JUNK_LEAVES, PARTICLE_GROUP_MINIGAME_1,
                        from);
}

void OGoldMineWorld::StartMatchSound(int score) {
    if (score > 0)
        sounds.StartSound(SOUND_GOLD);
    else
        sounds.StartSound(SOUND_BELT_FIRST + KRandom::next() % 4);
}

// Bottom up, each empty cell takes the nearest stone above, whose emptied cell is reached later in
// the pass and counted too. A column with rows 4 and 5 empty moves rows 0 to 3 down two, spawns
// stones at y 9 and -60 for rows 1 and 0, and returns 6.
int OGoldMineWorld::Falling() {
    int gaps = 0;
    for (int column = 0; column < GOLDMINE_LINES; ++column) {
        int spawned = 0;
        for (int row = GOLDMINE_LINES - 1; row >= 0; --row)
            if (!Stone(board.At(row, column)->stone)) {
                ++gaps;
                StoneMove(column, row, GOLDMINE_LINES * row + column, spawned);
            }
    }
    return gaps;
}

// Setting BoardIndex to cell keeps a moved stone indexed while it falls; the cell's kind stays 0
// until the board is rebuilt.
void OGoldMineWorld::StoneMove(int column, int row, int cell, int& spawned) {
    sGoldMineCell* target = board.At(row, column);
    if (!target)
        return;
    const int targetX = GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * column;
    const int targetY = GOLDMINE_TOP + GOLDMINE_CELL_SIZE * row;
    for (int above = row - 1; above >= 0; --above) {
        sGoldMineCell* source = board.At(above, column);
        OMiniGameGoldStone* stone = Stone(source->stone);
        if (!stone)
            continue;
        *target = {0, source->stone, false};
        *source = sGoldMineCell{};
        stone->SpeedY = FALL_SPEED;
        stone->FallTargetY = targetY;
        stone->BoardIndex = cell;
        return;
    }
    // A spawned name is the data's plain draw, not kept apart from its neighbours as the first
    // board's names are.
    const int y = SPAWN_Y - GOLDMINE_CELL_SIZE * spawned;
    const int handle =
        InitPlayFieldElement({float(targetX), float(y)}, data ? data->GetStoneName() : nullptr);
    spawned += 1;
    *target = {0, handle, false};
    if (OMiniGameGoldStone* stone = Stone(handle)) {
        stone->SpeedY = FALL_SPEED;
        stone->FallTargetY = targetY;
    }
}

int OGoldMineWorld::HowManyFalling() {
    int falling = 0;
    Each<OMiniGameGoldStone>(
        stones, [&](OMiniGameGoldStone* stone) { falling += stone->FallTargetY != -1; });
    return falling;
}

// show only decides whether the arrow appears, so Settle can test for a move without showing one.
bool OGoldMineWorld::Hint(bool show) {
    sGoldMineHint hint;
    if (!FindGoldMineHint(board, hint))
        return false;
    if (show)
        SetHintArrow(hint.type, hint.line);
    return true;
}

void OGoldMineWorld::SetHintArrow(eHintArrowType type, int line) {
    OMiniGameBG* arrow = nullptr;
    Each<OMiniGameBG>(indicators, [&](OMiniGameBG* bg) {
        if (!arrow && bg->proto && bg->proto->MatchID == type)
            arrow = bg;
    });
    if (!arrow)
        return;
    const bool alongRow = type == HINT_ARROW_LEFT || type == HINT_ARROW_RIGHT;
    arrow->position.x = float(alongRow ? ROW_ARROW_X : GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * line);
    arrow->position.y = float(alongRow ? GOLDMINE_TOP + GOLDMINE_CELL_SIZE * line : COLUMN_ARROW_Y);
    arrow->Freeze(false);
}

// Freezes every arrow with MatchID 1 to 4, the counterpart of SetHintArrow's unfreeze.
void OGoldMineWorld::ClearHintArrow() {
    Each<OMiniGameBG>(indicators, [](OMiniGameBG* bg) {
        if (bg->proto && bg->proto->MatchID >= HINT_ARROW_LEFT &&
            bg->proto->MatchID <= HINT_ARROW_UP)
            bg->Freeze(true);
    });
}
