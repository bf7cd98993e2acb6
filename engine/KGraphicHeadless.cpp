/*
 * Stands in for the drawing picture without any pixels or graphics context. Each drawing, state
 * and render-target call is appended to a call list by record, and an optional tap shared by every
 * instance sees each entry as it is added. Loads still decode their files through KPictureDecoder,
 * but only to learn and check the width and height. loadInSteps follows the decode, then finish,
 * order of the stepped load, and freePicture resets the path, the size and the flags that a load
 * sets.
 */
#include "KGraphicHeadless.h"

#include "KPictureDecoder.h"

// Shared by every instance and null until set; when set, it is called after each recorded call,
// with the instance and the entry just stored.
KGraphicHeadless::DrawTap KGraphicHeadless::drawTap = nullptr;

void KGraphicHeadless::record(const char* op, std::initializer_list<float> args) {
    // The tap receives a reference to the last element, so it must not keep that reference past a
    // later record on the same instance, which may reallocate the list.
    _calls.push_back({op, args});
    if (drawTap)
        drawTap(*this, _calls.back());
}

// The quality and alpha flags are ignored. A splice load fails unless chooseSplices accepts the
// pieces for the decoded size. The path is kept only for steps 0 and 1 with a non-null path. Step
// 2 keeps the one stored by step 1, unless the finish fails and freePicture clears it.
bool KGraphicHeadless::loadPicture(const char* path, bool, bool, bool splice, long step,
                                   KGraphicSplice* pieces) {
    // Headless pictures keep no pixels: one filled ahead does as well as any.
    const bool loaded = loadInSteps(step, [&](KDecodedPicture& pic) {
        return KPictureDecoder::loadFile(path, _colorKey, pic, true) &&
               (!splice || chooseSplices(pieces, path, pic.width, pic.height));
    });
    // Step 0 or 1 has just cleared _path through freePicture, so it is stored again here. A failed
    // load leaves it empty.
    if (loaded && step < 2 && path)
        _path = path;
    // Only a complete step-0 load with no splice and no colour key, made while _onDemand is set,
    // is marked. Every other step, including a no-op step above 2, clears the mark.
    _loadedOnDemand = loaded && _onDemand && step == 0 && !splice && !_colorKey.on;
    return loaded;
}

// Counts every call while the mark is set. The mark is not cleared here, so two calls on one load
// count twice.
void KGraphicHeadless::releaseTexture() {
    if (_loadedOnDemand)
        _texturesReleased++;
}

// The quality flags are ignored. A null mask path fails before anything is decoded. The mask is
// decoded without the picture's colour key and must match the picture's size exactly. A splice
// load needs either caller pieces or built-in splices for that size. Unlike loadPicture, this
// never sets the on-demand mark itself.
bool KGraphicHeadless::loadPictureWithMask(const char* path, const char* maskPath, bool, bool,
                                           bool splice, long step, KGraphicSplice* pieces) {
    const bool loaded = loadInSteps(step, [&](KDecodedPicture& pic) {
        KDecodedPicture mask;
        return maskPath && KPictureDecoder::loadFile(path, _colorKey, pic) &&
               KPictureDecoder::loadFile(maskPath, KColorKey{}, mask) && mask.width == pic.width &&
               mask.height == pic.height &&
               (!splice || pieces || builtInSplices(pic.width, pic.height));
    });
    if (loaded && step < 2 && path)
        _path = path;
    return loaded;
}

// Steps above 2 do nothing and succeed. Step 0 decodes and finishes in one call. Any other step up
// to 1, negative ones included, only decodes. Step 2 only finishes. For example, step 1 then step
// 2 returns true twice, while step 2 alone finds nothing decoded, frees the picture and returns
// false.
bool KGraphicHeadless::loadInSteps(long step, const std::function<bool(KDecodedPicture&)>& decode) {
    if (step > 2)
        return true;
    if (step != 2) {
        // A failed decode still leaves the previous picture freed, with a size of 0 by 0.
        freePicture();
        KDecodedPicture pic;
        if (!decode(pic))
            return false;
        _width = float(pic.width);
        _height = float(pic.height);
        _decoded = true;
        // Steps other than 0 stop here with _decoded still set, so that a later step 2 can finish.
        if (step != 0)
            return true;
    }
    // Nothing to upload: the step succeeds when a picture was decoded for it.
    bool uploaded = _decoded;
    // Cleared whatever the result, so a second step 2 without a new decode fails and frees the
    // picture.
    _decoded = false;
    if (!uploaded)
        freePicture();
    return uploaded;
}

// The colour key and the recorded call list survive; only the load state is reset.
void KGraphicHeadless::freePicture() {
    _path.clear();
    _loadedOnDemand = false;
    _width = 0;
    _height = 0;
    _decoded = false;
}

