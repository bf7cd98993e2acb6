// The stone mine's stones: the explosion, each kind meeting the cart, the ground, and the counts
// and shakes that end a level.

#include "StoneMineFixture.h"

using Rows = std::vector<int>;
using Texts = std::vector<std::string>;

// Stones 50 pixels from the blast fall, while the rock exactly 90 off stays lodged, so the reach
// is under 90. Rocks take their start values from the tuning, with SpeedX and spin signed by side:
// the rock at 250 gets -3 and -10. The gem gets 3.4, 1.8, 0.2 and 14, none of which the tuning
// fields set here provide. A stone that is already falling keeps its SpeedX of 7.
TEST_F(StoneMineTest, AnExplosionDropsTheStonesWithinNinetyPixelsAwayFromIt) {
    auto& tuning = gMiniGameIni.Stonemine;
    const Restorer restore(tuning);
    tuning.Rock_10_SpeedX = 3.0f;
    tuning.Rock_10_SpinSpeed = 10;
    tuning.Rock_10_SpeedY = 1.6f;
    tuning.Rock_10_Gravity = 0.26f;
    tuning.Whiterock_10_SpeedY = 1.2f;
    tuning.Whiterock_10_Gravity = 0.16f;

    OMiniGameBG* right = Stone(5, 350, 200); // a heavy rock on the blast's right
    OMiniGameBG* left = Stone(1, 250, 200);  // a white rock on its left
    OMiniGameBG* gem = Stone(16, 300, 250);  // below it
    OMiniGameBG* edge = Stone(5, 390, 200);  // exactly 90 pixels off
    OMiniGameBG* falling = Stone(5, 300, 150);
    falling->TravelState = OStoneMineWorld::STONE_FALLING;
    falling->SpeedX = 7;
    // EffectsStarted empties its record when read, so this call drops what setup started and the
    // later check sees only the blast's effects.
    EffectsStarted();
    world->Explosion({300, 200, 0});

    EXPECT_EQ(right->TravelState, OStoneMineWorld::STONE_FALLING);
    EXPECT_FLOAT_EQ(right->SpeedX, 3.0f);
    EXPECT_FLOAT_EQ(right->RotateSpeed, 10);
    EXPECT_FLOAT_EQ(right->SpeedY, 1.6f);
    EXPECT_FLOAT_EQ(right->Gravity, 0.26f);
    EXPECT_FLOAT_EQ(left->SpeedX, -3.0f) << "the blast on its right";
    EXPECT_FLOAT_EQ(left->RotateSpeed, -10);
    EXPECT_FLOAT_EQ(left->SpeedY, 1.2f);
    EXPECT_FLOAT_EQ(left->Gravity, 0.16f);
    EXPECT_FLOAT_EQ(gem->SpeedX, 3.4f) << "a gem falls as every stone starts";
    EXPECT_FLOAT_EQ(gem->SpeedY, 1.8f);
    EXPECT_FLOAT_EQ(gem->Gravity, 0.2f);
    EXPECT_FLOAT_EQ(gem->RotateSpeed, 14);
    EXPECT_EQ(edge->TravelState, OStoneMineWorld::STONE_LODGED);
    EXPECT_EQ(edge->SpeedY, 0);
    EXPECT_EQ(falling->SpeedX, 7) << "already falling";
    // There are two effects at the blast centre and one at the white rock; the heavy rocks and the
    // gem start none.
    EXPECT_EQ(EffectsStarted(), (Texts{"@300,200 g3", "@300,200 g3", "@250,200 g4"}))
        << "the blast, and the white rock's trail";

    // The stones fall.
    const float y = right->position.y;
    // A falling stone has a positive SpeedY, so one refresh moves it down.
    world->GameRefresh();
    EXPECT_GT(right->position.y, y);
}

TEST_F(StoneMineTest, BlastedStonesReachTheGroundWithoutATuning) {
    auto& tuning = gMiniGameIni.Stonemine;
    const Restorer restore(tuning);
    // A zeroed tuning stands for a file with no stone-mine section. The asserts below show that
    // blasted stones still get a positive SpeedY and Gravity, so they fall instead of hanging in
    // the air.
    tuning = {}; // a tuning file without the stone mine's section
    // Left of the cart, so that the falling stones miss it.
    OMiniGameBG* rock = Stone(6, 200, 200);
    OMiniGameBG* white = Stone(2, 100, 200);
    world->Explosion({150, 200, 0});
    ASSERT_EQ(rock->TravelState, OStoneMineWorld::STONE_FALLING);
    ASSERT_EQ(white->TravelState, OStoneMineWorld::STONE_FALLING);
    EXPECT_GT(rock->SpeedY, 0);
    EXPECT_GT(rock->Gravity, 0);

    // The 1000-step cap turns a stone that never lands into a failed test instead of an endless
    // loop. CheckStone runs before each refresh because landing is handled there.
    int steps = 0;
    for (; steps < 1000 && !Stones().empty(); steps++) {
        world->CheckStone();
        world->GameRefresh();
    }
    EXPECT_TRUE(Stones().empty()) << "the level can end";
    // 200 steps bound how long the untuned fall from y 200 may take.
    EXPECT_LT(steps, 200);
}

