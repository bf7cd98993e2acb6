#pragma once
// The windows of the X server that bear a name, for the tests that link Xlib: at any depth, since
// a window manager puts a window in a frame of its own. SDL names its windows in UTF-8, which
// XFetchName does not read. Include after GoogleTest: Xlib defines None.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

inline std::vector<Window> WindowsNamed(Display* display, const std::string& title) {
    std::vector<Window> found;
    std::vector<Window> open = {DefaultRootWindow(display)};
    while (!open.empty()) {
        const Window window = open.back();
        open.pop_back();
        XTextProperty name{};
        if (XGetWMName(display, window, &name) && name.value) {
            if (std::string(reinterpret_cast<char*>(name.value), name.nitems) == title)
                found.push_back(window);
            XFree(name.value);
        }
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count)) {
            open.insert(open.end(), children, children + count);
            XFree(children);
        }
    }
    return found;
}

// The first of them that shows (mapped, with every window above it); 0 when none does.
inline Window ShowingWindowNamed(Display* display, const std::string& title) {
    XSync(display, False);
    for (Window window : WindowsNamed(display, title)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            return window;
    }
    return 0;
}
