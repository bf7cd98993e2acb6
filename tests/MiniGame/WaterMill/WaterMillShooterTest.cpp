// The water mill's shooter: aiming, the next ball kicked onto the catapult, the shot's flight
// and its landing in the grid.

#include "WaterMillFixture.h"
#include "WaterMillShot.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The sample arrow: 20 x 100 with its top-left corner at (390, 470), so its centre is at
// (400, 520).
constexpr float ARROW_Y = 470;

} // namespace

// Angles are in degrees, positive for a pointer left of the arrow and capped at plus or minus 75.
// Angle is set to 123 before each case so a value left over from the previous case cannot pass.
TEST_F(WaterMillTest, TheArrowPointsAtThePointerWithinItsLimits) {
    struct Case {
        pos2 pointer;
        float angle;
    };
    const Case cases[] = {
        {{600, 420}, -63.2317f}, // 2 pixels right for each pixel above: the wide formula
        {{400, 100}, 0},         {{300, 420}, 44.7319f}, {{450, 320}, -14.0768f},
        {{0, 469}, 75},          {{800, 469}, -75},
    };
    for (const Case& c : cases) {
        Arrow()->Angle = 123;
        world->SetArrowAngle(c.pointer);
        EXPECT_NEAR(Arrow()->Angle, c.angle, 0.001) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(world->GetArrowAngle(), Arrow()->Angle);
    }
    // Level with the arrow's position or below it: no change.
    for (float y : {ARROW_Y, ARROW_Y + 1, 590.0f}) {
        // Angle still holds -75 from the last case above, so these rows rely on that case coming
        // last.
        world->SetArrowAngle({600, y});
        EXPECT_EQ(Arrow()->Angle, -75) << y;
    }
    // Once the arrow is frozen, GetArrowAngle reports 0 whatever Angle holds.
    Arrow()->Freeze(true);
    EXPECT_EQ(world->GetArrowAngle(), 0) << "no arrow: straight up";
}

TEST_F(WaterMillTest, TheFrogKicksTheWaitingBallOntoTheCatapultInTwentySteps) {
    world->CreateBall(WaterMillBallName[6]); // takes water: the frog kicks in silence
    OMiniGameBG* first = Balls(OWaterMillWorld::BALL_WAITING).front();
    // A new waiting ball sits at the top-left 213, 507 plus its 25-pixel pivot. Its Alpha is 0
    // with a BlendSpeed of 0.025, and before any kick nothing is arriving.
    EXPECT_EQ(first->position.x, 213 + 25);
    EXPECT_EQ(first->position.y, 507 + 25);
    EXPECT_EQ(first->Alpha, 0);
    EXPECT_EQ(first->BlendSpeed, 0.025f);
    EXPECT_FALSE(world->BallStateArrive());

    // Colour 6 takes water (score -6 in the sample data), so the plain frog kicks, showing frame
    // 1, and the talking frog stays frozen.
    world->FrogKick();
    EXPECT_FALSE(Frog(OWaterMillWorld::OBJECT_FROG)->frozen);
    EXPECT_TRUE(Frog(OWaterMillWorld::OBJECT_TALKING_FROG)->frozen);
    EXPECT_EQ(Frog(OWaterMillWorld::OBJECT_FROG)->Frame, 1);
    world->CreateBall(WaterMillBallName[1]);
    OMiniGameBG* next = Balls(OWaterMillWorld::BALL_WAITING).back();
    int steps = 0;
    // The kicked ball reaches the catapult at 400, 572 after exactly 20 refreshes. The ball made
    // after the kick keeps its waiting spot all the while.
    for (; steps < 40 && world->BallStateArrive(); steps++) {
        world->GameRefresh();
        EXPECT_EQ(next->position.x, 213 + 25) << "the next one waits";
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(first->TravelState, OWaterMillWorld::BALL_READY);
    EXPECT_EQ(first->position.x, 400);
    EXPECT_EQ(first->position.y, 572);

    // A ball that brings water makes the frog talk.
    SoundsPlayed();
    // This kick sends the colour 1 ball, which brings water. SoundsPlayed was called just before
    // to drain earlier sounds, so the frog's sound must come from these ten steps.
    world->FrogKick();
    OMiniGameUnit* talking = Frog(OWaterMillWorld::OBJECT_TALKING_FROG);
    EXPECT_FALSE(talking->frozen);
    EXPECT_TRUE(Frog(OWaterMillWorld::OBJECT_FROG)->frozen);
    for (int step = 0; step < 10; step++)
        world->GameRefresh();
    const auto sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), int(WATERMILL_SOUND_FROG)), sounds.end());
}

