#include "OKeptPlay.h"

#include "OLuaFrame.h"
#include "OMissionSaveFiles.h"
#include "OProfile.h"
#include "ZADA.h"

#include <utility>

void OKeptPlay::Keep(std::string mission, std::string script, uint64_t at) {
    missionSave = std::move(mission);
    scriptSave = missionSave.empty() ? std::string() : std::move(script);
    tick = at;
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

bool OKeptPlay::Commit(const std::string& folder) const {
    // A save that could not be written whole never replaces the one there.
    if (!Empty() && OMissionSaveFiles::Commit(folder, missionSave, scriptSave))
        return true;
    ZADA::log("The mission could not be saved in \"%s\"; the save there is the one before",
              folder.c_str());
    return false;
}

bool OKeptPlay::WriteOnQuit(const std::string& open, uint64_t now) const {
    if (Empty()) {
        ZADA::log("Quit with %s open: the mission save stays the one before", open.c_str());
        return false;
    }
    const std::string folder = gProfile.ActiveProfileFileToWrite("");
    if (folder.empty() || !Commit(folder))
        return false;
    const double seconds = double(now - tick) / double(OLuaFrame::TICKS_PER_SECOND);
    ZADA::log("Quit with %s open: the mission is saved as it stood before that, %.1f s of play "
              "earlier, in \"%s\"",
              open.c_str(), seconds, folder.c_str());
    return true;
}
