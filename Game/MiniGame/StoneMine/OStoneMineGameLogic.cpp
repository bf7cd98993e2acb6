/*
 * Drives the stone mine one step at a time: Update runs the state machine (load a level, play,
 * rebuild a broken cart) only while the world is not paused, then refreshes the world once. Play
 * moves the ball through its own sub-state, then lets the world settle the stones and count them
 * to pick a new level, sink the bonuses or shake lodged stones loose. MouseOver is the input path
 * from the view. Create must run before Update, which does nothing until the world exists.
 */
#include "OStoneMineGameLogic.h"

#include "KRandom.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OMiniGameIni.h"
#include "StoneMineLevels.h"
#include "ZADA.h"

OStoneMineGameLogic::~OStoneMineGameLogic() {
    world.reset();
    data.reset();
}

void OStoneMineGameLogic::Create() {
    world = std::make_unique<OStoneMineWorld>(kingdom);
    world->Create(unsigned(WINDOWSIZE.x), unsigned(WINDOWSIZE.y));
    data = std::make_unique<OStoneMineGameData>();
    state = STATE_SETUP;
    BallState = BALL_ON_CART;
    LastLevel = -1;
    NoLevelLogged = false;
}

// Only the first reason is logged; Create clears the flag again.
void OStoneMineGameLogic::LogNoLevel(const char* why) {
    if (NoLevelLogged)
        return;
    NoLevelLogged = true;
    ZADA::log("Stone mine: %s; every level is empty", why);
}

void OStoneMineGameLogic::InitPlayField() {
    const int files = gMiniGameIni.Stonemine.DataFiles;
    if (files <= 0) {
        data->Count = 0;
        LogNoLevel("no level files (DataFiles is not above 0)");
        return;
    }
    // The unsigned cast keeps the result in 0 to files-1 whatever the sign of the draw: with 7
    // files, a draw of 23 gives level 2.
    const auto draw = [files] { return int(unsigned(KRandom::next()) % unsigned(files)); };
    int level = draw();
    // There are at most LEVEL_REDRAWS redraws; with a single file the loop runs out and that level
    // is played again.
    for (int i = 0; i < LEVEL_REDRAWS && level == LastLevel; i++)
        level = draw();
    LastLevel = level;
    const std::string name = Format("minigame/stonemine/%04d.dat", level);
    // A failed load leaves Count at 0, so the loop below builds no stones.
    if (!data->LoadPlayField(gFH.MakeFullPath(name.c_str())))
        LogNoLevel(Format("the level \"%s\" cannot be read", name.c_str()).c_str());
    for (int i = 0; i < data->Count; i++) {
        const sStoneElement& element = StonePlayFieldElements[i];
        world->CreateStone(element.kind, element.x, element.y);
    }
}

void OStoneMineGameLogic::ShowCursor(bool show) {
    if (gMainWindow && gMainWindow->IsValidCursor() != show)
        gMainWindow->SetCursor(show ? CURSOR_NORMAL : CURSOR_NONE);
}

void OStoneMineGameLogic::Update() {
    if (!world)
        return;
    // A paused mine only draws: nothing is tested against a ball that stands still.
    if (!world->IsPaused()) {
        switch (state) {
        case STATE_SETUP:
            InitPlayField();
            state = STATE_PLAY;
            break;
        case STATE_PLAY:
            Play();
            break;
        case STATE_CART_BROKEN:
            CartBroken();
            break;
        default: // the exit asked or its question shown
            break;
        }
    }
    world->GameRefresh();
}

void OStoneMineGameLogic::Play() {
    switch (BallState) {
    case BALL_FLYING:
        ShowCursor(false);
        if (world->BallCollisionDetection())
            BallState = BALL_GONE;
        break;
    case BALL_GONE:
        world->CreateBall();
        BallState = BALL_ON_CART;
        break;
    default:
        ShowCursor(true);
        break;
    }
    world->CheckStone();
    int total = 0, landedBonuses = 0, lodged = 0;
    world->SumStone(total, landedBonuses, lodged);
    // No stone left ends the level: the world is rebuilt and the next Update loads a new level.
    if (total == 0) {
        world->Restart();
        state = STATE_SETUP;
        BallState = BALL_ON_CART;
    } else if (total == landedBonuses) {
        world->ExitBonus();
    } else if (lodged < FEWEST_LODGED) {
        world->ShakeAllFalling();
    }
    // CheckStone may have broken the cart this step, so the cart is read only after the stone
    // pass.
    const int cart = world->IsCoachDie();
    if (cart == OStoneMineWorld::COACH_FALLING_APART || cart == OStoneMineWorld::COACH_GONE)
        state = STATE_CART_BROKEN;
}

void OStoneMineGameLogic::CartBroken() {
    // A ball still in the air flies on until it is lost or explodes; only then is the cart looked
    // at.
    if (BallState == BALL_FLYING) {
        if (world->BallCollisionDetection())
            BallState = BALL_GONE;
        return;
    }
    // The new cart and ball come only once every part has left the coach list.
    if (world->IsCoachDie() != OStoneMineWorld::COACH_GONE)
        return;
    world->CreateCoach();
    world->CreateBall();
    BallState = BALL_ON_CART;
    state = STATE_PLAY;
}

void OStoneMineGameLogic::MouseOver(pos2 pos, bool click) {
    if (state != STATE_PLAY || !world)
        return;
    // A move steers the cart. A click launches only when the ball lies on the cart and the world
    // finds a resting ball.
    if (!click)
        world->SetCoachPos(world->CalcNewPosX(pos.x));
    else if (BallState == BALL_ON_CART && world->Catapult())
        BallState = BALL_FLYING;
}
