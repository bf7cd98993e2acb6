#pragma once
// Where a shot ball goes in the water mill's grid: the arrow's angle, the line and cell under a
// point, the walls that turn it back, and the cell it lands in. Pure functions of the grid and the
// positions (entity positions, that is the balls' pivots, in screen pixels).

#include "WaterMillGrid.h"

#include <optional>

// The screen's walls for a flying ball: its left edge at or left of the first, its right edge
// at or right of the second.
constexpr int WATERMILL_LEFT_WALL = 180;
constexpr int WATERMILL_RIGHT_WALL = 618;

// The angle the arrow takes for an aim at degrees (0 up, positive to the left): kept within its
// turning angles, left at limitLeft and right at limitRight.
float ArrowAngleWithin(float degrees, float limitLeft, float limitRight);

// The grid line of a height: y / 43 truncated, within the grid (a ball above line 0 counts as
// in line 0).
int ShotLine(float y);

// The cell of x in a line: (x - 180 truncated - the line's offset) / 50, 0 left of the grid, 8
// at most.
int ShotCell(const sBallLines& lines, int line, float x);

// True when a ball at (x, y) with its pivot pivotX pixels from its left edge turns back: it
// touches a wall, or flies past the end of a shifted line.
bool ShotHitsWall(const sBallLines& lines, float x, float y, float pivotX);

struct sShotBall {
    float X, Y; // the flying ball's position
    float PivotX, PivotY;
};

// The cell a ball at b lands in, or nothing when it finds none and drops like a loose ball.
// touched: whether it touched a resting ball; c: the position of that ball (when it touched
// none, the ball that stands for it). The rules: its own cell when empty; else the cell next
// to it (the one before a blocked cell, else the one below) when empty; else the cell beside c
// on b's side when empty. When these end on a cell that is not empty, it takes the empty cell
// whose ball would stand nearest b among c's six neighbours (among line 0's cells when it
// touched nothing). The cell returned is always an empty cell of the grid.
std::optional<sCellPos> LandingCell(const sBallLines& lines, const sShotBall& b, bool touched,
                                    float cx, float cy);

// Where a ball of pivot (pivotX, pivotY) stands in a cell.
float CellBallX(const sBallLines& lines, sCellPos cell, float pivotX);
float CellBallY(sCellPos cell, float pivotY);
