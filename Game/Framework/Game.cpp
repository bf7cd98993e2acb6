#include "Game.h"

#include "KMiscTools.h"
#include "KRandom.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OProfile.h"
#include "ZADA.h"

#include <ctime>
#include <string>

namespace {

// Why the preferences folder takes no files, in the player's words.
const char* WhyNotWritten(KFolderProblem problem) {
    switch (problem) {
    case KFolderProblem::None:
        break;
    case KFolderProblem::Missing:
        return "it is missing and could not be made";
    case KFolderProblem::BrokenLink:
        return "a link to a folder that does not exist stands in its path";
    case KFolderProblem::NotAFolder:
        return "a file stands in its path where a folder should be";
    case KFolderProblem::ReadOnly:
        return "it is on a read-only file system";
    case KFolderProblem::NoPermission:
        return "permission to write there is denied";
    case KFolderProblem::NoSpace:
        return "the disk is full";
    case KFolderProblem::Refused:
        return "the system refuses to write there";
    }
    return "";
}

// The game's alert (also its one line in the log) on a folder it needs: what is wrong and what
// it costs first, the folder last, since a path may take lines of its own.
void TellAboutFolder(const std::string& what, const std::string& folder) {
    KMiscTools::messageBox("Velmarra", (what + "\n\nFolder: \"" + folder + "\"").c_str());
}

void TellProgressCannotBeSaved(const std::string& folder, const char* why) {
    TellAboutFolder(std::string("The preferences folder cannot be written (") + why +
                        "), so your progress cannot be saved. The game goes on, but nothing of "
                        "it will be kept.",
                    folder);
}

// Every file the game keeps lies in the preferences folder (made on first use): when none can
// be written there, the player is told once, and the game goes on without keeping anything.
void CheckPreferencesFolder() {
    gFH.MakeFullPreferencesFolderPath("");
    const std::string& folder = gFH.preferencesBase;
    const KFolderProblem problem = KMiscTools::folderProblem(folder.c_str());
    if (problem == KFolderProblem::None)
        return;
    TellProgressCannotBeSaved(folder, WhyNotWritten(problem));
}

} // namespace

int Game(std::optional<uint64_t> seed) {
    KMiscTools::initMiscTools();
    const std::string version = Format("%s, %s", __DATE__, __TIME__);
    // Also makes the preferences folder on the first run. The engine closes the log after main.
    ZADA::enableLog(gFH.MakeFullPreferencesFolderPath("engine.log"), "Velmarra", version.c_str());
    CheckPreferencesFolder();
    // Without its data the game shows nothing but black screens: the player is told, and the
    // game goes on.
    const char* data = gFH.MakeFullPath("");
    if (KMiscTools::pathKind(data) != KPathKind::Folder)
        TellAboutFolder("The game's data folder is missing, so the game cannot show anything.",
                        data);
    gProfile.LoadGlobalIni();
    gProfile.LoadProfiles();
    gProfile.LoadOptions();
    KRandom::seed(seed.value_or(uint64_t(time(nullptr))));

    gMainWindow = new OMainWindow;
    const bool opened = gMainWindow->Create();
    if (opened)
        gMainWindow->Loop();
    delete gMainWindow;
    gMainWindow = nullptr;
    // A profile list whose last write failed (a full disk) gets its last chance.
    gProfile.SaveProfilesIfBehind();
    return opened ? 0 : 1;
}
