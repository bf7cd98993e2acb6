#include "KGraphicGL.h"

#include "KGLCaps.h"
#include "KMiscTools.h"
#include "KPictureDecoder.h"
#include "ZADA.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

short KGraphicGL::screenWidth = 0;
short KGraphicGL::screenHeight = 0;
short KGraphicGL::actualScreenHeight = 0;
// Never destroyed: pictures of static lifetime (the game's shared sheets and font atlases) are
// deleted after main has returned, when a destroyed list would be written to.
std::vector<KGraphicGL*>& KGraphicGL::_surfaceList = *new std::vector<KGraphicGL*>;
unsigned KGraphicGL::_oldBindedText = KGraphicGL::kNoTexture;
KGraphicGL* KGraphicGL::_lpCurRenderTarget = nullptr;

namespace {
constexpr GLenum kRectangle = GL_TEXTURE_RECTANGLE_ARB;
constexpr long kSpliceTextureSize = 512;

// A caller's float coordinate as a whole number, cut towards zero; far values are held at a
// range no picture reaches, and NaN counts as 0.
long toWhole(float v) {
    if (std::isnan(v))
        return 0;
    return long(std::clamp(v, -1048576.0f, 1048576.0f));
}

GLenum blendFactor(eKBlend value, GLenum fallback) {
    static const GLenum factors[] = {
        GL_ZERO,
        GL_ONE,
        GL_DST_COLOR,
        GL_ONE_MINUS_DST_COLOR,
        GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_ALPHA,
        GL_DST_ALPHA,
        GL_ONE_MINUS_DST_ALPHA,
        GL_SRC_ALPHA_SATURATE,
    };
    return value >= 0 && value < int(std::size(factors)) ? factors[value] : fallback;
}

float clamp01(float v) {
    return v >= 1 ? 1.0f : (v <= 0 ? 0.0f : v);
}

// The first opaque neighbour of a transparent pixel lends it its colour, so that filtering at
// the edge of a transparent area does not pull in a dark fringe. Order: below, above, above
// left, above right, below left, below right, left, right.
const int kNeighbours[8][2] = {{0, 1},  {0, -1}, {-1, -1}, {1, -1},
                               {-1, 1}, {1, 1},  {-1, 0},  {1, 0}};

// Copies picture pixels [left, right) x [top, bottom) into an RGBA texture buffer at
// (destX, destY), clipped to the picture and to the texture. Without alpha every texel becomes
// opaque; with alpha, transparent pixels take their neighbour's colour and stay transparent.
void convertPixels(const KDecodedPicture& pic, long left, long top, long right, long bottom,
                   unsigned char* dest, long texWidth, long texHeight, long destX, long destY,
                   bool hasAlpha) {
    const long w = pic.width;
    const long h = pic.height;
    // Source columns that land inside both the picture and the texture.
    const long x0 = std::max({left, 0L, left - destX});
    const long x1 = std::min({right, w, left - destX + texWidth});
    const long y0 = std::max({top, 0L, top - destY});
    const long y1 = std::min({bottom, h, top - destY + texHeight});
    if (x0 >= x1)
        return;
    for (long y = y0; y < y1; ++y) {
        const unsigned char* srcRow = pic.pixels.data() + size_t(y * w) * 4;
        unsigned char* out = dest + size_t((y - top + destY) * texWidth + (x0 - left + destX)) * 4;
        for (long x = x0; x < x1; ++x, out += 4) {
            const unsigned char* src = srcRow + x * 4;
            memcpy(out, src, 4);
            if (!hasAlpha) {
                out[3] = 255;
                continue;
            }
            if (src[3] != 0)
                continue;
            for (const auto& n : kNeighbours) {
                long nx = x + n[0];
                long ny = y + n[1];
                if (nx < 0 || nx >= w || ny < 0 || ny >= h)
                    continue;
                const unsigned char* near = pic.pixels.data() + size_t(ny * w + nx) * 4;
                if (near[3] != 0) {
                    memcpy(out, near, 3);
                    break;
                }
            }
        }
    }
}
} // namespace

