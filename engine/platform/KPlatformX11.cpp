#include "KPlatformX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#endif

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
bool x11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    if (!window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display && xwindow;
}

// Whether the window's state, as the window manager keeps it, holds full screen.
bool inFullScreen(Display* display, Window xwindow) {
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        // Xlib hands 32-bit items over as longs.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, fullScreen) != atoms + count;
    }
    if (data)
        XFree(data);
    return found;
}

// Size hints fixed at width x height, or not fixed at all. False when they already say so.
bool fixSize(XSizeHints& hints, bool fixed, int width, int height) {
    constexpr long kFixed = PMinSize | PMaxSize;
    if (!fixed) {
        if ((hints.flags & kFixed) == 0)
            return false;
        hints.flags &= ~kFixed;
        return true;
    }
    if ((hints.flags & kFixed) == kFixed && hints.min_width == width && hints.max_width == width &&
        hints.min_height == height && hints.max_height == height)
        return false;
    hints.flags |= kFixed;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    return true;
}

// The watched display, its window and where a loss goes; read by the handlers, which Xlib calls
// on whichever thread made the call (the game's, in practice).
struct Watch {
    std::atomic<Display*> display{nullptr};
    std::atomic<Window> window{0};
    std::atomic<KPlatformX11::LostDisplay> lost{nullptr};
    int glxFirstError = -1; // the first error number of the GLX extension; -1 without it
    // The handlers that were there before the watch's.
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
    // A loss is being handled: a later fatal I/O error lets its call fail.
    std::atomic<bool> handling{false};
};
Watch gWatch;

// Whether the error says that the window is no longer there for drawing.
bool windowGone(const XErrorEvent& error) {
    if (error.error_code == BadWindow || error.error_code == BadDrawable)
        return true;
    // GLX's own errors about a drawable: BadDrawable, BadCurrentWindow, BadCurrentDrawable and
    // BadWindow, counted from the extension's first error.
    const int glx = int(error.error_code) - gWatch.glxFirstError;
    return gWatch.glxFirstError >= 0 && (glx == 2 || glx == 5 || glx == 11 || glx == 12);
}

// Hands a loss on: true when it is already being handled; otherwise only when no one took it.
bool handOn(const char* reason) {
    const KPlatformX11::LostDisplay lost = gWatch.lost.load();
    if (!lost || !lost(reason))
        return false;
    gWatch.handling = true;
    return true;
}

int onError(Display* display, XErrorEvent* error) {
    const Window window = gWatch.window.load();
    if (display == gWatch.display.load() && window != 0 && error->resourceid == window &&
        windowGone(*error) && handOn(KPlatformX11::kWindowDestroyed))
        return 0;
    return gWatch.previousError ? gWatch.previousError(display, error) : 0;
}

int onIOError(Display* display) {
    // The server has ended, or closed the game's connection: every connection to it is gone.
    if (handOn("the X server has ended or closed the game's connection"))
        return 0;
    return gWatch.previousIOError ? gWatch.previousIOError(display) : 0;
}

// Called by Xlib once the I/O error handler has returned, for the watched display.
void onIOErrorExit(Display*, void*) {
    // Xlib's own end, unless a loss is being handled: the failed call returns and the handling
    // goes on; the connection is dead and every later call on it fails at once.
    if (!gWatch.handling)
        exit(1);
}

// The watch over the box's process while an alert is up: the game's process, and the handlers
// that were there before, to which the game's own errors go.
struct BoxWatch {
    pid_t game = 0;
    void (*connectionEnded)() = nullptr;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
};
BoxWatch gBox;

int onBoxError(Display* display, XErrorEvent* error) {
    if (getpid() != gBox.game)
        _exit(1);
    return gBox.previousError(display, error);
}

int onBoxIOError(Display* display) {
    if (getpid() == gBox.game)
        return gBox.previousIOError(display);
    if (gBox.connectionEnded)
        gBox.connectionEnded();
    _exit(1);
}
#endif
} // namespace

