#pragma once
// The factory's pictures: which picture class a new picture is (OpenGL or headless) and the
// textures made ahead of the pictures that will take them. The only code besides the factory
// that names the concrete picture classes; it stands below the window, which the rest of the
// factory (ZADAFactory.h) makes.

#include <cstdint>

class KGraphic;

namespace ZADA {

// A new picture with nothing loaded; the caller owns it. OpenGL pictures unless headless ones
// were chosen.
KGraphic* createKGraphic();
// Chosen once at start, before any picture is made: headless pictures decode their file and
// know its size but make no OpenGL call and draw nothing (game-logic tests use them).
void setHeadlessGraphics(bool headless);
// Pictures that the load pool (KLoadPool) has decoded ahead become textures for up to budgetMs,
// on the main thread while it has time; the pictures that later load those files take them
// (KGraphicGL::uploadAhead). Nothing for headless pictures.
void uploadPicturesAhead(uint32_t budgetMs);
// Deletes the textures made ahead that no picture took and gives the memory the process holds
// free back to the system (KPlatformMemory::releaseFreeHeap): the end of a loading.
void dropPicturesAhead();
// Builds one of the programs pictures draw through that the window's context does not have
// yet (KGLBlitProgram::buildNext) and returns true when none is left; once none is left the
// driver lets its shader compiler go. Done at once for headless pictures.
bool buildPictureProgram();

} // namespace ZADA
