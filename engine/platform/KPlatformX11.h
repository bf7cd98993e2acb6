#pragma once
// What the SDL platform asks the X server itself, where SDL's own idea of the window may be
// wrong or SDL sets something a desktop misreads. Each call does nothing and answers false
// when the window is not on X11.

struct SDL_Window;
struct SDL_SysWMmsg;

namespace KPlatformX11 {
// The window's size as the X server has it now. Without a window manager SDL believes a
// window asked for full screen covers the desktop while it keeps the size it was made with.
bool windowSize(SDL_Window* window, int& width, int& height);
// Drops the transient-for hint SDL puts on a window made without a window manager, so that
// one started later manages it as the normal top-level window it is, not as a dialog.
bool dropTransientFor(SDL_Window* window);
// Lets a window of fixed size (SDL fixes a window that is not resizable at its size, minimum
// equal to maximum) follow the window manager's full screen, which SDL does not see when the
// window manager sets it (its full-screen key, or a client's request). A window manager that
// keeps to the fixed size would leave the window at that size in a black screen. Given one of
// SDL's window-system messages: when it tells of a change of the window's state, the fixed size
// is lifted while the window manager has the window in full screen, so that it gives the window
// the whole screen, and the window is fixed at width x height again once it is out of it. False
// for any other message.
bool followFullScreenState(SDL_Window* window, const SDL_SysWMmsg& message, int width, int height);
// The window's size when the message is the X server's own ConfigureNotify of the window. A
// window manager may announce a new size (a synthetic ConfigureNotify) before the server has
// it: SDL passes the announced size on, while the server still has the old one, and passes
// nothing on when the server's own notice of the same size follows. False for any other message.
bool configuredSize(SDL_Window* window, const SDL_SysWMmsg& message, int& width, int& height);

// Where the watch below hands the display's loss, with the reason in words, from inside the
// Xlib call that found it. It does not return when it takes the loss (the process ends there);
// it returns true for a loss already being handled (a second error meanwhile: the call that
// found it fails and the handling goes on), and false when no one takes it (the error then goes
// where it went without the watch: Xlib's own handler ends the process).
using LostDisplay = bool (*)(const char* reason);
// The reason given when the window was destroyed.
inline constexpr const char* kWindowDestroyed = "another program destroyed the window";
// Watches the window's display for its loss: the connection ended (the X server gone, or the
// game's connection killed, as xkill does: Xlib's fatal I/O error), or the window destroyed by
// another program (BadWindow, BadDrawable and GLX's like on the window). Every other error, and
// every error on another connection, goes to the handler that was there before; handlers that
// SDL or the OpenGL driver set for a while keep working, as they put the watch's back. Set after
// SDL's video is up; a later window is watched in its place. False when the window is not on X11.
bool watchDisplay(SDL_Window* window, LostDisplay lost);
// The window's errors are no longer a loss (it is about to be destroyed); its connection is
// still watched.
void forgetWindow();
// Whether the message is the X server's notice that the window was destroyed, which only
// another program does while the window is open.
bool windowDestroyed(SDL_Window* window, const SDL_SysWMmsg& message);

// While an alert's box is up, shown from a process forked from the game (as SDL shows it): in
// such a process Xlib's fatal errors, its connection ended (the X server gone) or any error
// Xlib's own handlers would end it for, end it at once with _exit(1), so that nothing of the
// game's own ending (its exit handlers, its destructors) runs there. connectionEnded is called
// first when the connection ended; it must do nothing but what a signal handler may. In the
// game's own process errors go to the handlers that were there before, which
// forgetTheBoxProcess puts back.
void watchTheBoxProcess(void (*connectionEnded)());
void forgetTheBoxProcess();
} // namespace KPlatformX11