bool KPlatformX11::windowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    XWindowAttributes attributes{};
    if (!x11Window(window, display, xwindow) ||
        !XGetWindowAttributes(display, xwindow, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

bool KPlatformX11::dropTransientFor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Window(window, display, xwindow))
        return false;
    XDeleteProperty(display, xwindow, XA_WM_TRANSIENT_FOR);
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool KPlatformX11::followFullScreenState([[maybe_unused]] SDL_Window* window,
                                         [[maybe_unused]] const SDL_SysWMmsg& message,
                                         [[maybe_unused]] int width, [[maybe_unused]] int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != PropertyNotify ||
        !x11Window(window, display, xwindow))
        return false;
    const XPropertyEvent& event = message.msg.x11.event.xproperty;
    if (event.window != xwindow || event.atom != XInternAtom(display, "_NET_WM_STATE", False))
        return false;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return false;
    long supplied = 0;
    if (!XGetWMNormalHints(display, xwindow, hints, &supplied))
        hints->flags = 0;
    if (fixSize(*hints, !inFullScreen(display, xwindow), width, height)) {
        XSetWMNormalHints(display, xwindow, hints);
        XFlush(display);
    }
    XFree(hints);
    return true;
#else
    return false;
#endif
}

bool KPlatformX11::configuredSize([[maybe_unused]] SDL_Window* window,
                                  [[maybe_unused]] const SDL_SysWMmsg& message,
                                  [[maybe_unused]] int& width, [[maybe_unused]] int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != ConfigureNotify)
        return false;
    const XConfigureEvent& event = message.msg.x11.event.xconfigure;
    if (event.send_event || !x11Window(window, display, xwindow) || event.window != xwindow)
        return false;
    width = event.width;
    height = event.height;
    return true;
#else
    return false;
#endif
}

bool KPlatformX11::watchDisplay([[maybe_unused]] SDL_Window* window,
                                [[maybe_unused]] LostDisplay lost) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Window(window, display, xwindow))
        return false;
    if (display != gWatch.display.load()) {
        int opcode = 0, event = 0, error = 0;
        gWatch.glxFirstError =
            XQueryExtension(display, "GLX", &opcode, &event, &error) ? error : -1;
        XSetIOErrorExitHandler(display, &onIOErrorExit, nullptr);
    }
    // Set again for each window: a handler set since (a test's) is the one errors pass to.
    if (const XErrorHandler present = XSetErrorHandler(&onError); present != &onError)
        gWatch.previousError = present;
    if (const XIOErrorHandler present = XSetIOErrorHandler(&onIOError); present != &onIOError)
        gWatch.previousIOError = present;
    gWatch.lost = lost;
    gWatch.window = xwindow;
    gWatch.display = display;
    return true;
#else
    return false;
#endif
}

void KPlatformX11::forgetWindow() {
#if defined(SDL_VIDEO_DRIVER_X11)
    gWatch.window = 0;
#endif
}

bool KPlatformX11::windowDestroyed([[maybe_unused]] SDL_Window* window,
                                   [[maybe_unused]] const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
           x11Window(window, display, xwindow) &&
           message.msg.x11.event.xdestroywindow.window == xwindow;
#else
    return false;
#endif
}

void KPlatformX11::watchTheBoxProcess([[maybe_unused]] void (*connectionEnded)()) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Set here, before the fork: in the box's process nothing is called that may wait on a lock
    // another thread of the game held as it forked.
    gBox.game = getpid();
    gBox.connectionEnded = connectionEnded;
    gBox.previousError = XSetErrorHandler(&onBoxError);
    gBox.previousIOError = XSetIOErrorHandler(&onBoxIOError);
#endif
}

void KPlatformX11::forgetTheBoxProcess() {
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetErrorHandler(gBox.previousError);
    XSetIOErrorHandler(gBox.previousIOError);
#endif
}
