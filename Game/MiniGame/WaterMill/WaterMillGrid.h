#pragma once
// The water mill's ball grid: fourteen staggered lines of nine cells hanging from the top of the
// screen, the ball colours, and the rules on the grid that need no world (neighbours, the flood
// fills, the game-over line, the water arithmetic). Cells are 50 pixels wide and lines 43 apart;
// a line shifted by 25 pixels has its last cell blocked.

#include <array>
#include <functional>
#include <vector>

// The ball colours, also the MatchID of the ball prototypes.
enum eWaterBallType : int {
    WATER_BALL_01 = 0,
    WATER_BALL_02 = 1,
    WATER_BALL_03 = 2,
    WATER_BALL_04 = 3,
    WATER_BALL_05 = 4,
    WATER_BALL_06 = 5,
    WATER_BALL_07 = 6,
};
constexpr int WATER_BALL_COLOURS = 7;
// A cell's colour when it holds nothing, and when it can hold nothing (a shifted line's last).
constexpr int WATER_CELL_EMPTY = -1;
constexpr int WATER_CELL_BLOCKED = 7;
// GetBallName's colour for "any colour".
constexpr int WATER_BALL_RANDOM = -2;

constexpr int WATERMILL_LINES = 14;
constexpr int WATERMILL_CELLS = 9;
// The grid's geometry in screen pixels: a cell's picture has its top-left corner at
// (GRID_LEFT + offset + CELL_WIDTH * cell, LINE_HEIGHT * line).
constexpr int WATERMILL_GRID_LEFT = 180;
constexpr int WATERMILL_CELL_WIDTH = 50;
constexpr int WATERMILL_LINE_HEIGHT = 43;
constexpr int WATERMILL_SHIFTED = 25;
// The line a ball must not reach.
constexpr int WATERMILL_GAME_OVER_LINE = 11;

// The entity file of each colour, colour 0 first.
extern const char* const WaterMillBallName[WATER_BALL_COLOURS];

struct sBallCell {
    int Colour = WATER_CELL_EMPTY; // -1 empty, 0 to 6 a ball's colour, 7 blocked
    int Ball = -1;                 // handle of the ball entity in the world's ball list
    bool Match = false;
    bool Falling = false;
};

struct sBallLine {
    int Offset = 0; // 0 or 25
    std::array<sBallCell, WATERMILL_CELLS> Cells{};
};

using sBallLines = std::array<sBallLine, WATERMILL_LINES>;

// The running game's grid. It outlives the world; the logic empties it when a game starts.
extern sBallLines BallLines;

// A colour from a rand()-like draw: draw % 7 when not 0, else 4 + (a second draw) % 3. Colour 0
// is never drawn.
int RandomBallColour(const std::function<int()>& draw);

// Every cell empty without a ball or flags; odd lines shifted by 25 with their cell 8 blocked.
void EmptyBallLines(sBallLines& lines);

// Line 0 gets a colour per cell from colour() and no balls or flags, and the other offset than
// line 1 (cell 8 blocked when shifted).
void FillFirstBallLine(sBallLines& lines, const std::function<int()>& colour);

// The cell of the lines above and below that neighbours (line, cell) besides the one of the same
// number: cell - 1 for an unshifted line, cell + 1 for a shifted one.
int DiagonalCell(const sBallLines& lines, int line, int cell);

struct sCellPos {
    int Line;
    int Cell;
    bool operator==(const sCellPos&) const = default;
};

// The six neighbours of (line, cell), those off the grid left out: left, right, above, below,
// the diagonal above and the diagonal below.
std::vector<sCellPos> BallNeighbours(const sBallLines& lines, int line, int cell);

// True for a place inside the fourteen lines and nine cells.
bool OnBallGrid(int line, int cell);

// Flood fill from (line, cell) over connected cells of colour whose match flag is clear, setting
// it; the number of cells newly flagged (0 for colour -1 or 7).
int MarkBallColour(sBallLines& lines, int cell, int line, int colour);

// The same walk with the falling flag over every cell that holds a colour, whatever it is.
void MarkBallFalling(sBallLines& lines, int cell, int line);

// Flags every cell connected to line 0 as falling: the cells left unflagged hang loose.
void MarkHangingBalls(sBallLines& lines);

// True when some cell of line 11 holds a colour.
bool BallReachedBottom(const sBallLines& lines);

// The water a removed group adds: its total score, or a third of it (toward zero) when negative.
int GroupWaterChange(int total);

// A water level kept within 0 and 100.
int ClampWaterLevel(long long level);

// The water left after a lost game: a third less, in 32-bit floats, truncated and clamped.
int WaterAfterGameOver(int level);

// The speed each line's balls start falling with at a lost game: 1.0 for line 0, then
// growing by half the line's number from line to line (1.5, 2.5, 4.0 ...).
float GameOverFallSpeed(int line);

// A loose ball's falling speed from a rand()-like draw: 2, 3, 6 or 7 pixels per step.
int LooseBallFallSpeed(int draw);
