// A picture file's load: taken from what was made ahead, kept for a load on demand, loaded into
// its texture a band of rows at a time (loadInBands), or decoded whole and uploaded.
#include "KGraphicGL.h"

#include "KGLCaps.h"
#include "KLoadPool.h"
#include "KPictureDecoder.h"
#include "KPngRows.h"
#include "KReadCaps.h"
#include "KResource.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Rows decoded, filled and uploaded at once.
constexpr long kBandRows = 32;

// A name the whole decode reads as a PNG.
bool namedPng(const char* path) {
    return KPictureDecoder::formatByName(path) == KPictureDecoder::Format::PNG;
}

// Fills rows [from, to) of the window as the whole decode does: without alpha every pixel
// becomes opaque; with it, a transparent pixel takes the colour of an opaque neighbour (only
// those are read, and they never change). False when a pixel read is not opaque.
bool fillRows(KDecodedPicture& window, long from, long to, bool hasAlpha) {
    bool opaque = true;
    const long w = window.width;
    for (long y = from; y < to; ++y) {
        unsigned char* p = window.pixels.data() + size_t(y) * size_t(w) * 4;
        for (long x = 0; x < w; ++x, p += 4) {
            if (!hasAlpha) {
                p[3] = 255;
                continue;
            }
            if (p[3] != 255)
                opaque = false;
            if (p[3] == 0)
                if (const unsigned char* near = KPictureDecoder::opaqueNeighbour(window, x, y))
                    memcpy(p, near, 3);
        }
    }
    return opaque;
}

} // namespace

bool KGraphicGL::loadPicture(const char* path, bool hiQuality, bool hasAlpha, bool splice,
                             long step, KGraphicSplice* pieces) {
    bool loaded = false;
    if (step == 0 && !splice && _textureOnDemand && !_colorKey.on)
        return takeUploadedAhead(path, loaded, true, hiQuality, hasAlpha)
                   ? loaded
                   : loadOnDemand(path, hiQuality, hasAlpha);
    if (step == 0 && hiQuality && hasAlpha && !splice && !_colorKey.on &&
        takeUploadedAhead(path, loaded, false, true, true))
        return loaded;
    if (step == 0 && !splice && loadInBands(path, hiQuality, hasAlpha))
        return true;
    return loadInSteps(step, hiQuality, hasAlpha,
                       [&] { return decodeFile(path, hasAlpha, splice, pieces); });
}

bool KGraphicGL::loadInBands(const char* path, bool hiQuality, bool hasAlpha) {
    if (!path || _colorKey.on || KLoadPool::current() || !haveContext() || !namedPng(path))
        return false;
    std::vector<unsigned char> file;
    if (KResource::readFile(path, file, KReadCaps::kPictureBytes) != KReadProblem::None)
        return false;
    KPngRows rows;
    if (!rows.open(file.data(), file.size()) ||
        !KPictureDecoder::sizeAllowed(rows.width(), rows.height()))
        return false;
    const long w = rows.width();
    const long h = rows.height();
    freePicture();
    releaseDecodeSurface();
    chooseTextureSize(w, h, KGLCaps::rectangleTextures());
    if (long(_textureWidth) != w || long(_textureHeight) != h)
        return false; // a padded texture is made whole
    // Which texels hide what lies below them (a run of quads that reads only those is drawn
    // without blending), band by band.
    _opaqueMask = KOpaqueMask(w, h);
    // The window: the band's rows with the row above and the row below, which the filling of
    // transparent pixels looks at.
    KDecodedPicture window;
    window.width = int(w);
    try {
        window.pixels.resize(size_t(w) * 4 * size_t(kBandRows + 2));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int internalFormat =
        hiQuality ? (hasAlpha ? GL_RGBA8 : GL_RGB8) : (hasAlpha ? GL_RGBA : GL_RGB);
    _queue.useTarget(_textureTarget);
    uploadTexture(_textureName, nullptr, internalFormat, GL_RGBA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool opaque = true;
    if (!uploadBands(rows, window, hasAlpha, opaque)) {
        freePicture();
        return false;
    }
    _pictureWidth = float(w);
    _pictureHeight = float(h);
    _opaque = opaque;
    // An opaque picture needs no bits.
    if (opaque)
        _opaqueMask = KOpaqueMask();
    setWrap(_textureWrap);
    applyTextureQuality(_linearFiltering);
    ++_bandLoads;
    return true;
}

bool KGraphicGL::uploadBands(KPngRows& rows, KDecodedPicture& window, bool hasAlpha, bool& opaque) {
    const long w = rows.width();
    const long h = rows.height();
    const size_t rowBytes = size_t(w) * 4;
    unsigned char* data = window.pixels.data();
    long top = 0;  // the picture row of the window's first row
    long held = 0; // rows in the window
    for (long first = 0; first < h;) {
        const long end = std::min(h, first + kBandRows);
        const long keepFrom = std::max(0L, first - 1);
        if (keepFrom > top) {
            held -= keepFrom - top;
            memmove(data, data + size_t(keepFrom - top) * rowBytes, size_t(held) * rowBytes);
            top = keepFrom;
        }
        const long more = std::min(h, end + 1) - (top + held);
        if (more > 0 && !rows.read(data + size_t(held) * rowBytes, int(more)))
            return false;
        held += std::max(0L, more);
        window.height = int(held);
        opaque = fillRows(window, first - top, end - top, hasAlpha) && opaque;
        _opaqueMask.markRows(data + size_t(first - top) * rowBytes, first, end - first, w);
        glTexSubImage2D(_textureTarget, 0, 0, GLint(first), GLsizei(w), GLsizei(end - first),
                        GL_RGBA, GL_UNSIGNED_BYTE, data + size_t(first - top) * rowBytes);
        first = end;
    }
    return true;
}
