#include "KGraphicHeadless.h"

#include "KPictureDecoder.h"

void KGraphicHeadless::record(const char* op, std::initializer_list<float> args) {
    _calls.push_back({op, args});
}

bool KGraphicHeadless::loadPicture(const char* path, bool, bool, bool splice, long step,
                                   KGraphicSplice* pieces) {
    if (step > 2)
        return true;
    if (step != 2) {
        freePicture();
        KDecodedPicture pic;
        if (!KPictureDecoder::loadFile(path, _colorKey, pic))
            return false;
        if (splice && !chooseSplices(pieces, path, pic.width, pic.height))
            return false;
        _width = float(pic.width);
        _height = float(pic.height);
        _decoded = true;
        if (step != 0)
            return true;
    }
    // Nothing to upload: the step succeeds when a picture was decoded for it.
    bool uploaded = _decoded;
    _decoded = false;
    if (!uploaded)
        freePicture();
    return uploaded;
}

void KGraphicHeadless::freePicture() {
    _width = 0;
    _height = 0;
    _decoded = false;
}

bool KGraphicHeadless::makePictureFromArray(uint32_t* pixels, long width, long height, bool, bool) {
    if (!pixels || !KPictureDecoder::sizeAllowed(width, height))
        return false;
    freePicture();
    KPictureDecoder::applyColorKey(pixels, size_t(width * height), _colorKey);
    _width = float(width);
    _height = float(height);
    return true;
}

void KGraphicHeadless::setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) {
    _colorKey = {enable, r, g, b};
    record("setColorKey", {float(enable), float(r), float(g), float(b)});
}

void KGraphicHeadless::setTextureQuality(bool linear) {
    record("setTextureQuality", {float(linear)});
}

void KGraphicHeadless::setAlphaMode(bool normal) {
    record("setAlphaMode", {float(normal)});
}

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
