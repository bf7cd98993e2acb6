#pragma once
// What the SDL platform asks the X server itself, where SDL's own idea of the window may be
// wrong or SDL sets something a desktop misreads. Each call does nothing and answers false
// when the window is not on X11.

struct SDL_Window;

namespace KPlatformX11 {
// The window's size as the X server has it now. Without a window manager SDL believes a
// window asked for full screen covers the desktop while it keeps the size it was made with.
bool windowSize(SDL_Window* window, int& width, int& height);
// Drops the transient-for hint SDL puts on a window made without a window manager, so that
// one started later manages it as the normal top-level window it is, not as a dialog.
bool dropTransientFor(SDL_Window* window);
} // namespace KPlatformX11
