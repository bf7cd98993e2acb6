#include "KPlatformSDL.h"

#include "KDisplayProbe.h"
#include "KPlatformX11.h"
#include "ZADA.h"

#include <SDL.h>
#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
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
        // The kind the folder itself gives spares a look at each entry; a link, or a file
        // system that does not tell, is looked at (through the link).
        bool isFolder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            isFolder = stat((base + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({e->d_name, isFolder});
    }
    closedir(dir);
    return true;
}

// ---- The game window, its OpenGL context and its events ----

namespace {
// Set by SIGTERM, SIGINT or SIGHUP once they are caught (the desktop's log-out, Ctrl+C, the
// terminal the game was started from closed); pollEvent turns it into the quit request.
volatile sig_atomic_t quitSignalled = 0;

void onEndingSignal(int) {
    quitSignalled = 1;
}

// Catches the ending signals whose action is still the default one (ending the process): one
// that someone chose to ignore (nohup) stays ignored. Kept for the rest of the process.
void catchEndingSignals() {
    for (const int signal : KPlatformSDL::ENDING_SIGNALS) {
        struct sigaction present {};
        if (sigaction(signal, nullptr, &present) != 0 || (present.sa_flags & SA_SIGINFO) ||
            present.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = &onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

// Starts SDL's subsystems without SDL's handlers for SIGTERM and SIGINT: until the game reads
// its events, a signal ends it as it ends any program. Set above the environment's word
// (SDL_NO_SIGNAL_HANDLERS=0), which a hint of normal priority would yield to.
bool initSubSystem(Uint32 flags) {
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(flags) == 0;
}

// The platform whose window's display is watched for its loss.
std::atomic<KPlatformSDL*> gWatching{nullptr};

// Offscreen and dummy windows never get the keyboard focus.
bool headlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

// The first character of UTF-8 text as one Latin-1 byte; 0 when there is none.
uint8_t latin1(const char* text) {
    auto c0 = uint8_t(text[0]);
    if (c0 < 0x80)
        return c0;
    auto c1 = uint8_t(text[1]);
    if ((c0 == 0xC2 || c0 == 0xC3) && (c1 & 0xC0) == 0x80)
        return uint8_t(((c0 & 0x1F) << 6) | (c1 & 0x3F));
    return 0;
}

uint32_t engineButton(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return sdlButton;
    }
}

uint8_t keyCharacter(const SDL_Keysym& key) {
    return key.sym >= 0 && key.sym < 128 ? uint8_t(key.sym) : 0;
}

// A key press or release. SDL queues the text a key press types right behind the press: it is
// taken off the queue, one event to the engine.
void translateKey(const SDL_Event& e, KPlatformEvent& event) {
    event.kind = e.type == SDL_KEYDOWN ? KPlatformEventKind::KeyDown : KPlatformEventKind::KeyUp;
    event.keyCode = uint32_t(e.key.keysym.scancode);
    event.charCode = keyCharacter(e.key.keysym);
    SDL_Event text;
    if (e.type == SDL_KEYDOWN &&
        SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        text.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        event.charCode = latin1(text.text.text);
    }
}

// The engine's event for one of SDL's; the kind stays Other for an event the engine does not
// act on.
void translateEvent(const SDL_Event& e, KPlatformEvent& event) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        event.kind = KPlatformEventKind::MouseMove;
        event.x = e.motion.x;
        event.y = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = e.type == SDL_MOUSEBUTTONDOWN ? KPlatformEventKind::MouseDown
                                                   : KPlatformEventKind::MouseUp;
        event.x = e.button.x;
        event.y = e.button.y;
        event.button = engineButton(e.button.button);
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.y == 0)
            break;
        int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        event.kind = KPlatformEventKind::MouseWheel;
        event.wheel = int16_t(std::clamp(delta, -32768, 32767));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(e, event);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            event.kind = KPlatformEventKind::WindowClose;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            event.kind = KPlatformEventKind::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            event.kind = KPlatformEventKind::FocusLost;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN)
            event.kind = KPlatformEventKind::Resized;
        break;
    case SDL_QUIT:
        event.kind = KPlatformEventKind::Quit;
        break;
    default:
        break;
    }
}
} // namespace

KPlatformSDL::KPlatformSDL() = default;

KPlatformSDL::~KPlatformSDL() {
    closeAudio();
    closeWindow();
    KPlatformSDL* self = this;
    gWatching.compare_exchange_strong(self, nullptr);
    SDL_EventFilter filter = nullptr;
    void* user = nullptr;
    if (_videoReady && SDL_GetEventFilter(&filter, &user) && user == this)
        SDL_SetEventFilter(nullptr, nullptr);
}

int KPlatformSDL::filterEvent(void* self, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT)
        return 1;
    auto* platform = static_cast<KPlatformSDL*>(self);
    if (platform->_window && event->syswm.msg)
        platform->followWindowSystem(*event->syswm.msg);
    return 0;
}

