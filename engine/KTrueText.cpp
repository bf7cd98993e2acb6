#include "KTrueText.h"

#include "KGraphic.h"
#include "KPictureDecoder.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "ZADA.h"
#include "ZADAPictures.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

FT_Library KTrueText::_lpFreeTypeLib = nullptr;
int KTrueText::_liveCount = 0;
bool KTrueText::_cleanupPending = false;

namespace {
// Pixel sizes beyond this are taken as this: no atlas could hold such glyphs anyway.
constexpr long kMaxPixels = 2048;
// The size set when none was: 12 points at 96 dpi, in 26.6 units.
constexpr FT_F26Dot6 kDefaultCharSize = 12 * 64;
constexpr FT_UInt kDpi = 96;
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

bool fitsAtlas(long x, long y, long w, long h) {
    return x + w <= KTrueText::kMaxAtlasSide && y + h <= KTrueText::kMaxAtlasSide;
}
} // namespace

KTrueText::KTrueText(const char* fontFile) {
    if (!_lpFreeTypeLib && FT_Init_FreeType(&_lpFreeTypeLib) != 0)
        _lpFreeTypeLib = nullptr;
    _liveCount++;
    loadFontFile(fontFile);
}

KTrueText::~KTrueText() {
    _atlas.reset();
    closeFace();
    if (--_liveCount == 0 && _cleanupPending)
        cleanup();
}

void KTrueText::cleanup() {
    // Faces belong to the library: it goes only when the last of them has been closed.
    _cleanupPending = _liveCount > 0;
    if (_cleanupPending || !_lpFreeTypeLib)
        return;
    FT_Done_FreeType(_lpFreeTypeLib);
    _lpFreeTypeLib = nullptr;
}

void KTrueText::closeFace() {
    if (_face)
        FT_Done_Face(_face);
    _face = nullptr;
    _fontBytes.reset();
}

KTrueText::FontBytes KTrueText::readFontFile(const char* path) {
    // Faces are made and dropped on the main thread only.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> open;
    for (auto it = open.begin(); it != open.end();)
        it = it->second.expired() ? open.erase(it) : std::next(it);
    if (auto found = open.find(path); found != open.end())
        return found->second.lock();
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!KResource::loadFile(path, *bytes, KReadCaps::kFontBytes))
        return nullptr;
    open[path] = bytes;
    return bytes;
}

void KTrueText::loadFontFile(const char* path) {
    closeFace();
    _atlas.reset();
    if (!path || !_lpFreeTypeLib)
        return;
    FontBytes bytes = readFontFile(path);
    if (!bytes)
        return;
    if (FT_New_Memory_Face(_lpFreeTypeLib, bytes->data(), FT_Long(bytes->size()), 0, &_face) != 0) {
        _face = nullptr;
        ZADA::logFileProblem(path, "damaged: no font FreeType can read");
        return;
    }
    _fontBytes = std::move(bytes);
}

long KTrueText::getHeightPix() {
    if (!_face)
        return 0;
    return long(_face->size->metrics.height >> 6);
}

void KTrueText::setHeightPix(long pixels) {
    if (!_face)
        return;
    long before = getHeightPix();
    FT_Set_Pixel_Sizes(_face, 0, FT_UInt(std::clamp(pixels, 1L, kMaxPixels)));
    if (getHeightPix() != before)
        _atlas.reset();
}

void KTrueText::setHeightPt(long points) {
    if (!_face)
        return;
    long before = getHeightPix();
    FT_Set_Char_Size(_face, 0, FT_F26Dot6(std::clamp(points, 1L, kMaxPixels)) * 64, kDpi, kDpi);
    if (getHeightPix() != before)
        _atlas.reset();
}

void KTrueText::setBlitColor(float r, float g, float b, float a) {
    _color[0] = r;
    _color[1] = g;
    _color[2] = b;
    _color[3] = a;
}

void KTrueText::setBlitAlpha(float alpha) {
    _blitAlpha = alpha;
}

