// The stone mine's world: what it builds, a level's stones, a new level keeping the cart's
// damage, the pause, and what one refresh does besides moving things.

#include "StoneMineFixture.h"

using Texts = std::vector<std::string>;

TEST_F(StoneMineTest, TheWorldOpensWithTheCartTheBallAndTheScenery) {
    // The predicate accepts every entry, so this is the whole background list in order.
    const auto backgrounds = All<OMiniGameBG>(world->backgrounds, [](auto*) { return true; });
    ASSERT_EQ(backgrounds.size(), 3u) << "rock face, help picture, counter bar";
    EXPECT_EQ(backgrounds[1]->ObjectId, OStoneMineWorld::OBJECT_HELP_PICTURE);
    EXPECT_TRUE(backgrounds[1]->frozen);
    // The body and its two wheels are the three live figures.
    EXPECT_EQ(world->List(world->figures).live, 3);

    OMiniGameUnit* body = Body();
    ASSERT_NE(body, nullptr);
    // The body sits at (400,573), and the wheels sit 60 to each side, at 340 and 460, lower at y
    // 586. Only the body carries a lamp handle in Tag3.
    EXPECT_EQ(body->position.x, 400);
    EXPECT_EQ(body->position.y, 573);
    EXPECT_EQ(body->Frame, 0);
    EXPECT_EQ(body->AnimState, OMiniGameUnit::ANIM_STOPPED);
    EXPECT_NE(body->Tag3, -1) << "the lamp";
    const std::pair<int, float> wheels[] = {{1, 340}, {2, 460}};
    for (const auto& [part, x] : wheels) {
        ASSERT_NE(Part(part), nullptr) << part;
        EXPECT_EQ(Part(part)->position.x, x);
        EXPECT_EQ(Part(part)->position.y, 586);
        EXPECT_EQ(Part(part)->Tag3, -1);
    }
    // The ball starts at rest on the cart, at (400,554).
    OMiniGameBG* ball = world->Ball();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->position.x, 400);
    EXPECT_EQ(ball->position.y, 554);
    EXPECT_EQ(ball->SpeedX, 0);
    EXPECT_EQ(ball->SpeedY, 0);
    EXPECT_EQ(world->PreviousCoachPos.x, 0);

    // The lamp burns at the body's corner plus (86, 56), behind the stones.
    harness.particles->Clear();
    // Building again leaves three coach entries, none from the first build. It starts only the
    // lamp's effect, at (406,604), which is the body's corner (320,548) plus (86,56).
    world->Create(800, 600);
    EXPECT_EQ(EffectsStarted(), Texts{"@406,604 g4"});
    EXPECT_EQ(world->List(world->coach).live, 3) << "nothing left of the first build";
}

TEST_F(StoneMineTest, ALevelsElementsBecomeLodgedStonesAndBricks) {
    harness.particles->Clear();
    // A gem is built lodged and still. Its glow starts at its place, and the handle is kept in
    // Tag6.
    OMiniGameBG* gem = Stone(16, 100, 120);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->TravelState, OStoneMineWorld::STONE_LODGED);
    EXPECT_EQ(gem->SpeedX, 0);
    EXPECT_EQ(EffectsStarted(), Texts{"@100,120 g3"}) << "its glow";
    EXPECT_NE(gem->Tag6, -1);

    OMiniGameBG* rock = Stone(5, 200, 100);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Tag6, -1) << "only gems glow";
    EXPECT_TRUE(EffectsStarted().empty());

    OMiniGameUnit* brick = Brick(29, 300, 200);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->position.x, 300);
    EXPECT_EQ(brick->position.y, 200);
    EXPECT_EQ(brick->Frame, 0);
    EXPECT_EQ(brick->AnimState, OMiniGameUnit::ANIM_STOPPED);

    // Kinds -1, 41 and 1000 build nothing, so the counts stay at two stones and one brick.
    for (int kind : {-1, 41, 1000})
        world->CreateStone(kind, 10, 10);
    EXPECT_EQ(Stones().size(), 2u);
    EXPECT_EQ(Bricks().size(), 1u);

    // The glow follows its gem.
    gem->SpeedY = 2;
    // A SpeedY of 2 takes the gem from y 120 to 122 in one refresh, and the last SetPosition call
    // moves the glow there.
    world->GameRefresh();
    EXPECT_NE(harness.particles->Calls("SetPosition").back().find("@100,122"), std::string::npos);
}

