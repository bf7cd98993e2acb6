// Velmarra: the program's entry. The main window lives in the framework; the screens it switches
// between live above it, so they are handed to it here, as are the prototype classes of the
// layers above the registry and the mini-games that the kingdom's game object makes.

#include "Game.h"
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
