#pragma once
// The program's start-up, run and teardown.

// Prepares the engine, the log and the settings, opens the main window and runs its loop until
// quit is asked for. Nothing is saved on the way out. Returns the exit code: 0, or 1 when the
// game window could not be made.
int Game();
