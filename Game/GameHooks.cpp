/*
 * Registers the mini-game prototype classes and the mini-games, then fills the main window's
 * screen hooks with the makers of the splash, loading, palaces, menu and game screens and with the
 * game's save, load and quit calls. Several hooks cast their generic argument back to a concrete
 * type. The head start given to the loading maker must be the OLoadingHeadStart made by the
 * head-start hook, and every game hook's gismo must be an OGame.
 */
#include "GameHooks.h"

#include "MiniGames.h"
#include "OEntityProtoRegistry.h"
#include "OGame.h"
#include "OLoading.h"
#include "OLoadingHeadStart.h"
#include "OMainWindow.h"
#include "OMenu.h"
#include "OMiniGameProto.h"
#include "OPalaces.h"
#include "OSplash.h"

void InstallGameHooks() {
    RegisterMiniGameProtoClasses();
    RegisterMiniGames();
    OMainWindow::Screens = sScreenHooks{
        []() -> OGismo* { return new OSplash; },
        [](std::unique_ptr<OHeadStart> headStart) -> OGismo* {
            // The head start made below is the loading screen's.
            return new OLoading(std::unique_ptr<OLoadingHeadStart>(
                static_cast<OLoadingHeadStart*>(headStart.release())));
        },
        [](const OGismo* loading) { return static_cast<const OLoading*>(loading)->done; },
        [] {
            delete gEntityProtoRegistry;
            gEntityProtoRegistry = nullptr;
        },
        []() -> OGismo* { return new OPalaces; },
        []() -> OGismo* { return new OMenu; },
        []() -> OGismo* { return new OGame; },
        [](OGismo* game) { return static_cast<OGame*>(game)->LoadMissionDuring(); },
        [](OGismo* game) { static_cast<OGame*>(game)->SaveMissionDuring(); },
        &OSplash::PicturePaths,
        []() -> std::unique_ptr<OHeadStart> { return std::make_unique<OLoadingHeadStart>(); },
        [](OGismo* game) { static_cast<OGame*>(game)->SaveOnQuit(); },
    };
}
