/*
 * Implements the grid rules on a plain sBallLines array, with no entities involved, so the world
 * and tests can run them on any grid. Resetting the lines and filling the first line both keep the
 * staggering: a shifted line loses its last cell to WATER_CELL_BLOCKED. The two flood fills share
 * one recursive walk that differs only in the flag it sets and the colours it accepts. The rest is
 * arithmetic for the water level and the falling speeds.
 */
#include "WaterMillGrid.h"

#include <algorithm>

const char* const WaterMillBallName[WATER_BALL_COLOURS] = {
    "ball_01.ent", "ball_02.ent", "ball_03.ent", "ball_04.ent",
    "ball_05.ent", "ball_06.ent", "ball_07.ent"};

sBallLines BallLines;

namespace {
constexpr int WATER_MIN = 0;
constexpr int WATER_MAX = 100;

// Both the empty marker -1 and the blocked marker 7 fall outside the ball colours, so neither
// joins a group or counts as hanging.
bool HoldsColour(int colour) {
    return colour != WATER_CELL_EMPTY && colour != WATER_CELL_BLOCKED;
}

// One line's cells with no balls or flags; a shifted line's last cell blocked.
void ResetLine(sBallLine& line, int offset) {
    line.Offset = offset;
    for (sBallCell& cell : line.Cells)
        cell = sBallCell{};
    if (offset == WATERMILL_SHIFTED)
        line.Cells.back().Colour = WATER_CELL_BLOCKED;
}

// The walk both flood fills share: from (line, cell) over every cell that take() accepts and
// whose flag is clear, setting the flag; the number of cells flagged. The diagonal neighbours
// are those of the line the walk stands on.
template <typename Take>
int Walk(sBallLines& lines, int cell, int line, bool sBallCell::*flag, const Take& take) {
    // A cell already flagged stops the walk, so each cell is counted once and the recursion ends
    // on any loop of neighbours. The five recursive calls cover right, left, below, the diagonal
    // below and above. Moving to (d, line - 1) and looping covers the diagonal above.
    int count = 0;
    while (OnBallGrid(line, cell)) {
        sBallCell& here = lines[size_t(line)].Cells[size_t(cell)];
        if (!take(here.Colour) || here.*flag)
            break;
        here.*flag = true;
        const int d = DiagonalCell(lines, line, cell);
        count += 1 + Walk(lines, cell + 1, line, flag, take) +
                 Walk(lines, cell - 1, line, flag, take) + Walk(lines, cell, line + 1, flag, take) +
                 Walk(lines, d, line + 1, flag, take) + Walk(lines, cell, line - 1, flag, take);
        cell = d;
        line--;
    }
    return count;
}
} // namespace

int RandomBallColour(const std::function<int()>& draw) {
    const int r = draw() % WATER_BALL_COLOURS;
    if (r != 0)
        return r;
    // Colour 0 is never returned. A first draw of 14 gives 0, and a second draw of 5 then gives 4
    // + 2 = 6, so colours 4 to 6 come up more often than 1 to 3.
    return WATER_BALL_05 + draw() % 3;
}

void EmptyBallLines(sBallLines& lines) {
    for (size_t l = 0; l < lines.size(); l++)
        ResetLine(lines[l], l % 2 == 1 ? WATERMILL_SHIFTED : 0);
}

void FillFirstBallLine(sBallLines& lines, const std::function<int()>& colour) {
    sBallLine& first = lines[0];
    for (sBallCell& cell : first.Cells)
        cell = sBallCell{colour(), -1, false, false};
    if (lines[1].Offset == 0) {
        first.Offset = WATERMILL_SHIFTED;
        first.Cells.back().Colour = WATER_CELL_BLOCKED;
    } else {
        first.Offset = 0;
    }
}

int DiagonalCell(const sBallLines& lines, int line, int cell) {
    const bool shifted = OnBallGrid(line, 0) && lines[size_t(line)].Offset == WATERMILL_SHIFTED;
    return shifted ? cell + 1 : cell - 1;
}

bool OnBallGrid(int line, int cell) {
    return line >= 0 && line < WATERMILL_LINES && cell >= 0 && cell < WATERMILL_CELLS;
}

std::vector<sCellPos> BallNeighbours(const sBallLines& lines, int line, int cell) {
    const int d = DiagonalCell(lines, line, cell);
    const sCellPos all[] = {{line, cell - 1}, {line, cell + 1}, {line - 1, cell},
                            {line + 1, cell}, {line - 1, d},    {line + 1, d}};
    std::vector<sCellPos> found;
    for (const sCellPos& p : all)
        if (OnBallGrid(p.Line, p.Cell))
            found.push_back(p);
    return found;
}

int MarkBallColour(sBallLines& lines, int cell, int line, int colour) {
    if (!HoldsColour(colour))
        return 0;
    return Walk(lines, cell, line, &sBallCell::Match, [colour](int c) { return c == colour; });
}

void MarkBallFalling(sBallLines& lines, int cell, int line) {
    Walk(lines, cell, line, &sBallCell::Falling, HoldsColour);
}

void MarkHangingBalls(sBallLines& lines) {
    for (int j = 0; j < WATERMILL_CELLS; j++)
        MarkBallFalling(lines, j, 0);
}

bool BallReachedBottom(const sBallLines& lines) {
    const auto& cells = lines[WATERMILL_GAME_OVER_LINE].Cells;
    return std::any_of(cells.begin(), cells.end(),
                       [](const sBallCell& c) { return HoldsColour(c.Colour); });
}

int GroupWaterChange(int total) {
    // Integer division rounds toward zero: -10 gives -3, while +10 stays 10.
    return total < 0 ? total / 3 : total;
}

int ClampWaterLevel(long long level) {
    // The wider type lets a large stock value be clamped before it is narrowed to int.
    return int(std::clamp<long long>(level, WATER_MIN, WATER_MAX));
}

int WaterAfterGameOver(int level) {
    // A level of 50 gives 50 - 16.5 = 33.5, which truncates to 33.
    const float left = float(level) + float(level) * -0.33f;
    return ClampWaterLevel((long long)(left));
}

float GameOverFallSpeed(int line) {
    float v = 1.0f;
    for (int l = 0; l <= line; l++)
        v += 0.5f * float(l);
    return v;
}

int LooseBallFallSpeed(int draw) {
    // draw & 5 keeps only bits 0 and 2, giving 0, 1, 4 or 5.
    return 2 + (draw & 5);
}
