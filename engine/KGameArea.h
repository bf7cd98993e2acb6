#pragma once
// Where the game's fixed picture lies on the window that the desktop really gave, and how a
// pointer position on that window maps to a game pixel and back. Pure functions of sizes.
//
// Three sizes take part: the game's own (800 x 600), the OpenGL drawable's in pixels, and the
// window's in the units pointer events come in (the two differ by the desktop's scale factor).

struct KRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const KRect&) const = default;
};

// What the widescreen rule decides for a display and a game size.
struct KWidescreen {
    bool widescreen = false;
    bool scale = false; // the game is drawn scaled into the rectangle below
    float ratio = 0;
    int x = 0; // the rectangle on the display, in OpenGL's y-up pixels
    int y = 0;
    int width = 0;
    int height = 0;
};

// The widescreen rule: a display is widescreen when it is taller than the game, at most 1200
// pixels tall and wider in aspect than the game but below 2:1. With the fixed aspect ratio,
// full screen on it scales the game to the display's height, centred.
KWidescreen WidescreenRule(long displayWidth, long displayHeight, long gameWidth, long gameHeight,
                           bool fixedAspect, bool windowed);

// The rectangle of the drawable (OpenGL's y-up pixels) that the game picture fills: scaled to
// the height and centred between black bars where the widescreen rule scales with the fixed
// aspect ratio, the whole drawable otherwise (a drawable of the game's size shows it 1:1).
KRect GameViewport(int drawableWidth, int drawableHeight, int gameWidth, int gameHeight,
                   bool fixedAspect);

// The game area on the window: gameWidth x gameHeight game pixels drawn into the rectangle
// (left, top, width, height) of the window's pointer units, origin top left.
struct KGameArea {
    int gameWidth = 0;
    int gameHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // The area for a viewport of the drawable, on a window of windowWidth x windowHeight units.
    static KGameArea OnWindow(const KRect& viewport, int gameWidth, int gameHeight,
                              int drawableWidth, int drawableHeight, int windowWidth,
                              int windowHeight);

    // A window point to the game pixel under it (floored, so points left of or above the area
    // are negative); unchanged while the area is empty.
    long ToGameX(long windowX) const;
    long ToGameY(long windowY) const;
    // A game pixel to the window point at its centre.
    long ToWindowX(long gameX) const;
    long ToWindowY(long gameY) const;
};