KGraphicGL::KGraphicGL()
    : _blendSource(GL_SRC_ALPHA), _blendDestination(GL_ONE_MINUS_SRC_ALPHA),
      _textureTarget(GL_TEXTURE_2D) {
    std::fill(std::begin(_splicedTextures), std::end(_splicedTextures), kNoTexture);
    if (screenWidth == 0)
        KMiscTools::messageBox("Screen Dimensions not specified, you will not see anything",
                               "KGraphicGL::SetScreenSize Not Called!");
    KGLCaps::detect();
    _surfaceList.push_back(this);
}

KGraphicGL::~KGraphicGL() {
    _surfaceList.erase(std::find(_surfaceList.begin(), _surfaceList.end(), this));
    freePicture();
}

void KGraphicGL::setScreenSize(short width, short height, short, KWindow*) {
    screenWidth = width;
    screenHeight = height;
    actualScreenHeight = height;
    _oldBindedText = kNoTexture;
    // Client arrays belong to a context: a new one has them off.
    g_bArraysEnabled = false;
    KGLCaps::detect();
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void KGraphicGL::freeAll() {
    for (KGraphicGL* picture : _surfaceList)
        picture->freePicture();
}

// At exit the pictures outlive the window, and then forgetting the names is all that is left
// to do.
bool KGraphicGL::haveContext() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void KGraphicGL::forgetBoundTexture() {
    _oldBindedText = kNoTexture;
}

// --- Loading ------------------------------------------------------------------------------

bool KGraphicGL::loadPicture(const char* path, bool hiQuality, bool hasAlpha, bool splice,
                             long step, KGraphicSplice* pieces) {
    return loadInSteps(step, hiQuality, hasAlpha,
                       [&] { return decodeFile(path, hasAlpha, splice, pieces); });
}

bool KGraphicGL::loadPictureWithMask(const char* path, const char* maskPath, bool hiQuality,
                                     bool hasAlpha, bool splice, long step,
                                     KGraphicSplice* pieces) {
    return loadInSteps(step, hiQuality, hasAlpha,
                       [&] { return decodeWithMask(path, maskPath, hasAlpha, splice, pieces); });
}

bool KGraphicGL::loadInSteps(long step, bool hiQuality, bool hasAlpha,
                             const std::function<bool()>& decode) {
    if (step > 2)
        return true;
    try {
        if (step != 2) {
            if (!decode()) {
                freePicture();
                return false;
            }
            if (step != 0)
                return true;
        }
    } catch (const std::bad_alloc&) {
        freePicture();
        return false;
    }
    if (!upload(hiQuality, hasAlpha)) {
        freePicture();
        return false;
    }
    return true;
}

void KGraphicGL::chooseTextureSize(long width, long height, bool rectangleAllowed) {
    long p = 4;
    while (p < std::max(width, height))
        p *= 2;
    if (rectangleAllowed && !(width == p && height == p)) {
        _textureTarget = kRectangle;
        _textureWidth = float(width);
        _textureHeight = float(height);
    } else {
        _textureTarget = GL_TEXTURE_2D;
        _textureWidth = _textureHeight = float(p);
    }
}

bool KGraphicGL::decodeFile(const char* path, bool hasAlpha, bool splice, KGraphicSplice* pieces) {
    freePicture();
    KDecodedPicture pic;
    if (!KPictureDecoder::loadFile(path, _colorKey, pic))
        return false;
    const KGraphicSplice* list = nullptr;
    if (splice && !(list = chooseSplices(pieces, path, pic.width, pic.height)))
        return false;
    return convertDecoded(pic, hasAlpha, list);
}

// The picture gives red, green and blue, the mask's green channel gives alpha; the colour key
// still clears its pixels. Splicing without a list for the size fails without a log line.
bool KGraphicGL::decodeWithMask(const char* path, const char* maskPath, bool hasAlpha, bool splice,
                                KGraphicSplice* pieces) {
    freePicture();
    KDecodedPicture pic;
    KDecodedPicture mask;
    if (!maskPath || !KPictureDecoder::loadFile(path, KColorKey{}, pic) ||
        !KPictureDecoder::loadFile(maskPath, KColorKey{}, mask) || mask.width != pic.width ||
        mask.height != pic.height)
        return false;
    for (size_t i = 0; i < pic.pixels.size(); i += 4)
        pic.pixels[i + 3] = mask.pixels[i + 1];
    KPictureDecoder::applyColorKey(pic, _colorKey);
    const KGraphicSplice* list = nullptr;
    if (splice && !(list = pieces ? pieces : builtInSplices(pic.width, pic.height)))
        return false;
    return convertDecoded(pic, hasAlpha, list);
}

bool KGraphicGL::convertDecoded(const KDecodedPicture& pic, bool hasAlpha,
                                const KGraphicSplice* list) {
    const long w = pic.width;
    const long h = pic.height;

    if (!list) {
        chooseTextureSize(w, h, KGLCaps::rectangleTextures());
        const long tw = long(_textureWidth);
        const long th = long(_textureHeight);
        _pixelBuffers[0].assign(size_t(tw * th) * 4, 0);
        convertPixels(pic, 0, 0, w, h, _pixelBuffers[0].data(), tw, th, 0, 0, hasAlpha);
    } else {
        int count = 0;
        long highest = -1;
        for (; list[count].right - list[count].left != 0; ++count)
            highest = std::max(highest, list[count].textureIndex);
        _textureCount = int(std::min<long>(highest + 1, kMaxTextures));
        if (_textureCount <= 0)
            return false;
        _pieceCount = std::min(count, kMaxPieces);
        std::copy(list, list + _pieceCount, _pieces);
        _textureTarget = GL_TEXTURE_2D;
        _textureWidth = _textureHeight = float(kSpliceTextureSize);

        for (int t = 0; t < _textureCount; ++t) {
            std::vector<unsigned char>& buffer = _pixelBuffers[t];
            buffer.assign(size_t(kSpliceTextureSize * kSpliceTextureSize) * 4, 0);
            for (int i = 0; i < count; ++i) {
                const KGraphicSplice& p = list[i];
                if (i > 0 && p.left <= 0 && p.top <= 0)
                    ZADA::log("OpenGL: Dubious splicing list for %ldx%ld texture, WARNING.", w, h);
                if (p.right - p.left + p.destX > kSpliceTextureSize ||
                    p.bottom - p.top + p.destY > kSpliceTextureSize)
                    ZADA::log("OpenGL: Out of bounds on line %d in splicing list for %ldx%ld "
                              "texture, WARNING.",
                              i + 1, w, h);
                // A faulty piece is clipped to its texture instead of writing past it.
                if (p.textureIndex == t)
                    convertPixels(pic, toWhole(p.left), toWhole(p.top), toWhole(p.right),
                                  toWhole(p.bottom), buffer.data(), kSpliceTextureSize,
                                  kSpliceTextureSize, toWhole(p.destX), toWhole(p.destY), hasAlpha);
            }
        }
    }
    _pictureWidth = float(w);
    _pictureHeight = float(h);
    return true;
}

void KGraphicGL::uploadTexture(unsigned& name, const void* pixels, int internalFormat,
                               unsigned sourceFormat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    name = id;
    glBindTexture(_textureTarget, name);
    _oldBindedText = name;
    glTexImage2D(_textureTarget, 0, internalFormat, GLsizei(_textureWidth), GLsizei(_textureHeight),
                 0, sourceFormat, GL_UNSIGNED_BYTE, pixels);
}

void KGraphicGL::setWrap(bool repeat) const {
    // Rectangle textures cannot repeat. Edges clamp to the edge texel (GL 1.2), never to the
    // border colour, so linear filtering does not fade a picture towards its edges.
    GLint mode = repeat && _textureTarget == GL_TEXTURE_2D ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(_textureTarget, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(_textureTarget, GL_TEXTURE_WRAP_T, mode);
}

bool KGraphicGL::upload(bool hiQuality, bool hasAlpha) {
    if (_pixelBuffers[0].empty() || !haveContext())
        return false;
    const int internalFormat =
        hiQuality ? (hasAlpha ? GL_RGBA8 : GL_RGB8) : (hasAlpha ? GL_RGBA : GL_RGB);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(kRectangle);
    glEnable(_textureTarget);
    if (_textureCount > 0) {
        for (int t = 0; t < _textureCount; ++t) {
            uploadTexture(_splicedTextures[t], _pixelBuffers[t].data(), internalFormat, GL_RGBA);
            setWrap(_textureWrap);
        }
    } else {
        uploadTexture(_textureName, _pixelBuffers[0].data(), internalFormat, GL_RGBA);
        setWrap(_textureWrap);
    }
    for (auto& buffer : _pixelBuffers)
        std::vector<unsigned char>().swap(buffer);
    // Spliced backgrounds are always filtered linearly.
    setTextureQuality(_textureCount > 0 || _linearFiltering);
    return true;
}

bool KGraphicGL::makePictureFromArray(uint32_t* pixels, long width, long height, bool hiQuality,
                                      bool) {
    if (!pixels || !KPictureDecoder::sizeAllowed(width, height) || !haveContext())
        return false;
    freePicture();
    KPictureDecoder::applyColorKey(pixels, size_t(width * height), _colorKey);
    // Where rectangle textures are missing, the array goes into the top-left corner of a
    // power-of-two texture, as file pictures do.
    chooseTextureSize(width, height, KGLCaps::rectangleTextures());
    _pictureWidth = float(width);
    _pictureHeight = float(height);
    std::vector<unsigned char> padded;
    const void* data = pixels;
    if (_textureWidth != _pictureWidth || _textureHeight != _pictureHeight) {
        const long tw = long(_textureWidth);
        try {
            padded.assign(size_t(tw * long(_textureHeight)) * 4, 0);
        } catch (const std::bad_alloc&) {
            freePicture();
            return false;
        }
        for (long y = 0; y < height; ++y)
            memcpy(padded.data() + size_t(y * tw) * 4, pixels + y * width, size_t(width) * 4);
        data = padded.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(kRectangle);
    glEnable(_textureTarget);
    uploadTexture(_textureName, data, hiQuality ? GL_RGBA8 : GL_RGBA, GL_RGBA);
    setTextureQuality(true);
    setWrap(false);
    _pixelArray = pixels;
    _arrayHiQuality = hiQuality;
    // Drawing into a render target goes on with its move.
    if (_lpCurRenderTarget) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, _lpCurRenderTarget->_textureHeight, 0);
    }
    return true;
}

void KGraphicGL::pollArray() {
    if (!_pixelArray || _textureName == kNoTexture || !haveContext())
        return;
    bindTexture(_textureName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(_textureTarget, 0, 0, 0, GLsizei(_pictureWidth), GLsizei(_pictureHeight),
                    GL_RGBA, GL_UNSIGNED_BYTE, _pixelArray);
}

void KGraphicGL::deleteTexture(unsigned& name) {
    if (name == kNoTexture)
        return;
    if (haveContext()) {
        GLuint id = name;
        glDeleteTextures(1, &id);
    }
    // A deleted name may come back for another texture: never trust it as bound.
    if (_oldBindedText == name)
        _oldBindedText = kNoTexture;
    name = kNoTexture;
}

void KGraphicGL::freePicture() {
    releaseFramebuffer();
    _pixelArray = nullptr;
    deleteTexture(_textureName);
    for (unsigned& name : _splicedTextures)
        deleteTexture(name);
    for (auto& buffer : _pixelBuffers)
        std::vector<unsigned char>().swap(buffer);
    _textureCount = 0;
    _pieceCount = 0;
    _pictureWidth = 0;
    _pictureHeight = 0;
}

void KGraphicGL::setFilters() const {
    GLint filter = _linearFiltering ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(_textureTarget, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(_textureTarget, GL_TEXTURE_MAG_FILTER, filter);
}

void KGraphicGL::setTextureQuality(bool linear) {
    _linearFiltering = linear;
    if (_textureCount > 0) {
        if (_splicedTextures[0] == kNoTexture)
            return;
        glDisable(kRectangle);
        glEnable(GL_TEXTURE_2D);
        for (int t = 0; t < _textureCount; ++t) {
            glBindTexture(GL_TEXTURE_2D, _splicedTextures[t]);
            _oldBindedText = _splicedTextures[t];
            setFilters();
        }
    } else if (_textureName != kNoTexture) {
        bindTexture(_textureName);
        setFilters();
    }
}

void KGraphicGL::allowTextureWrap(bool allow) {
    _textureWrap = allow;
    if (_textureName == kNoTexture)
        return;
    bindTexture(_textureName);
    setWrap(allow);
}

void KGraphicGL::setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) {
    _colorKey = {enable, r, g, b};
}

// --- Drawing state ------------------------------------------------------------------------

void KGraphicGL::bindTexture(unsigned name) const {
    if (name == _oldBindedText)
        return;
    glDisable(GL_TEXTURE_2D);
    glDisable(kRectangle);
    glEnable(_textureTarget);
    glBindTexture(_textureTarget, name == kNoTexture ? 0 : name);
    _oldBindedText = name;
    setFilters();
}

void KGraphicGL::bindSplicedTexture(unsigned name) const {
    if (name == _oldBindedText)
        return;
    glDisable(kRectangle);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    _oldBindedText = name;
    if (KGLCaps::edgeClamp()) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

// On the picture's own target: a rectangle texture bound as 2D would texture nothing. The
// binding bypasses the bind rule, so the rule forgets what it bound.
void KGraphicGL::selectTexture() {
    glDisable(GL_TEXTURE_2D);
    glDisable(kRectangle);
    glEnable(_textureTarget);
    glBindTexture(_textureTarget, _textureName == kNoTexture ? 0 : _textureName);
    _oldBindedText = kNoTexture;
}

void KGraphicGL::untextured() {
    glDisable(GL_TEXTURE_2D);
    glDisable(kRectangle);
    _oldBindedText = kNoTexture;
}

void KGraphicGL::applyBlitColor(float alpha) const {
    if (_blitColorSet)
        glColor4f(_blitColor[0], _blitColor[1], _blitColor[2], _blitColor[3] * alpha);
    else
        glColor4f(1, 1, 1, alpha);
}

void KGraphicGL::blendOn() const {
    glEnable(GL_BLEND);
    glBlendFunc(_blendSource, _blendDestination);
}

void KGraphicGL::setBlitColor(float r, float g, float b, float a) {
    _blitColor[0] = clamp01(r);
    _blitColor[1] = clamp01(g);
    _blitColor[2] = clamp01(b);
    _blitColor[3] = clamp01(a);
    _blitColorSet = true;
}

void KGraphicGL::setBlend(eKBlend source, eKBlend destination) {
    _blendSource = uint16_t(blendFactor(source, GL_SRC_ALPHA));
    _blendDestination = uint16_t(blendFactor(destination, GL_ONE));
}

void KGraphicGL::setAlphaMode(bool normal) {
    _blendSource = GL_SRC_ALPHA;
    _blendDestination = normal ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
}

// --- Blits --------------------------------------------------------------------------------

KGraphicGL::Placement KGraphicGL::Placement::about(float x, float y, float angle, float zoom) {
    const double turn = double(angle) * M_PI / 180.0;
    const float cs = float(std::cos(turn)) * zoom;
    const float sn = float(std::sin(turn)) * zoom;
    return {cs, -sn, sn, cs, x, y};
}

void KGraphicGL::Placement::vertex(float x, float y) const {
    glVertex2f(a * x + b * y + tx, c * x + d * y + ty);
}

void KGraphicGL::texturedQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, float w,
                              float h, bool flipX, bool flipY, const Placement& at) const {
    float u1 = flipX ? sx2 : sx1;
    float u2 = flipX ? sx1 : sx2;
    float v1 = flipY ? sy2 : sy1;
    float v2 = flipY ? sy1 : sy2;
    if (_textureTarget == GL_TEXTURE_2D) {
        u1 /= _textureWidth;
        u2 /= _textureWidth;
        v1 /= _textureHeight;
        v2 /= _textureHeight;
    }
    glBegin(GL_QUADS);
    glTexCoord2f(u1, v1);
    at.vertex(x, y);
    glTexCoord2f(u1, v2);
    at.vertex(x, y - h);
    glTexCoord2f(u2, v2);
    at.vertex(x + w, y - h);
    glTexCoord2f(u2, v1);
    at.vertex(x + w, y);
    glEnd();
}

void KGraphicGL::genericBlitF(float sx1, float sy1, float sx2, float sy2, float x, float y,
                              bool flipX, bool flipY, const Placement& at) const {
    texturedQuad(sx1, sy1, sx2, sy2, x, y, sx2 - sx1, sy2 - sy1, flipX, flipY, at);
}

void KGraphicGL::genericBlit(float sx1, float sy1, float sx2, float sy2, float x, float y,
                             bool flipX, bool flipY, const Placement& at) const {
    bindTexture(_textureName);
    texturedQuad(sx1, sy1, sx2, sy2, std::trunc(x), std::trunc(y), std::trunc(sx2 - sx1),
                 std::trunc(sy2 - sy1), flipX, flipY, at);
}

// The rectangle blit shared by the plain, turned and zoomed members: top-left corner at
// (dx, dy), or, with a transform, turned and zoomed about the pivot. The short members cut
// positions and sizes to whole pixels and flip y in 16-bit arithmetic, as their numbers are.
void KGraphicGL::placeRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           float angle, float zoom, bool flipX, bool flipY, float cx, float cy,
                           bool transform, bool wholePixels) const {
    float y = wholePixels ? short(screenHeight - short(dy)) : screenHeight - dy;
    const float px = cx + (sx2 - sx1) / 2;
    const float py = cy + (sy2 - sy1) / 2;
    Placement at;
    if (transform) {
        at = Placement::about(dx + px, y - py, angle, zoom);
        dx = -px;
        y = py;
    }
    if (wholePixels) {
        genericBlit(sx1, sy1, sx2, sy2, dx, y, flipX, flipY, at);
    } else {
        bindTexture(_textureName);
        genericBlitF(sx1, sy1, sx2, sy2, dx, y, flipX, flipY, at);
    }
}

// The opaque members: blending off, the colour as it is; a spliced picture goes to the
// spliced blit.
void KGraphicGL::opaqueRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                            float angle, float zoom, bool flipX, bool flipY, float cx, float cy,
                            bool transform, bool wholePixels) {
    if (_textureCount > 0) {
        blitSplicedRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
        return;
    }
    if (zoom <= 0)
        return;
    glDisable(GL_BLEND);
    placeRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy, transform,
              wholePixels);
}

