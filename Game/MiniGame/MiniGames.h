#pragma once
// The registry of the mini-games, above the seven games: it makes each game for the kingdom's
// game object and hands it the kingdom (the profile's stock and figures, and the kingdom's
// world, whose people the tavern feeds).

// Registers the creator of every mini-game built with the kingdom's game object; the program
// calls it once at start (InstallGameHooks).
void RegisterMiniGames();
