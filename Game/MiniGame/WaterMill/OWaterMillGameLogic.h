#pragma once
// The water mill's rules, one step at a time. A game begins (and begins again after a lost one)
// with three lines coming in one after another, each once the line before has slid into place;
// then play: a new line comes in every 30 seconds of unpaused time, a landed ball has the frog
// kick the next one onto the catapult while a new one waits beside it, and a ball reaching
// line 11 loses the game, which lets every ball fall and starts again.
//
// States: 31 new lines, 0 play, 29 lost (the balls falling), and the frame's 4 and 36 (the exit
// asked and its question shown), in which nothing moves. Shot states: 0 ready, 1 a ball flies,
// 3 the next ball is on its way, 4 a ball has landed. Times are unsigned differences of the
// millisecond clock, right across its wrap.

#include "OMiniGameLogic.h"
#include "OWaterMillGameData.h"
#include "OWaterMillWorld.h"
#include "pos2.h"

#include <cstdint>
#include <memory>

class OWaterMillGameLogic final : public OMiniGameLogic {
public:
    using OMiniGameLogic::OMiniGameLogic;

    static constexpr int STATE_LOST = 29;
    static constexpr int STATE_NEW_LINES = 31;
    enum eShotState : int {
        SHOT_READY = 0,
        SHOT_FLYING = 1,
        SHOT_NEXT_COMING = 3,
        SHOT_LANDED = 4,
    };
    // A new line comes in after this much unpaused play.
    static constexpr uint32_t STEP_DOWN_MS = 30000;
    // The lines a game begins with.
    static constexpr int INTRO_LINES = 3;
    // Presses at or outside these x do not shoot.
    static constexpr float SHOT_LEFT = 100, SHOT_RIGHT = 700;

    // Destroys the world, then the data.
    ~OWaterMillGameLogic() override;

    // The world (built at 800 x 600) and the data, the first waiting ball, an empty grid.
    void Create() override;
    // One step; the world refreshes once on every path.
    void Update() override;
    OMiniGameWorld* World() override { return world.get(); }
    // In play only: a move aims the arrow at p; a press between x 100 and 700 shoots when the
    // ball is ready.
    void MouseOver(pos2 p, bool click);

    std::unique_ptr<OWaterMillWorld> world;
    std::unique_ptr<OWaterMillGameData> data;
    int IntroCount = 0; // lines come in since the grid was emptied
    int ShotState = -1;
    bool PauseRecorded = false; // the world was found paused at PauseStart
    uint32_t PauseStart = 0;
    bool HasTimeBase = false; // else the next step takes the clock's time
    uint32_t TimeBase = 0;    // the step-down is timed from here

private:
    void NewLine();
    void Play(uint32_t now);
};