// The blended members with alpha: turned and zoomed only when asked, the colour white after.
void KGraphicGL::alphaRectFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                             float cy, bool wholePixels) const {
    if (zoom <= 0 || alpha <= 0)
        return;
    applyBlitColor(alpha);
    blendOn();
    placeRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy,
              angle != 0 || zoom != 1, wholePixels);
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                          bool flipX, bool flipY) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, true);
}

void KGraphicGL::blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           bool flipX, bool flipY) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, false);
}

void KGraphicGL::blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                            float angle, float zoom, bool flipX, bool flipY, float cx, float cy) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy, true, true);
}

void KGraphicGL::blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, bool flipX, bool flipY, float cx, float cy) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy, true, false);
}

void KGraphicGL::blitAlphaRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                               bool flipX, bool flipY) {
    blendOn();
    applyBlitColor(1);
    placeRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, true);
}

void KGraphicGL::blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                bool flipX, bool flipY) {
    if (_textureCount > 0) {
        blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, flipX, flipY, 0, 0);
        return;
    }
    blendOn();
    applyBlitColor(1);
    placeRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, false);
}

void KGraphicGL::blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY,
                                 float cx, float cy) {
    alphaRectFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy, true);
}

void KGraphicGL::blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                  float angle, float zoom, float alpha, bool flipX, bool flipY,
                                  float cx, float cy) {
    if (_textureCount > 0) {
        blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx,
                                cy);
        return;
    }
    alphaRectFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy, false);
}

