#include "OBlink.h"

#include "KMiscTools.h"

void AdvanceBlink(bool blinking, uint64_t& startMs, bool& on) {
    if (!blinking) {
        on = true;
        return;
    }
    const uint64_t now = KMiscTools::getMilliseconds();
    if (startMs == 0)
        startMs = now;
    // A clock that wrapped counts as a long time: the phase ends.
    if (now - startMs >= 250) {
        on = !on;
        startMs = 0;
    }
}
