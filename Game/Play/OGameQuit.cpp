// What a quit keeps of the running mission, and the play it keeps when something is open over
// the save: the mission as it last stood with nothing such open, held in memory.

#include "MiniGameInfo.h"
#include "OGame.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMissionSaveFiles.h"
#include "OProfile.h"
#include "ZADA.h"

#include <string>
#include <utility>

// Tries each mini-game type from MINIGAME_SAWMILL up to, but not including, MINIGAME_TYPE_COUNT
// and returns the first one whose MiniGame is set, so at most one type is reported even if several
// were set.
eMiniGameType OGame::RunningMiniGame() const {
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
        if (MiniGame(eMiniGameType(type)))
            return eMiniGameType(type);
    return MINIGAME_NONE;
}

// Keeps nothing while there is no view, while a mini-game runs, or while OpenOverTheSave names
// something open. In those cases the play kept earlier stands, and a quit falls back on it.
void OGame::KeepPlay() {
    if (!view || RunningMiniGame() != MINIGAME_NONE || !view->OpenOverTheSave().empty())
        return;
    std::string scriptSave;
    std::string text = MissionSaveText(scriptSave);
    // An empty text means MissionSaveText produced nothing usable, so the earlier kept play is not
    // overwritten.
    if (text.empty())
        return;
    // The tick is stored with the saves so that SaveOnQuit can tell how much play the kept save
    // leaves out.
    kept = {std::move(text), std::move(scriptSave), logic->tick};
    stepsSinceKept = 0;
}

bool OGame::CommitSave(const std::string& folder, const std::string& missionSave,
                       const std::string& scriptSave) {
    // A save that could not be written whole never replaces the one there.
    if (!missionSave.empty() && OMissionSaveFiles::Commit(folder, missionSave, scriptSave))
        return true;
    ZADA::log("The mission could not be saved in \"%s\"; the save there is the one before",
              folder.c_str());
    return false;
}

// Returns true only when a save was written. The checks run in order: a running mini-game, a
// mission that has not run, nothing open (a fresh save), nothing kept, and then the kept play.
bool OGame::SaveOnQuit() {
    if (const eMiniGameType type = RunningMiniGame(); type != MINIGAME_NONE) {
        ZADA::log("Quit inside the %s: the mission save made on entering it stands",
                  MiniGameInfo(type).name);
        return false;
    }
    if (!hasRun) {
        ZADA::log("Quit as the mission started: the mission save stays as it was");
        return false;
    }
    const std::string open = view ? view->OpenOverTheSave() : std::string();
    if (open.empty()) {
        if (!SaveMissionDuring())
            return false;
        ZADA::log("Quit: the mission is saved in \"%s\"", gProfile.ActiveProfileFile("").c_str());
        return true;
    }
    if (kept.missionSave.empty()) {
        ZADA::log("Quit with %s open: the mission save stays the one before", open.c_str());
        return false;
    }
    const std::string folder = gProfile.ActiveProfileFileToWrite("");
    if (folder.empty() || !CommitSave(folder, kept.missionSave, kept.scriptSave))
        return false;
    // The ticks between the kept play and now, in seconds. For example, a difference of three
    // times TICKS_PER_SECOND logs "3.0 s".
    const double seconds = double(logic->tick - kept.tick) / double(OLuaFrame::TICKS_PER_SECOND);
    ZADA::log("Quit with %s open: the mission is saved as it stood before that, %.1f s of play "
              "earlier, in \"%s\"",
              open.c_str(), seconds, folder.c_str());
    return true;
}
