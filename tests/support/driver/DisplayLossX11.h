#pragma once
// The game's display lost as the desktop or another program loses it: the X server ended (a
// log-out), the game's window destroyed by another program, or the game's connection closed by
// one (xkill). Done on a connection of the driver's own, or to the server's process; nothing of
// the game's. Each answers empty once done; otherwise why it was not.

#include <string>

namespace DisplayLossX11 {

// Ends the X server whose process the environment's VELMARRA_X_SERVER_PID names (run-on-x.sh
// sets it), as a log-out ends it (SIGTERM), and waits for the process to end, for at most
// timeoutMs of real time. Only a process named Xvfb is ended.
std::string EndServer(int timeoutMs);
// Destroys the window from another connection (XDestroyWindow).
std::string DestroyWindow(unsigned long window);
// Closes the connection of the program that made the window, as xkill does (XKillClient).
std::string KillClient(unsigned long window);

} // namespace DisplayLossX11
