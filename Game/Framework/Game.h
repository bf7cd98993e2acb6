#pragma once
// The program's start-up, run and teardown.

#include <cstdint>
#include <optional>

// Holds the preferences folder for this game alone (KMiscTools::holdFolder), prepares the
// engine, the log and the settings, opens the main window and runs its loop until quit is asked
// for; on the way out what the game writes at its end is written (OMainWindow::WriteAtTheEnd),
// the log is closed and the folder let go. A start on a preferences folder that a running game
// holds tells the player so and ends at once, writing nothing there; so does a start without a
// display, where the engine says why. A start that ends before its window opens writes nothing
// there but its log: the profile files that loading makes or mends are written once the window
// is open. The random generator is seeded with seed, or with the time when there is none.
// Returns the exit code: 0, or 1 when no display can be used, the game window could not be
// made or another game holds the folder. A lost display ends the
// process from inside the loop instead (exit code 1), once the same has been written
// (WriteOnDisplayLost).
int Game(std::optional<uint64_t> seed = std::nullopt);
