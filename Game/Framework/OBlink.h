#pragma once
// The blink phases of buttons and text gismos, advanced once per step: while blinking the look
// is shown and left out by turns, each phase ending on the first step 250 ms or more after it
// started (so a phase lasts 250 ms plus the step that starts the next); not blinking is shown.

#include <cstdint>

// startMs: the start of the current phase in KMiscTools::getMilliseconds time, 0 when the next
// step starts one. on: the current phase is the shown one.
void AdvanceBlink(bool blinking, uint64_t& startMs, bool& on);
