#include "Game.h"

#include "KMiscTools.h"
#include "KRandom.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OProfile.h"
#include "OStartAlerts.h"
#include "ZADA.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace {

// The room left on the disk below which it is told to be nearly full, so that saves may fail as
// it fills. A save (its "mission.save" and "save.lua", each written to a temporary beside the
// one it replaces) takes up to 47 KB, the most measured (mission 02 grown to 132 people): 256 KiB
// is room for five such saves, beside the progress file and a log that grows.
constexpr uint64_t NEARLY_FULL_BELOW = 256 * 1024;

// The game's alert (also its one line in the log) on a folder it needs.
void TellAboutFolder(const std::string& text) {
    KMiscTools::messageBox("Velmarra", text.c_str());
}

// Every file the game keeps lies in the preferences folder (made on first use): what keeps new
// files from being written there, or that its disk is nearly full; None when saves can go there.
KFolderProblem PreferencesFolderProblem() {
    gFH.MakeFullPreferencesFolderPath("");
    return KMiscTools::folderProblem(gFH.preferencesBase.c_str(), NEARLY_FULL_BELOW);
}

// Once the list is read: the active profile's folder, where its saves go, the same way. One
// that is missing is made by the first save.
void CheckProfileFolder() {
    const std::string folder = gProfile.ActiveProfileFile("");
    if (folder.empty())
        return;
    const KFolderProblem problem = KMiscTools::folderProblem(folder.c_str(), NEARLY_FULL_BELOW);
    if (problem != KFolderProblem::None && problem != KFolderProblem::Missing)
        TellAboutFolder(SavesAlertText("profile's folder", folder, problem));
}

// Once the profiles are loaded, the player is told once what will keep the saves out: a profile
// list that cannot be read costs them all, whatever the folders (the profiles are held in memory
// only); else the preferences folder's problem; else the active profile's folder's.
void TellWhatKeepsSavesOut(KFolderProblem preferences) {
    if (gProfile.ProfilesInMemory)
        TellAboutFolder(ProfilesInMemoryText(gFH.preferencesBase, gProfile.ProfileListRefusal()));
    else if (preferences != KFolderProblem::None)
        TellAboutFolder(SavesAlertText("preferences folder", gFH.preferencesBase, preferences));
    else
        CheckProfileFolder();
}

} // namespace

int Game(std::optional<uint64_t> seed) {
    KMiscTools::initMiscTools();
    // Made on the first run, and held for this game alone before anything is written there: a
    // second start on it ends at once, writing nothing. A folder that cannot be held for another
    // reason (it cannot be opened) is told about below, as the game goes on. The hold follows
    // the folder: one made again while the game runs is held before anything is written there,
    // and when another start holds it first, this game writes nothing there from then on.
    const std::string preferences = gFH.MakeFullPreferencesFolderPath("");
    if (KMiscTools::holdFolder(preferences.c_str(), HoldLostText(preferences)) ==
        KFolderHold::InUse) {
        TellAboutFolder(AlreadyRunningText(preferences));
        return 1;
    }
    const std::string version = Format("%s, %s", __DATE__, __TIME__);
    // The whole path, also one too long for the system (which the path builder gives as empty):
    // the log then says so, naming its start.
    ZADA::enableLog((gFH.preferencesBase + "engine.log").c_str(), "Velmarra", version.c_str());
    // Without a display nothing can be shown, not even an alert: the start ends here, the
    // engine having said why, with nothing written but the log.
    if (!KMiscTools::openDisplay()) {
        KMiscTools::closeLogAndReleaseFolder();
        return 1;
    }
    const KFolderProblem preferencesProblem = PreferencesFolderProblem();
    // Without its data the game shows nothing but black screens: the player is told, and the
    // game goes on.
    const char* data = gFH.MakeFullPath("");
    if (KMiscTools::pathKind(data) != KPathKind::Folder)
        TellAboutFolder(WithFolder(
            "The game's data folder is missing, so the game cannot show anything.", data));
    // What loading makes or mends of the profile files is written as soon as the window opens
    // (OMainWindow::Create, or the end on a display lost as it opens): a start that ends before
    // leaves nothing but its log.
    gProfile.DeferWrites();
    gProfile.LoadGlobalIni();
    gProfile.LoadProfiles();
    gProfile.LoadOptions();
    TellWhatKeepsSavesOut(preferencesProblem);
    KRandom::seed(seed.value_or(uint64_t(time(nullptr))));

    gMainWindow = new OMainWindow;
    const bool opened = gMainWindow->Create();
    if (opened)
        gMainWindow->Loop(); // ends with what the game writes at its end
    else
        gProfile.ForgetDeferred();
    delete gMainWindow;
    gMainWindow = nullptr;
    // The last line written there, then the folder is free for the next start.
    KMiscTools::closeLogAndReleaseFolder();
    return opened ? 0 : 1;
}
