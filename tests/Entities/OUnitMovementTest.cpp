/*
 * Checks how a person is created, faces, steps, walks to a target, wanders and animates. The
 * Movement fixture writes a model with a standing and a walking strip and builds one proto. Tests
 * create people with Unit and drive MoveOneStep, MoveWithTarget, MoveWithoutTarget and
 * SetAnimationState. KRandom::script fixes the draws a call consumes, and scriptLeft shows how
 * many it left unused. The tests find a world cell by dividing a position by 20.
 */
#include "OUnit.h"

#include "PeopleKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class Movement : public PeopleTest {
protected:
    Movement() {
        model.Strip(ANIM_STAND_STOP, 1, {12, 38});
        model.Strip(ANIM_STAND_MOVE, 8, {12, 38});
        model.Write(folders);
        proto = Proto();
    }

    // Walks until the walk ends (at most `most` steps); the positions after each step.
    std::vector<pos3> WalkOut(OUnit* person, int most = 2000) {
        std::vector<pos3> steps;
        // MoveWithTarget returns true once the walk is over, so the final call adds no position;
        // the cap `most` ends a walk that never finishes.
        for (int i = 0; i < most && !person->MoveWithTarget(); i++)
            steps.push_back(person->position);
        return steps;
    }

    OUnitProto* proto;
};

} // namespace

TEST_F(Movement, ANewPersonDrawsItsFacingSpeedAndIdleDelayInThatOrder) {
    struct Case {
        int directionDraw, speedDraw, idleDraw;
        uint32_t direction;
        float speed;
        uint32_t idleDelay;
    };
    // Each row gives the draws for direction, speed and idle delay and the values the constructor
    // makes from them. The pairs are pinned one by one, since speed draw 19 gives 1.09 but 33
    // gives 1.03.
    const Case cases[] = {
        {0, 0, 0, 7, 0.90f, 250},
        {1, 10, 19, 0, 1.0f, 1200},
        {2, 19, 1, 1, 1.09f, 300},
        {7, 33, 45, 2, 1.03f, 500},
    };
    for (const Case& c : cases) {
        KRandom::script({c.directionDraw, c.speedDraw, c.idleDraw});
        OUnit person;
        // No draw is left over: the constructor takes exactly three.
        EXPECT_EQ(KRandom::scriptLeft(), 0);
        EXPECT_EQ(person.direction, c.direction);
        EXPECT_FLOAT_EQ(person.speed, c.speed);
        EXPECT_EQ(person.idleDelay, c.idleDelay);
    }
    // An unscripted person shows the defaults that don't depend on draws.
    OUnit person;
    EXPECT_EQ(person.kind, ENTITY_UNIT);
    EXPECT_EQ(person.id, -1);
    EXPECT_TRUE(person.visible && person.shadow);
    EXPECT_EQ(person.animState, ANIM_STAND_STOP);
    EXPECT_EQ(person.moveAnimState, ANIM_STAND_MOVE);
    EXPECT_EQ(person.animSpeed, 24);
    EXPECT_EQ(person.satiety, 100);
    EXPECT_EQ(person.home, (sEntityIdentifier{0, -1}));
    EXPECT_EQ(person.occupiedPosIdx, -1);
    EXPECT_EQ(person.job, JOB_NONE);
}

