/*
 * Places the game's fixed picture on the drawable and maps pointer positions between window units
 * and game pixels. GameViewport turns the scaling decision of WidescreenRule into a drawable
 * rectangle. OnWindow turns that y-up pixel rectangle into y-down window units, and the To methods
 * map through it with 64-bit floored helpers, so points before the area give negative pixels.
 */
#include "KGameArea.h"

#include <cmath>
#include <cstdint>

namespace {
// Division truncates towards zero; with a remainder and operands of opposite signs, one less
// floors it: -7 / 2 gives -3, then -4.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Window point to game pixel along one axis.
long toGame(long p, int offset, int size, int gameSize) {
    if (size <= 0 || gameSize <= 0)
        return p;
    // With offset 100, size 1600 and gameSize 800, point 99 gives floor(-800 / 1600) = -1 and
    // point 101 gives 0.
    return long(floorDiv((int64_t(p) - offset) * gameSize, size));
}

// Game pixel to the window point at its centre.
long toWindow(long g, int offset, int size, int gameSize) {
    if (size <= 0 || gameSize <= 0)
        return g;
    // (2g + 1) / 2 is the middle of pixel g: g 0 on 1600 units for 800 pixels gives offset + 1.
    return long(offset + floorDiv((2 * int64_t(g) + 1) * size, 2 * int64_t(gameSize)));
}

// A drawable length in window units, rounded to the nearest.
int toUnits(int pixels, int drawable, int window) {
    if (drawable <= 0 || window <= 0)
        return pixels;
    // Adds half a unit before flooring: 3 pixels on a drawable of 2 over a window of 1 gives 8 / 4
    // = 2.
    return int(floorDiv(2 * int64_t(pixels) * window + drawable, 2 * int64_t(drawable)));
}
} // namespace

KWidescreen WidescreenRule(long displayWidth, long displayHeight, long gameWidth, long gameHeight,
                           bool fixedAspect, bool windowed) {
    KWidescreen r;
    if (displayHeight <= 0 || gameHeight <= 0)
        return r;
    float displayAspect = float(displayWidth) / float(displayHeight);
    float gameAspect = float(gameWidth) / float(gameHeight);
    r.widescreen = displayHeight > gameHeight && displayHeight <= 1200 &&
                   displayAspect > gameAspect && displayAspect < 2.0f;
    // 1920 x 1080 against 800 x 600 qualifies: ratio 1.8 gives 1440 x 1080 at x 240.
    if (r.widescreen && fixedAspect && !windowed) {
        r.scale = true;
        r.ratio = float(displayHeight) / float(gameHeight);
        r.width = int(std::floor(float(gameWidth) * r.ratio));
        r.height = int(std::floor(float(gameHeight) * r.ratio));
        r.y = 0;
        r.x = int((displayWidth - r.width) / 2);
    }
    return r;
}

KRect GameViewport(int drawableWidth, int drawableHeight, int gameWidth, int gameHeight,
                   bool fixedAspect) {
    const KWidescreen w =
        WidescreenRule(drawableWidth, drawableHeight, gameWidth, gameHeight, fixedAspect, false);
    if (w.scale)
        return {w.x, w.y, w.width, w.height};
    return {0, 0, drawableWidth, drawableHeight};
}

KGameArea KGameArea::OnWindow(const KRect& viewport, int gameWidth, int gameHeight,
                              int drawableWidth, int drawableHeight, int windowWidth,
                              int windowHeight) {
    // OpenGL counts rows from the bottom, the pointer from the top.
    const int top = drawableHeight - viewport.y - viewport.height;
    KGameArea a;
    a.gameWidth = gameWidth;
    a.gameHeight = gameHeight;
    a.left = toUnits(viewport.x, drawableWidth, windowWidth);
    a.top = toUnits(top, drawableHeight, windowHeight);
    a.width = toUnits(viewport.width, drawableWidth, windowWidth);
    a.height = toUnits(viewport.height, drawableHeight, windowHeight);
    return a;
}

long KGameArea::ToGameX(long windowX) const {
    return toGame(windowX, left, width, gameWidth);
}

long KGameArea::ToGameY(long windowY) const {
    return toGame(windowY, top, height, gameHeight);
}

long KGameArea::ToWindowX(long gameX) const {
    return toWindow(gameX, left, width, gameWidth);
}

long KGameArea::ToWindowY(long gameY) const {
    return toWindow(gameY, top, height, gameHeight);
}
