// Velmarra: the program's entry. The main window lives in the framework; the screens it switches
// between, the game and the mini-games live above it, so they are handed to it here.

#include "Game.h"
#include "GameHooks.h"
#include "KMiscTools.h"

int main() {
    // Before anything is opened (no constructor of the program's opens a file before main): a
    // standard stream the launcher left closed is put on /dev/null, so that the preferences
    // folder's hold, the log or the display's connection never takes its number.
    KMiscTools::openClosedStandardStreams();
    InstallGameHooks();
    return Game();
}