void KGraphicGL::blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                   float angle, float zoom, bool flipX, bool flipY, float cx,
                                   float cy) {
    blitSplicedRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
}

void KGraphicGL::blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                        short dy, float angle, float zoom, float alpha, bool flipX,
                                        bool flipY, float cx, float cy) {
    blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy);
}

void KGraphicGL::blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angle, float zoom, bool flipX, bool flipY, float cx,
                                    float cy) {
    if (_textureCount == 0) {
        blitRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
        return;
    }
    if (zoom <= 0)
        return;
    applyBlitColor(1);
    glDisable(GL_BLEND);
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
}

void KGraphicGL::blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                         float dy, float angle, float zoom, float alpha, bool flipX,
                                         bool flipY, float cx, float cy) {
    if (_textureCount == 0) {
        blitAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy);
        return;
    }
    if (zoom <= 0 || alpha <= 0)
        return;
    applyBlitColor(alpha);
    blendOn();
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
}

int KGraphicGL::pieceAt(float x, float y) const {
    for (int i = 0; i < _pieceCount; ++i) {
        const KGraphicSplice& p = _pieces[i];
        if (p.textureIndex >= 0 && p.textureIndex < _textureCount && p.left <= x && x < p.right &&
            p.top <= y && y < p.bottom)
            return i;
    }
    return -1;
}