TEST_F(WaterMillTest, TheKickedBallIsTheOneThatWaitedWhateverSlotTheNextOneTakes) {
    // A ball before the waiting one leaves; its slot is free for the next ball by the time it
    // is made.
    world->CreateBall(WaterMillBallName[3]);
    OMiniGameBG* gone = Balls().front();
    world->CreateBall(WaterMillBallName[2]);
    OMiniGameBG* waiting = Balls().back();
    // Deleting the first ball and refreshing frees the lower slot before the next ball is created.
    gone->Delete();
    world->GameRefresh();
    harness.widgets.AdvanceClock(60000);
    world->FrogKick();
    world->CreateBall(WaterMillBallName[5]);
    // The new colour 5 ball now comes first in Balls(), yet the kick must still carry the colour 2
    // ball that was waiting when it was made.
    ASSERT_EQ(Balls().front()->proto->MatchID, 5) << "the next ball took the lower slot";
    for (int step = 0; step < 20; step++)
        world->GameRefresh();
    EXPECT_EQ(waiting->TravelState, OWaterMillWorld::BALL_READY);
    EXPECT_EQ(Balls().front()->TravelState, OWaterMillWorld::BALL_WAITING);
}

TEST_F(WaterMillTest, TheCatapultShootsAlongTheArrow) {
    // Catapult returns false when no ball is on the catapult.
    EXPECT_FALSE(world->Catapult()) << "no ball ready";
    struct Case {
        float angle;
        float scrollX; // the ball prototype's, in pixels
        float speedX, speedY;
    };
    // Angle 0 shoots straight up at 20 a step. A positive angle sends the ball left and a negative
    // one right by the same amount. Y speed does not depend on the prototype's scroll speed, but
    // the X speed at scroll 0 (counted as 1) is double that at scroll 2.
    const Case cases[] = {
        {0, 2, 0, -20},
        {30, 2, -8.75f, -17.6554f},
        {-30, 2, 8.75f, -17.6554f},
        {30, 0, -17.5f, -17.6554f}, // a speed of 0 counts as 1
    };
    for (const Case& c : cases) {
        BallProto(2)->ScrollSpeedX = c.scrollX;
        OMiniGameBG* ball = ReadyBall(2);
        Arrow()->Angle = c.angle;
        // Draining sounds first leaves only the shot's sound for the check below.
        SoundsPlayed();
        ASSERT_TRUE(world->Catapult());
        EXPECT_EQ(ball->TravelState, OWaterMillWorld::BALL_FLYING);
        EXPECT_NEAR(ball->SpeedX, c.speedX, 0.001) << c.angle;
        EXPECT_NEAR(ball->SpeedY, c.speedY, 0.001) << c.angle;
        EXPECT_EQ(SoundsPlayed(), std::vector<int>{WATERMILL_SOUND_SHOT});
        ball->Delete();
    }
}

TEST_F(WaterMillTest, AWallTurnsTheBallBackAndItFliesOn) {
    struct Case {
        float x, speedX;
    };
    // One step from the wall, then into it: its edge at 175 on the left, at 625 on the right.
    for (const Case& c : {Case{210, -10}, Case{590, 10}}) {
        // Left case traced: at 210 moving -10, the first check finds no wall. The refresh moves
        // the ball to 200, edge 175, and the next check reverses SpeedX to 10. The following
        // refresh brings it back to 210 at y 300 - 20 - 20 = 260, where SpeedX stays reversed.
        OMiniGameBG* ball = ReadyBall(2);
        ball->TravelState = OWaterMillWorld::BALL_FLYING;
        ball->SetPos({c.x, 300});
        ball->SpeedX = c.speedX;
        ball->SpeedY = -20;
        EXPECT_FALSE(world->CollisionDetection());
        EXPECT_EQ(ball->SpeedX, c.speedX) << c.x;
        world->GameRefresh();
        EXPECT_FALSE(world->CollisionDetection());
        EXPECT_EQ(ball->SpeedX, -c.speedX) << c.x;
        EXPECT_EQ(ball->SpeedY, -20);
        world->GameRefresh();
        EXPECT_EQ(ball->position.x, c.x);
        EXPECT_EQ(ball->position.y, 260);
        EXPECT_FALSE(world->CollisionDetection());
        EXPECT_EQ(ball->SpeedX, -c.speedX) << "clear of the wall";
        ball->Delete();
    }
}

