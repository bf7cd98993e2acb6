#pragma once
// The window manager of a real X server, asked by a run as a player's key or another program
// would ask it. Its own connection to the server named by DISPLAY; nothing of the game's.

#include <functional>
#include <string>

namespace WindowManagerX11 {

// Asks the window manager to put the X window in full screen, or to take it out of full screen:
// the _NET_WM_STATE message to the root window that a full-screen key or a program such as
// wmctrl sends. Then waits until the window manager has changed the window's state and the X
// server has told of the window at another size than before (its own ConfigureNotify, not one
// the window manager sends ahead), for at most timeoutMs of real time, calling pump between
// looks so that the window's own program takes in what it is sent meanwhile. Empty once it has;
// otherwise what was seen.
std::string SetFullScreen(unsigned long window, bool fullScreen, int timeoutMs,
                          const std::function<void()>& pump);

} // namespace WindowManagerX11