// Walks the source rectangle in bands; each band goes left to right through the pieces that
// hold it. Pieces overlap by a row or two: a progress row per piece keeps every texture row from
// being drawn twice, which would show under blending.
void KGraphicGL::drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, bool flipX, bool flipY, float cx,
                             float cy) const {
    const float width = sx2 - sx1;
    const float height = sy2 - sy1;
    const float px = cx + width / 2;
    const float py = cy + height / 2;
    // Offsets are measured from the unclipped corner, so a clipped start moves the drawing.
    const float originX = sx1;
    const float originY = sy1;
    sx1 = std::max(sx1, 0.0f);
    sy1 = std::max(sy1, 0.0f);

    const Placement at = Placement::about(dx + px, screenHeight - dy - py, angle, zoom);
    float progress[kMaxPieces] = {};
    for (float y = sy1; y < sy2;) {
        float bandBottom = sy2;
        bool found = false;
        for (float x = sx1; x < sx2;) {
            const int i = pieceAt(x, y);
            if (i < 0)
                break;
            const KGraphicSplice& p = _pieces[i];
            const float right = std::min(p.right, sx2);
            const float bottom = std::min(p.bottom, sy2);
            bandBottom = std::min(bandBottom, bottom);
            found = true;
            const float tx = x - p.left + p.destX;
            const float ty = y - p.top + p.destY;
            const float tyEnd = ty + (bottom - y);
            if (tyEnd > progress[i]) {
                const float skip = std::max(0.0f, progress[i] - ty);
                progress[i] = tyEnd;
                const float partWidth = right - x;
                const float partHeight = bottom - y - skip;
                float offX = x - originX;
                float offY = y - originY + skip;
                if (flipX)
                    offX = width - offX - partWidth;
                if (flipY)
                    offY = height - offY - partHeight;
                bindSplicedTexture(_splicedTextures[p.textureIndex]);
                genericBlitF(tx, ty + skip, tx + partWidth, tyEnd, offX - px, py - offY, flipX,
                             flipY, at);
            }
            x = right;
        }
        if (!found)
            break;
        y = bandBottom;
    }
}

