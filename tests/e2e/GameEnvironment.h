#pragma once
// The environment the tests start the built game in: this process's own, with the preferences
// folder of the test and SDL's video driver given (none chosen, as a desktop starts the game,
// when empty), and no sound device; with a display given, that is the game's DISPLAY, and no
// Wayland display is named.

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

class GameEnvironment {
public:
    GameEnvironment(const std::string& preferences, const std::string& videoDriver,
                    const std::optional<std::string>& display = std::nullopt) {
        for (char** e = environ; *e; e++) {
            const std::string entry = *e;
            const bool displayNamed =
                entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=");
            if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") &&
                !entry.starts_with("XDG_CONFIG_HOME=") && !(display && displayNamed))
                entries.push_back(entry);
        }
        if (!videoDriver.empty())
            entries.push_back("SDL_VIDEODRIVER=" + videoDriver);
        if (display)
            entries.push_back("DISPLAY=" + *display);
        entries.push_back("SDL_AUDIODRIVER=dummy");
        entries.push_back("XDG_CONFIG_HOME=" + preferences);
        for (std::string& entry : entries)
            pointers.push_back(entry.data());
        pointers.push_back(nullptr);
    }
    GameEnvironment(const GameEnvironment&) = delete;
    GameEnvironment& operator=(const GameEnvironment&) = delete;

    // For execve and posix_spawn; valid while this lives.
    char** get() { return pointers.data(); }

private:
    std::vector<std::string> entries;
    std::vector<char*> pointers;
};