TEST_F(StoneMineTest, ANewLevelKeepsTheBodysDamageAndPlaceButNotTheWheelsDamage) {
    OMiniGameBG* gem = Stone(16, 100, 120);
    const int glow = gem->Tag6;
    Brick(29, 300, 200);
    // Moving the cart to 250 and damaging every part sets up what the restart must keep or drop.
    world->SetCoachPos(250);
    for (int part = 0; part < 3; part++)
        Part(part)->Frame = 1;
    Body()->Frame = 2;
    harness.particles->Clear();
    // Restart clears the stones and bricks and stops the glow first, then the old lamp. It keeps
    // the body's frame 2 and x 250, and builds fresh wheels 60 to each side, at 190 and 310.
    world->Restart();

    EXPECT_TRUE(Stones().empty());
    EXPECT_TRUE(Bricks().empty());
    EXPECT_EQ(harness.particles->Calls("Stop").size(), 2u) << "the glow and the old lamp";
    EXPECT_EQ(harness.particles->Calls("Stop").front(), "Stop " + std::to_string(glow));
    ASSERT_NE(Body(), nullptr);
    EXPECT_EQ(Body()->Frame, 2);
    EXPECT_EQ(Body()->position.x, 250);
    EXPECT_EQ(Part(1)->Frame, 0);
    EXPECT_EQ(Part(2)->Frame, 0);
    EXPECT_EQ(Part(1)->position.x, 190);
    EXPECT_EQ(Part(2)->position.x, 310);
    EXPECT_EQ(world->Ball()->position.x, 250) << "the new ball lies on the cart";

    // A cart falling apart is not kept: the next one starts whole in the middle.
    world->CoachDie(100, 250);
    // After CoachDie has set the cart falling apart, a restart replaces it with a whole cart at
    // 400 whose Tag1 is -1.
    world->Restart();
    EXPECT_EQ(Body()->Frame, 0);
    EXPECT_EQ(Body()->position.x, 400);
    EXPECT_EQ(Body()->Tag1, -1);
}

TEST_F(StoneMineTest, APausedWorldDrawsAndNothingMovesUntilItResumes) {
    OMiniGameBG* stone = Stone(1, 300, 200);
    stone->SpeedY = 2;
    stone->Gravity = 0.2f;
    stone->RotateSpeed = 14;
    // The stone and the flying ball get one refresh first, so their positions are taken while they
    // move.
    OMiniGameBG* ball = FlyingBall(500, 300, 3, -8);
    world->GameRefresh();
    const pos3 stoneAt = stone->position, ballAt = ball->position;

    world->SetPause(true);
    harness.particles->Clear();
    // 100 paused refreshes leave the stone and ball in place but draw both particle groups every
    // time: 2 × 100 = 200 Render calls.
    for (int step = 0; step < 100; step++)
        world->GameRefresh();
    EXPECT_EQ(stone->position.y, stoneAt.y);
    EXPECT_EQ(ball->position.x, ballAt.x);
    EXPECT_EQ(ball->position.y, ballAt.y);
    EXPECT_EQ(harness.particles->Calls("Render").size(), 200u) << "both groups still drawn";
    const auto help = All<OMiniGameBG>(world->backgrounds, [](OMiniGameBG* bg) {
        return bg->ObjectId == OStoneMineWorld::OBJECT_HELP_PICTURE;
    });
    EXPECT_FALSE(help.front()->Paused) << "the help picture stays live";

    world->SetPause(false);
    // One refresh after resuming moves the ball by its SpeedY of -8.
    world->GameRefresh();
    EXPECT_GT(stone->position.y, stoneAt.y);
    EXPECT_EQ(ball->position.y, ballAt.y - 8);
}

TEST_F(StoneMineTest, TheCounterShowsTheKingdomsStoneAndEndedGlowsAreForgotten) {
    // After one refresh the counter text shows the profile's Stone total.
    gProfile.Resources.Stone = 1234;
    world->GameRefresh();
    EXPECT_EQ(world->StoneText.text, "1234");

    OMiniGameBG* gem = Stone(20, 100, 120);
    OMiniGameBG* other = Stone(21, 200, 120);
    // The fake particles now report the gem's glow as finished, but the world only notices at its
    // periodic check.
    harness.particles->miniGameFinished.insert(gem->Tag6);
    // The loop stops at a step count of 249 modulo 250, and the glow is still held. The next
    // refresh runs the check that resets Tag6 to -1, while the other gem's unfinished glow stays.
    while (world->StepCount % 250 != 249)
        world->GameRefresh();
    EXPECT_NE(gem->Tag6, -1) << "checked every 250 steps only";
    world->GameRefresh();
    EXPECT_EQ(gem->Tag6, -1);
    EXPECT_NE(other->Tag6, -1);
}
