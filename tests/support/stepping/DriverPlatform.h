#pragma once
// The scripted runs' platform: the game's own SDL platform (window, real OpenGL, events, audio
// device) with only the clock replaced. The clock stands still between frames and moves on by
// the frame time each time a frame is presented; a sleep moves it on by its length instead of
// waiting. After each presented frame the driver's hook runs, which may put one event into
// SDL's queue for the engine to take right after. With realClock the platform's own clock (and
// sleep) are used instead, as the game has them: the start-up bench times the real program.
// The run driver uses it whole; a program that only plays the game on it (the benches) installs
// it through SteppingPlatform.h, which names no platform header.

#include "FramePixels.h"
#include "KPlatformSDL.h"

#include <cstdint>
#include <functional>

class DriverPlatform : public KPlatformSDL {
public:
    uint64_t microseconds() override;
    void sleepMicroseconds(uint64_t us) override;
    void swapBuffers() override;

    // The game window's X11 window; 0 when there is none or it is not on X11.
    unsigned long x11Window();
    // Lets SDL read what the window system has sent into its queue, taking nothing from it: the
    // game takes it at its next frame.
    void pumpEvents();

    uint64_t now = 1'000'000;      // the clock; not 0, which the main loop reads as no frame yet
    uint32_t frameMs = 20;         // the clock's move per presented frame
    uint64_t frames = 0;           // frames presented
    bool realClock = false;        // set before the game starts
    std::function<void()> onFrame; // after each presented frame
    std::function<void()> onDrawn; // before each frame is presented, its drawing done
    // Once the display is lost and the game has written what every end writes, in place of the
    // platform's end: the run goes on from there, and ends the process itself.
    std::function<void()> onDisplayLost;

    // While set, each presented frame's whole drawable is read back before the swap.
    bool captureFrames = false;
    sFramePixels captured;   // the frame read back last, bottom-up
    uint64_t capturedAt = 0; // the number of that frame (frames after it was presented)

protected:
    [[noreturn]] void endAfterDisplayLost() override;
};