bool KTrueText::loadGlyph(int code) {
    if (FT_Load_Char(_face, FT_ULong(code), kLoadFlags) != 0)
        return false;
    // An outline is measured before it is rendered: a damaged font can make a glyph tens of
    // thousands of pixels wide, a bitmap of a gigabyte that no atlas could hold anyway.
    const FT_GlyphSlot slot = _face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        if ((box.xMax - box.xMin) / 64 > kMaxAtlasSide ||
            (box.yMax - box.yMin) / 64 > kMaxAtlasSide)
            return false;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0)
        return false;
    const FT_Bitmap& bitmap = _face->glyph->bitmap;
    // Coverage bytes only: a glyph drawn from an embedded one-bit strike is left out.
    return bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
}

long KTrueText::layoutAtlas(const sKTrueTextMetrics* metrics, long lineHeight, long ascender,
                            sKTrueTextGlyph* glyphs) {
    const long rowWidth = lineHeight < 20 ? 256 : 512;
    long x = 2;
    long y = 2;
    long rowHeight = 0;
    long widest = 0;
    for (int i = 0; i < kGlyphCount; i++) {
        glyphs[i] = {};
        const sKTrueTextMetrics& m = metrics[i];
        if (!m.loaded)
            continue;
        if (x + m.width > rowWidth) {
            y += rowHeight + 2;
            widest = std::max(widest, x);
            x = 2;
        }
        if (!fitsAtlas(x, y, m.width, m.height))
            continue;
        glyphs[i] = {float(x),        float(y), float(m.width),
                     float(m.height), m.left,   int(ascender - m.bitmapTop),
                     m.advance};
        // Never reset between rows: rows are spaced by the tallest glyph so far.
        if (rowHeight < m.height)
            rowHeight = m.height + 5;
        x += m.width + 2;
    }
    // The last row counts too, so that every cell lies inside the atlas.
    widest = std::max(widest, x);
    long side = 4;
    while (side < std::max(y + rowHeight, widest) && side < kMaxAtlasSide)
        side *= 2;
    return side;
}

namespace {

// A glyph's coverage into its cell of the atlas (side pixels a row), as white pixels whose alpha
// is the coverage, clipped to the cell, which lies inside the atlas.
void fillCell(const sKTrueTextGlyph& cell, const sKTrueTextMetrics& metrics,
              const std::vector<unsigned char>& coverage, uint32_t* pixels, long side) {
    if (cell.width <= 0 || cell.height <= 0)
        return;
    const long w = std::min(metrics.width, long(cell.width));
    const long h = std::min(metrics.height, long(cell.height));
    for (long row = 0; row < h; row++) {
        const unsigned char* src = coverage.data() + size_t(row * metrics.width);
        uint32_t* dst = pixels + (size_t(long(cell.y) + row) * size_t(side) + size_t(cell.x));
        for (long col = 0; col < w; col++) {
            const unsigned char rgba[4] = {255, 255, 255, src[col]};
            memcpy(&dst[col], rgba, 4);
        }
    }
}

} // namespace

// The glyph of code i as loaded: its metrics, and its coverage, rows top first.
bool KTrueText::renderGlyph(int i, sKTrueTextMetrics& metrics,
                            std::vector<unsigned char>& coverage) {
    if (!loadGlyph(kFirstCode + i))
        return false;
    const FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    metrics = {true,
               long(bitmap.width),
               long(bitmap.rows),
               slot->bitmap_left,
               slot->bitmap_top,
               int(slot->advance.x >> 6)};
    if (bitmap.width == 0 || bitmap.rows == 0)
        return true;
    // Rows top first, bitmap.width bytes each; a negative pitch stores them bottom up.
    const long pitch = bitmap.pitch;
    const unsigned char* top = bitmap.buffer + (pitch < 0 ? -pitch * (long(bitmap.rows) - 1) : 0);
    coverage.resize(size_t(bitmap.width) * size_t(bitmap.rows));
    for (long row = 0; row < long(bitmap.rows); row++)
        memcpy(coverage.data() + size_t(row) * bitmap.width, top + row * pitch, bitmap.width);
    return true;
}

