#pragma once
// The saw mill's logic: one board after another until the player leaves. A board loads from a
// random level file, fades in, and is played against a time budget (the tuning's
// StonePerMillisecond per stone) that a 480-pixel time bar shows; after 250 steps without a
// click a hint shows a pair. A board ends cleared (the next loads as soon as the last pair
// reached the saw), without a pair left or out of time (its stones fall off first).
//
// States: -1 a new board loads, 30 it fades in, 0 play, 29 it ends, 4 exit asked and 36 exit
// question shown (both set by the view). A board without any stone stays in play with nothing
// to do: no time runs, no hint shows and no other board loads.

#include "OMiniGameLogic.h"
#include "pos2.h"

#include <cstdint>

class OSawMillGameData;
class OSawMillWorld;

class OSawMillGameLogic final : public OMiniGameLogic {
public:
    // The saw mill's own states; the rest are the frame's.
    static constexpr int STATE_NEW_BOARD = STATE_SETUP;
    static constexpr int STATE_BOARD_ENDING = 29;
    static constexpr int STATE_FADING_IN = 30;
    static constexpr int TIME_BAR_PIXELS = 480;
    static constexpr uint64_t HINT_STEPS = 250;

    using OMiniGameLogic::OMiniGameLogic;
    ~OSawMillGameLogic() override;

    // Makes the data and the world (800 x 600); the first board loads in the first step.
    void Create() override;
    // One step of the state machine, then the world's refresh.
    void Update() override;
    OMiniGameWorld* World() override;
    // The mouse in any state but -1 and 30: a click resets the idle count; over the board it
    // goes to the world, and a match that leaves stones without a pair ends the board.
    void MouseOver(pos2 pos, bool click);
    // Shows layers 0 to 9.
    void InitLayers();
    // Loads one of the tuning's DataFiles level files at random; nothing without any.
    void LoadSawMillLayers();
    // The board's time budget in steps, and the time bar full.
    void CalcGameTime();

    OSawMillWorld* world = nullptr;   // owned
    OSawMillGameData* data = nullptr; // owned
    uint64_t IdleSteps = 0;
    uint64_t TimeLeft = 0;
    uint64_t StepsPerPixel = 1; // at least 1
    int TimeBarPixels = 0;
    bool BoardHasStones = false; // the board had stones when it was shown

private:
    void NewBoard();
    void Play();
    // The stones fall and the board is emptied; the next loads once they are gone.
    void EndBoard();
};
