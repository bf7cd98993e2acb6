// The stone mine's cart and ball on the world: moving the cart, the launch, the ball against the
// walls, the ceiling, the bottom, the cart and the bricks, and touching a lodged stone.

#include "StoneMineFixture.h"

using Rows = std::vector<int>;
using Texts = std::vector<std::string>;

TEST_F(StoneMineTest, TheCartFollowsTheMouseWithinTheScreenAndTakesTheBallAlong) {
    // CalcNewPosX keeps the 160-pixel body's centre between 80 and 720: 0 gives 80, 799 gives 720,
    // and 300 stays 300.
    EXPECT_EQ(world->CalcNewPosX(0), 80);
    EXPECT_EQ(world->CalcNewPosX(300), 300);
    EXPECT_EQ(world->CalcNewPosX(799), 720);

    // Moving from 400 to 300 shifts the body, both wheels and the ball by -100; the wheels sit 60
    // to either side, at 240 and 360. The left wheel gets 1.5 degrees of spin per pixel moved (100
    // x 1.5 = 150). The particle with the body's Tag3 is moved to (306, 604).
    harness.particles->Clear();
    world->SetCoachPos(300);
    EXPECT_EQ(world->PreviousCoachPos.x, 400) << "where the body stood";
    EXPECT_EQ(Body()->position.x, 300);
    EXPECT_EQ(Part(1)->position.x, 240);
    EXPECT_EQ(Part(2)->position.x, 360);
    EXPECT_FLOAT_EQ(Part(1)->SpinSpeed, 150) << "(340 - 240) x 1.5 degrees, once";
    EXPECT_EQ(world->Ball()->position.x, 300);
    EXPECT_EQ(harness.particles->Calls("SetPosition").back(),
              "SetPosition " + std::to_string(Body()->Tag3) + " @306,604");
    // GameRefresh turns the wheel by its spin once. The second refresh leaves the angle at 150, so
    // the spin is used up rather than kept.
    world->GameRefresh();
    EXPECT_FLOAT_EQ(Part(1)->Angle, 150);
    world->GameRefresh();
    EXPECT_FLOAT_EQ(Part(1)->Angle, 150) << "turned once";

    // A flying ball stays where it is.
    FlyingBall(300, 400, 0, -8);
    // SetCoachPos carries only a ball lying on the cart.
    world->SetCoachPos(500);
    EXPECT_EQ(world->Ball()->position.x, 300);

    // Without a body the mouse x is the cart's.
    world->RemoveAllEntities();
    // With no body there is no clamp, and the x is truncated: 799.7 gives 799.
    EXPECT_EQ(world->CalcNewPosX(799.7f), 799);
}

TEST_F(StoneMineTest, TheLaunchShootsTheBallLyingOnTheCartOnly) {
    // SoundsPlayed drains the sounds so far, so the next call sees only what Catapult plays. A
    // launch goes straight up at 8 with one bounce sound; a flying ball is not launched again and
    // plays nothing.
    SoundsPlayed();
    EXPECT_TRUE(world->Catapult());
    EXPECT_EQ(world->Ball()->SpeedY, -8);
    EXPECT_EQ(world->Ball()->SpeedX, 0);
    EXPECT_EQ(SoundsPlayed(), Rows{STONEMINE_SOUND_BOUNCE});
    EXPECT_FALSE(world->Catapult()) << "it flies already";
    EXPECT_TRUE(SoundsPlayed().empty());
    world->Ball()->Freeze(true);
    EXPECT_FALSE(world->Catapult()) << "no ball shown";
}