void KTrueText::render() {
    if (!_face)
        return;
    _atlas.reset();
    if (getHeightPix() == 0)
        FT_Set_Char_Size(_face, 0, kDefaultCharSize, kDpi, kDpi);
    const long ascender = long(_face->size->metrics.ascender >> 6);

    // Each glyph is rendered once: its coverage is kept until it is copied into its cell.
    sKTrueTextMetrics metrics[kGlyphCount];
    std::vector<unsigned char> coverage[kGlyphCount];
    for (int i = 0; i < kGlyphCount; i++)
        renderGlyph(i, metrics[i], coverage[i]);
    const long side = layoutAtlas(metrics, getHeightPix(), ascender, _glyphs);

    // White pixels whose alpha is the coverage; bytes red, green, blue, alpha in memory, freed
    // once the atlas is made (the texture holds them). A large atlas takes pixel memory in huge
    // pages; a smaller one comes from the heap, where the atlases made one after the other
    // reuse the pages the first faulted in.
    const size_t count = size_t(side) * size_t(side);
    std::vector<uint32_t> heapPixels;
    std::vector<uint32_t, KUninitialised<uint32_t>> pagedPixels;
    if (count * sizeof(uint32_t) < KPixelMemory::kHugeBytes)
        heapPixels.assign(count, 0);
    else
        pagedPixels.assign(count, 0);
    uint32_t* const pixels = heapPixels.empty() ? pagedPixels.data() : heapPixels.data();
    for (int i = 0; i < kGlyphCount; i++)
        fillCell(_glyphs[i], metrics[i], coverage[i], pixels, side);
    std::unique_ptr<KGraphic> atlas(ZADA::createKGraphic());
    if (!atlas->makePictureFromArray(pixels, side, side, true, false))
        return;
    atlas->forgetArray();
    atlas->setTextureQuality(true);
    _atlas = std::move(atlas);
}

long KTrueText::getStringWidth(const char* text, long spacing) {
    if (!_face || !text)
        return 0;
    if (!_atlas)
        render();
    long width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p >= kFirstCode)
            width += _glyphs[*p - kFirstCode].advance + spacing;
    }
    return width;
}

bool KTrueText::atlasReady() {
    if (_face && !_atlas)
        render();
    return _atlas != nullptr;
}

void KTrueText::blitGlyph(const sKTrueTextGlyph& glyph, long x, long y) {
    // One pixel of the transparent gap to the right and below is part of the source.
    _atlas->blitAlphaRectFxF(glyph.x, glyph.y, glyph.x + glyph.width + 1,
                             glyph.y + glyph.height + 1, float(x + glyph.left),
                             float(y + glyph.top), 0, 1, _blitAlpha, false, false, 0, 0);
}

void KTrueText::drawStringFromLeft(const char* text, long x, long y, long spacing) {
    if (!text || !atlasReady())
        return;
    _atlas->setBlitColor(_color[0], _color[1], _color[2], _color[3]);
    long pen = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p < kFirstCode)
            continue;
        const sKTrueTextGlyph& glyph = _glyphs[*p - kFirstCode];
        blitGlyph(glyph, x + pen, y);
        pen += glyph.advance + spacing;
    }
}

void KTrueText::drawStringCentered(const char* text, long x1, long x2, long y, long spacing) {
    drawStringFromLeft(text, x1 + (x2 - x1 - getStringWidth(text, spacing)) / 2, y, spacing);
}

void KTrueText::drawStringFromRight(const char* text, long x, long y, long spacing) {
    if (!text || !atlasReady())
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t length = strlen(text);
    for (size_t i = length; i-- > 0;) {
        if (bytes[i] < kFirstCode)
            continue;
        const sKTrueTextGlyph& glyph = _glyphs[bytes[i] - kFirstCode];
        x -= glyph.advance;
        if (i != length - 1)
            x -= spacing;
        blitGlyph(glyph, x, y);
    }
}

namespace {
struct NumberText {
    explicit NumberText(long value) { snprintf(text, sizeof text, "%ld", value); }
    char text[255];
};
} // namespace

void KTrueText::drawStringFromLeft(long value, long x, long y, long spacing) {
    drawStringFromLeft(NumberText(value).text, x, y, spacing);
}

void KTrueText::drawStringCentered(long value, long x1, long x2, long y, long spacing) {
    drawStringCentered(NumberText(value).text, x1, x2, y, spacing);
}

void KTrueText::drawStringFromRight(long value, long x, long y, long spacing) {
    drawStringFromRight(NumberText(value).text, x, y, spacing);
}
