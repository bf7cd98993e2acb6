#pragma once
// The farm's rules, one step at a time: crate complexes travel in, stop in the middle for 70
// steps per unit of their size (the sum of the squared sizes of their crates and shadows) and
// leave; a new complex starts when the last one is leaving and the crate area is free, a new
// product whenever the conveyor has room. The game is lost when an unfinished crate leaves the
// screen or the conveyor stays jammed for more than 3999 ms of the millisecond clock.
//
// While the world is paused (the help screen, a question, a script dialog) the game stands
// still: the world is only refreshed (drawn), and a jam is timed afresh after the pause. Game
// states: the frame's (OMiniGameLogic).

#include "OFarmGameData.h"
#include "OFarmWorld.h"
#include "OMiniGameLogic.h"

#include <cstdint>

class OFarmGameLogic final : public OMiniGameLogic {
public:
    static constexpr int STOP_STEPS = 70;       // per unit of a complex's size
    static constexpr uint32_t JAM_MS = 3999;    // a jam longer than this ends the game
    static constexpr int BOX_COMPLEX_ASKED = 3; // what GetBoxComplex is asked for

    using OMiniGameLogic::OMiniGameLogic;
    ~OFarmGameLogic() override;

    // The world at 800 x 600 and the data; play starts.
    void Create() override;
    // One step; the world refreshes once on every path.
    void Update() override;
    // After a lost game: the standard entities afresh, play, the first level again.
    void Restart() override;
    OMiniGameWorld* World() override { return world; }

    OFarmWorld* world = nullptr;   // owned
    OFarmGameData* data = nullptr; // owned
    bool jammed = false;           // the line has been jammed since haltStart
    uint32_t haltStart = 0;        // the clock when the jam began
    int stopCountdown = 0;         // steps until the stopped complex leaves

private:
    void Travel();
    void TimeJam();
};
