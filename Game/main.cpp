// Velmarra: the program's entry. The main window lives in the framework; the screens it switches
// between live above it, so they are handed to it here, as are the prototype classes of the
// layers above the registry, the mini-games that the kingdom's game object makes and the
// bars and panels of the kingdom view.

#include "Game.h"
#include "GameViewPanels.h"
#include "OEntityProtoRegistry.h"
#include "OLoading.h"
#include "OMainWindow.h"
#include "OMiniGame.h"
#include "OMiniGameProto.h"
#include "OPalaces.h"
#include "OSplash.h"

int main() {
    RegisterMiniGameProtoClasses();
    RegisterMiniGames();
    InstallGameViewPanels();
    OMainWindow::Screens = sScreenHooks{
        []() -> OGismo* { return new OSplash; },
        []() -> OGismo* { return new OLoading; },
        [](const OGismo* loading) { return static_cast<const OLoading*>(loading)->done; },
        [] {
            delete gEntityProtoRegistry;
            gEntityProtoRegistry = nullptr;
        },
        []() -> OGismo* { return new OPalaces; },
    };
    return Game();
}
