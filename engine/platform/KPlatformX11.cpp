#include "KPlatformX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
