#pragma once
// The game's platform: POSIX for time and folders, SDL2 for the alert, the window, its
// OpenGL context and its events, and the audio device, xdg-open for documents.
//
// Once the game takes its window's events (the first pollEvent), SIGTERM, SIGINT and SIGHUP
// (each unless it was ignored before: nohup) no longer end the process: each comes out of
// pollEvent as the quit request, so the game ends as when the desktop asks it to. Before that
// nothing would read that request, so they end the process at once, as they end any program:
// also while the display is being reached (a stopped X server takes the connection and never
// answers). SDL's own handlers for them are never installed.
//
// On X11 the window's display is watched for its loss (KPlatformX11::watchDisplay) once the
// window is open: Xlib would end the process at once; the handler set with
// setDisplayLostHandler is told first. A display that ends while an alert is up is lost too.
//
// Video needs a display: where none answers, SDL would fall back on a driver that shows nothing
// (offscreen, dummy), which is taken only when SDL_VIDEODRIVER chose it. Otherwise openDisplay
// fails, and why, naming the display tried and saying what it did (asked by KDisplayProbe: SDL
// does not say), goes to the log and standard error once.
//
// The alert is SDL's message box, tied to the game while it is up (KPlatformSDLAlert.cpp).

#include "KPlatform.h"

#include <csignal>
#include <memory>

// The SDL types named here; including this header does not pull in <SDL.h>.
struct SDL_Window;
struct SDL_SysWMmsg;
union SDL_Event;

class KPlatformSDL : public KPlatform {
public:
    uint64_t microseconds() override;
    void sleepMicroseconds(uint64_t us) override;
    std::string executablePath() override;
    std::string executableFolder() override;
    std::string preferencesFolder() override;
    std::string homeFolder() override;
    int alert(const std::string& first, const std::string& second) override;
    bool openExternal(const std::string& target) override;
    bool listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) override;
    bool openAudio(void (*mix)(void* user, unsigned char* stream, int bytes), void* user) override;
    void lockAudio() override;
    void unlockAudio() override;
    void closeAudio() override;

    KPlatformSDL();
    ~KPlatformSDL() override;
    bool openDisplay() override;
    bool desktopSize(int& width, int& height) override;
    bool openWindow(const char* title, int width, int height, bool fullScreen,
                    bool depthBuffer) override;
    bool createGLContext() override;
    bool glContextCurrent() override;
    void closeWindow() override;
    void* glFunction(const char* name) override;
    void* nativeWindow() override { return _window; }
    void setWindowTitle(const char* title) override;
    void swapBuffers() override;
    void setSwapInterval(int interval) override;
    bool windowHasFocus() override;
    bool drawableSize(int& width, int& height) override;
    bool windowSize(int& width, int& height) override;
    bool setFullScreen(bool fullScreen) override;
    void minimizeWindow() override;
    void restoreWindow() override;
    bool pollEvent(KPlatformEvent& event) override;
    void waitForEvent(uint32_t timeoutMs) override;
    void showCursor(bool show) override;
    void warpPointer(int x, int y) override;
    void setDisplayLostHandler(void (*lost)(const char* reason)) override { _displayLost = lost; }
    bool hasDisplayLostHandler() const override { return _displayLost != nullptr; }

    // Puts an event of the window at the back of SDL's queue, as the desktop would: pointer
    // moves and buttons at the window's pixels, key presses and releases by scancode, the close
    // box and the quit request. False for other kinds and when SDL refuses it (no window).
    bool pushEvent(const KPlatformEvent& event);

    // True when a real display is there to show a dialog on (not offscreen, dummy or headless).
    static bool hasDisplay();

    // The signals that end a program unless it handles them, which the platform turns into the
    // quit request once the game reads its window's events, and the alert ties to its box.
    static constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

protected:
    // Ends the process once the display is lost and the handler has returned: exit code 1, with
    // nothing run on the way out (no handler registered with atexit, no destructor, which could
    // touch the window system or OpenGL). The run driver ends its own way.
    [[noreturn]] virtual void endAfterDisplayLost();

private:
    // Loads the OpenGL library once video is up, for the rest of the process.
    bool loadGL();
    // The display's loss, from the watch or the window system's messages: the handler, then the
    // end. True when a loss is already being handled; false when no handler is set.
    static bool loseDisplay(const char* reason);
    // The loss handed to this platform's handler, once, then the end; false without a handler.
    bool takeTheLoss(const char* reason);
    // SDL's event filter: passes every event but the window-system messages, which go to
    // followWindowSystem and are never queued.
    static int filterEvent(void* self, SDL_Event* event);
    // What the window system tells of the window that SDL does not pass on: the window manager's
    // full screen, and a new size that SDL has already passed on as announced.
    void followWindowSystem(const SDL_SysWMmsg& message);
    // The Resized event for a size noted by followWindowSystem.
    bool takeNotedSize(KPlatformEvent& event);

    bool _videoReady = false;
    bool _noDisplay = false; // video could not start: no display answered
    bool _glLoaded = false;
    bool _signalsCaught = false; // the ending signals come out as the quit request
    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
    int _windowedWidth = 0;
    int _windowedHeight = 0;
    int _configuredWidth = 0; // the size the X server told of last
    int _configuredHeight = 0;
    bool _sizeNoted = false;           // that size is not passed on yet
    std::unique_ptr<SDL_Event> _event; // the event last taken
    uint32_t _audioDevice = 0;         // SDL_AudioDeviceID, 0 while none is open
    void (*_displayLost)(const char* reason) = nullptr;
};