// The two flags are ignored. The checks come before freePicture, so a null array or a refused size
// keeps the previous picture. The colour key is applied to the caller's array over width*height
// pixels, and no path is stored.
bool KGraphicHeadless::makePictureFromArray(uint32_t* pixels, long width, long height, bool, bool) {
    if (!pixels || !KPictureDecoder::sizeAllowed(width, height))
        return false;
    freePicture();
    KPictureDecoder::applyColorKey(pixels, size_t(width * height), _colorKey);
    _width = float(width);
    _height = float(height);
    return true;
}

// The key is stored before it is recorded, so the tap already sees the new key. It also governs
// later loads and makePictureFromArray.
void KGraphicHeadless::setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) {
    _colorKey = {enable, r, g, b};
    // Flags are recorded as 0 or 1, and colour bytes as their values 0 to 255.
    record("setColorKey", {float(enable), float(r), float(g), float(b)});
}

void KGraphicHeadless::setTextureQuality(bool linear) {
    record("setTextureQuality", {float(linear)});
}

void KGraphicHeadless::setAlphaMode(bool normal) {
    record("setAlphaMode", {float(normal)});
}

// Each enum value is recorded as its numeric value, in parameter order.
void KGraphicHeadless::setBlend(eKBlend source, eKBlend destination) {
    record("setBlend", {float(source), float(destination)});
}

void KGraphicHeadless::allowTextureWrap(bool allow) {
    record("allowTextureWrap", {float(allow)});
}

void KGraphicHeadless::setBlitColor(float r, float g, float b, float a) {
    record("setBlitColor", {r, g, b, a});
}

void KGraphicHeadless::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                                float a) {
    record("drawRect", {x1, y1, x2, y2, r, g, b, a});
}

void KGraphicHeadless::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                                float a) {
    record("drawLine", {x1, y1, x2, y2, r, g, b, a});
}

void KGraphicHeadless::plotPixel(float x, float y, float r, float g, float b, float a) {
    record("plotPixel", {x, y, r, g, b, a});
}

void KGraphicHeadless::drawArbitraryQuad(float x1, float y1, float x2, float y2, float x3, float y3,
                                         float x4, float y4, float r, float g, float b, float a) {
    record("drawArbitraryQuad", {x1, y1, x2, y2, x3, y3, x4, y4, r, g, b, a});
}

void KGraphicHeadless::blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                bool flipX, bool flipY) {
    // The short destination coordinates are widened to float. The argument order follows the
    // parameters in every blit record.
    record("blitRect", {sx1, sy1, sx2, sy2, float(dx), float(dy), float(flipX), float(flipY)});
}

void KGraphicHeadless::blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                  float angle, float zoom, bool flipX, bool flipY, float cx,
                                  float cy) {
    record("blitRectFx", {sx1, sy1, sx2, sy2, float(dx), float(dy), angle, zoom, float(flipX),
                          float(flipY), cx, cy});
}

void KGraphicHeadless::blitAlphaRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                     bool flipX, bool flipY) {
    record("blitAlphaRect", {sx1, sy1, sx2, sy2, float(dx), float(dy), float(flipX), float(flipY)});
}

