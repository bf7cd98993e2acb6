#include "KPlatformSDL.h"

#include "ZADA.h"

#include <SDL.h>
#include <dirent.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

uint64_t KPlatformSDL::microseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

void KPlatformSDL::sleepMicroseconds(uint64_t us) {
    timespec ts{};
    ts.tv_sec = time_t(us / 1000000u);
    ts.tv_nsec = long(us % 1000000u) * 1000;
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

std::string KPlatformSDL::executablePath() {
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return {};
    return std::string(buf, size_t(n));
}

std::string KPlatformSDL::executableFolder() {
    std::string path = executablePath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}

std::string KPlatformSDL::homeFolder() {
    const char* home = getenv("HOME");
    if (home && *home)
        return home;
    passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::string KPlatformSDL::preferencesFolder() {
    const char* config = getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    if (config && config[0] == '/') {
        std::string folder = config;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    std::string home = homeFolder();
    if (home.empty())
        return {};
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home + "/.config";
}

bool KPlatformSDL::hasDisplay() {
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0))
        return false;
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

int KPlatformSDL::alert(const std::string& first, const std::string& second) {
    if (hasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, first.c_str(), second.c_str(), nullptr) == 0)
        return 1;
    // Headless: never block, leave the message where a developer will look.
    fprintf(stderr, "%s\n%s\n", first.c_str(), second.c_str());
    ZADA::log("%s", first.c_str());
    ZADA::log("%s", second.c_str());
    return 1;
}

bool KPlatformSDL::openExternal(const std::string& target) {
    // Argument vector, never a shell: the target cannot become a command.
    char program[] = "xdg-open";
    std::string arg = target;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open hands the target to the desktop and returns at once.
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool KPlatformSDL::listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) {
    entries.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    while (dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st {};
        bool isFolder = stat((base + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({e->d_name, isFolder});
    }
    closedir(dir);
    return true;
}

bool KPlatformSDL::openAudio(void (*mix)(void* user, unsigned char* stream, int bytes),
                             void* user) {
    if (audioDevice_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = mix;
    want.userdata = user;
    // No changes allowed: SDL converts to whatever the hardware wants.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!audioDevice_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

void KPlatformSDL::lockAudio() {
    if (audioDevice_)
        SDL_LockAudioDevice(audioDevice_);
}

void KPlatformSDL::unlockAudio() {
    if (audioDevice_)
        SDL_UnlockAudioDevice(audioDevice_);
}

void KPlatformSDL::closeAudio() {
    if (!audioDevice_)
        return;
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
