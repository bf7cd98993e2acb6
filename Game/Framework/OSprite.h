#pragma once
// Sprites: rectangles on shared sprite sheets, described by sections of a model folder's
// "_glyphs.ini", or whole separate pictures. Every drawing operation draws only on the render
// step of a frame (gProfile.RenderThisStep) and nothing without a sheet.
//
// "_glyphs.ini", one section per sprite:
//   SpriteFontFile  the sheet picture inside "spritefonts/", or "NULL" for an empty sprite
//   PosX, PosY      top-left corner of the rectangle on the sheet
//   Width, Height   size of the rectangle
//   IngameX, IngameY  where the owner places the sprite
// Positions are kept within -8192..8192 and sizes within 0..8192 (the largest picture side);
// a negative size reads as a huge unsigned one and so becomes 8192.

#include "ODataHandler.h"
#include "pos2.h"

#include <string>
#include <vector>

class OIniReader;

class OSprite {
public:
    OSprite() = default;
    virtual ~OSprite() = default;
    // Copies share the sheet without counting it: of two copies only one is released.
    OSprite(const OSprite&) = default;
    OSprite& operator=(const OSprite&) = default;

    // Fills a new or released sprite from the section name of ini; without ini or without a
    // "SpriteFontFile" from the separate picture "dir/name.ext". A picture that cannot be loaded
    // leaves the sprite invalid (and the log says why).
    void Create(OIniReader* ini, const char* dir, const char* name, const char* ext);
    // The sheet pictures a "_glyphs.ini" text names: each "SpriteFontFile" value but "NULL"
    // and empty ones, once each, in the order of the text (read as the INI reader reads it).
    static std::vector<std::string> SheetFiles(const std::string& glyphsText);
    // The full path of a sheet picture named by "SpriteFontFile".
    static std::string SheetPath(const std::string& file);
    // The path of the separate picture "dir/name.ext" that Create loads without a sheet.
    static std::string FilePath(const char* dir, const char* name, const char* ext);
    // Whether Create has anything to go by: the section name of ini names a sheet (or "NULL"),
    // or something stands at "dir/name.ext". Asks quietly, so that a sprite that may not exist
    // (the frame after the last one, a look a button goes without) is probed without a line in
    // the log.
    static bool Exists(OIniReader* ini, const char* dir, const char* name, const char* ext);
    // Gives the sheet reference back and clears the sprite. Owners call it before deleting.
    void Release();
    // Forgets everything without giving a reference back.
    void Clear();
    // True with a sheet, or for an empty ("NULL") sprite.
    bool IsValid() const { return sheet != -1 || emptySprite; }
    float GetWidth() const { return rect.x2 - rect.x1; }
    float GetHeight() const { return rect.y2 - rect.y1; }
    // Linear filtering for true, nearest for false, for every sprite of the sheet.
    void SetHighQualityTexture(bool linear);

    // The rectangle with its top-left at pos.
    void BlitAlphaRectF(pos2 pos, bool flipX, bool flipY);
    // The part of the rectangle left after moving its top-left corner by inset1 and its
    // bottom-right corner back by inset2, with that part's top-left at pos.
    void BlitAlphaRectF(pos2 pos, pos2 inset1, pos2 inset2, bool flipX, bool flipY);
    // Rotated (degrees), zoomed and faded, as the picture's blitAlphaRectFxF.
    void BlitAlphaRectFxF(pos2 pos, float angle, float zoom, float alpha, bool flipX, bool flipY,
                          float centerX, float centerY);
    // The quad of the four source offsets from the rectangle's top-left corner onto the four
    // destination points.
    void BlitArbitraryQuad(pos2 s1, pos2 s2, pos2 s3, pos2 s4, pos2 d1, pos2 d2, pos2 d3, pos2 d4);

    int sheet = -1; // handle in gDataHandler.sheets
    sGlyph rect;
    pos2 ingame;              // "IngameX"/"IngameY"
    bool emptySprite = false; // "SpriteFontFile" is "NULL": valid, draws nothing

protected:
    // The sheet, or null when the handle names none.
    OSpriteFont* Sheet() const;
};

// A sprite whose rectangle holds a row of equal animation frames.
class OSpritesInLine : public OSprite {
public:
    // Frame width (x2 - x1) / count and frame height y2 - y1, both truncated to whole pixels
    // and 0 when negative; a count of 0 gives width 0.
    void SetFrames(unsigned int& count);
    // The frame's rectangle at pos; the frame is not compared with the count.
    void BlitStripAlphaRectF(pos2 pos, unsigned int frame, bool flipX, bool flipY);

    unsigned int frameCount = 0;
    float frameWidth = 0;
    float frameHeight = 0;
};

// Owned sprites that prototypes and mini-game entities fill from their INI files.
class OSprites {
public:
    OSprites() = default;
    ~OSprites() { Clear(); }
    OSprites(const OSprites&) = delete;
    OSprites& operator=(const OSprites&) = delete;

    // A sprite with the extension "png", appended when valid; returns whether it was. Each
    // caller adds the frames of a numbered run until the first that is missing, so a sprite
    // that does not exist (OSprite::Exists) is not reported: only one that exists and fails.
    bool AddSprite(OIniReader* ini, const char* dir, const char* name);
    // The same with a strip sprite.
    bool AddSpritesInLine(OIniReader* ini, const char* dir, const char* name);
    // Divides the first sprite, when it is a strip, into count frames.
    void SetSpritesInLine(unsigned int& count);
    // Releases and deletes every sprite.
    void Clear();

    std::vector<OSprite*> sprites;
    bool inLine = false; // holds a strip sprite
};
