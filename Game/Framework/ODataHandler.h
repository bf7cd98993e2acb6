#pragma once
// The shared picture and font cache (gDataHandler): sprite sheets loaded once per file name and
// freed with their last sprite.

#include "ODim.h"
#include "pos2.h"

#include <string>

class KGraphic;

// A rectangle on a sheet in pixels of the sheet picture.
struct sGlyph {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    void Clear() { *this = sGlyph{}; }
};

// One loaded sprite sheet. Its drawing draws only on the render step of a frame.
class OSpriteFont {
public:
    OSpriteFont() = default;
    ~OSpriteFont();
    OSpriteFont(const OSpriteFont&) = delete;
    OSpriteFont& operator=(const OSpriteFont&) = delete;

    // Loads the picture with nearest filtering; false when it cannot be loaded.
    bool Load(const char* path);
    void GetSize(float& width, float& height) const;
    void BlitAlphaRectF(const sGlyph& rect, pos2 pos, bool flipX, bool flipY);
    void BlitAlphaRectFxF(const sGlyph& rect, pos2 pos, float angle, float zoom, float alpha,
                          bool flipX, bool flipY, float centerX, float centerY);
    void BlitArbitraryQuad(const pos2 (&source)[4], const pos2 (&destination)[4]);

    KGraphic* picture = nullptr;
    int referenceCount = 0; // sprites holding the sheet
    std::string fileName;   // the full path it was loaded from
};

class ODataHandler {
public:
    ODataHandler() = default;
    // Frees every sheet still loaded.
    virtual ~ODataHandler();
    ODataHandler(const ODataHandler&) = delete;
    ODataHandler& operator=(const ODataHandler&) = delete;

    // The sheet of this file (names compared without regard to letter case), loaded when
    // needed; -1 when it cannot be loaded. Counts no reference.
    int GetSpriteFontIdx(const char* path);
    // Always a newly loaded sheet; -1 when it cannot be loaded.
    int GetNewSpriteFontIdx(const char* path);
    // Gives one reference back and frees the sheet at 0: the handle while the sheet lives,
    // else -1 (also for a handle that names no sheet).
    int ReleaseSpriteFont(int handle);

    ODim<OSpriteFont*> sheets;

private:
    int AddSheet(const char* path);
};

extern ODataHandler gDataHandler;
