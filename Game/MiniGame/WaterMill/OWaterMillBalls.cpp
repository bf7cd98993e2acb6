// The water mill's grid on the world's balls: creating them, moving the lines down, removing
// groups and dropping what hangs loose. The rules on the grid itself are WaterMillGrid's.

#include "KRandom.h"
#include "OEntityProtoRegistry.h"
#include "OWaterMillWorld.h"

#include <algorithm>

namespace {
// A ball slides into its cell at this many pixels per step.
constexpr float SLIDE_SPEED = 3;
// Alpha per step of a ball coming in, and of one going.
constexpr float BLEND_IN = 0.05f;
constexpr float BLEND_OUT = -0.3f;
// How fast the balls of a lost game speed up as they fall.
constexpr float GAME_OVER_GRAVITY = 0.5f;
// The effect of a removed ball, by its MatchID.
constexpr int BURST_EFFECT[WATER_BALL_COLOURS] = {6, 7, 8, 9, 11, 12, 13};

sBallCell& CellAt(int line, int cell) {
    return BallLines[size_t(line)].Cells[size_t(cell)];
}

bool HoldsColour(const sBallCell& cell) {
    return cell.Colour != WATER_CELL_EMPTY && cell.Colour != WATER_CELL_BLOCKED;
}

float PivotY(const OMiniGameBG* ball) {
    return ball->proto ? ball->proto->Pivot.y : 0;
}

// Sends a ball sliding down to its place in a line.
void SlideTo(OMiniGameBG* ball, int line) {
    ball->Tag6 = int(ball->position.x);
    ball->StopY = float(WATERMILL_LINE_HEIGHT * line) + PivotY(ball);
    ball->MoveSpeedY = SLIDE_SPEED;
}
} // namespace

OMiniGameBG* OWaterMillWorld::Ball(int handle) {
    ODim<OEntity*>& list = List(balls);
    return handle >= 0 && list.IsValid(handle) ? static_cast<OMiniGameBG*>(list[handle]) : nullptr;
}

OMiniGameBG* OWaterMillWorld::TakeBall(sBallCell& cell) {
    OMiniGameBG* ball = Ball(cell.Ball);
    cell = sBallCell{};
    return ball;
}

void OWaterMillWorld::DropBall(OMiniGameBG* ball) {
    if (!ball)
        return;
    ball->FallSpeed = float(LooseBallFallSpeed(KRandom::next()));
    ball->BlendSpeed = BLEND_OUT;
}

void OWaterMillWorld::InitPlayFieldBall(int offset, int line, int cell, eWaterBallType colour) {
    if (!OnBallGrid(line, cell) || colour < 0 || colour >= WATER_BALL_COLOURS)
        return;
    auto* ball = MakeBG(WaterMillBallName[colour]);
    if (!ball)
        return;
    if (Ball(ball->id) != ball) {
        // The file makes no ball: a picture no cell may hold.
        ball->Delete();
        return;
    }
    ball->SpeedX = ball->SpeedY = 0;
    ball->TravelState = BALL_RESTING;
    CellAt(line, cell).Ball = ball->id;
    const float pivotX = ball->proto->Pivot.x;
    const float x = float(WATERMILL_GRID_LEFT + offset + WATERMILL_CELL_WIDTH * cell) + pivotX;
    ball->SetPos({x, 0});
    SlideTo(ball, line);
    ball->position.y = ball->StopY - float(ball->proto->picture.GetHeight());
    ball->BlendSpeed = BLEND_IN;
}

void OWaterMillWorld::InitFirstLine() {
    const sBallLine& line = BallLines[0];
    for (int j = 0; j < WATERMILL_CELLS; j++) {
        const int colour = line.Cells[size_t(j)].Colour;
        if (colour >= 0 && colour < WATER_BALL_COLOURS)
            InitPlayFieldBall(line.Offset, 0, j, eWaterBallType(colour));
    }
}

