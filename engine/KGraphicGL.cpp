#include "KGraphicGL.h"

#include "KGLBlitProgram.h"
#include "KGLCaps.h"
#include "KMiscTools.h"
#include "KPictureDecoder.h"
#include "KPlatformCurrent.h"
#include "KPlatformMemory.h"
#include "KTextureExtent.h"
#include "ZADA.h"

#include <GL/gl.h>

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
std::map<std::string, KGraphicGL::Ahead>& KGraphicGL::_uploadedAhead =
    *new std::map<std::string, KGraphicGL::Ahead>;
bool KGraphicGL::_holesLeft = false;
KGraphicGL* KGraphicGL::_lpCurRenderTarget = nullptr;
KDrawQueue& KGraphicGL::_queue = *new KDrawQueue;
long KGraphicGL::_bandLoads = 0;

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

// Copies picture pixels [left, right) x [top, bottom) into an RGBA texture buffer at
// (destX, destY), clipped to the picture and to the texture. Without alpha every texel becomes
// opaque; with alpha, transparent pixels take their neighbour's colour and stay transparent.
// The buffer may be the picture's own pixels at the same place: opaque pixels, the only
// neighbours read, never change.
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
            if (out != src)
                memcpy(out, src, 4);
            if (!hasAlpha) {
                out[3] = 255;
                continue;
            }
            if (src[3] != 0 || pic.filled)
                continue;
            if (const unsigned char* near = KPictureDecoder::opaqueNeighbour(pic, x, y))
                memcpy(out, near, 3);
        }
    }
}

// Every pixel has alpha 255.
bool opaqueOnly(const uint32_t* pixels, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    for (size_t i = 0; i < count; ++i, bytes += 4)
        if (bytes[3] != 255)
            return false;
    return true;
}

// Every pixel has red = green = blue (alpha aside).
bool greyOnly(const uint32_t* pixels, size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    for (size_t i = 0; i < count; ++i, bytes += 4)
        if (bytes[0] != bytes[1] || bytes[0] != bytes[2])
            return false;
    return true;
}

