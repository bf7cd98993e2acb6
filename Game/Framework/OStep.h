#pragma once
// The game's step: the main window runs the game in whole steps of STEP_MS milliseconds, as many
// in a frame as the time since the previous frame holds, at most MAX_STEPS (time beyond them is
// dropped). Apart from the main window, so that what counts in steps (the kept play) reads them
// without it.

#include <cstdint>

namespace OStep {

constexpr uint32_t STEP_MS = 20;
constexpr uint32_t MAX_STEPS = 5;

} // namespace OStep
