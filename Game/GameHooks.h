#pragma once
// The program's wiring, above every library: the screens the main window switches between, the
// game it starts, the prototype classes of the layers above the registry and the mini-games the
// kingdom's game object makes. The program installs it before it runs; whole-game tests do the
// same.

void InstallGameHooks();
