/*
 * Maps a flying ball's screen position onto the grid and chooses where a shot lands. ShotLine and
 * ShotCell turn coordinates into a clamped line and cell. ShotHitsWall tests the side walls and a
 * shifted line's blocked end. LandingCell tries a fixed sequence of empty cells around the ball
 * and the ball it touched. CellBallX and CellBallY go the other way, giving a cell's ball
 * position, which NearestEmpty uses to compare candidates.
 */
#include "WaterMillShot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
bool IsEmpty(const sBallLines& lines, sCellPos p) {
    return OnBallGrid(p.Line, p.Cell) &&
           lines[size_t(p.Line)].Cells[size_t(p.Cell)].Colour == WATER_CELL_EMPTY;
}

// The empty cell among the places whose ball would stand nearest the flying ball.
template <typename Cells>
std::optional<sCellPos> NearestEmpty(const sBallLines& lines, const sShotBall& b,
                                     const Cells& cells) {
    std::optional<sCellPos> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const sCellPos& p : cells) {
        if (!IsEmpty(lines, p))
            continue;
        const double dx = double(CellBallX(lines, p, b.PivotX)) - b.X;
        const double dy = double(CellBallY(p, b.PivotY)) - b.Y;
        // Squared distances keep the same order as real distances, and the strict < keeps the
        // first of any tied cells in the given order.
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}
} // namespace

float ArrowAngleWithin(float degrees, float limitLeft, float limitRight) {
    // limitLeft acts as the upper bound and limitRight as the lower bound. With limits 60 and -60,
    // 75 gives 60, -80 gives -60 and 10 stays 10.
    return degrees > limitLeft ? limitLeft : std::max(limitRight, degrees);
}

int ShotLine(float y) {
    if (!(y >= 0)) // above the grid, or not a number
        return 0;
    return int(std::min(y / float(WATERMILL_LINE_HEIGHT), float(WATERMILL_LINES - 1)));
}

int ShotCell(const sBallLines& lines, int line, float x) {
    const float fromGrid = x - float(WATERMILL_GRID_LEFT);
    if (!(fromGrid >= 0))
        return 0;
    const float limit = float(WATERMILL_CELLS * WATERMILL_CELL_WIDTH + WATERMILL_SHIFTED);
    // x = 430 gives 250 from the grid edge. That is cell 5 on an unshifted line, and (250 - 25) /
    // 50 = cell 4 on a shifted one.
    const int u = int(std::min(fromGrid, limit)) - lines[size_t(line)].Offset;
    return u < 0 ? 0 : std::min(u / WATERMILL_CELL_WIDTH, WATERMILL_CELLS - 1);
}

bool ShotHitsWall(const sBallLines& lines, float x, float y, float pivotX) {
    const int line = ShotLine(y);
    if (x - pivotX <= float(WATERMILL_LEFT_WALL) || x + pivotX >= float(WATERMILL_RIGHT_WALL))
        return true;
    // On a shifted line, cell 8 is blocked, so reaching it counts as hitting a wall.
    return lines[size_t(line)].Offset != 0 && ShotCell(lines, line, x) > WATERMILL_CELLS - 2;
}

std::optional<sCellPos> LandingCell(const sBallLines& lines, const sShotBall& b, bool touched,
                                    float cx, float cy) {
    const int line = ShotLine(b.Y);
    const sCellPos own{line, ShotCell(lines, line, b.X)};
    if (IsEmpty(lines, own))
        return own;
    sCellPos candidate{line + 1, 0};
    if (lines[size_t(line)].Cells[size_t(own.Cell)].Colour == WATER_CELL_BLOCKED)
        candidate = {line, own.Cell - 1};
    else if (line + 1 < WATERMILL_LINES)
        candidate.Cell = ShotCell(lines, line + 1, b.X);
    if (IsEmpty(lines, candidate))
        return candidate;
    const int cl = ShotLine(cy);
    const int cc = ShotCell(lines, cl, cx);
    // The side cell of the touched ball is chosen by which side of that ball's x the shot lies on.
    const sCellPos beside{cl, b.X > cx ? cc + 1 : cc - 1};
    if (IsEmpty(lines, beside))
        return beside;
    if (touched)
        return NearestEmpty(lines, b, BallNeighbours(lines, cl, cc));
    std::vector<sCellPos> top;
    for (int j = 0; j < WATERMILL_CELLS; j++)
        top.push_back({0, j});
    return NearestEmpty(lines, b, top);
}

float CellBallX(const sBallLines& lines, sCellPos cell, float pivotX) {
    // For a shifted line, cell 3 gives 180 + 25 + 150 = 355, plus pivotX.
    return float(WATERMILL_GRID_LEFT + lines[size_t(cell.Line)].Offset +
                 WATERMILL_CELL_WIDTH * cell.Cell) +
           pivotX;
}

float CellBallY(sCellPos cell, float pivotY) {
    return float(WATERMILL_LINE_HEIGHT * cell.Line) + pivotY;
}
