/*
 * Sets up an offscreen window and context with the game's projection, and reads single pixels
 * back, turning the game's top-left, y-down coordinates into OpenGL's rows counted from the
 * bottom.
 */
#include "OffscreenGL.h"

#include "KGraphicGL.h"

#include <GL/gl.h>

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ")";
}

OffscreenGL::OffscreenGL(bool depthBuffer) {
    ok_ = platform_.openWindow("test", kWidth, kHeight, false, depthBuffer) &&
          platform_.createGLContext();
    if (!ok_)
        return;
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel with y up, and depth from -100 to 100.
    glOrtho(0, kWidth, 0, kHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgba OffscreenGL::readPixel(int x, int y, bool front, int drawableHeight) {
    uint8_t p[4] = {};
    // A read-back draws the pictures' queued quads first.
    KGraphicGL::flushQueue();
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so y 0 in a 600-pixel drawable reads row 599.
    glReadPixels(x, drawableHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}
