#include "Game.h"

#include "KMiscTools.h"
#include "KRandom.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OProfile.h"
#include "ZADA.h"

#include <ctime>
#include <string>

int Game(std::optional<uint64_t> seed) {
    KMiscTools::initMiscTools();
    const std::string version = Format("%s, %s", __DATE__, __TIME__);
    // Also makes the preferences folder on the first run. The engine closes the log after main.
    std::FILE* log = KMiscTools::openLogFile(gFH.MakeFullPreferencesFolderPath("engine.log"));
    ZADA::enableLog(log, "Velmarra", version.c_str(), KMiscTools::systemName().c_str());
    // Without its data the game shows nothing but black screens: the player is told, and the
    // game goes on.
    const char* data = gFH.MakeFullPath("");
    if (KMiscTools::pathKind(data) != KPathKind::Folder) {
        ZADA::log("Game: the data folder \"%s\" is missing", data);
        KMiscTools::messageBox("Velmarra", Format("The game's data folder \"%s\" is missing: "
                                                  "the game cannot show anything.",
                                                  data)
                                               .c_str());
    }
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
