#pragma once
// Text in a TrueType (or other FreeType-readable) font: one face at one pixel size.
//
// The font file is read whole through the file reader when the face opens; faces of the same
// file that live at the same time share its bytes (a file is read once for them all).
//
// On first use the byte codes 32 to 255 are rendered once into a glyph atlas, a square
// picture of white glyphs whose alpha is the glyph's coverage. Drawing a string is then one
// alpha blit per byte from the atlas, tinted with the object's colour. Each byte above 31 is
// one glyph of that character code; bytes 0 to 31 are skipped. No kerning, no line breaks.

#include "KObjectBase.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <vector>

class KGraphic;

// A glyph of the atlas: its cell in atlas pixels and how it sits on the line.
struct sKTrueTextGlyph {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int left = 0;    // left bearing in pixels
    int top = 0;     // the face's ascender minus the bitmap's top
    int advance = 0; // horizontal advance in whole pixels
};

// A glyph as FreeType rendered it: the input of the atlas layout.
struct sKTrueTextMetrics {
    bool loaded = false;
    long width = 0;
    long height = 0;
    int left = 0;
    int bitmapTop = 0;
    int advance = 0;
};

class KTrueText : public KObjectBase {
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kGlyphCount = 224;
    // The largest atlas side; glyphs that would lie beyond it are left out.
    static constexpr long kMaxAtlasSide = 4096;

    // Opens the face; a file that is missing or no font leaves an object that measures 0 and
    // draws nothing.
    explicit KTrueText(const char* fontFile);
    ~KTrueText() override;
    KTrueText(const KTrueText&) = delete;
    KTrueText& operator=(const KTrueText&) = delete;

    // Releases the shared FreeType library; while faces live, the last one to go releases it.
    static void cleanup();

    // The face's line height in pixels at the current size; 0 without a face.
    long getHeightPix();
    // Sets the pixel size; a new line height drops the atlas, to be rebuilt at the next use.
    void setHeightPix(long pixels);
    // The same in points at 96 dpi.
    void setHeightPt(long points);
    void setBlitColor(float r, float g, float b, float a);
    // The alpha of every glyph blit, on top of the colour's own alpha.
    void setBlitAlpha(float alpha);

    // The sum of (advance + spacing) over the bytes above 31, spacing counted after the last.
    long getStringWidth(const char* text, long spacing);
    // y is the top of the line; every glyph sits on the baseline, ascender pixels below it.
    void drawStringFromLeft(const char* text, long x, long y, long spacing);
    // From the left at x1 + (x2 - x1 - width) / 2.
    void drawStringCentered(const char* text, long x1, long x2, long y, long spacing);
    // Ends the text at x; draws with the colour the atlas last received.
    void drawStringFromRight(const char* text, long x, long y, long spacing);
    // The same for a number.
    void drawStringFromLeft(long value, long x, long y, long spacing);
    void drawStringCentered(long value, long x1, long x2, long y, long spacing);
    void drawStringFromRight(long value, long x, long y, long spacing);

    // Builds the atlas (with a face).
    void render();
    // Opens the face from the file's bytes, closing an earlier one.
    void loadFontFile(const char* path);
    // The atlas picture, null until built (tests look at what was drawn from it).
    KGraphic* getAtlas() const { return _atlas.get(); }

    // Places the glyphs in rows of 256 pixels (line height below 20) or 512, from (2, 2) with
    // 2-pixel gaps; rows are spaced by the tallest glyph so far plus 5. Glyphs not loaded, or
    // beyond kMaxAtlasSide, keep all-zero records. Returns the atlas side: the smallest power
    // of two of at least 4 that holds every row.
    static long layoutAtlas(const sKTrueTextMetrics* metrics, long lineHeight, long ascender,
                            sKTrueTextGlyph* glyphs);

private:
    using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;
    // The bytes of the font file at path: those of a face still open on it, else read now
    // (logging why not, null then).
    static FontBytes readFontFile(const char* path);

    void closeFace();
    // Loads and renders a glyph into the face's slot; an outline larger than any atlas is never
    // rendered and gives false.
    bool loadGlyph(int code);
    // Glyph i (code kFirstCode + i) loaded: its metrics and its coverage, rows top first. False,
    // with both left as they are, when it does not load.
    bool renderGlyph(int i, sKTrueTextMetrics& metrics, std::vector<unsigned char>& coverage);
    // Builds the atlas when missing; false when there is none to draw from.
    bool atlasReady();
    void blitGlyph(const sKTrueTextGlyph& glyph, long x, long y);

    // The face reads from the bytes while it is open, so they are declared first.
    FontBytes _fontBytes;
    FT_Face _face = nullptr;
    std::unique_ptr<KGraphic> _atlas;
    float _color[4] = {1, 1, 1, 1};
    float _blitAlpha = 1;
    sKTrueTextGlyph _glyphs[kGlyphCount];

    static FT_Library _lpFreeTypeLib;
    static int _liveCount;
    static bool _cleanupPending;
};
