#pragma once
// The engine's factory: the top of the engine, the only code that names the concrete window
// and mesh classes (the pictures' part is ZADAPictures.h, included here). The caller owns what
// it makes.

#include "KWindow.h"
#include "ZADAPictures.h"

class K3D;

namespace ZADA {

// A new game window (OpenGL whatever the renderer); depthBuffer adds a 24-bit depth buffer to
// its context.
KWindow* createKWindow(Erenderer renderer, bool depthBuffer);
// A new 3D mesh with nothing loaded.
K3D* createK3D();
// Makes the heap ready for the pictures of the start-up, as the first window does before it
// opens: a program that starts worker threads before its window calls it first, so that they
// allocate from that heap too.
void prepareHeapForPictures();

} // namespace ZADA