void KPlatformSDL::followWindowSystem(const SDL_SysWMmsg& message) {
    if (KPlatformX11::windowDestroyed(_window, message) &&
        loseDisplay(KPlatformX11::kWindowDestroyed))
        return;
    int width = 0, height = 0;
    if (KPlatformX11::configuredSize(_window, message, width, height)) {
        _sizeNoted = _sizeNoted || width != _configuredWidth || height != _configuredHeight;
        _configuredWidth = width;
        _configuredHeight = height;
        return;
    }
    if (!(SDL_GetWindowFlags(_window) & SDL_WINDOW_RESIZABLE))
        KPlatformX11::followFullScreenState(_window, message, _windowedWidth, _windowedHeight);
}

bool KPlatformSDL::takeNotedSize(KPlatformEvent& event) {
    _sizeNoted = false;
    event = KPlatformEvent{};
    event.kind = KPlatformEventKind::Resized;
    return true;
}

bool KPlatformSDL::loseDisplay(const char* reason) {
    KPlatformSDL* platform = gWatching.load();
    return platform && platform->takeTheLoss(reason);
}

bool KPlatformSDL::takeTheLoss(const char* reason) {
    static std::atomic<bool> lost{false};
    if (!_displayLost)
        return false;
    // Once: a second error while the first is handled fails its call, and the handling goes on.
    if (lost.exchange(true))
        return true;
    _displayLost(reason);
    endAfterDisplayLost();
    // Never back into the window system, whatever an end of another kind did.
    _exit(1);
}

void KPlatformSDL::endAfterDisplayLost() {
    _exit(1);
}

namespace {
// Whether the player chose SDL's video driver (SDL_VIDEODRIVER).
bool videoDriverChosen() {
    const char* driver = getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}
} // namespace

