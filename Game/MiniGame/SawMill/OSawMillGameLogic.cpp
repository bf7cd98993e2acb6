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
    delete World;
    delete Data;
}

void OSawMillGameLogic::Create() {
    delete World;
    delete Data;
    Data = new OSawMillGameData;
    World = new OSawMillWorld(Data->board);
    World->Create(800, 600);
    State = STATE_NEW_BOARD;
}

void OSawMillGameLogic::Update() {
    if (!World)
        return;
    switch (State) {
    case STATE_NEW_BOARD:
        NewBoard();
        break;
    case STATE_FADING_IN:
        if (!World->Init() || !World->ExistStone())
            State = STATE_PLAY;
        break;
    case STATE_PLAY:
        Play();
        break;
    case STATE_BOARD_ENDING:
        if (!World->ExistStone() && !World->IsShowingRewardText())
            State = STATE_PLAY;
        break;
    default: // exit asked or its question open: the view decides
        break;
    }
    World->GameRefresh();
}

void OSawMillGameLogic::NewBoard() {
    LoadSawMillLayers();
    World->ClearMatchingBonus();
    if (gMiniGameIni.Sawmill.Shuffle != 0)
        World->Shuffle(Data->FillSawMillStones());
    InitLayers();
    CalcGameTime();
    World->StartNewGame();
    BoardHasStones = World->ExistStone();
    IdleSteps = 0;
    State = STATE_FADING_IN;
}

void OSawMillGameLogic::Play() {
    if (!World->ExistStone()) {
        // Cleared: the next board. A board that never had a stone waits instead of loading
        // again at every step.
        if (BoardHasStones)
            State = STATE_NEW_BOARD;
        return;
    }
    if (World->IsPaused())
        return;
    if (++IdleSteps % HINT_STEPS == 0) {
        IdleSteps = 0;
        if (!World->AutoHint(true)) {
            World->NoMoreMove();
            EndBoard();
            return;
        }
    }
    if (TimeLeft == 0)
        return; // a budget of 0 never runs out
    TimeLeft--;
    if (TimeBarPixels < 1 || TimeLeft == 0) {
        World->TimeOut();
        TimeLeft = 0;
        EndBoard();
    } else if (TimeLeft % StepsPerPixel == 0) {
        TimeBarPixels--;
        World->DecTimeBar(TimeBarPixels);
    }
}

void OSawMillGameLogic::EndBoard() {
    World->AllFalling();
    Data->ClearLayers();
    State = STATE_BOARD_ENDING;
}

void OSawMillGameLogic::MouseOver(pos2 pos, bool click) {
    if (!World || State == STATE_NEW_BOARD || State == STATE_FADING_IN)
        return;
    if (click)
        IdleSteps = 0;
    const bool onBoard = pos.x > SAWMILL_LEFT && pos.x < SAWMILL_LEFT + 320 &&
                         pos.y > SAWMILL_TOP && pos.y < SAWMILL_TOP + 280;
    if (!onBoard || !World->MouseOver(pos, click) || World->LastMatching())
        return;
    if (!World->AutoHint(false)) {
        World->NoMoreMove();
        EndBoard();
    }
}

void OSawMillGameLogic::InitLayers() {
    for (int i = 0; i < SAWMILL_LAYERS; i++)
        World->ShowLayer(Data->GetLayer(i));
}

void OSawMillGameLogic::LoadSawMillLayers() {
    const int files = gMiniGameIni.Sawmill.DataFiles;
    if (files <= 0)
        return;
    const int n = KRandom::next() % files;
    Data->LoadSawMillLayers(gFH.MakeFullPath(Format("minigame/sawmill/%04d.dat", n).c_str()));
}

void OSawMillGameLogic::CalcGameTime() {
    const int64_t milliseconds =
        int64_t(World->SumStones()) * int64_t(gMiniGameIni.Sawmill.StonePerMillisecond);
    TimeLeft = STEPS_PER_SECOND * uint64_t(std::max<int64_t>(milliseconds / 1000, 0));
    TimeBarPixels = TIME_BAR_PIXELS;
    StepsPerPixel = std::max<uint64_t>(TimeLeft / TIME_BAR_PIXELS, 1);
}
