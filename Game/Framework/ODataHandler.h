#pragma once
// The shared picture and font cache (gDataHandler): sprite sheets loaded once per file name and
// freed with their last sprite, and TrueType fonts loaded once per file and pixel height and
// kept until exit.

#include "ODim.h"
#include "kCol.h"
#include "pos2.h"

#include <string>
#include <vector>

class KGraphic;
class KTrueText;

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

    // Loads the picture with nearest filtering; false when it cannot be loaded. onDemand: it is
    // checked now, but makes its texture only when first drawn (KGraphic::setTextureOnDemand).
    bool Load(const char* path, bool onDemand = false);
    void GetSize(float& width, float& height) const;
    void BlitAlphaRectF(const sGlyph& rect, pos2 pos, bool flipX, bool flipY);
    void BlitAlphaRectFxF(const sGlyph& rect, pos2 pos, float angle, float zoom, float alpha,
                          bool flipX, bool flipY, float centerX, float centerY);
    void BlitArbitraryQuad(const pos2 (&source)[4], const pos2 (&destination)[4]);

    KGraphic* picture = nullptr;
    int referenceCount = 0; // sprites holding the sheet
    std::string fileName;   // the full path it was loaded from
};

// One font file opened at one pixel height.
class OTTF {
public:
    explicit OTTF(int height) : height(height) {}
    ~OTTF();
    OTTF(const OTTF&) = delete;
    OTTF& operator=(const OTTF&) = delete;

    // False when the file is no font or gives a line height of 0 at this height.
    bool Load(const char* path);
    // The width of the text's glyphs and the line height in pixels; unchanged without a face.
    void GetSize(const char* text, float& width, float& lineHeight) const;
    // Draws with y the top of the line, from pos.x or centred on it, on the render step only.
    void Draw(const char* text, pos2 pos, kCol colour, float alpha);
    void DrawCenter(const char* text, pos2 pos, kCol colour, float alpha);

    KTrueText* face = nullptr;
    std::string fileName; // the full path
    int height;           // pixels

private:
    // Sets the face's alpha and colour for the next draw; false when nothing is to be drawn.
    bool PrepareDraw(kCol colour, float alpha);
};

class ODataHandler {
public:
    ODataHandler() = default;
    // Frees every sheet still loaded and every font, then the font library.
    virtual ~ODataHandler();
    ODataHandler(const ODataHandler&) = delete;
    ODataHandler& operator=(const ODataHandler&) = delete;

    // The sheet of this file (names compared without regard to letter case), loaded when
    // needed; -1 when it cannot be loaded. Counts no reference.
    int GetSpriteFontIdx(const char* path);
    // Always a newly loaded sheet; -1 when it cannot be loaded.
    int GetNewSpriteFontIdx(const char* path);
    // Sheets loaded while a TexturesOnDemand(true) lives make their textures when first drawn
    // (the loading screen loads the mini-games' prototypes so: the kingdom never shows their
    // pictures), and those textures go again with ReleaseTexturesOnDemand (a mini-game's end);
    // whatever draws such a sheet later makes its texture again. Scopes nest: the flag is put
    // back as it was.
    class TexturesOnDemand {
    public:
        explicit TexturesOnDemand(bool onDemand);
        ~TexturesOnDemand();
        TexturesOnDemand(const TexturesOnDemand&) = delete;
        TexturesOnDemand& operator=(const TexturesOnDemand&) = delete;

    private:
        bool before;
    };
    void ReleaseTexturesOnDemand();
    // Gives one reference back and frees the sheet at 0: the handle while the sheet lives,
    // else -1 (also for a handle that names no sheet).
    int ReleaseSpriteFont(int handle);
    // The font of this file (without regard to letter case) and height, loaded when needed; -1
    // when it cannot be loaded. Fonts stay until exit, so an index stays valid.
    int GetTTFIdx(const char* path, int height);

    std::vector<OTTF*> fonts;
    ODim<OSpriteFont*> sheets;

private:
    bool texturesOnDemand = false;
};

extern ODataHandler gDataHandler;