bool KPlatformSDL::openDisplay() {
    if (_videoReady || _noDisplay)
        return _videoReady;
    _videoReady = initSubSystem(SDL_INIT_VIDEO);
    std::string why = _videoReady ? "" : SDL_GetError();
    // Where no display answers SDL falls back on a driver that shows nothing: a game that runs
    // unseen, with no window to quit it from. Such a driver is taken only when it was chosen.
    if (_videoReady && headlessVideo() && !videoDriverChosen()) {
        why = std::string("SDL found only its \"") + SDL_GetCurrentVideoDriver() +
              "\" video driver, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoReady = false;
    }
    if (!_videoReady) {
        _noDisplay = true;
        // SDL does not say what the display did: the display is asked itself.
        ZADA::tell(KDisplayProbe::noDisplayLine(why).c_str());
        return false;
    }
    // What the window manager does to the window without SDL passing it on (full screen) is
    // seen in the window system's own messages. Set while the queue is still empty: setting a
    // filter drops the events queued.
    SDL_SetEventFilter(&KPlatformSDL::filterEvent, this);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool KPlatformSDL::loadGL() {
    if (!openDisplay())
        return false;
    // The OpenGL library stays loaded until the process ends rather than being unloaded with
    // each window and loaded again with the next.
    if (!_glLoaded)
        _glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    return true;
}

bool KPlatformSDL::desktopSize(int& width, int& height) {
    SDL_DisplayMode mode{};
    if (!openDisplay() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool KPlatformSDL::openWindow(const char* title, int width, int height, bool fullScreen,
                              bool depthBuffer) {
    closeWindow();
    if (!loadGL())
        return false;
    // The window's visual follows these, so they come before it.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Destination alpha, for the blend factors that read it.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBuffer ? 24 : 0);
    // Made hidden, so that the window manager sees a normal top-level window when it is shown.
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    _window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!_window) {
        ZADA::log("SDL: %s", SDL_GetError());
        return false;
    }
    _windowedWidth = _configuredWidth = width;
    _windowedHeight = _configuredHeight = height;
    _sizeNoted = false;
    KPlatformX11::dropTransientFor(_window);
    // From here on Xlib's end of the process on a lost display is the handler's to see first.
    if (KPlatformX11::watchDisplay(_window, &KPlatformSDL::loseDisplay))
        gWatching = this;
    SDL_ShowWindow(_window);
    SDL_RaiseWindow(_window);
    return true;
}

bool KPlatformSDL::createGLContext() {
    if (!_window)
        return false;
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        ZADA::log("SDL: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool KPlatformSDL::glContextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void* KPlatformSDL::glFunction(const char* name) {
    return loadGL() ? SDL_GL_GetProcAddress(name) : nullptr;
}

void KPlatformSDL::closeWindow() {
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window) {
        KPlatformX11::forgetWindow();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
}

void KPlatformSDL::setWindowTitle(const char* title) {
    if (_window)
        SDL_SetWindowTitle(_window, title ? title : "");
}

void KPlatformSDL::swapBuffers() {
    if (_context)
        SDL_GL_SwapWindow(_window);
}

void KPlatformSDL::setSwapInterval(int interval) {
    if (_context)
        SDL_GL_SetSwapInterval(interval);
}

bool KPlatformSDL::windowHasFocus() {
    if (!_window)
        return false;
    return headlessVideo() || (SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool KPlatformSDL::drawableSize(int& width, int& height) {
    if (!_window)
        return false;
    // On X11 the drawable is the window, as the server has it; SDL may believe otherwise.
    if (KPlatformX11::windowSize(_window, width, height))
        return true;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return true;
}

bool KPlatformSDL::windowSize(int& width, int& height) {
    if (!_window)
        return false;
    if (KPlatformX11::windowSize(_window, width, height))
        return true;
    SDL_GetWindowSize(_window, &width, &height);
    return true;
}

bool KPlatformSDL::setFullScreen(bool fullScreen) {
    if (!_window)
        return false;
    if (SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ZADA::log("SDL: %s", SDL_GetError());
        return false;
    }
    if (!fullScreen) {
        SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_RaiseWindow(_window);
    return true;
}

void KPlatformSDL::minimizeWindow() {
    if (_window)
        SDL_MinimizeWindow(_window);
}

void KPlatformSDL::restoreWindow() {
    if (!_window)
        return;
    SDL_RestoreWindow(_window);
    SDL_RaiseWindow(_window);
}

bool KPlatformSDL::pollEvent(KPlatformEvent& event) {
    if (!_event)
        _event = std::make_unique<SDL_Event>();
    if (!_videoReady)
        return false;
    if (!_signalsCaught) {
        catchEndingSignals();
        _signalsCaught = true;
    }
    if (quitSignalled) {
        quitSignalled = 0;
        event = KPlatformEvent{};
        event.kind = KPlatformEventKind::Quit;
        return true;
    }
    // A size noted while SDL read the window system's events comes after what SDL passed on.
    if (_sizeNoted)
        return takeNotedSize(event);
    if (!SDL_PollEvent(_event.get()))
        return _sizeNoted && takeNotedSize(event);
    event = KPlatformEvent{};
    event.native = _event.get();
    translateEvent(*_event, event);
    return true;
}

bool KPlatformSDL::pushEvent(const KPlatformEvent& event) {
    if (!_window)
        return false;
    SDL_Event e{};
    const Uint32 windowID = SDL_GetWindowID(_window);
    switch (event.kind) {
    case KPlatformEventKind::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowID;
        e.motion.x = event.x;
        e.motion.y = event.y;
        break;
    case KPlatformEventKind::MouseDown:
    case KPlatformEventKind::MouseUp:
        e.type =
            event.kind == KPlatformEventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowID;
        e.button.x = event.x;
        e.button.y = event.y;
        e.button.clicks = 1;
        e.button.state = event.kind == KPlatformEventKind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        // The engine's numbering: 2 is the right button, 3 the middle one.
        e.button.button = event.button == 2   ? SDL_BUTTON_RIGHT
                          : event.button == 3 ? SDL_BUTTON_MIDDLE
                                              : Uint8(event.button);
        break;
    case KPlatformEventKind::KeyDown:
    case KPlatformEventKind::KeyUp:
        if (event.keyCode >= SDL_NUM_SCANCODES)
            return false;
        e.type = event.kind == KPlatformEventKind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowID;
        e.key.state = event.kind == KPlatformEventKind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_Scancode(event.keyCode);
        e.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(event.keyCode));
        break;
    case KPlatformEventKind::WindowClose:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowID;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case KPlatformEventKind::Quit:
        e.type = SDL_QUIT;
        break;
    default:
        return false;
    }
    return SDL_PushEvent(&e) == 1;
}

void KPlatformSDL::waitForEvent(uint32_t timeoutMs) {
    if (_videoReady)
        SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(timeoutMs, INT_MAX)));
}

void KPlatformSDL::showCursor(bool show) {
    if (_videoReady)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void KPlatformSDL::warpPointer(int x, int y) {
    if (_window)
        SDL_WarpMouseInWindow(_window, x, y);
}

bool KPlatformSDL::openAudio(void (*mix)(void* user, unsigned char* stream, int bytes),
                             void* user) {
    if (_audioDevice)
        return true;
    if (!initSubSystem(SDL_INIT_AUDIO))
        return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = mix;
    want.userdata = user;
    // No changes allowed: SDL converts to whatever the hardware wants.
    _audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!_audioDevice) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(_audioDevice, 0);
    return true;
}

void KPlatformSDL::lockAudio() {
    if (_audioDevice)
        SDL_LockAudioDevice(_audioDevice);
}

void KPlatformSDL::unlockAudio() {
    if (_audioDevice)
        SDL_UnlockAudioDevice(_audioDevice);
}

void KPlatformSDL::closeAudio() {
    if (!_audioDevice)
        return;
    SDL_CloseAudioDevice(_audioDevice);
    _audioDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