TEST_F(StoneMineTest, CaughtStonePaysUpTo9999WithTheScriptsCallback) {
    OMiniGameBG* rock = Stone(0, 400, 560);
    rock->proto->Score = 30;
    // 9990 plus a Score of 30 would be 10020, but the total is held at 9999.
    gProfile.Resources.Stone = 9990;
    SoundsPlayed();
    EffectsStarted();
    // The rock at (400,560) is over the cart, so it is caught. It pays, raises OnStoneCaught, is
    // deleted, plays the caught sound and starts one effect at its spot.
    world->CheckStone();
    EXPECT_EQ(gProfile.Resources.Stone, 9999);
    EXPECT_EQ(TakeLog(), Texts{"event OnStoneCaught"});
    EXPECT_TRUE(rock->deleted);
    EXPECT_EQ(SoundsPlayed(), Rows{STONEMINE_SOUND_CAUGHT});
    EXPECT_EQ(EffectsStarted(), Texts{"@400,560 g3"});
    // Score was changed through proto, so it is set again here and not left at 30 for the stones
    // that follow.
    rock->proto->Score = 5;

    // A gem pays without a callback, and its glow stops.
    OMiniGameBG* gem = Stone(18, 420, 560);
    // Tag6 holds the gem's glow handle, and catching the gem must stop that same handle.
    const int glow = gem->Tag6;
    gProfile.Resources.Stone = 100;
    // Clearing the particle record leaves only the catch's calls in the Stop list.
    harness.particles->Clear();
    world->CheckStone();
    EXPECT_EQ(gProfile.Resources.Stone, 100 + gem->proto->Score);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(harness.particles->Calls("Stop"), Texts{"Stop " + std::to_string(glow)});
}

// The body's picture spans x 320 to 480 from y 548, widened by 10. A stone is caught only when 310
// < x < 490 and y > 538: 311 and 489 are caught, while 310, 490 and 538 miss.
TEST_F(StoneMineTest, TheCatchAreaReachesTenPixelsBeyondTheBody) {
    // The body's picture: 320 to 480, from y 548.
    const struct {
        float x, y;
        bool caught;
    } cases[] = {{311, 560, true},  {310, 560, false}, {489, 560, true},
                 {490, 560, false}, {400, 539, true},  {400, 538, false}};
    for (const auto& c : cases) {
        OMiniGameBG* rock = Stone(0, c.x, c.y);
        world->CheckStone();
        EXPECT_EQ(rock->deleted, c.caught) << c.x << "," << c.y;
        // Each case is torn down and the cart rebuilt, so no stone or damage carries into the next
        // case.
        world->GameRefresh();
        world->RemoveAllEntities();
        world->CreateCoach();
    }
}

TEST_F(StoneMineTest, HeavyRocksDamageEveryPartAndTiltTheBodyButSmallOnesPassThrough) {
    // Kind 4 is not caught; it passes through and the body stays on frame 0.
    OMiniGameBG* small = Stone(4, 400, 560);
    SoundsPlayed();
    world->CheckStone();
    EXPECT_FALSE(small->deleted) << "a size-5 rock falls through";
    EXPECT_EQ(Body()->Frame, 0);
    world->RemoveAllEntities();
    world->CreateCoach();

    // Kind 11 at x 380 lands left of the body's x of 400. Every part goes from frame 0 to 1, with
    // one sound 6 per part. The body tilts to angle 6 with SpinSpeed -0.5 and SpinOnce set.
    OMiniGameBG* heavy = Stone(11, 380, 560);
    world->CheckStone();
    EXPECT_TRUE(heavy->deleted);
    for (int part = 0; part < 3; part++)
        EXPECT_EQ(Part(part)->Frame, 1) << part;
    EXPECT_EQ(SoundsPlayed(), (Rows{6, 6, 6}));
    EXPECT_EQ(Body()->Angle, 6) << "hit on its left: it tilts";
    EXPECT_FLOAT_EQ(Body()->SpinSpeed, -0.5f);
    EXPECT_TRUE(Body()->SpinOnce);

    // A second hit while it swings does not tilt it again; it swings back upright.
    Body()->Angle = 3;
    // Angle 3 marks the body as mid-swing. The hit still raises the body to frame 2 but leaves the
    // angle, and 20 refreshes bring it back to 0 with SpinOnce cleared.
    Stone(9, 420, 560);
    world->CheckStone();
    EXPECT_EQ(Body()->Angle, 3);
    EXPECT_EQ(Body()->Frame, 2);
    for (int step = 0; step < 20; step++)
        world->GameRefresh();
    EXPECT_EQ(Body()->Angle, 0);
    EXPECT_FALSE(Body()->SpinOnce);

    // Sinking debris does no harm.
    OMiniGameBG* debris = Stone(11, 400, 560);
    // A negative BlendSpeed marks a fading stone. CheckStone does not catch it, so the body keeps
    // frame 2.
    debris->BlendSpeed = -0.02f;
    world->CheckStone();
    EXPECT_FALSE(debris->deleted);
    EXPECT_EQ(Body()->Frame, 2);
}

