#pragma once
// The farm's rules, one step at a time: crate complexes travel in, stop in the middle for 70
// steps per unit of their size (the sum of the squared sizes of their crates and shadows) and
// leave; a new complex starts when the last one is leaving and the crate area is free, a new
// product whenever the conveyor has room. The game is lost when an unfinished crate leaves the
// screen or the conveyor stays jammed for more than 3999 ms of the millisecond clock.
//
// While the world is paused (the help screen, a question, a script dialog) the game stands
// still: the world is only refreshed (drawn), and a jam is timed afresh after the pause.

#include "OFarmGameData.h"
#include "OFarmWorld.h"

#include <cstdint>

class OFarmGameLogic {
public:
    enum eState : int {
        STATE_NONE = -1,
        STATE_PLAY = 0,
        STATE_GAME_OVER = 1,
        STATE_EXIT_ASKED = 4,
        STATE_GAME_OVER_SHOWN = 35,
        STATE_EXIT_SHOWN = 36,
    };
    static constexpr int STOP_STEPS = 70;       // per unit of a complex's size
    static constexpr uint32_t JAM_MS = 3999;    // a jam longer than this ends the game
    static constexpr int BOX_COMPLEX_ASKED = 3; // what GetBoxComplex is asked for

    OFarmGameLogic() = default;
    ~OFarmGameLogic();
    OFarmGameLogic(const OFarmGameLogic&) = delete;
    OFarmGameLogic& operator=(const OFarmGameLogic&) = delete;

    // The world at 800 x 600 and the data; play starts.
    void Create();
    // One step; the world refreshes once on every path.
    void Update();
    // After a lost game: the standard entities afresh, play, the first level again.
    void Restart();

    OFarmWorld* world = nullptr;   // owned
    OFarmGameData* data = nullptr; // owned
    bool jammed = false;           // the line has been jammed since haltStart
    uint32_t haltStart = 0;        // the clock when the jam began
    int gameState = STATE_NONE;
    int stopCountdown = 0; // steps until the stopped complex leaves

private:
    void Travel();
    void TimeJam();
};
