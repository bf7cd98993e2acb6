/*
 * Asks the window manager for full screen or its end over a connection of its own, then waits for
 * the result. The request is an _NET_WM_STATE client message sent to the root window. The loop
 * drains the server's events, taking the size from the server's own ConfigureNotify and the
 * full-screen flag from each PropertyNotify of _NET_WM_STATE. It ends once the flag matches the
 * request and the size differs from the size before. If the deadline passes first, it returns what
 * was seen. Between looks it calls pump, then polls the connection for up to 10 ms, and it closes
 * the display on each return after opening it.
 */
#include "WindowManagerX11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

namespace {

// _NET_WM_STATE's actions.
constexpr long kRemove = 0;
// The action in data.l[0] of the request: add or remove the listed state.
constexpr long kAdd = 1;
// The source of a request: a normal program (or a key the window manager passes on).
constexpr long kNormalProgram = 1;
// The longest a look waits for the server before pump is called again.
constexpr int kLookMs = 10;

// Reads at most 64 atoms of the window's _NET_WM_STATE; false when the property is missing or is
// not a list of 32-bit atoms.
bool InFullScreen(Display* display, Window window, Atom state, Atom fullScreen) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, fullScreen) != atoms + count;
    }
    // Freed whenever the server returned data, even when its type did not match.
    if (data)
        XFree(data);
    return found;
}

std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

std::string WindowManagerX11::SetFullScreen(unsigned long window, bool fullScreen, int timeoutMs,
                                            const std::function<void()>& pump) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "no X server answers on DISPLAY";
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreenAtom = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XWindowAttributes before{};
    // The size read here is the baseline that a change must differ from.
    if (!XGetWindowAttributes(display, window, &before)) {
        XCloseDisplay(display);
        return "the X server does not know the game's window";
    }
    // Watched before the request, so that no change goes by unseen.
    XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
    // Read after input is selected, so a change that lands after this read still arrives as a
    // PropertyNotify.
    bool inState = InFullScreen(display, window, state, fullScreenAtom);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = state;
    request.xclient.format = 32;
    request.xclient.data.l[0] = fullScreen ? kAdd : kRemove;
    request.xclient.data.l[1] = long(fullScreenAtom);
    // data.l[2], a second state to change, stays 0, so only full screen is asked for.
    request.xclient.data.l[3] = kNormalProgram;
    // Sent to the root with the redirect and notify masks, the way a window manager receives such
    // requests.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);

    int width = before.width, height = before.height;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // The server's own notices: a window manager may announce a size ahead of it.
            if (event.type == ConfigureNotify && event.xconfigure.window == window &&
                !event.xconfigure.send_event) {
                width = event.xconfigure.width;
                height = event.xconfigure.height;
            } else if (event.type == PropertyNotify && event.xproperty.atom == state) {
                inState = InFullScreen(display, window, state, fullScreenAtom);
            }
        }
        // Both must hold: a window already marked full screen but still at its old size, such as
        // 1016x744, keeps the wait going.
        if (inState == fullScreen && (width != before.width || height != before.height))
            break;
        // Checked after draining, so events that arrived before the deadline still count.
        if (std::chrono::steady_clock::now() >= deadline) {
            XCloseDisplay(display);
            const std::string asked = fullScreen ? "put the window in full screen"
                                                 : "taken the window out of full screen";
            const std::string within = "within " + std::to_string(timeoutMs) + " ms";
            // For example: "within 2000 ms the window manager has not put the window in full
            // screen".
            if (inState != fullScreen)
                return within + " the window manager has not " + asked;
            return "the window manager has " + asked + ", but " + within +
                   " the window has stayed " + Size(width, height);
        }
        // pump lets the game take in its own events; poll wakes on data on this connection or
        // after 10 ms.
        pump();
        pollfd look{ConnectionNumber(display), POLLIN, 0};
        poll(&look, 1, kLookMs);
    }
    XCloseDisplay(display);
    return {};
}