TEST_F(StoneMineTest, AHitOnALastFrameBreaksTheCartWhichComesApartAndGoes) {
    // Frame 2 is the body's last, so a heavy hit now breaks the cart instead of raising the frame.
    // The ball is stilled and the cart set at 400 so that the numbers below are fixed.
    Body()->Frame = 2; // its last frame
    world->Ball()->SpeedY = 0;
    world->SetCoachPos(400);
    OMiniGameBG* heavy = Stone(7, 420, 560);
    SoundsPlayed();
    EXPECT_EQ(world->IsCoachDie(), OStoneMineWorld::COACH_WHOLE);
    world->CheckStone();
    EXPECT_TRUE(heavy->deleted);
    // The two wheels still take damage, giving two sound 6 calls, before the killed sound plays.
    EXPECT_EQ(SoundsPlayed(), (Rows{6, 6, STONEMINE_SOUND_KILLED})) << "the wheels took damage";
    EXPECT_EQ(world->IsCoachDie(), OStoneMineWorld::COACH_FALLING_APART);
    EXPECT_EQ(world->Ball(), nullptr) << "the ball on it is hidden";
    EXPECT_TRUE(Balls().front()->frozen);
    // The rock at 420 is right of the cart at 400, so the body spins at -11 and gets an
    // ExtraSpeedY of 1.4.
    EXPECT_FLOAT_EQ(Body()->SpinSpeed, -11) << "the rock on its right";
    EXPECT_FLOAT_EQ(Body()->ExtraSpeedY, 1.4f);
    // The wheels fly along splines from their places. Wheel 1 at x 340 ends 160 to the left, at
    // 180, and at y 610. Wheel 2 at (460,586) has its first control point 80 to the right and its
    // second 40 up.
    EXPECT_EQ(Part(1)->Spline.endX, 340 - 160);
    EXPECT_EQ(Part(1)->Spline.endY, 610);
    EXPECT_EQ(Part(2)->Spline.ctrl1X, 460 + 80);
    EXPECT_EQ(Part(2)->Spline.ctrl2Y, 586 - 40);

    // The loop allows up to 200 refreshes; the breakup reaches COACH_GONE after exactly 40.
    int steps = 0;
    for (; steps < 200 && world->IsCoachDie() != OStoneMineWorld::COACH_GONE; steps++)
        world->GameRefresh();
    EXPECT_EQ(world->IsCoachDie(), OStoneMineWorld::COACH_GONE);
    EXPECT_EQ(steps, 40) << "the wheels roll for 29 steps; the body's top drops 52 pixels";
}

TEST_F(StoneMineTest, BonusesActOnTheCartOrLandLikeAnyOther) {
    // A repair bonus over a whole cart is not caught and stays lodged where it is.
    OMiniGameBG* repair = Stone(27, 400, 560);
    world->CheckStone();
    EXPECT_FALSE(repair->deleted) << "nothing to repair: not caught";
    EXPECT_EQ(repair->TravelState, OStoneMineWorld::STONE_LODGED);
    world->RemoveAllEntities();
    world->CreateCoach();

    // With wheel 2 on frame 2, the repair is caught and takes the wheel back one frame, to 1.
    Part(2)->Frame = 2;
    OMiniGameBG* repairs = Stone(27, 400, 560);
    world->CheckStone();
    EXPECT_TRUE(repairs->deleted);
    EXPECT_EQ(Part(2)->Frame, 1);

    // Kinds 25 and 26 are caught for their effect with nothing else set up here.
    for (int kind : {25, 26}) {
        OMiniGameBG* bonus = Stone(kind, 400, 560);
        world->CheckStone();
        EXPECT_TRUE(bonus->deleted) << kind << ": caught for its effect";
    }
    // Kind 28 is caught only when there is a multiplier to reset; with none, it stays.
    OMiniGameBG* reset = Stone(28, 400, 560);
    world->CheckStone();
    EXPECT_FALSE(reset->deleted) << "no multiplier to reset";
}