void OWaterMillWorld::StepDown() {
    // The last line has no line below it: its balls drop.
    for (const sBallCell& cell : BallLines[WATERMILL_LINES - 1].Cells)
        DropBall(Ball(cell.Ball));
    for (int l = WATERMILL_LINES - 1; l >= 1; l--) {
        BallLines[size_t(l)] = BallLines[size_t(l - 1)];
        for (const sBallCell& cell : BallLines[size_t(l)].Cells)
            if (OMiniGameBG* ball = Ball(cell.Ball))
                SlideTo(ball, l);
    }
}

bool OWaterMillWorld::FirstLineIsMoving() {
    for (const sBallCell& cell : BallLines[0].Cells)
        if (OMiniGameBG* ball = Ball(cell.Ball); ball && ball->MoveSpeedY != 0)
            return true;
    return false;
}

bool OWaterMillWorld::IsGameOver() const {
    return BallReachedBottom(BallLines);
}

int OWaterMillWorld::Mark(int cell, int line, eWaterBallType colour) {
    return MarkBallColour(BallLines, cell, line, colour);
}

void OWaterMillWorld::MarkFallingFlag(int cell, int line) {
    MarkBallFalling(BallLines, cell, line);
}

void OWaterMillWorld::Matching(int cell, int line, eWaterBallType colour) {
    const int group = Mark(cell, line, colour);
    if (group < 3) {
        for (sBallLine& l : BallLines)
            for (sBallCell& c : l.Cells)
                c.Match = false;
        sounds.StartSound(WATERMILL_SOUND_KNOCK);
        return;
    }
    const int burst = group == 3   ? WATERMILL_SOUND_BURST_THREE
                      : group == 4 ? WATERMILL_SOUND_BURST_FOUR
                                   : WATERMILL_SOUND_BURST_MORE;
    long long total = 0;
    for (sBallLine& l : BallLines)
        for (sBallCell& c : l.Cells) {
            if (!c.Match)
                continue;
            // A flagged cell without a ball keeps its colour, but not the flag.
            c.Match = false;
            OMiniGameBG* ball = Ball(c.Ball);
            int matchId = -1;
            if (ball) {
                c = sBallCell{};
                total += ball->proto->Score;
                ball->BlendSpeed = BLEND_OUT;
                matchId = ball->proto->MatchID;
                if (matchId >= 0 && matchId < WATER_BALL_COLOURS)
                    effects.StartEffect(BURST_EFFECT[matchId], PARTICLE_GROUP_MINIGAME_1,
                                        {ball->position.x, ball->position.y});
            }
            sounds.StartSound(matchId >= 1 && matchId <= 3 ? WATERMILL_SOUND_STICK : burst);
        }
    // Beyond a thousand either way the well is full or empty all the same.
    const int change = GroupWaterChange(int(std::clamp(total, -1000LL, 1000LL)));
    WaterLevel = ClampWaterLevel(WaterLevel + change);
    kingdom.SetWater(WaterLevel);
}

void OWaterMillWorld::Fallen() {
    MarkHangingBalls(BallLines);
    for (sBallLine& line : BallLines)
        for (sBallCell& cell : line.Cells) {
            if (HoldsColour(cell) && !cell.Falling)
                DropBall(TakeBall(cell));
            cell.Falling = false;
        }
}

void OWaterMillWorld::AllFalling() {
    WaterLevel = WaterAfterGameOver(ClampWaterLevel(WaterLevel));
    kingdom.SetWater(WaterLevel);
    for (int l = 0; l < WATERMILL_LINES; l++)
        for (sBallCell& cell : BallLines[size_t(l)].Cells) {
            OMiniGameBG* ball = Ball(cell.Ball);
            if (!ball)
                continue;
            cell = sBallCell{};
            ball->SpeedY = GameOverFallSpeed(l);
            ball->Gravity = GAME_OVER_GRAVITY;
        }
    if (OMiniGameBG* flying = First<OMiniGameBG>(balls, [](OMiniGameBG* ball) {
            return ball->TravelState == BALL_FLYING && !ball->frozen;
        }))
        flying->Delete();
    sounds.StartSound(WATERMILL_SOUND_GAME_OVER);
}

bool OWaterMillWorld::PlayfieldIsEmpty() {
    return First<OMiniGameBG>(balls, [](OMiniGameBG* ball) { return !ball->frozen; }) != nullptr;
}
