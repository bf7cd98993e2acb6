// The stone mine's rules over time: the choice of levels, the ball's three states with the drawn
// cursor, the checks that end a level, the cart falling apart and coming back, and the pause.

#include "LogCapture.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OStoneMineGameLogic.h"
#include "StoneMineFixture.h"

#include <cstdio>
#include <fstream>

// Runs the real game logic on a world the logic creates itself, so every check goes through Update
// and MouseOver the way play does. The fixture's own world is released, and `world` points at the
// logic's world so the helpers inspect the entities actually played on.
class StoneMineLogic : public StoneMineTest {
protected:
    using Logic = OStoneMineGameLogic;

    // Three level files by default. Tests that want one file or none set DataFiles again before
    // their first Update.
    StoneMineLogic() {
        ownWorld.reset();
        logic.Create();
        world = logic.world.get();
        gMiniGameIni.Stonemine.DataFiles = 3;
    }
    // Puts back the whole tuning block, undoing DataFiles and anything a test changed. This
    // matters because gMiniGameIni is global and later tests read it.
    ~StoneMineLogic() override { gMiniGameIni.Stonemine = savedTuning; }

    // Writes level file n of the data folder.
    static void WriteLevel(int n, const std::string& text) {
        // The number is zero-padded to four digits, so level 2 is minigame/stonemine/0002.dat. The
        // text is a count followed by that many kind, x, y triples, as the tests below use it. The
        // stream is a temporary, so it is closed and flushed at the end of this statement, before
        // any Update reads the file.
        std::ofstream(gFH.MakeFullPath(Format("minigame/stonemine/%04d.dat", n).c_str()),
                      std::ios::binary)
            << text;
    }
    // Plays the first level: its stones built, state 0.
    void StartLevel() {
        // From STATE_SETUP one Update picks a level, builds its stones and bricks and enters play.
        // An ASSERT failing here returns only from this helper, not from the calling test.
        logic.Update();
        ASSERT_EQ(logic.state, Logic::STATE_PLAY);
    }

    // Member initialisers run before the constructor body, so this copy holds the tuning as it was
    // before DataFiles was set to 3.
    OMiniGameIni::sStonemine savedTuning = gMiniGameIni.Stonemine;
    Logic logic{ProfileKingdom()};
};

TEST_F(StoneMineLogic, WithOneLevelFileLevelZeroComesEveryTimeAfterTheRedraws) {
    gMiniGameIni.Stonemine.DataFiles = 1;
    // The script holds 56 values, four rows of 14. The first choice of level takes one value. The
    // second choice takes 53 more (one draw and 52 redraws, by the message) and still settles on
    // level 0, the only file.
    KRandom::script({5,  7,  9,  11, 13, 15, 17,  19,  21,  23,  25,  27,  29,  31,
                     33, 35, 37, 39, 41, 43, 45,  47,  49,  51,  53,  55,  57,  59,
                     61, 63, 65, 67, 69, 71, 73,  75,  77,  79,  81,  83,  85,  87,
                     89, 91, 93, 95, 97, 99, 101, 103, 105, 107, 109, 111, 113, 115});
    logic.InitPlayField();
    EXPECT_EQ(logic.LastLevel, 0);
    EXPECT_EQ(KRandom::scriptLeft(), 55);
    // Every element of the level file becomes either a stone or a brick, so together they match
    // the loaded count.
    EXPECT_EQ(int(Stones().size() + Bricks().size()), logic.data->Count);
    logic.InitPlayField();
    EXPECT_EQ(logic.LastLevel, 0);
    EXPECT_EQ(KRandom::scriptLeft(), 2) << "one draw and 52 more";
}

// Files 1 and 2 each hold a single stone: kind 0 at x 100, and kind 16 at x 200. All four scripted
// values get used: by the message, the draws give 1 for the first level, then 1 again, and only
// then 2.
TEST_F(StoneMineLogic, ALevelIsNotPlayedTwiceInARowWhenThereAreOthers) {
    WriteLevel(1, "1 0 100 100");
    WriteLevel(2, "1 16 200 200");
    KRandom::script({4, 7, 1, 5});
    StartLevel();
    EXPECT_EQ(logic.LastLevel, 1);
    ASSERT_EQ(Stones().size(), 1u);
    EXPECT_EQ(Stones()[0]->position.x, 100);

    // The rock is caught: the level is over and the next one comes at the next step.
    world->SetCoachPos(100);
    Stones()[0]->position.y = 560;
    logic.Update();
    EXPECT_EQ(logic.state, Logic::STATE_SETUP);
    EXPECT_EQ(Body()->position.x, 100) << "the cart stays where it was";
    // The next level is chosen only on the following Update.
    logic.Update();
    EXPECT_EQ(logic.LastLevel, 2) << "1 twice, then 2";
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    ASSERT_EQ(Stones().size(), 1u);
    EXPECT_EQ(Stones()[0]->proto->MatchID, 16);
}

