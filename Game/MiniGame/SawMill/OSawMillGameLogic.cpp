/*
 * Runs the saw mill's board cycle. Each Update advances the state and then refreshes the world. A
 * new board loads a random level, may shuffle its stones, shows its layers and sets the time
 * budget. Play counts idle steps for hints and spends the budget while shrinking the time bar. An
 * ending board drops its stones and empties its layers; play resumes once both the stones and any
 * notice are gone.
 */
#include "OSawMillGameLogic.h"

#include "KRandom.h"
#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OSawMillGameData.h"
#include "OSawMillWorld.h"
#include "SawMillBoard.h"

#include <algorithm>

namespace {
// Steps per second.
constexpr uint64_t STEPS_PER_SECOND = 50;
} // namespace

OSawMillGameLogic::~OSawMillGameLogic() {
    delete world;
    delete data;
}

OMiniGameWorld* OSawMillGameLogic::World() {
    return world;
}

void OSawMillGameLogic::Create() {
    // A repeated Create frees the previous world and data first. The world is handed the new
    // data's board, so it must be made after the data.
    delete world;
    delete data;
    data = new OSawMillGameData;
    world = new OSawMillWorld(kingdom, data->board);
    world->Create(800, 600);
    state = STATE_NEW_BOARD;
}

void OSawMillGameLogic::Update() {
    if (!world)
        return;
    switch (state) {
    case STATE_NEW_BOARD:
        NewBoard();
        break;
    case STATE_FADING_IN:
        // Play starts as soon as Init returns false or no stone is left.
        if (!world->Init() || !world->ExistStone())
            state = STATE_PLAY;
        break;
    case STATE_PLAY:
        Play();
        break;
    case STATE_BOARD_ENDING:
        if (!world->ExistStone() && !world->IsShowingRewardText())
            state = STATE_PLAY;
        break;
    default: // exit asked or its question open: the view decides
        break;
    }
    world->GameRefresh();
}

void OSawMillGameLogic::NewBoard() {
    LoadSawMillLayers();
    world->ClearMatchingBonus();
    // Shuffle is given the count of stones listed from the layers in play.
    if (gMiniGameIni.Sawmill.Shuffle != 0)
        world->Shuffle(data->FillSawMillStones());
    InitLayers();
    CalcGameTime();
    world->StartNewGame();
    BoardHasStones = world->ExistStone();
    IdleSteps = 0;
    state = STATE_FADING_IN;
}

void OSawMillGameLogic::Play() {
    if (!world->ExistStone()) {
        // Cleared: the next board. A board that never had a stone waits instead of loading
        // again at every step.
        if (BoardHasStones)
            state = STATE_NEW_BOARD;
        return;
    }
    if (world->IsPaused())
        return;
    // Every 250th idle step looks for a pair; if none is found, the board ends.
    if (++IdleSteps % HINT_STEPS == 0) {
        IdleSteps = 0;
        if (!world->AutoHint(true)) {
            world->NoMoreMove();
            EndBoard();
            return;
        }
    }
    if (TimeLeft == 0)
        return; // a budget of 0 never runs out
    TimeLeft--;
    // The board times out when the bar has no pixel left or the budget reaches 0; otherwise the
    // bar loses one pixel every StepsPerPixel steps.
    if (TimeBarPixels < 1 || TimeLeft == 0) {
        world->TimeOut();
        TimeLeft = 0;
        EndBoard();
    } else if (TimeLeft % StepsPerPixel == 0) {
        TimeBarPixels--;
        world->DecTimeBar(TimeBarPixels);
    }
}

void OSawMillGameLogic::EndBoard() {
    world->AllFalling();
    data->ClearLayers();
    state = STATE_BOARD_ENDING;
}

void OSawMillGameLogic::MouseOver(pos2 pos, bool click) {
    if (!world || state == STATE_NEW_BOARD || state == STATE_FADING_IN)
        return;
    if (click)
        IdleSteps = 0;
    // The pair check runs only when the position is on the board, the world took it, and
    // LastMatching is not set.
    if (!OnSawMillBoard(pos.x, pos.y) || !world->MouseOver(pos, click) || world->LastMatching())
        return;
    if (!world->AutoHint(false)) {
        world->NoMoreMove();
        EndBoard();
    }
}

void OSawMillGameLogic::InitLayers() {
    for (int i = 0; i < SAWMILL_LAYERS; i++)
        world->ShowLayer(data->GetLayer(i));
}

void OSawMillGameLogic::LoadSawMillLayers() {
    const int files = gMiniGameIni.Sawmill.DataFiles;
    if (files <= 0)
        return;
    // The file number is the random value modulo files, written with four digits: 7 gives
    // minigame/sawmill/0007.dat.
    const int n = KRandom::next() % files;
    data->LoadSawMillLayers(gFH.MakeFullPath(Format("minigame/sawmill/%04d.dat", n).c_str()));
}

void OSawMillGameLogic::CalcGameTime() {
    const int64_t milliseconds =
        int64_t(world->SumStones()) * int64_t(gMiniGameIni.Sawmill.StonePerMillisecond);
    // Example: 40 stones at 1500 give 60000 ms, so 60 s and 3000 steps, and StepsPerPixel is 3000
    // / 480 = 6. A negative product clamps to 0, and any budget under 480 steps gives 1 step a
    // pixel.
    TimeLeft = STEPS_PER_SECOND * uint64_t(std::max<int64_t>(milliseconds / 1000, 0));
    TimeBarPixels = TIME_BAR_PIXELS;
    StepsPerPixel = std::max<uint64_t>(TimeLeft / TIME_BAR_PIXELS, 1);
}