TEST_F(StoneMineTest, ALaunchedBallReachesTheStoneAboveTheCartAtTheSpeedItsFileGives) {
    OMiniGameBGProto* proto = world->Ball()->proto;
    // The launch speed follows the BallSpeed rule on the ball prototype's ScrollSpeedY: zero or
    // negative gives 8, and anything under 2 gives 2. Restorer puts the prototype's value back
    // when it goes out of scope.
    const Restorer restore(proto->ScrollSpeedY);
    const struct {
        const char* name;
        float scrollSpeedY, speed;
    } cases[] = {
        {"the usual", 8, 8},
        {"none: the usual", 0, 8},
        {"downwards: the usual", -8, 8},
        {"a crawl: 2", 0.001f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the standard entities, so a ball lies on the cart again, then places
        // a stone of kind 0 at (400, 300) straight above it.
        world->RemoveAllEntities();
        world->CreateStandardEntities();
        OMiniGameBG* stone = Stone(0, 400, 300);
        proto->ScrollSpeedY = c.scrollSpeedY;
        ASSERT_TRUE(world->Catapult());
        EXPECT_FLOAT_EQ(world->Ball()->SpeedY, -c.speed);
        int steps = 0;
        // BallCollisionDetection returns true once the ball blows up on the stone; 1000 steps is
        // the limit. The stone must be falling afterwards, even at the crawl of 2 per step.
        for (; steps < 1000 && !world->BallCollisionDetection(); steps++)
            world->GameRefresh();
        EXPECT_EQ(stone->TravelState, OStoneMineWorld::STONE_FALLING) << steps << " steps";
    }
}

TEST_F(StoneMineTest, TheCartCatchesTheBallWhereverItsStepEndsWhateverSpeedItsFileGives) {
    OMiniGameBGProto* proto = world->Ball()->proto;
    const Restorer restore(proto->ScrollSpeedY);
    // A crawl, none, the usual, and more than the ball's own width.
    for (const float scrollSpeedY : {0.001f, 0.0f, 8.0f, 40.0f}) {
        world->RemoveAllEntities();
        world->CreateStandardEntities();
        proto->ScrollSpeedY = scrollSpeedY;
        ASSERT_TRUE(world->Catapult()) << scrollSpeedY;
        OMiniGameBG* ball = world->Ball();
        const float speed = -ball->SpeedY;
        // Coming down from every place within one step.
        for (float y = 480; y < 480 + speed; y++) {
            FlyingBall(400, y, 0, speed);
            // The loop stops once SpeedY is no longer positive (the ball has bounced), when
            // detection reports the ball lost, or after 100 steps. The asserts then require a live
            // ball moving up at the same speed.
            for (int step = 0; step < 100 && ball->SpeedY > 0; step++) {
                if (world->BallCollisionDetection())
                    break;
                world->GameRefresh();
            }
            ASSERT_FALSE(ball->deleted) << scrollSpeedY << ", from y " << y;
            EXPECT_FLOAT_EQ(ball->SpeedY, -speed) << scrollSpeedY << ", from y " << y;
        }
    }
}

TEST_F(StoneMineTest, TheBallTurnsAtTheWallsAndTheCeilingAndIsLostAtTheBottom) {
    SoundsPlayed();
    const struct {
        const char* name;
        float x, y, speedX, speedY;
        float afterX, afterY;
        bool gone;
        int sounds;
    } cases[] = {
        {"x 9 moving right goes on", 9, 300, 3, -8, 3, -8, false, 0},
        {"x 9 moving left turns", 9, 300, -3, -8, 3, -8, false, 1},
        {"x 790 moving right turns", 790, 300, 3, 8, -3, 8, false, 1},
        {"the ceiling", 400, 8, 2, -8, 2, 8, false, 1},
        {"a corner turns both", 795, 5, 3, -8, -3, 8, false, 2},
        {"y 610 moving down is lost", 100, 610, 0, 8, 0, 8, true, 0},
        {"y 600 moving down meets only the cart", 100, 600, 0, 8, 0, 8, false, 0},
        {"y 620 moving up is lost all the same", 100, 620, 0, -8, 0, -8, true, 0},
    };
    // Each case puts a fresh ball at one spot and runs one detection. Walls follow BallHitsWall:
    // left at x 10 or less moving left, right at 790 or more moving right, one sound per turned
    // axis, so a corner plays two. Below y 610 the ball is lost whichever way it moves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world->RemoveAllEntities();
        world->CreateBall();
        Stone(0, 100, 600); // would blow up a ball it touched
        OMiniGameBG* ball = FlyingBall(c.x, c.y, c.speedX, c.speedY);
        EXPECT_EQ(world->BallCollisionDetection(), c.gone);
        EXPECT_EQ(ball->deleted, c.gone);
        EXPECT_EQ(ball->SpeedX, c.afterX);
        EXPECT_EQ(ball->SpeedY, c.afterY);
        EXPECT_EQ(SoundsPlayed().size(), size_t(c.sounds));
        EXPECT_EQ(Stones().size(), 1u);
    }
    // With no ball, detection reports false.
    world->RemoveAllEntities();
    EXPECT_FALSE(world->BallCollisionDetection()) << "no ball";
}

