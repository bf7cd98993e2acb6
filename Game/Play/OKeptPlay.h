#pragma once
// The play a quit falls back on while something the mission save does not hold is open over the
// kingdom: the "mission.save" text, its stamp line included, with its script save, as the mission
// last stood with nothing such open and no mini-game running, and the tick it stood at. Held in
// memory only. The running mission (OGame) owns one: it says when to keep the play anew, and has
// it written by a quit.

#include <cstdint>
#include <string>

class OKeptPlay {
public:
    // Steps between takings while the clock stands (a game second of steps).
    static constexpr int KEEP_STEPS = 50;

    // Keeps the texts as the mission stood at the tick. An empty mission text (one that could
    // not be made) leaves nothing kept.
    void Keep(std::string missionSave, std::string scriptSave, uint64_t tick);
    // Asked once a step, before the clock runs: whether the step should keep the play anew,
    // that is nothing is kept yet or the clock has stood for KEEP_STEPS steps since the play was
    // last kept or last due (kept or not then). While the clock runs, the clock itself asks for
    // the play before each game second of the script.
    bool DueAtStep(bool clockStands);
    bool Empty() const { return missionSave.empty(); }

    // Commits the kept play as the mission save in folder, the profile's (a path ending in '/').
    // None kept, or one that could not be written whole, is said in the log, and the save there
    // stays. False when nothing was written.
    bool Commit(const std::string& folder) const;
    // The save of a quit that comes while open (the words for it) is open over the kingdom at
    // the tick now: the kept play, into the profile's folder as it stands on disk (made again
    // when gone), with one log line saying what was kept, or that nothing was. True when the
    // mission was saved.
    bool WriteOnQuit(const std::string& open, uint64_t now) const;

private:
    std::string missionSave;
    std::string scriptSave;
    uint64_t tick = 0;
    int stepsSinceKept = 0;
};
