#include "OKeptPlay.h"

#include <utility>

void OKeptPlay::Keep(std::string mission, std::string script, uint64_t at, bool wasWritten) {
    if (mission.empty())
        return;
    missionSave = std::move(mission);
    scriptSave = std::move(script);
    tick = at;
    written = wasWritten;
    stepsSinceKept = 0;
}

bool OKeptPlay::DueAtStep(bool clockStands) {
    if (Empty())
        return true;
    if (!clockStands || ++stepsSinceKept < KEEP_STEPS)
        return false;
    // Counted afresh whether or not the play can be kept now.
    stepsSinceKept = 0;
    return true;
}