TEST_F(StoneMineTest, OnTheGroundDebrisSinksABonusLiesAndAScoringStoneIsLost) {
    // A stone's height decides where it meets the ground: a 24-high stone lands from y 588. At y
    // 590 all three stones already touch it.
    world->SetCoachPos(720);                  // out of the way
    OMiniGameBG* debris = Stone(5, 100, 590); // 24 high: on the ground from y 588
    OMiniGameBG* bonus = Stone(26, 200, 590); // 28 high
    OMiniGameBG* white = Stone(2, 300, 590);  // 32 high
    for (OMiniGameBG* stone : {debris, bonus, white}) {
        stone->SpeedY = 3;
        stone->RotateSpeed = 14;
        stone->TravelState = OStoneMineWorld::STONE_FALLING;
    }
    SoundsPlayed();
    EffectsStarted();
    // One CheckStone deals with each kind differently. The debris stops, slows to FallSpeed 0.01
    // and stops spinning. The bonus lies on the ground. The scoring white rock is lost and
    // deleted, with an effect at its spot. The sounds follow the same order.
    world->CheckStone();
    EXPECT_EQ(debris->SpeedY, 0);
    EXPECT_FLOAT_EQ(debris->FallSpeed, 0.01f);
    EXPECT_EQ(debris->RotateSpeed, 0);
    EXPECT_EQ(bonus->SpeedY, 0);
    EXPECT_EQ(bonus->TravelState, OStoneMineWorld::STONE_BONUS_LYING);
    EXPECT_TRUE(white->deleted);
    EXPECT_EQ(white->TravelState, OStoneMineWorld::STONE_LOST);
    EXPECT_EQ(SoundsPlayed(),
              (Rows{STONEMINE_SOUND_LANDED, STONEMINE_SOUND_KNOCK, STONEMINE_SOUND_LOST}));
    EXPECT_EQ(EffectsStarted(), Texts{"@300,590 g3"});

    // A second pass starts the debris fading and plays nothing, since each stone lands only once.
    world->CheckStone();
    EXPECT_FLOAT_EQ(debris->BlendSpeed, -0.02f) << "then it fades";
    EXPECT_TRUE(SoundsPlayed().empty()) << "each lands once";
    // Up to 40 refreshes, each followed by a check, let the debris sink until it is deleted, while
    // the lying bonus stays.
    for (int step = 0; step < 40 && !debris->deleted; step++) {
        world->GameRefresh();
        world->CheckStone();
    }
    EXPECT_TRUE(debris->deleted) << "sunk below the ground";
    EXPECT_FALSE(bonus->deleted);

    // The lying bonus can still be caught.
    world->SetCoachPos(200);
    // With the cart moved under x 200, the lying bonus is caught like a falling one.
    world->CheckStone();
    EXPECT_TRUE(bonus->deleted);
}

TEST_F(StoneMineTest, TheCountsAndTheLevelsEnd) {
    // There are four stones (lodged, lying bonus, falling gem, frozen bonus) plus one brick.
    Stone(0, 100, 100);
    Stone(27, 200, 100)->TravelState = OStoneMineWorld::STONE_BONUS_LYING;
    Stone(16, 300, 100)->TravelState = OStoneMineWorld::STONE_FALLING;
    Stone(28, 400, 100)->frozen = true;
    Brick(29, 300, 300);
    // The outputs start at -1 so the checks prove that SumStone writes each one.
    int total = -1, bonuses = -1, lodged = -1;
    // total counts only shown stones, leaving out the frozen stone and the brick, so it is 3. The
    // one shown bonus gives 1, and the kind-0 stone is the only lodged one.
    world->SumStone(total, bonuses, lodged);
    EXPECT_EQ(total, 3) << "shown stones, no bricks";
    EXPECT_EQ(bonuses, 1);
    EXPECT_EQ(lodged, 1);

    // ShakeAllFalling drops shown lodged stones with the same start as an exploded gem: no SpeedX,
    // SpeedY 1.8, Gravity 0.2. The frozen stone stays lodged.
    world->ShakeAllFalling();
    OMiniGameBG* shaken = Stones()[0];
    EXPECT_EQ(shaken->TravelState, OStoneMineWorld::STONE_FALLING);
    EXPECT_EQ(shaken->SpeedX, 0);
    EXPECT_FLOAT_EQ(shaken->SpeedY, 1.8f);
    EXPECT_FLOAT_EQ(shaken->Gravity, 0.2f);
    EXPECT_EQ(Stones()[3]->TravelState, OStoneMineWorld::STONE_LODGED) << "hidden: stays";

    // ExitBonus sinks the lying bonus with FallSpeed 0.5 and a fade of -0.02, and leaves the
    // falling stone's FallSpeed at 0.
    world->ExitBonus();
    EXPECT_FLOAT_EQ(Stones()[1]->FallSpeed, 0.5f);
    EXPECT_FLOAT_EQ(Stones()[1]->BlendSpeed, -0.02f);
    EXPECT_EQ(Stones()[0]->FallSpeed, 0);
}
