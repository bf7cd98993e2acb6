#pragma once
// The one seam between the engine and the operating system.
//
// Everything the engine needs from the machine (time, folders, alerts, launching
// documents, folder listings, the window with its OpenGL context and its events, the
// audio device) goes through the current KPlatform (KPlatformCurrent.h). The game runs on
// KPlatformSDL; tests install a fake with a settable clock before they touch the engine.

#include <cstdint>
#include <string>
#include <vector>

struct KFolderEntry {
    std::string name;
    bool isFolder = false;
};

enum class KPlatformEventKind {
    Other, // nothing the engine acts on
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyDown, // also each auto-repeat
    KeyUp,
    WindowClose, // the close box
    Quit,        // the desktop or a signal (SIGTERM, SIGINT, SIGHUP) asks the program to quit
    FocusGained,
    FocusLost,
    Resized, // the window or its drawable may have a new size: ask drawableSize and windowSize
};

// One event of the game window, in the engine's terms.
struct KPlatformEvent {
    KPlatformEventKind kind = KPlatformEventKind::Other;
    int32_t x = 0; // pointer moves and buttons: the window's pixels, origin top left
    int32_t y = 0;
    uint32_t button = 0;    // 1 left, 2 right, 3 middle, 4 and 5 the side buttons
    int16_t wheel = 0;      // positive away from the user
    uint32_t keyCode = 0;   // key events: the key's scancode
    uint8_t charCode = 0;   // key events: the Latin-1 character typed, else the key's control
                            // character (8 backspace, 9 tab, 13 return, 27 escape), else 0
    void* native = nullptr; // the platform's own event, valid until the next one is taken
};

class KPlatform {
public:
    virtual ~KPlatform();

    // Monotonic microsecond counter (time since some fixed start).
    virtual uint64_t microseconds() = 0;
    // Sleeps about this long; a fake advances its clock instead.
    virtual void sleepMicroseconds(uint64_t us) = 0;

    // Full path of the running executable, and the folder that holds it (no trailing '/').
    virtual std::string executablePath() = 0;
    virtual std::string executableFolder() = 0;
    // $XDG_CONFIG_HOME, else ~/.config; empty when neither can be found (no trailing '/').
    virtual std::string preferencesFolder() = 0;
    // The user's home folder; empty when it cannot be found.
    virtual std::string homeFolder() = 0;

    // A modal alert with two lines of text; returns the item hit (1).
    virtual int alert(const std::string& first, const std::string& second) = 0;
    // Opens a web address or a document with the desktop's default program.
    virtual bool openExternal(const std::string& target) = 0;
    // Lists a folder without "." and ".."; false when it cannot be opened.
    virtual bool listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) = 0;

    // The one game window and its OpenGL context.
    // Reaches the display the window is to open on. False where none can be used: why, naming
    // the display tried, has then been said once on standard error and in the log, and no
    // window opens. Every later call answers the same.
    virtual bool openDisplay() = 0;
    // The desktop's size in pixels; false when the display cannot be read.
    virtual bool desktopSize(int& width, int& height) = 0;
    // Opens the window, width x height centred on the desktop with a close box and a minimise
    // box, or covering the desktop in its own mode when fullScreen, for double-buffered OpenGL
    // with a 24-bit depth buffer when asked. False when refused.
    virtual bool openWindow(const char* title, int width, int height, bool fullScreen,
                            bool depthBuffer) = 0;
    // Makes an OpenGL compatibility-profile context for the window and makes it current.
    // False when none can be made.
    virtual bool createGLContext() = 0;
    // Whether an OpenGL context (this platform's or any other) is current on this thread.
    virtual bool glContextCurrent() = 0;
    // Destroys the context and the window, whichever exists.
    virtual void closeWindow() = 0;
    // The address of an OpenGL function beyond version 1.1 (framebuffer objects); null when the
    // implementation has none. Valid for every context of the program.
    virtual void* glFunction(const char* name) = 0;
    // The platform's window, null when none is open.
    virtual void* nativeWindow() = 0;
    virtual void setWindowTitle(const char* title) = 0;
    virtual void swapBuffers() = 0;
    // 0 swaps at once, 1 waits for the display's vertical retrace.
    virtual void setSwapInterval(int interval) = 0;
    // Whether the window has the keyboard focus.
    virtual bool windowHasFocus() = 0;
    // The OpenGL drawable's size in pixels as the display has it now, which may differ from the
    // size asked for: a window manager may resize the window or refuse full screen, and a
    // desktop scale factor makes pixels of pointer units. False without a window.
    virtual bool drawableSize(int& width, int& height) = 0;
    // The window's size now, in the units of pointer positions. False without a window.
    virtual bool windowSize(int& width, int& height) = 0;
    // Covers the desktop in its own mode, or goes back to the opened size centred on it.
    virtual bool setFullScreen(bool fullScreen) = 0;
    virtual void minimizeWindow() = 0;
    // Undoes minimizeWindow and brings the window to the front.
    virtual void restoreWindow() = 0;
    // Takes the next pending event without waiting; false when none is pending. From the first
    // call on, SIGTERM, SIGINT and SIGHUP (each unless it was ignored) come out of it as the
    // quit request; before, nothing reads events, and they end the process as they end any
    // program.
    virtual bool pollEvent(KPlatformEvent& event) = 0;
    // Blocks until an event is pending or timeoutMs have passed; takes nothing.
    virtual void waitForEvent(uint32_t timeoutMs) = 0;
    virtual void showCursor(bool show) = 0;
    // Moves the pointer to a point of the window (its pixels, origin top left).
    virtual void warpPointer(int x, int y) = 0;
    // Where the loss of the display goes: the window system ended or closed the game's
    // connection (an X server that ended, xkill), or another program destroyed the window, while
    // the window is open, or the alert's connection ended while it was up. lost(reason) is called
    // once, at once, from inside the call that found the loss (the frame's present, the events,
    // a drawing call that asked the window system, or the alert), with the reason in words. From
    // there on nothing may touch the window, its events or OpenGL; once lost returns the
    // platform ends the process with exit code 1. Null: none (the alert then just returns).
    virtual void setDisplayLostHandler(void (*lost)(const char* reason)) = 0;
    // Whether a handler is set: the open window's, or one set for the time of an alert.
    virtual bool hasDisplayLostHandler() const = 0;

    // The one audio device: 44100 Hz, signed 16-bit stereo, interleaved. mix(user, stream,
    // bytes) fills the device's buffer on the device's own thread with the device locked.
    // False when no device can be opened (then mix is never called).
    virtual bool openAudio(void (*mix)(void* user, unsigned char* stream, int bytes),
                           void* user) = 0;
    // Holds the mixing callback off while the caller changes what it reads. Locks nest:
    // every lockAudio needs its unlockAudio.
    virtual void lockAudio() = 0;
    virtual void unlockAudio() = 0;
    virtual void closeAudio() = 0;
};