void KGraphicGL::blitTiledRect(short x, short y, short w, short h, float repeat, float angle) {
    glDisable(GL_BLEND);
    bindTexture(_textureName);
    const short hw = short(w / 2);
    const short hh = short(h / 2);
    const Placement at = Placement::about(float(x + hw), float(screenHeight - y - hh), angle, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(repeat, repeat);
    at.vertex(-hw, hh);
    glTexCoord2f(repeat, 0);
    at.vertex(-hw, -hh);
    glTexCoord2f(0, 0);
    at.vertex(hw, -hh);
    glTexCoord2f(0, repeat);
    at.vertex(hw, hh);
    glEnd();
}

void KGraphicGL::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                   float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                   float dx3, float dy3, float dx4, float dy4) {
    float s[4] = {sx1, sx2, sx3, sx4};
    float t[4] = {sy1, sy2, sy3, sy4};
    const float d[4][2] = {{dx1, dy1}, {dx2, dy2}, {dx3, dy3}, {dx4, dy4}};
    unsigned texture = _textureName;
    if (_textureCount > 0) {
        // The first piece that holds all four source corners supplies the texture.
        texture = kNoTexture;
        for (int i = 0; i < _pieceCount; ++i) {
            const KGraphicSplice& p = _pieces[i];
            bool inside = p.textureIndex >= 0 && p.textureIndex < _textureCount;
            for (int c = 0; c < 4 && inside; ++c)
                inside = p.left <= s[c] && s[c] <= p.right && p.top <= t[c] && t[c] <= p.bottom;
            if (!inside)
                continue;
            for (int c = 0; c < 4; ++c) {
                s[c] += p.destX - p.left;
                t[c] += p.destY - p.top;
            }
            texture = _splicedTextures[p.textureIndex];
            break;
        }
    }
    bindTexture(texture);
    blendOn();
    applyBlitColor(1);
    const bool normalise = _textureTarget == GL_TEXTURE_2D;
    glBegin(GL_QUADS);
    for (int c = 0; c < 4; ++c) {
        glTexCoord2f(normalise ? s[c] / _textureWidth : s[c],
                     normalise ? t[c] / _textureHeight : t[c]);
        glVertex2f(std::trunc(d[c][0]), std::trunc(screenHeight - d[c][1]));
    }
    glEnd();
}

