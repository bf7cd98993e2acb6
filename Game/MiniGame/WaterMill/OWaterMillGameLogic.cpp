/*
 * Drives the water mill one step at a time. Create builds the world and the data. Update keeps the
 * step-down clock, runs the new-lines, play and lost states, and refreshes the world. Play moves
 * the shot state from landed through next coming and ready, and a press in MouseOver takes it to
 * flying until the shot lands. Paused time is added to TimeBase, so it never counts towards a new
 * line.
 */
#include "OWaterMillGameLogic.h"

#include "KMiscTools.h"

OWaterMillGameLogic::~OWaterMillGameLogic() {
    world.reset();
    data.reset();
}

void OWaterMillGameLogic::Create() {
    world = std::make_unique<OWaterMillWorld>(kingdom);
    world->Create(unsigned(WINDOWSIZE.x), unsigned(WINDOWSIZE.y));
    data = std::make_unique<OWaterMillGameData>();
    IntroCount = 0;
    // Starting with new lines on an emptied grid makes the first updates bring in the intro lines.
    state = STATE_NEW_LINES;
    world->CreateBall(data->GetBallName(WATER_BALL_RANDOM));
    // Landed makes the first play step have the frog kick this waiting ball towards the catapult.
    ShotState = SHOT_LANDED;
    data->InitPlayField();
    HasTimeBase = false;
    PauseRecorded = false;
}

void OWaterMillGameLogic::NewLine() {
    world->StepDown();
    data->InitFirstLine();
    world->InitFirstLine();
}

void OWaterMillGameLogic::Update() {
    if (!world)
        return;
    const uint32_t now = KMiscTools::getMilliseconds();
    // The base is taken here on the first step and again after the intro ends, so step-down timing
    // starts only with play.
    if (!HasTimeBase) {
        TimeBase = now;
        HasTimeBase = true;
    }
    // A pause from 10000 to 15000 ms moves TimeBase forward by 5000, so the next line comes 5
    // seconds later.
    if (world->IsPaused()) {
        if (PauseRecorded) {
            world->GameRefresh();
            return;
        }
        // The first paused step only records the time and still runs the state switch below; later
        // paused steps just refresh.
        PauseRecorded = true;
        PauseStart = now;
    } else if (PauseRecorded) {
        // Paused time does not count towards the next line.
        TimeBase += now - PauseStart;
        PauseRecorded = false;
    }
    switch (state) {
    case STATE_PLAY:
        Play(now);
        break;
    case STATE_LOST:
        if (world->PlayfieldIsEmpty()) {
            IntroCount = 0;
            data->InitPlayField();
            state = STATE_NEW_LINES;
        }
        break;
    case STATE_NEW_LINES:
        if (IntroCount >= INTRO_LINES) {
            state = STATE_PLAY;
            HasTimeBase = false;
        } else if (!world->FirstLineIsMoving()) {
            NewLine();
            IntroCount++;
        }
        break;
    default: // the exit asked or its question shown
        break;
    }
    world->GameRefresh();
}

void OWaterMillGameLogic::Play(uint32_t now) {
    if (ShotState == SHOT_NEXT_COMING) {
        // The ball becomes ready once the kick's curve has reached its end.
        if (!world->BallStateArrive())
            ShotState = SHOT_READY;
    } else if (ShotState == SHOT_LANDED) {
        world->FrogKick();
        ShotState = SHOT_NEXT_COMING;
        world->CreateBall(data->GetBallName(WATER_BALL_RANDOM));
    } else if (ShotState == SHOT_FLYING) {
        if (world->CollisionDetection())
            ShotState = SHOT_LANDED;
    }
    // Unsigned difference: right across the clock's wrap.
    if (now - TimeBase > STEP_DOWN_MS) {
        // A new line comes only after strictly more than 30000 ms of unpaused play.
        TimeBase = now;
        NewLine();
    }
    // The check comes after any new line, so a step-down that pushes a ball too far loses the game
    // in the same step.
    if (world->IsGameOver()) {
        world->AllFalling();
        state = STATE_LOST;
    }
}

void OWaterMillGameLogic::MouseOver(pos2 p, bool click) {
    if (state != STATE_PLAY || !world)
        return;
    if (!click) {
        world->SetArrowAngle(p);
        return;
    }
    // A press shoots only with a ready ball, and only if Catapult finds a ball to launch.
    if (ShotState == SHOT_READY && p.x > SHOT_LEFT && p.x < SHOT_RIGHT && world->Catapult())
        ShotState = SHOT_FLYING;
}
