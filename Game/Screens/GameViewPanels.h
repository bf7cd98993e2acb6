#pragma once
// Hands the kingdom view (a layer below) the bars and panels of this library: fills
// OGameView::Panels, and OCutscene::DeleteVuzede with the running game's world. The program
// calls it once before a game is made; tests of the view with its real panels call it too.

void InstallGameViewPanels();
// Empties both again.
void UninstallGameViewPanels();
