#include "KPlatformX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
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