void KGraphicGL::blitAlphaRect() {
    blitAlphaRect(0, 0, _pictureWidth, _pictureHeight, 0, 0, false, false);
}

void KGraphicGL::blitAlphaRectFxCenterAdjust(float sx1, float sy1, float sx2, float sy2, short dx,
                                             short dy, float angle, float zoom, float alpha,
                                             bool centreX, bool centreY) {
    if (zoom <= 0 || alpha <= 0)
        return;
    if (_blitColorSet)
        glColor4fv(_blitColor);
    else
        glColor4f(1, 1, 1, alpha);
    blendOn();
    // The pivot is the destination's centre moved by (cx, cy).
    const float cx = centreX ? 0 : -(sx2 - sx1) / 2;
    const float cy = centreY ? 0 : -(sy2 - sy1) / 2;
    placeRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, false, false, cx, cy,
              angle != 0 || zoom != 1, true);
    glColor4f(1, 1, 1, 1);
}

// Unturned, the corners are cut to whole pixels; turned, the same quad turns about the
// destination's centre.
void KGraphicGL::stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                  float dx2, float dy2, float alpha, float angle, bool flipX,
                                  bool flipY) {
    bindTexture(_textureName);
    blendOn();
    if (_blitColorSet)
        applyBlitColor(alpha);
    else
        glColor4f(1, 1, 1, alpha >= 0 && alpha != 1 ? alpha : 1);
    const float top = screenHeight - dy1;
    const float bottom = screenHeight - dy2;
    if (angle == 0) {
        const float x = std::trunc(dx1);
        const float y = std::trunc(top);
        texturedQuad(sx1, sy1, sx2, sy2, x, y, std::trunc(dx2) - x, y - std::trunc(bottom), flipX,
                     flipY, Placement{});
    } else {
        const float cx = (dx1 + dx2) / 2;
        const float cy = (top + bottom) / 2;
        texturedQuad(sx1, sy1, sx2, sy2, dx1 - cx, top - cy, dx2 - dx1, top - bottom, flipX, flipY,
                     Placement::about(cx, cy, angle, 1));
    }
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::K_strlower(char* text) {
    for (; text && *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = char(*text - 'A' + 'a');
}

// --- Primitives ---------------------------------------------------------------------------

void KGraphicGL::drawArbitraryQuad(float x1, float y1, float x2, float y2, float x3, float y3,
                                   float x4, float y4, float r, float g, float b, float a) {
    untextured();
    if (a != 1) {
        blendOn();
        glColor4f(r, g, b, a);
    } else {
        glDisable(GL_BLEND);
        glColor3f(r, g, b);
    }
    const float corners[4][2] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    glBegin(GL_QUADS);
    for (const auto& c : corners)
        glVertex2f(std::trunc(c[0]), std::trunc(screenHeight - c[1]));
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) {
    drawArbitraryQuad(x1, y1, x1, y2, x2, y2, x2, y1, r, g, b, a);
}

void KGraphicGL::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) {
    untextured();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(r, g, b, a);
    glBegin(GL_LINES);
    glVertex2f(x1, screenHeight - y1);
    glVertex2f(x2, screenHeight - y2);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

void KGraphicGL::plotPixel(float x, float y, float r, float g, float b, float a) {
    drawLine(x, y, x + 1, y, r, g, b, a);
}
