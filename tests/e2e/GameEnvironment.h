#pragma once
// The environment the tests start the built game in: this process's own, with the preferences
// folder of the test and SDL's video driver given, and no sound device.

#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class GameEnvironment {
public:
    GameEnvironment(const std::string& preferences, const std::string& videoDriver) {
        for (char** e = environ; *e; e++) {
            const std::string entry = *e;
            if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") &&
                !entry.starts_with("XDG_CONFIG_HOME="))
                entries.push_back(entry);
        }
        entries.push_back("SDL_VIDEODRIVER=" + videoDriver);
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
