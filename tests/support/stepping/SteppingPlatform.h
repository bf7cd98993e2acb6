#pragma once
// The scripted runs' stepping platform (DriverPlatform: the game's SDL platform whose clock moves
// on by the frame time each time a frame is presented, so a frame is whole steps and the pacing
// never waits), seen from a program that only plays the game on it: no platform header, no SDL.

#include <cstdint>

namespace SteppingPlatform {

// Makes the stepping platform and installs it for the rest of the process (it is never deleted:
// the game's objects of static lifetime reach the platform after main). Once.
void Install();
// The clock's move per presented frame of the installed platform (20 ms until set).
void SetFrameMs(uint32_t ms);

} // namespace SteppingPlatform
