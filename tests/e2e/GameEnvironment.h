#pragma once
// The environment the tests start the built game in: this process's own, with the preferences
// folder of the test and SDL's video driver given (none chosen, as a desktop starts the game,
// when empty), and no sound device; with a display given, that is the game's DISPLAY, and no
// Wayland display is named. Entries given as more ("NAME=value") stand in place of this
// process's own of the same name.

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

class GameEnvironment {
public:
    GameEnvironment(const std::string& preferences, const std::string& videoDriver,
                    const std::optional<std::string>& display = std::nullopt,
                    const std::vector<std::string>& more = {}) {
        for (char** e = environ; *e; e++) {
            const std::string entry = *e;
            const bool displayNamed =
                entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=");
            if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") &&
                !entry.starts_with("XDG_CONFIG_HOME=") && !(display && displayNamed) &&
                !NamedIn(entry, more))
                entries.push_back(entry);
        }
        entries.insert(entries.end(), more.begin(), more.end());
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
    // Whether one of the entries given names the same variable as entry.
    static bool NamedIn(const std::string& entry, const std::vector<std::string>& given) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string name = entry.substr(0, equals + 1);
        for (const std::string& other : given)
            if (other.starts_with(name))
                return true;
        return false;
    }

    std::vector<std::string> entries;
    std::vector<char*> pointers;
};