// Turns a buffer of w x h texels into one of tw x th (at least as large) with the texels in its
// top-left corner: rows move down from the last, and only the pad columns and rows are zeroed.
void padTexels(KPixelBuffer& texels, long w, long h, long tw, long th) {
    if (tw == w && th == h)
        return;
    texels.resize(size_t(tw * th) * 4);
    unsigned char* data = texels.data();
    memset(data + size_t(h * tw) * 4, 0, size_t((th - h) * tw) * 4);
    for (long y = h - 1; y >= 0; --y) {
        unsigned char* row = data + size_t(y * tw) * 4;
        if (y > 0)
            memmove(row, data + size_t(y * w) * 4, size_t(w) * 4);
        memset(row + size_t(w) * 4, 0, size_t(tw - w) * 4);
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
    // Quads queued in an earlier context are not drawn into this one.
    _queue.newContext();
    screenWidth = width;
    screenHeight = height;
    actualScreenHeight = height;
    KGLCaps::detect();
    KGLBlitProgram::forget();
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
    return KPlatformCurrent::get().glContextCurrent();
}

// --- Loading ------------------------------------------------------------------------------

void KGraphicGL::uploadAhead(uint32_t budgetMs) {
    if (!haveContext())
        return;
    const uint32_t start = KMiscTools::getMilliseconds();
    KPictureDecoder::Ready ready;
    while (KMiscTools::getMilliseconds() - start < budgetMs && KPictureDecoder::takeReady(ready)) {
        Ahead ahead{ready.result, nullptr};
        if (ready.result.ok()) {
            // Made as a sheet's loadPicture makes it; a picture that takes the texture sets its
            // own wrap and filtering. One read for a load on demand keeps its file instead.
            ahead.picture = std::make_unique<KGraphicGL>();
            const bool made = ready.forTexture
                                  ? ahead.picture->convertDecoded(ready.picture, true, nullptr) &&
                                        ahead.picture->upload(true, true)
                                  : ahead.picture->keepFile(ready.picture, ready.fileBytes,
                                                            ready.path.c_str(), true, true);
            if (!made)
                continue; // read there again
        }
        _uploadedAhead.insert_or_assign(ready.path, std::move(ahead));
    }
}

void KGraphicGL::giveBackFreedTextures() {
    if (_holesLeft)
        KPlatformMemory::trimFreeHeap();
    _holesLeft = false;
}

size_t KGraphicGL::textureBytes() {
    size_t bytes = 0;
    for (const KGraphicGL* picture : _surfaceList)
        bytes += picture->heldBytes();
    return bytes;
}

size_t KGraphicGL::heldBytes() const {
    const size_t texels = size_t(storedWidth()) * size_t(storedHeight());
    if (_textureCount > 0)
        return texels * 4 * size_t(_textureCount);
    return _textureName != kNoTexture ? texels * (_greyTexture ? 2 : 4) : 0;
}

void KGraphicGL::dropUploadsAhead() {
    _uploadedAhead.clear();
}

bool KGraphicGL::takeUploadedAhead(const char* path, bool& loaded, bool onDemand, bool hiQuality,
                                   bool hasAlpha) {
    auto found = path ? _uploadedAhead.find(path) : _uploadedAhead.end();
    if (found == _uploadedAhead.end())
        return false;
    Ahead ahead = std::move(found->second);
    _uploadedAhead.erase(found);
    freePicture();
    loaded = ahead.result.ok();
    if (!loaded) {
        KPictureDecoder::logFailure(path, ahead.result);
        return true;
    }
    KGraphicGL& made = *ahead.picture;
    // A texture for a load that keeps its file, or a file kept for one that wants its texture
    // (or another conversion): the load reads the file itself.
    const KeptFile* kept = made._keptFile.get();
    if (onDemand ? !kept || kept->hiQuality != hiQuality || kept->hasAlpha != hasAlpha : !!kept)
        return false;
    _textureName = made._textureName;
    _textureTarget = made._textureTarget;
    _textureWidth = made._textureWidth;
    _textureHeight = made._textureHeight;
    _storedWidth = made._storedWidth;
    _storedHeight = made._storedHeight;
    _pictureWidth = made._pictureWidth;
    _pictureHeight = made._pictureHeight;
    _opaque = made._opaque;
    _opaqueMask = std::move(made._opaqueMask);
    _keptFile = std::move(made._keptFile);
    made._textureName = kNoTexture;
    made._pictureWidth = made._pictureHeight = 0;
    // The end of upload, with this picture's own wrap and filtering.
    if (_textureName != kNoTexture) {
        bindTexture(_textureName);
        setWrap(_textureWrap);
        setFilters();
    }
    return true;
}

bool KGraphicGL::loadOnDemand(const char* path, bool hiQuality, bool hasAlpha) {
    freePicture();
    releaseDecodeSurface();
    std::vector<unsigned char> bytes;
    KDecodedPicture pic;
    // Transparent pixels are filled in the conversion: a picture filled ahead will do.
    if (!KPictureDecoder::loadFile(path, KColorKey{}, pic, hasAlpha, &bytes) ||
        !keepFile(pic, bytes, path, hiQuality, hasAlpha)) {
        freePicture();
        return false;
    }
    return true;
}

bool KGraphicGL::keepFile(KDecodedPicture& pic, std::vector<unsigned char>& bytes, const char* path,
                          bool hiQuality, bool hasAlpha) {
    try {
        auto kept = std::make_unique<KeptFile>();
        if (!convertDecoded(pic, hasAlpha, nullptr))
            return false;
        for (auto& buffer : _pixelBuffers)
            KPixelBuffer().swap(buffer);
        kept->bytes = std::move(bytes);
        kept->path = path ? path : "";
        kept->hiQuality = hiQuality;
        kept->hasAlpha = hasAlpha;
        _keptFile = std::move(kept);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool KGraphicGL::textureReady() {
    if (!_keptFile || _textureName != kNoTexture)
        return true;
    if (!haveContext())
        return false;
    const KeptFile& kept = *_keptFile;
    bool made = false;
    try {
        // The conversion of the load again, on the same bytes: the same texels, size and extent.
        KDecodedPicture pic;
        made = KPictureDecoder::decode(kept.bytes.data(), kept.bytes.size(), kept.path, pic) &&
               convertDecoded(pic, kept.hasAlpha, nullptr) && upload(kept.hiQuality, kept.hasAlpha);
    } catch (const std::bad_alloc&) {
    }
    if (!made)
        for (auto& buffer : _pixelBuffers)
            KPixelBuffer().swap(buffer);
    return made;
}

void KGraphicGL::releaseTexture() {
    if (!_keptFile || _textureName == kNoTexture)
        return;
    _holesLeft = _holesLeft || heldBytes() >= kHoleBytes;
    deleteTexture(_textureName);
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
        releaseDecodeSurface();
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
    _storedWidth = _storedHeight = 0;
    long p = 4;
    while (p < std::max(width, height))
        p *= 2;
    if (rectangleAllowed && !(width == p && height == p)) {
        _textureTarget = kRectangle;
        _textureWidth = float(width);
        _textureHeight = float(height);
    } else if (!rectangleAllowed && KGLCaps::nonPowerOfTwo()) {
        // No pad where any size will do.
        _textureTarget = GL_TEXTURE_2D;
        _textureWidth = float(width);
        _textureHeight = float(height);
    } else {
        _textureTarget = GL_TEXTURE_2D;
        _textureWidth = _textureHeight = float(p);
    }
}

bool KGraphicGL::decodeFile(const char* path, bool hasAlpha, bool splice, KGraphicSplice* pieces) {
    freePicture();
    releaseDecodeSurface();
    // Filled ahead or here, transparent pixels end up with the same colours when they keep
    // their alpha.
    bool ok = KPictureDecoder::loadFile(path, _colorKey, _decodeSurface, hasAlpha);
    const KGraphicSplice* list = nullptr;
    if (ok && splice) {
        list = chooseSplices(pieces, path, _decodeSurface.width, _decodeSurface.height);
        ok = list != nullptr;
    }
    ok = ok && convertDecoded(_decodeSurface, hasAlpha, list);
    // Released whatever became of the load.
    releaseDecodeSurface();
    return ok;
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

bool KGraphicGL::convertDecoded(KDecodedPicture& pic, bool hasAlpha, const KGraphicSplice* list) {
    const long w = pic.width;
    const long h = pic.height;
    if (w <= 0 || h <= 0 || pic.pixels.size() != size_t(w * h) * 4)
        return false;
    if (!list)
        convertWhole(pic, hasAlpha);
    else if (!convertSpliced(pic, hasAlpha, list))
        return false;
    _pictureWidth = float(w);
    _pictureHeight = float(h);
    return true;
}

// Converted where it lies, the picture becomes the texture's buffer; a larger texture only adds
// its pad.
void KGraphicGL::convertWhole(KDecodedPicture& pic, bool hasAlpha) {
    const long w = pic.width;
    const long h = pic.height;
    chooseTextureSize(w, h, KGLCaps::rectangleTextures());
    if (!hasAlpha)
        convertPixels(pic, 0, 0, w, h, pic.pixels.data(), w, h, 0, 0, false);
    else if (!pic.filled)
        KPictureDecoder::fillTransparent(pic);
    _pixelBuffers[0] = std::move(pic.pixels);
    pic = {};
    // Padding is transparent; so may be texels a filter reads beside the picture.
    _opaque = long(_textureWidth) == w && long(_textureHeight) == h;
    if (_opaque && hasAlpha) {
        const unsigned char* texels = _pixelBuffers[0].data();
        for (size_t i = 3; i < _pixelBuffers[0].size() && _opaque; i += 4)
            _opaque = texels[i] == 255;
    }
    // Which texels hide what lies below them (a run of quads that reads only those is drawn
    // without blending); an opaque picture needs no bits.
    _opaqueMask = _opaque ? KOpaqueMask() : KOpaqueMask(_pixelBuffers[0].data(), w, h, w);
    padTexels(_pixelBuffers[0], w, h, long(_textureWidth), long(_textureHeight));
    // A rectangle texture (coordinates in texels, never repeated) holds no more than its
    // edges, clamped, repeat into the picture.
    if (_textureTarget == kRectangle)
        keepClampedExtent(_pixelBuffers[0].data(), w, h);
}

bool KGraphicGL::convertSpliced(const KDecodedPicture& pic, bool hasAlpha,
                                const KGraphicSplice* list) {
    const long w = pic.width;
    const long h = pic.height;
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
        KPixelBuffer& buffer = _pixelBuffers[t];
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
    return true;
}

void KGraphicGL::keepClampedExtent(const unsigned char* rgba, long w, long h) {
    // Only a texture of the picture's own size whose edges clamp (a pad is never sampled as
    // the picture's edge).
    if (!KGLCaps::edgeClamp() || long(_textureWidth) != w || long(_textureHeight) != h)
        return;
    const KTexelExtent kept = KClampedExtent(rgba, w, h, w);
    if (_textureTarget == kRectangle) {
        _storedWidth = kept.width;
        _storedHeight = kept.height;
        return;
    }
    // Coordinates on a two-dimensional texture are fractions of its size: on a power of two
    // half as large they are exactly twice as large, and name the same texel. A repeating
    // texture repeats the whole picture.
    if (_textureWrap)
        return;
    long side = 1;
    while (side < kept.width)
        side *= 2;
    _textureWidth = float(std::min(side, w));
    for (side = 1; side < kept.height;)
        side *= 2;
    _textureHeight = float(std::min(side, h));
}

bool KGraphicGL::holdWhole() {
    const long w = long(_pictureWidth), h = long(_pictureHeight);
    const long heldW = storedWidth(), heldH = storedHeight();
    KPixelBuffer held, whole;
    try {
        held.resize(size_t(heldW * heldH) * 4);
        whole.resize(size_t(w * h) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bindTexture(_textureName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(_textureTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
    // Every texel beyond what is held is the held texel it clamps to.
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            memcpy(whole.data() + size_t(y * w + x) * 4,
                   held.data() +
                       size_t(std::min(y, heldH - 1) * heldW + std::min(x, heldW - 1)) * 4,
                   4);
    GLint format = GL_RGBA8;
    glGetTexLevelParameteriv(_textureTarget, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    if (format == GL_RGBA && eightBitColour(_textureTarget))
        format = GL_RGBA8;
    deleteTexture(_textureName);
    _textureWidth = float(w);
    _textureHeight = float(h);
    _storedWidth = _storedHeight = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadTexture(_textureName, whole.data(), format, GL_RGBA);
    setFilters();
    return true;
}

// The bound texture of the target keeps at least 8 bits for each of its colour channels.
bool KGraphicGL::eightBitColour(unsigned target) {
    const GLenum channels[] = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                               GL_TEXTURE_ALPHA_SIZE};
    for (GLenum channel : channels) {
        GLint bits = 0;
        glGetTexLevelParameteriv(target, 0, channel, &bits);
        if (bits < 8)
            return false;
    }
    return true;
}

void KGraphicGL::uploadTexture(unsigned& name, const void* pixels, int internalFormat,
                               unsigned sourceFormat, long rowTexels) {
    _queue.flush();
    GLuint id = 0;
    glGenTextures(1, &id);
    name = id;
    glBindTexture(_textureTarget, name);
    _queue.noteBound(name);
    // Rows of the source may be longer than the texture holds.
    const bool part = pixels && rowTexels > 0 && rowTexels != storedWidth();
    if (part)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rowTexels));
    // Colour textures are asked for in the window's byte order (blue, green, red, alpha) at the
    // driver's own size, so that a quad drawn from one texel for pixel can be copied onto the
    // window as it is (KRunCopy): a driver may keep a sized format in another order. Where it
    // gives fewer than 8 bits a channel, a picture asking for them is made at the size asked.
    const bool colour =
        sourceFormat == GL_RGBA && (internalFormat == GL_RGBA8 || internalFormat == GL_RGBA);
    const GLsizei w = GLsizei(storedWidth()), h = GLsizei(storedHeight());
    if (colour) {
        glTexImage2D(_textureTarget, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        if (internalFormat == GL_RGBA8 && !eightBitColour(_textureTarget))
            glTexImage2D(_textureTarget, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (pixels)
            glTexSubImage2D(_textureTarget, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(_textureTarget, 0, internalFormat, w, h, 0, sourceFormat, GL_UNSIGNED_BYTE,
                     pixels);
    }
    if (part)
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void KGraphicGL::setWrap(bool repeat) const {
    _queue.flush();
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
    _queue.useTarget(_textureTarget);
    if (_textureCount > 0) {
        for (int t = 0; t < _textureCount; ++t) {
            uploadTexture(_splicedTextures[t], _pixelBuffers[t].data(), internalFormat, GL_RGBA);
            setWrap(_textureWrap);
        }
    } else {
        uploadTexture(_textureName, _pixelBuffers[0].data(), internalFormat, GL_RGBA,
                      long(_textureWidth));
        setWrap(_textureWrap);
    }
    for (auto& buffer : _pixelBuffers)
        KPixelBuffer().swap(buffer);
    // Spliced backgrounds are always filtered linearly.
    applyTextureQuality(_textureCount > 0 || _linearFiltering);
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
    _queue.useTarget(_textureTarget);
    if (!uploadArray(pixels, hiQuality)) {
        freePicture();
        return false;
    }
    applyTextureQuality(true);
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

bool KGraphicGL::uploadArray(const uint32_t* pixels, bool hiQuality) {
    const long width = long(_pictureWidth), height = long(_pictureHeight);
    KPixelBuffer padded;
    const void* data = pixels;
    if (_textureWidth != _pictureWidth || _textureHeight != _pictureHeight) {
        const long tw = long(_textureWidth);
        try {
            padded.assign(size_t(tw * long(_textureHeight)) * 4, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (long y = 0; y < height; ++y)
            memcpy(padded.data() + size_t(y * tw) * 4, pixels + y * width, size_t(width) * 4);
        data = padded.data();
    } else {
        keepClampedExtent(reinterpret_cast<const unsigned char*>(pixels), width, height);
    }
    // Grey pixels (a text atlas's white glyphs on transparent black) sample as the same colours
    // from luminance and alpha, in half the memory.
    _greyTexture = greyOnly(pixels, size_t(width * height));
    // An opaque array hides what lies below it, as an opaque file picture does (no pad).
    _opaque = data == pixels && opaqueOnly(pixels, size_t(width * height));
    const int format = _greyTexture ? (hiQuality ? GL_LUMINANCE8_ALPHA8 : GL_LUMINANCE_ALPHA)
                                    : (hiQuality ? GL_RGBA8 : GL_RGBA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadTexture(_textureName, data, format, GL_RGBA, data == pixels ? width : 0);
    return true;
}

void KGraphicGL::pollArray() {
    if (!_pixelArray || _textureName == kNoTexture || !haveContext())
        return;
    _queue.flush();
    bindTexture(_textureName);
    const size_t count = size_t(_pictureWidth) * size_t(_pictureHeight);
    if ((_greyTexture && !greyOnly(_pixelArray, count)) || holdsLess()) {
        // Colour came into the array, or the texture holds less than the picture (what it
        // left out may have changed): the texture is made again, with the wrap and filters it
        // had.
        GLint wrap = GL_CLAMP_TO_EDGE;
        glGetTexParameteriv(_textureTarget, GL_TEXTURE_WRAP_S, &wrap);
        deleteTexture(_textureName);
        chooseTextureSize(long(_pictureWidth), long(_pictureHeight), KGLCaps::rectangleTextures());
        if (!uploadArray(_pixelArray, _arrayHiQuality)) {
            freePicture();
            return;
        }
        applyTextureQuality(_linearFiltering);
        setWrap(wrap == GL_REPEAT);
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(_textureTarget, 0, 0, 0, GLsizei(_pictureWidth), GLsizei(_pictureHeight),
                    GL_RGBA, GL_UNSIGNED_BYTE, _pixelArray);
    _opaque = _textureWidth == _pictureWidth && _textureHeight == _pictureHeight &&
              opaqueOnly(_pixelArray, count);
}

void KGraphicGL::deleteTexture(unsigned& name) {
    if (name == kNoTexture)
        return;
    if (haveContext()) {
        _queue.flush();
        GLuint id = name;
        glDeleteTextures(1, &id);
    }
    // A deleted name may come back for another texture: never trust it as bound.
    _queue.forgetTexture(name);
    name = kNoTexture;
}

// A render target being drawn into is left first.
void KGraphicGL::releaseFramebuffer() {
    if (_lpCurRenderTarget == this)
        endRenderToTarget();
    if (_framebuffer) {
        const KGLFramebuffers* fb = KGLCaps::framebuffers();
        if (fb && haveContext()) {
            GLuint id = _framebuffer;
            fb->remove(1, &id);
        }
        _framebuffer = 0;
    }
    _isRenderTarget = false;
    _clearPending = false;
}

void KGraphicGL::endRenderToTarget() {
    if (_lpCurRenderTarget != this)
        return;
    _queue.flush();
    _lpCurRenderTarget = nullptr;
    const KGLFramebuffers* fb = KGLCaps::framebuffers();
    if (fb && haveContext() && _viewBefore) {
        fb->bind(GL_FRAMEBUFFER, 0);
        const int* v = _viewBefore->viewport;
        glViewport(v[0], v[1], v[2], v[3]);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(_viewBefore->projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(_viewBefore->modelview);
    }
    _queue.forgetState();
    screenHeight = actualScreenHeight;
}

void KGraphicGL::freePicture() {
    _holesLeft = _holesLeft || heldBytes() >= kHoleBytes;
    releaseFramebuffer();
    _pixelArray = nullptr;
    deleteTexture(_textureName);
    for (unsigned& name : _splicedTextures)
        deleteTexture(name);
    for (auto& buffer : _pixelBuffers)
        KPixelBuffer().swap(buffer);
    _textureCount = 0;
    _pieceCount = 0;
    _pictureWidth = 0;
    _pictureHeight = 0;
    _storedWidth = _storedHeight = 0;
    _opaque = false;
    _opaqueMask = KOpaqueMask();
    _greyTexture = false;
    _keptFile.reset();
}

// The texture keeps the filter its picture gives it: only a change of the picture's filter
// (applyTextureQuality) draws the queue first.
void KGraphicGL::setFilters() const {
    GLint filter = _linearFiltering ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(_textureTarget, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(_textureTarget, GL_TEXTURE_MAG_FILTER, filter);
    _queue.noteFilter(unsigned(filter));
}

// Once made, the textures have the filters of the flag: the same flag again changes nothing (and
// leaves queued quads of the picture queued).
void KGraphicGL::setTextureQuality(bool linear) {
    const bool hasTexture =
        _textureCount > 0 ? _splicedTextures[0] != kNoTexture : _textureName != kNoTexture;
    if (linear != _linearFiltering || !hasTexture)
        applyTextureQuality(linear);
}

void KGraphicGL::applyTextureQuality(bool linear) {
    // Queued quads of the picture were drawn with the filter it had.
    _queue.flush();
    _linearFiltering = linear;
    if (_textureCount > 0) {
        if (_splicedTextures[0] == kNoTexture)
            return;
        _queue.flush();
        _queue.useTarget(GL_TEXTURE_2D);
        for (int t = 0; t < _textureCount; ++t) {
            glBindTexture(GL_TEXTURE_2D, _splicedTextures[t]);
            _queue.noteBound(_splicedTextures[t]);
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
    // Repeating, a texture repeats the whole picture.
    if (allow && _textureTarget == GL_TEXTURE_2D && holdsLess() && !holdWhole()) {
        freePicture();
        return;
    }
    bindTexture(_textureName);
    setWrap(allow);
}

void KGraphicGL::setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) {
    _colorKey = {enable, r, g, b};
}

// --- Drawing state ------------------------------------------------------------------------

// The binding rule: a texture other than the last bound is bound on the picture's target
// (the other target off) and given the picture's filters.
void KGraphicGL::bindTexture(unsigned name) const {
    if (_queue.useTexture(_textureTarget, name))
        setFilters();
}

void KGraphicGL::bindSplicedTexture(unsigned name) const {
    if (!_queue.useTexture(GL_TEXTURE_2D, name))
        return;
    // Every spliced texture has the picture's filters (applyTextureQuality).
    _queue.noteFilter(_linearFiltering ? GL_LINEAR : GL_NEAREST);
    if (KGLCaps::edgeClamp()) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

// On the picture's own target: a rectangle texture bound as 2D would texture nothing. The
// binding bypasses the bind rule, so the rule forgets what it bound.
void KGraphicGL::selectTexture() {
    textureReady();
    _queue.flush();
    _queue.useTarget(_textureTarget);
    glBindTexture(_textureTarget, _textureName == kNoTexture ? 0 : _textureName);
    _queue.noteBound(kNoTexture);
}

void KGraphicGL::untextured() {
    _queue.flush();
    _queue.useTarget(0);
    _queue.forgetBinding();
}

void KGraphicGL::applyBlitColor(float alpha) const {
    if (_blitColorSet)
        _queue.useColour(_blitColor[0], _blitColor[1], _blitColor[2], _blitColor[3] * alpha);
    else
        _queue.useColour(1, 1, 1, alpha);
}

void KGraphicGL::blendOn() const {
    _queue.useBlend(true, _blendSource, _blendDestination);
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