TEST_F(WaterMillTest, AShotBallLandsInTheGridAndIsMatched) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        int colour;
        pos2 at;
        sCellPos cell;
        int water;
    };
    // In the third case, a 3 lands beside two 3s. The group of three is removed and adds 5 water
    // per ball, colour 3's sample score, so 50 + 15 = 65. Without a group the level stays 50, and
    // the cell keeps the ball's colour and handle.
    const Case cases[] = {
        {"at the top without a touch", {}, 2, {360, 20}, {0, 3}, 50},
        {"touching a ball: the cell under it", {"12......."}, 3, {260, 60}, {1, 1}, 50},
        {"completing a group of three", {"33......."}, 3, {215, 60}, {1, 0}, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->RemoveAllEntities();
        SetGrid(c.grid);
        world->WaterLevel = 50;
        OMiniGameBG* ball = ReadyBall(c.colour);
        ball->TravelState = OWaterMillWorld::BALL_FLYING;
        ball->SetPos(c.at);

        // While paused, CollisionDetection returns false and leaves the ball flying.
        world->SetPause(true);
        EXPECT_FALSE(world->CollisionDetection()) << "no landing while paused";
        EXPECT_EQ(ball->TravelState, OWaterMillWorld::BALL_FLYING);
        world->SetPause(false);

        ASSERT_TRUE(world->CollisionDetection());
        const sBallCell& cell = BallLines[size_t(c.cell.Line)].Cells[size_t(c.cell.Cell)];
        EXPECT_EQ(ball->TravelState, OWaterMillWorld::BALL_RESTING);
        EXPECT_EQ(ball->SpeedX, 0);
        EXPECT_EQ(ball->SpeedY, 0);
        // The landed ball snaps to its cell's position computed with the 25-pixel pivot.
        EXPECT_EQ(ball->position.x, CellBallX(BallLines, c.cell, 25));
        EXPECT_EQ(ball->position.y, CellBallY(c.cell, 25));
        EXPECT_EQ(world->WaterLevel, c.water);
        if (c.water == 50) {
            EXPECT_EQ(cell.Colour, c.colour);
            EXPECT_EQ(cell.Ball, ball->id);
        } else {
            EXPECT_EQ(cell.Colour, WATER_CELL_EMPTY) << "removed with its group";
            EXPECT_LT(ball->BlendSpeed, 0);
        }
        // With no ball flying, CollisionDetection returns true; the random test below loops until
        // it does.
        EXPECT_TRUE(world->CollisionDetection()) << "no ball flies: the shot is over";
    }
}

TEST_F(WaterMillTest, RandomShotsAtRandomGridsNeverPutTwoBallsInACell) {
    // Each of the 150 shots starts from a fresh world. The grid has 1 to 11 lines filled 30 to 99
    // percent with colours 1 to 6, and the shot is fired at an angle within the arrow's plus or
    // minus 75.
    KRandom::seed(3233);
    for (int shot = 0; shot < 150; shot++) {
        SCOPED_TRACE(shot);
        world->Create(800, 600);
        std::vector<std::string> grid;
        const int lines = 1 + KRandom::below(11), fill = 30 + KRandom::below(70);
        for (int l = 0; l < lines; l++) {
            std::string line;
            for (int j = 0; j < WATERMILL_CELLS; j++)
                line += KRandom::below(100) < fill ? char('1' + KRandom::below(6)) : '.';
            grid.push_back(line);
        }
        SetGrid(grid);
        Arrow()->Angle = -75 + KRandom::unit() * 150;
        ReadyBall(1 + KRandom::below(6));
        ASSERT_TRUE(world->Catapult());
        int steps = 0;
        // The shot must end within 300 refreshes, at the first CollisionDetection that finds no
        // ball in flight.
        for (; steps < 300 && !world->CollisionDetection(); steps++)
            world->GameRefresh();
        ASSERT_LT(steps, 300) << "the shot ends";

        // After the shot, each ball handle is in exactly one cell. A resting ball that is neither
        // fading out (negative BlendSpeed) nor falling is in the grid, one that is leaving is not,
        // and no ball still flies.
        std::map<int, int> cells; // ball handle -> cells that hold it
        for (const sBallLine& line : BallLines)
            for (const sBallCell& cell : line.Cells)
                if (cell.Ball != -1)
                    cells[cell.Ball]++;
        for (const auto& [handle, count] : cells)
            EXPECT_EQ(count, 1) << "ball " << handle;
        for (OMiniGameBG* ball : Balls(OWaterMillWorld::BALL_RESTING)) {
            const bool leaving = ball->BlendSpeed < 0 || ball->FallSpeed != 0;
            EXPECT_EQ(cells.count(ball->id), leaving ? 0u : 1u) << "ball " << ball->id;
        }
        EXPECT_TRUE(Balls(OWaterMillWorld::BALL_FLYING).empty());
    }
}