TEST_F(StoneMineLogic, WithoutALevelANewOneIsTriedEveryOtherStepAndLoggedOnce) {
    LogCapture log;
    // With files 0 to 2 removed, no level can be read for either count of files, 0 included. Each
    // failed load still enters play on an even step and drops back to setup on the odd one, with
    // no stones but a cart built.
    for (int level = 0; level < 3; level++)
        std::remove(gFH.MakeFullPath(Format("minigame/stonemine/%04d.dat", level).c_str()));
    for (const int files : {0, 5}) {
        SCOPED_TRACE(files);
        gMiniGameIni.Stonemine.DataFiles = files;
        // A fresh Create for each count, with `world` re-read after it, so each pass starts from
        // setup.
        logic.Create();
        world = logic.world.get();
        for (int step = 0; step < 10; step++) {
            logic.Update();
            EXPECT_EQ(logic.state, step % 2 ? Logic::STATE_SETUP : Logic::STATE_PLAY) << step;
        }
        EXPECT_TRUE(Stones().empty());
        EXPECT_NE(Body(), nullptr);
    }
    // The log gets one message per pass, not one per failed step, and the second says the level
    // cannot be read.
    const auto lines = log.messagesWith("Stone mine");
    ASSERT_EQ(lines.size(), 2u) << "one per visit";
    EXPECT_NE(lines[1].find("cannot be read"), std::string::npos) << lines[1];
}

TEST_F(StoneMineLogic, TheBallFliesFromAClickAndANewOneComesWhenItIsGone) {
    WriteLevel(0, "1 0 100 100");
    gMiniGameIni.Stonemine.DataFiles = 1;
    StartLevel();
    // The cursor is cleared first, so the check after Update shows the logic turning it back on
    // while the ball lies on the cart.
    gMainWindow->SetCursor(CURSOR_NONE);
    logic.Update();
    EXPECT_TRUE(gMainWindow->IsValidCursor()) << "on the cart the cursor shows";

    // A move without the button only carries the cart; the press launches the ball.
    logic.MouseOver({300, 300}, false);
    EXPECT_EQ(Body()->position.x, 300);
    logic.MouseOver({300, 300}, true);
    EXPECT_EQ(logic.BallState, Logic::BALL_FLYING);
    OMiniGameBG* ball = world->Ball();
    // One step after the launch, the ball has risen the usual 8 from 554, and the cursor is
    // hidden.
    logic.Update();
    EXPECT_FALSE(gMainWindow->IsValidCursor()) << "hidden while the ball flies";
    EXPECT_EQ(ball->position.y, 554 - 8);

    // Nothing more while it flies: no second launch, the cart still follows.
    ball->SpeedX = 2;
    logic.MouseOver({500, 300}, true);
    EXPECT_EQ(ball->SpeedX, 2);
    logic.MouseOver({500, 300}, false);
    EXPECT_EQ(Body()->position.x, 500);

    // Lost at the bottom: the next step brings a new ball onto the cart.
    ball->SetPos({700, 612});
    ball->SpeedY = 8;
    logic.Update();
    EXPECT_EQ(logic.BallState, Logic::BALL_GONE);
    logic.Update();
    EXPECT_EQ(logic.BallState, Logic::BALL_ON_CART);
    ASSERT_NE(world->Ball(), nullptr);
    EXPECT_EQ(world->Ball()->position.x, 500);
    logic.Update();
    EXPECT_TRUE(gMainWindow->IsValidCursor());

    // Outside play the mouse does nothing.
    logic.state = OMiniGameLogic::STATE_EXIT_SHOWN;
    logic.MouseOver({200, 300}, false);
    logic.MouseOver({200, 300}, true);
    EXPECT_EQ(Body()->position.x, 500);
    EXPECT_EQ(logic.BallState, Logic::BALL_ON_CART);
}