TEST_F(Movement, CreateTakesTheFacingAndThePositionOrTheWindowPositionPlusThePivot) {
    // The standing pivot differs per direction, so the facing is taken first.
    ModelFiles files("test", "units/turned");
    files.Strip(ANIM_STAND_STOP, 1, {12, 38}, {0, 1, 2, 4, 5, 6, 7});
    files.Strip(ANIM_STAND_STOP, 1, {5, 30}, {3});
    files.Write(folders);
    OUnitProto* turned = Proto("woman.ent", "ModelDir=units/turned\n");
    struct Case {
        float direction;
        pos3 position;
        pos2 windowPos;
        uint32_t facing;
        pos3 expected;
    };
    // With an all-zero position the window position plus the standing pivot of the chosen facing
    // is used: facing 3 has pivot {5, 30}, giving {105, 230}, and the others have {12, 38}. A
    // direction of -1 takes the drawn facing, here 7 from draw 0, and 3.9 becomes 3. A position
    // with z 5 is kept as given although x and y are 0.
    const Case cases[] = {
        {3, {}, {100, 200}, 3, {105, 230, 0}},
        {2, {}, {100, 200}, 2, {112, 238, 0}},
        {-1, {}, {100, 200}, 7, {112, 238, 0}}, // the drawn facing, 7
        {3.9f, {0, 0, 5}, {100, 200}, 3, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        // Three draws for the constructor, as in the test above.
        KRandom::script({0, 10, 0});
        OUnitDesc desc(turned);
        desc.direction = c.direction;
        desc.position = c.position;
        desc.WindowPos = c.windowPos;
        desc.frozen = true;
        std::unique_ptr<OEntity> entity(desc.CreateEntity(&world));
        auto* person = static_cast<OUnit*>(entity.get());
        EXPECT_EQ(person->direction, c.facing);
        EXPECT_EQ(person->position.x, c.expected.x);
        EXPECT_EQ(person->position.y, c.expected.y);
        EXPECT_EQ(person->position.z, c.expected.z);
        EXPECT_TRUE(person->frozen);
        EXPECT_EQ(person->world, &world);
        EXPECT_EQ(person->id, int(world.added.size()) - 1);
        EXPECT_EQ(person->animState, ANIM_STAND_STOP);
        EXPECT_NE(person->currentSprites, nullptr);
    }
}

TEST(UnitDirection, TheEightVectorsAndTheBordersBetweenThem) {
    struct Case {
        float dx, dy;
        unsigned direction;
    };
    // Direction 0 points to negative y and the numbers go clockwise to 7. The border between up
    // and up-right lies between slopes 0.4 and 0.435: {1, -2.5} stays up, while {1, -2.3} is
    // up-right. A zero vector gives 4.
    const Case cases[] = {
        {0, -1, 0},     {1, -1, 1},     {1, 0, 2},     {1, 1, 3},     {0, 1, 4},
        {-1, 1, 5},     {-1, 0, 6},     {-1, -1, 7},   {1, -2.5f, 0}, {1, -2.3f, 1},
        {-0.1f, -5, 0}, {-1, -2.3f, 7}, {3, 0.01f, 2}, {0, 0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionFromVector(c.dx, c.dy), c.direction) << c.dx << ", " << c.dy;
    // Even NaN must give an index below 8.
    EXPECT_LT(DirectionFromVector(NAN, 1), 8u);
}

TEST_F(Movement, OneStepPerDirectionIsTheSpeedStraightOrSevenTenthsOfItBothWays) {
    OUnit* person = Unit(proto, {100, 100});
    person->speed = 2;
    person->position.z = 3;
    // Diagonal steps are the speed times 0.7071 on each axis, 1.4142 at speed 2.
    const pos2 steps[8] = {{0, -2}, {1.4142f, -1.4142f}, {2, 0},  {1.4142f, 1.4142f},
                           {0, 2},  {-1.4142f, 1.4142f}, {-2, 0}, {-1.4142f, -1.4142f}};
    for (unsigned d = 0; d < 8; d++) {
        person->direction = d;
        pos3 next = person->MoveOneStep();
        EXPECT_FLOAT_EQ(next.x - 100, steps[d].x) << d;
        EXPECT_FLOAT_EQ(next.y - 100, steps[d].y) << d;
        EXPECT_EQ(next.z, 3);
    }
    EXPECT_EQ(person->position.x, 100) << "the position itself stays";
}

TEST_F(Movement, AStraightWalkStepsByTheSpeedAndEndsCloseToTheTargetNotOnIt) {
    world.withFinder = false;
    OUnit* person = Unit(proto, {100, 100});
    EXPECT_TRUE(person->MoveWithTarget()) << "no walk: done at once";
    EXPECT_EQ(person->position.x, 100);
    person->SetTargetPos({140, 100}, false);
    std::vector<pos3> steps = WalkOut(person);
    // At speed 1 from 100 to 140, x is 139 after 39 steps, 1 from the target and inside the 1.2
    // end distance, so a fortieth step is never taken.
    ASSERT_EQ(steps.size(), 39u);
    for (size_t i = 0; i < steps.size(); i++) {
        EXPECT_FLOAT_EQ(steps[i].x, 101.0f + float(i));
        EXPECT_EQ(steps[i].y, 100);
    }
    EXPECT_EQ(person->position.x, 139) << "within 1.2 of 140, not moved onto it";
    EXPECT_EQ(person->direction, 2u);
    // The finished walk clears target and waypoint but leaves the walking animation on.
    EXPECT_EQ(person->target.x, 0);
    EXPECT_EQ(person->wayPoint.x, 0);
    EXPECT_EQ(person->animState, ANIM_STAND_MOVE);
    EXPECT_TRUE(person->MoveWithTarget());
}

TEST_F(Movement, ASteepWalkGoesDiagonallyFirstThenStraight) {
    OUnit* person = Unit(proto, {100, 100});
    person->SetTargetPos({110, 60}, false);
    // Runs of one direction: {direction, steps}.
    std::vector<std::pair<unsigned, int>> runs;
    // A run is a stretch of steps in one direction, counted until MoveWithTarget reports the end.
    while (!person->MoveWithTarget()) {
        if (runs.empty() || runs.back().first != person->direction)
            runs.push_back({person->direction, 0});
        runs.back().second++;
    }
    // 13 diagonal steps bring it within 1.2 of the corner (110, 90); straight up from there
    // it passes 0.8 left of the target, and the last step before it turns towards it.
    EXPECT_EQ(runs, (std::vector<std::pair<unsigned, int>>{{1, 13}, {0, 29}, {1, 1}}));
    EXPECT_NEAR(person->position.x, 110, 1.2f);
    EXPECT_NEAR(person->position.y, 60, 1.2f);
}

TEST_F(Movement, ACornerIsInsertedOnlyWhenBothPartsAreLongerThanAStepAndAHalf) {
    struct Case {
        pos2 from, to;
        bool corner;
        pos2 at;
    };
    // The corner starts the route with the diagonal leg: from (100, 100) to (60, 130) the diagonal
    // covers the 30 of y and ends at (70, 130), and the straight leg goes left the remaining 10.
    const Case cases[] = {
        {{100, 100}, {110, 60}, true, {110, 90}},
        {{100, 100}, {60, 130}, true, {70, 130}},
        {{100, 100}, {100.5f, 60}, false, {}}, // 0.7 of a diagonal
        {{100, 100}, {140, 100.5f}, false, {}},
        {{100, 100}, {101, 60}, true, {101, 99}}, // 1.41 of a diagonal is enough
        {{100, 100}, {120, 120}, false, {}},      // already diagonal: the corner is the point
        {{100, 100}, {140, 100}, false, {}},      // straight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        OUnit* person = Unit(proto, c.from);
        // A second waypoint after the target shows that only the first one is split.
        person->wayPoints = {c.to, {1, 1}};
        person->Insert45DegreeWayPoint();
        ASSERT_EQ(person->wayPoints.size(), c.corner ? 3u : 2u);
        if (c.corner) {
            EXPECT_FLOAT_EQ(person->wayPoints[0].x, c.at.x);
            EXPECT_FLOAT_EQ(person->wayPoints[0].y, c.at.y);
        }
        // The target follows the corner, or stays first when none is added.
        EXPECT_EQ(person->wayPoints[c.corner ? 1 : 0].x, c.to.x);
    }
}

TEST_F(Movement, WalksFollowFoundRoutesThroughFreeCellsOnly) {
    // A wall from the top down to row 20 between the person and the target.
    for (int y = 0; y <= 20; y++)
        world.Block(10, y);
    // Start cell (5, 7) and target cell (15, 7) lie on either side of the wall in column 10, rows
    // 0 to 20.
    OUnit* person = Unit(proto, {105, 155});
    person->SetTargetPos({305, 157}, true);
    std::vector<pos3> steps = WalkOut(person);
    ASSERT_FALSE(steps.empty());
    ASSERT_LT(steps.size(), 2000u);
    float lowest = 0;
    for (const pos3& p : steps) {
        EXPECT_FALSE(world.IsBlockedCell(int(p.x) / 20, int(p.y) / 20)) << p.x << ", " << p.y;
        lowest = std::max(lowest, p.y);
    }
    // Row 20 ends at y 420, so the route must pass below it.
    EXPECT_GT(lowest, 420) << "around the wall's end";
    EXPECT_NEAR(person->position.x, 305, 1.2f);
    EXPECT_NEAR(person->position.y, 157, 1.2f);

    // Without a finder, or from a blocked cell, the walk goes straight at the wall.
    for (bool blockedStart : {false, true}) {
        // The first pass turns the finder off and leaves cell (5, 7) free; the second turns it on
        // and blocks the start cell.
        world.withFinder = blockedStart;
        world.Block(5, 7, blockedStart);
        OUnit* straight = Unit(proto, {105, 155});
        straight->SetTargetPos({305, 155}, true);
        straight->MoveWithTarget();
        // In both passes no waypoints are stored and the waypoint is the target itself.
        ASSERT_TRUE(straight->wayPoints.empty());
        EXPECT_EQ(straight->wayPoint.x, 305);
    }
}

TEST_F(Movement, WanderingTurnsDownAtTheTopRightAtTheLeftAndNowAndThenAtRandom) {
    struct Case {
        const char* name;
        pos2 at;
        uint32_t facing;
        std::initializer_list<int> draws; // turn chance, [turn,] turning sense
        uint32_t direction;
        pos2 step;
    };
    // Every scripted draw must be used, so the count shows whether a turn was drawn. From facing 1
    // a turn of +2 gives 3 and -2 gives 7. At x -5 the result is 2 and at y 219 it is 4; at (-5,
    // 100) both apply and 4 wins.
    const Case cases[] = {
        {"no turn", {300, 300}, 1, {1, 0}, 1, {0.7071f, -0.7071f}},
        {"a turn of +2", {300, 300}, 1, {0, 4, 0}, 3, {0.7071f, 0.7071f}},
        {"a turn of -2", {300, 300}, 1, {100, 0, 0}, 7, {-0.7071f, -0.7071f}},
        {"left of the island: right", {-5, 300}, 6, {1, 0}, 2, {1, 0}},
        {"near the top: down", {300, 219}, 0, {1, 0}, 4, {0, 1}},
        {"the top wins over the left", {-5, 100}, 6, {1, 0}, 4, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OUnit* person = Unit(proto, c.at, int(c.facing));
        KRandom::script(c.draws);
        person->MoveWithoutTarget();
        EXPECT_EQ(KRandom::scriptLeft(), 0);
        EXPECT_EQ(person->direction, c.direction);
        // At speed 1 a straight step is 1 and a diagonal step 0.7071 on each axis.
        EXPECT_NEAR(person->position.x, c.at.x + c.step.x, 1e-4);
        EXPECT_NEAR(person->position.y, c.at.y + c.step.y, 1e-4);
        EXPECT_EQ(person->animState, ANIM_STAND_MOVE);
    }
}

TEST_F(Movement, WanderingStepsAroundBlockedCellsAndStepsEvenWhenWalledIn) {
    // Facing up at the top edge of a free cell whose upper neighbours are blocked: turning
    // clockwise the first free step is right.
    for (int x = 9; x <= 11; x++)
        world.Block(x, 11);
    // The cell is (10, 12), just below blocked (10, 11). Up leads into it, and so does up-right,
    // which would reach y 239.79; right, to x 211, stays in the free cell.
    OUnit* person = Unit(proto, {210, 240.5f}, 0);
    KRandom::script({1, 1});
    person->MoveWithoutTarget();
    EXPECT_EQ(person->direction, 2u);
    EXPECT_FLOAT_EQ(person->position.x, 211);

    // In a blocked cell with blocked cells all around, no turn is refused: eight are tried,
    // and the last step is taken all the same.
    for (int y = 14; y <= 16; y++)
        for (int x = 14; x <= 16; x++)
            world.Block(x, y);
    OUnit* walledIn = Unit(proto, {310, 310}, 0);
    KRandom::script({0, 1, 0}); // the turn chance comes up, but the cell is blocked
    walledIn->MoveWithoutTarget();
    EXPECT_EQ(KRandom::scriptLeft(), 1) << "no turn was drawn";
    KRandom::script({1, 1});
    // The position is reset because the first call may have stepped.
    walledIn->position = {310, 310, 0};
    walledIn->MoveWithoutTarget();
    EXPECT_EQ(walledIn->direction, 0u) << "turned eight times";
    EXPECT_NEAR(walledIn->position.x, 310 - 0.7071f, 1e-4) << "the last try: up-left";
    EXPECT_NEAR(walledIn->position.y, 310 - 0.7071f, 1e-4);
}

TEST_F(Movement, AMissingAnimationFallsBackToTheNearestDirectionThenToTheWalk) {
    struct Case {
        std::vector<unsigned> directions; // where the model has specials_wave
        uint32_t facing;
    };
    // From facing 1 the order tried is 2, 0, 3, 7, 4, 6, 5.
    const Case cases[] = {
        {{4}, 4}, {{4, 6}, 4}, {{5, 6}, 6}, {{7, 3}, 3}, {{0, 2}, 2}, {{5}, 5}, {{1, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        // Each case writes its own model folder, so strips from earlier cases don't leak into its
        // proto.
        ModelFiles files("test", "units/wave" + std::to_string(c.facing));
        files.Strip(ANIM_STAND_MOVE, 8, {12, 38});
        files.Strip(ANIM_SPECIALS_WAVE, 4, {12, 38}, c.directions);
        files.Write(folders);
        OUnitProto* waving = Proto("man.ent", "ModelDir=" + files.dir + "\n");
        OUnit* person = Unit(waving, {300, 300}, 1);
        person->SetAnimationState(ANIM_SPECIALS_WAVE);
        EXPECT_EQ(person->animState, ANIM_SPECIALS_WAVE);
        EXPECT_EQ(person->direction, c.facing);
        // Sprites are looked up by state times 8 plus direction, and the facing changes to the one
        // found.
        EXPECT_EQ(person->currentSprites, waving->Sprites(ANIM_SPECIALS_WAVE * 8 + c.facing));
    }
    // Nowhere: the walk in the present direction, or nothing when even that is missing.
    OUnit* person = Unit(proto, {300, 300}, 5);
    person->SetAnimationState(ANIM_SPECIALS_WAVE);
    EXPECT_EQ(person->animState, ANIM_STAND_MOVE);
    EXPECT_EQ(person->direction, 5u);
    EXPECT_EQ(person->currentSprites, proto->Sprites(ANIM_STAND_MOVE * 8 + 5));
    // A proto whose model folder holds nothing has no sprites at all.
    OUnitProto* bare = Proto("boy.ent", "ModelDir=nothing\n");
    OUnit* invisible = Unit(bare, {300, 300}, 5);
    invisible->SetAnimationState(ANIM_SPECIALS_WAVE);
    EXPECT_EQ(invisible->animState, ANIM_STAND_MOVE);
    EXPECT_EQ(invisible->currentSprites, nullptr);
    EXPECT_TRUE(invisible->StepAnimationFrame()) << "nothing to animate wraps at once";
}

TEST_F(Movement, FramesAdvanceByTheAnimationSpeedAndWrapOnTheSeventeenthTick) {
    OUnit* person = Unit(proto, {300, 300});
    person->SetAnimationState(ANIM_STAND_MOVE);
    for (int tick = 1; tick <= 16; tick++)
        ASSERT_FALSE(person->StepAnimationFrame()) << tick;
    // At the default speed of 24 the frame advances 0.48 a tick, so 16 ticks reach 7.68, still
    // inside the eight frames.
    EXPECT_NEAR(person->animFrame, 7.68f, 1e-4);
    EXPECT_TRUE(person->StepAnimationFrame()) << "8.16 passes the eight frames";
    // The wrap restarts at 0, not at the 0.16 overshoot.
    EXPECT_EQ(person->animFrame, 0);

    // The same state keeps the frame, another starts over.
    person->animFrame = 5.5f;
    person->SetAnimationState(ANIM_STAND_MOVE);
    EXPECT_EQ(person->animFrame, 5.5f);
    person->SetAnimationState(ANIM_STAND_STOP);
    EXPECT_EQ(person->animFrame, 0);
    person->animFrame = 0.5f;
    // StopAnimation switches to standing and restarts the frame.
    person->StopAnimation();
    EXPECT_EQ(person->animState, ANIM_STAND_STOP);
    EXPECT_EQ(person->animFrame, 0);
}

TEST_F(Movement, TurningToAShorterAnimationNeverLeavesTheFramePastItsEnd) {
    ModelFiles files("test", "units/short");
    files.Strip(ANIM_STAND_MOVE, 8, {12, 38}, {0, 1, 2, 4, 5, 6, 7});
    // Direction 3 has a two-frame walk and the other directions have eight frames.
    files.Strip(ANIM_STAND_MOVE, 2, {12, 38}, {3});
    files.Write(folders);
    OUnit* person = Unit(Proto("man.ent", "ModelDir=units/short\n"), {300, 300}, 2);
    person->SetAnimationState(ANIM_STAND_MOVE);
    person->animFrame = 5.5f;
    person->direction = 3;
    // Setting the same state after a turn looks up the new direction's sprites and pulls 5.5 back
    // inside the two frames.
    person->SetAnimationState(ANIM_STAND_MOVE);
    EXPECT_EQ(person->FrameCount(), 2u);
    EXPECT_LT(person->animFrame, 2);
    person->animFrame = 1.5f;
    person->SetAnimationState(ANIM_STAND_MOVE);
    EXPECT_EQ(person->animFrame, 1.5f) << "a frame within the animation stays";
}
