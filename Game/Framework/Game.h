#pragma once
// The program's start-up, run and teardown.

#include <cstdint>
#include <optional>

// Prepares the engine, the log and the settings, opens the main window and runs its loop until
// quit is asked for; on the way out what a quit keeps is kept (OMainWindow::KeepOnQuit). The
// random generator is seeded with seed, or with the time when there is none. Returns the exit
// code: 0, or 1 when the game window could not be made. A lost display ends the process from
// inside the loop instead (exit code 1), once the same has been kept (KeepOnDisplayLost).
int Game(std::optional<uint64_t> seed = std::nullopt);