TEST_F(StoneMineLogic, BonusesAloneSinkAwayBeforeTheNextLevelAndFewLodgedStonesAllFall) {
    // Six stones of kinds 0 to 3 lie in a row at y 100. The last element is a bonus of kind 27
    // lying at (600, 590).
    WriteLevel(0, "7 0 100 100 1 150 100 2 200 100 3 250 100 0 300 100 1 350 100 27 600 590");
    gMiniGameIni.Stonemine.DataFiles = 1;
    StartLevel();
    OMiniGameBG* bonus = Stones().back();
    // After one step the six stones stay lodged and the bonus lies on the ground.
    logic.Update();
    EXPECT_EQ(bonus->TravelState, OStoneMineWorld::STONE_BONUS_LYING);
    for (OMiniGameBG* stone : Stones()) {
        if (stone != bonus) {
            EXPECT_EQ(stone->TravelState, OStoneMineWorld::STONE_LODGED) << "six lodged stay";
        }
    }

    // With one stone gone, five remain, and with this few lodged stones they are all set falling
    // at once.
    Stones().front()->Delete();
    logic.Update();
    for (OMiniGameBG* stone : Stones()) {
        if (stone != bonus) {
            EXPECT_EQ(stone->TravelState, OStoneMineWorld::STONE_FALLING) << "five fall";
        }
    }

    // Only the bonus left: it sinks, and the level ends once it has gone.
    for (OMiniGameBG* stone : Stones())
        if (stone != bonus)
            stone->Delete();
    // Only the bonus is left, so it starts fading at -0.02 per step. Play goes on until it has
    // disappeared, and the loop allows up to 200 steps for that.
    logic.Update();
    EXPECT_FLOAT_EQ(bonus->BlendSpeed, -0.02f);
    EXPECT_EQ(logic.state, Logic::STATE_PLAY);
    int steps = 0;
    for (; steps < 200 && logic.state == Logic::STATE_PLAY; steps++)
        logic.Update();
    EXPECT_EQ(logic.state, Logic::STATE_SETUP);
    EXPECT_GT(steps, 10) << "it sank for a while first";
}

TEST_F(StoneMineLogic, ACartLostMidFlightComesBackOnlyAfterTheBallIsGone) {
    // Kind 11 at (400, 560) is a stone that damages the cart, placed where the cart will stand.
    WriteLevel(0, "6 0 100 100 1 150 100 2 200 100 3 250 100 0 300 100 11 400 560");
    gMiniGameIni.Stonemine.DataFiles = 1;
    StartLevel();
    logic.MouseOver({700, 300}, false);
    logic.MouseOver({700, 300}, true);
    OMiniGameBG* ball = world->Ball();
    ball->SetPos({700, 100}); // up to the ceiling and back: some 85 steps
    // Every cart part is set to frame 2, the last of the three damage frames the sample parts
    // have. The damaging stone at x 400 then breaks the cart on the next Update.
    for (int part = 0; part < 3; part++)
        Part(part)->Frame = 2;
    world->SetCoachPos(400);
    logic.Update();
    EXPECT_EQ(logic.state, Logic::STATE_CART_BROKEN);

    // 60 steps let the broken cart vanish while the ball, sent up from y 100, is still in the air.
    // No new cart comes while that ball flies.
    for (int step = 0; step < 60; step++)
        logic.Update();
    EXPECT_EQ(world->IsCoachDie(), OStoneMineWorld::COACH_GONE);
    EXPECT_EQ(logic.state, Logic::STATE_CART_BROKEN) << "the ball is still flying";
    EXPECT_EQ(logic.BallState, Logic::BALL_FLYING);

    // Losing the ball takes one step to mark it gone. One more step returns to play with a new
    // cart at frame 0 at x 400, where the old one stood, and a ball on it.
    ball->SetPos({700, 612});
    logic.Update();
    EXPECT_EQ(logic.BallState, Logic::BALL_GONE);
    logic.Update();
    EXPECT_EQ(logic.state, Logic::STATE_PLAY);
    EXPECT_EQ(logic.BallState, Logic::BALL_ON_CART);
    ASSERT_NE(Body(), nullptr);
    EXPECT_EQ(Body()->Frame, 0) << "a new cart";
    EXPECT_EQ(Body()->position.x, 400);
    ASSERT_NE(world->Ball(), nullptr);
    EXPECT_EQ(world->Ball()->position.x, 400);
}

TEST_F(StoneMineLogic, APausedMineTestsNothingAgainstTheBall) {
    // Kind 29 is a brick of two frames. The ball is put 18 below the brick's centre, moving up,
    // where a single unpaused step hits it.
    WriteLevel(0, "6 0 100 100 1 150 100 2 200 100 3 250 100 0 300 100 29 500 200");
    gMiniGameIni.Stonemine.DataFiles = 1;
    StartLevel();
    logic.MouseOver({400, 0}, true);
    OMiniGameBG* ball = world->Ball();
    ball->SetPos({500, 218});
    OMiniGameUnit* brick = Bricks().front();
    // While paused the ball neither moves nor is tested: after 100 steps it is still at y 218 with
    // SpeedY -8, and the brick is untouched.
    world->SetPause(true);
    for (int step = 0; step < 100; step++)
        logic.Update();
    EXPECT_EQ(brick->Frame, 0) << "no hit in 100 paused steps";
    EXPECT_EQ(ball->SpeedY, -8);
    EXPECT_EQ(ball->position.y, 218);

    world->SetPause(false);
    // The first step after the pause hits the brick, moving it to frame 1 and turning the ball
    // down.
    logic.Update();
    EXPECT_EQ(brick->Frame, 1);
    EXPECT_EQ(ball->SpeedY, 8);
}
