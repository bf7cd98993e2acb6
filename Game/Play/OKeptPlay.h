#pragma once
// The play a quit falls back on while something the mission save does not hold is open over the
// kingdom: the "mission.save" text, its stamp line included, with its script save, as the mission
// last stood with nothing such open and no mini-game running, and the tick it stood at; and when
// a step is due to keep it anew. A value held in memory only: the running mission (OGame) keeps
// the play in it and, on a quit, writes what it holds.

#include "OStep.h"

#include <cstdint>
#include <string>

class OKeptPlay {
public:
    // Steps between keepings while the clock stands: a second of the game's steps.
    static constexpr int KEEP_STEPS = int(1000 / OStep::STEP_MS);

    // Keeps the texts as the mission stood at the tick; wasWritten: they are those of the save the
    // game has just written whole. An empty mission text (one that could not be made) keeps
    // nothing: the play kept before stays as it was.
    void Keep(std::string mission, std::string script, uint64_t at, bool wasWritten = false);
    // Asked once a step, before the clock runs: whether the step is due to keep the play anew,
    // that is nothing is kept yet, or the clock has stood for KEEP_STEPS steps since the play was
    // last kept or last due (kept or not then). While the clock runs, the clock itself asks for
    // the play before each game second of the script.
    bool DueAtStep(bool clockStands);

    bool Empty() const { return missionSave.empty(); }
    const std::string& MissionSave() const { return missionSave; }
    const std::string& ScriptSave() const { return scriptSave; }
    // The tick the mission stood at.
    uint64_t Tick() const { return tick; }
    // Whether the texts kept were written whole as the mission save when they were kept.
    bool Written() const { return written; }

private:
    std::string missionSave;
    std::string scriptSave;
    uint64_t tick = 0;
    bool written = false;
    int stepsSinceKept = 0;
};