void KGraphicHeadless::blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                       short dy, float angle, float zoom, float alpha, bool flipX,
                                       bool flipY, float cx, float cy) {
    record("blitAlphaRectFx", {sx1, sy1, sx2, sy2, float(dx), float(dy), angle, zoom, alpha,
                               float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::blitTiledRect(short x, short y, short w, short h, float repeat,
                                     float angle) {
    record("blitTiledRect", {float(x), float(y), float(w), float(h), repeat, angle});
}

void KGraphicHeadless::blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                         short dy, float angle, float zoom, bool flipX, bool flipY,
                                         float cx, float cy) {
    record("blitSplicedRectFx", {sx1, sy1, sx2, sy2, float(dx), float(dy), angle, zoom,
                                 float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                              short dy, float angle, float zoom, float alpha,
                                              bool flipX, bool flipY, float cx, float cy) {
    record("blitSplicedAlphaRectFx", {sx1, sy1, sx2, sy2, float(dx), float(dy), angle, zoom, alpha,
                                      float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3,
                                         float sy3, float sx4, float sy4, float dx1, float dy1,
                                         float dx2, float dy2, float dx3, float dy3, float dx4,
                                         float dy4) {
    record("blitArbitraryQuad",
           {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
}

void KGraphicHeadless::blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 bool flipX, bool flipY) {
    record("blitRectF", {sx1, sy1, sx2, sy2, dx, dy, float(flipX), float(flipY)});
}

void KGraphicHeadless::blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                   float angle, float zoom, bool flipX, bool flipY, float cx,
                                   float cy) {
    record("blitRectFxF",
           {sx1, sy1, sx2, sy2, dx, dy, angle, zoom, float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx,
                                      float dy, bool flipX, bool flipY) {
    record("blitAlphaRectF", {sx1, sy1, sx2, sy2, dx, dy, float(flipX), float(flipY)});
}

void KGraphicHeadless::blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                        float dy, float angle, float zoom, float alpha, bool flipX,
                                        bool flipY, float cx, float cy) {
    record("blitAlphaRectFxF",
           {sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                          float dy, float angle, float zoom, bool flipX, bool flipY,
                                          float cx, float cy) {
    record("blitSplicedRectFxF",
           {sx1, sy1, sx2, sy2, dx, dy, angle, zoom, float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                               float dy, float angle, float zoom, float alpha,
                                               bool flipX, bool flipY, float cx, float cy) {
    record("blitSplicedAlphaRectFxF",
           {sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, float(flipX), float(flipY), cx, cy});
}

void KGraphicHeadless::stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1,
                                        float dy1, float dx2, float dy2, float alpha, float angle,
                                        bool flipX, bool flipY) {
    record("stretchAlphaRect",
           {sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, alpha, angle, float(flipX), float(flipY)});
}

// Recorded only; there is no buffer to read, so the grab always fails and leaves the picture
// untouched.
bool KGraphicHeadless::grabBackBuffer() {
    record("grabBackBuffer", {});
    return false;
}

// Same as the back-buffer grab: recorded, then always false.
bool KGraphicHeadless::grabFrontBuffer() {
    record("grabFrontBuffer", {});
    return false;
}

void KGraphicHeadless::pollArray() {
    record("pollArray", {});
}

void KGraphicHeadless::forgetArray() {
    record("forgetArray", {});
}

void KGraphicHeadless::selectTexture() {
    record("selectTexture", {});
}

void KGraphicHeadless::beginBatching() {
    record("beginBatching", {});
}

void KGraphicHeadless::endBatching() {
    record("endBatching", {});
}

void KGraphicHeadless::blitBatchedFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                      float dy, float zoom, float alpha, float cx, float cy) {
    record("blitBatchedFxF", {sx1, sy1, sx2, sy2, dx, dy, zoom, alpha, cx, cy});
}

void KGraphicHeadless::blitBatchedArbitraryQuad(float sx1, float sy1, float sx2, float sy2,
                                                float sx3, float sy3, float sx4, float sy4,
                                                float dx1, float dy1, float dx2, float dy2,
                                                float dx3, float dy3, float dx4, float dy4) {
    record("blitBatchedArbitraryQuad",
           {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
}

void KGraphicHeadless::blitBatchedPerspectiveTriangle(float s1, float t1, float s2, float t2,
                                                      float s3, float t3, float x1, float y1,
                                                      float z1, float w1, float x2, float y2,
                                                      float z2, float w2, float x3, float y3,
                                                      float z3, float w3) {
    record("blitBatchedPerspectiveTriangle",
           {s1, t1, s2, t2, s3, t3, x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3});
}

void KGraphicHeadless::blitBatchedPerspectiveTriangleLit(float s1, float t1, float s2, float t2,
                                                         float s3, float t3, float x1, float y1,
                                                         float z1, float w1, float l1, float x2,
                                                         float y2, float z2, float w2, float l2,
                                                         float x3, float y3, float z3, float w3,
                                                         float l3) {
    record("blitBatchedPerspectiveTriangleLit",
           {s1, t1, s2, t2, s3, t3, x1, y1, z1, w1, l1, x2, y2, z2, w2, l2, x3, y3, z3, w3, l3});
}

void KGraphicHeadless::drawBatchedTriangle(float x1, float y1, float x2, float y2, float x3,
                                           float y3) {
    record("drawBatchedTriangle", {x1, y1, x2, y2, x3, y3});
}

// The picture is freed and the call recorded before the size check, so a refused size still leaves
// an empty picture and an entry in the list. The third flag is ignored.
bool KGraphicHeadless::makeRenderTarget(long width, long height, bool, bool alpha) {
    freePicture();
    record("makeRenderTarget", {float(width), float(height), float(alpha)});
    if (!KPictureDecoder::sizeAllowed(width, height))
        return false;
    // The target has only a size here; nothing is cleared and no target state is kept.
    _width = float(width);
    _height = float(height);
    return true;
}

void KGraphicHeadless::clearRenderTarget() {
    record("clearRenderTarget", {});
}

// Only recorded; no current target is tracked, so begin and end calls need not pair up.
void KGraphicHeadless::beginRenderToTarget() {
    record("beginRenderToTarget", {});
}

void KGraphicHeadless::endRenderToTarget() {
    record("endRenderToTarget", {});
}