TEST_F(StoneMineTest, TheCartGivesTheBallItsLastMoveSideways) {
    // First bounce after entering: the cart's last "move" was from (0, 0, 0).
    OMiniGameBG* ball = FlyingBall(400, 545, 4, 8);
    EXPECT_FALSE(world->BallCollisionDetection());
    EXPECT_EQ(ball->SpeedX, 12);
    EXPECT_EQ(ball->SpeedY, -8);

    const struct {
        int from, to;
        float speedX, afterX;
    } cases[] = {{400, 420, 4, 12},
                 {400, 403, 4, 3},
                 {400, 400, 4, -4},
                 {420, 400, 4, -12},
                 {400, 395, -2, -5}};
    for (const auto& c : cases) {
        // Two SetCoachPos calls make the last move exactly from to to. A move of 20 caps at 12, 3
        // gives 3, no move reverses 4 to -4, and -5 gives -5 whatever the ball had.
        world->SetCoachPos(c.from);
        world->SetCoachPos(c.to);
        FlyingBall(float(c.to), 545, c.speedX, 8);
        SoundsPlayed();
        world->BallCollisionDetection();
        EXPECT_EQ(ball->SpeedX, c.afterX) << c.from << " to " << c.to;
        EXPECT_EQ(ball->SpeedY, -8);
        EXPECT_EQ(SoundsPlayed(), Rows{STONEMINE_SOUND_BOUNCE});
    }

    // Going up, beside the cart, or into a body falling apart: no bounce.
    const struct { float x, y, speedY; } misses[] = {{400, 545, -8}, {250, 545, 8}, {400, 530, 8}};
    // After the last case the cart is at 395. At x 250 the ball is beyond the cart's left end. At
    // y 530 the ball's bottom, 538, is above the band the cart accepts.
    for (const auto& m : misses) {
        FlyingBall(m.x, m.y, 1, m.speedY);
        world->BallCollisionDetection();
        EXPECT_EQ(ball->SpeedY, m.speedY) << m.x << "," << m.y;
    }
    // After CoachDie, the body falling apart no longer bounces the ball.
    world->CoachDie(0, 400);
    FlyingBall(400, 545, 1, 8);
    EXPECT_FALSE(world->CoachBallCollision(ball));
}

TEST_F(StoneMineTest, ABrickOfNFramesBreaksOnTheNthHit) {
    // Kind 29 has two frames and kind 30 three. Each hit from below turns the ball down and starts
    // the effect at the brick's centre. It either advances the frame with a knock or, on the last
    // frame, deletes the brick with a blast.
    for (const auto& [kind, frames] : {std::pair{29, 2}, std::pair{30, 3}}) {
        SCOPED_TRACE(kind);
        world->RemoveAllEntities();
        world->CreateBall();
        OMiniGameUnit* brick = Brick(kind, 300, 200);
        ASSERT_EQ(int(brick->proto->frames.sprites.size()), frames);
        Stone(0, 300, 150); // above the brick: the ball turns before it gets there
        SoundsPlayed();
        EffectsStarted();
        for (int hit = 1; hit <= frames; hit++) {
            OMiniGameBG* ball = FlyingBall(300, 218, 0, -8);
            EXPECT_FALSE(world->BallCollisionDetection());
            EXPECT_EQ(ball->SpeedY, 8) << hit;
            EXPECT_EQ(EffectsStarted(), Texts{"@300,200 g3"}) << hit;
            if (hit < frames) {
                EXPECT_EQ(brick->Frame, hit);
                EXPECT_EQ(SoundsPlayed(), Rows{STONEMINE_SOUND_KNOCK});
            } else {
                EXPECT_TRUE(brick->deleted);
                EXPECT_EQ(SoundsPlayed(), Rows{STONEMINE_SOUND_BLAST});
            }
        }
        // The deleted brick leaves the list only on the next GameRefresh.
        world->GameRefresh();
        EXPECT_TRUE(Bricks().empty());
        EXPECT_EQ(Stones().size(), 1u) << "the ball never reached the stone";
    }
}

TEST_F(StoneMineTest, TouchingALodgedStoneBlowsTheBallUp) {
    // A touch needs a distance under both radii together: ball 8 plus stone 12 is 20, so 21 pixels
    // is no touch and 19 is. The blast at the ball reaches the near stone but not the one 100
    // pixels away, since its reach is under 90.
    OMiniGameBG* near = Stone(1, 300, 200); // radius 12
    OMiniGameBG* far = Stone(1, 300, 100);  // 100 pixels off
    OMiniGameBG* falling = Stone(0, 330, 200);
    falling->SpeedY = 1;
    OMiniGameBG* ball = FlyingBall(300, 221, 0, -8);
    SoundsPlayed();
    EXPECT_FALSE(world->BallCollisionDetection()) << "21 pixels: not yet";
    ball->position.y = 219;
    EffectsStarted();
    EXPECT_TRUE(world->BallCollisionDetection());
    EXPECT_TRUE(ball->deleted);
    EXPECT_EQ(SoundsPlayed(), Rows{STONEMINE_SOUND_BLAST});
    const Texts effects = EffectsStarted();
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[0], "@300,219 g3") << "the blast at the ball";
    EXPECT_EQ(near->TravelState, OStoneMineWorld::STONE_FALLING);
    EXPECT_EQ(far->TravelState, OStoneMineWorld::STONE_LODGED);
    EXPECT_FALSE(world->BallCollisionDetection()) << "no ball left";
}
