// Velmarra: the program's entry. The main window lives in the framework; the screens it switches
// between, the game and the mini-games live above it, so they are handed to it here.

#include "Game.h"
#include "GameHooks.h"

int main() {
    InstallGameHooks();
    return Game();
}
