#pragma once
// A picture without OpenGL, for game-logic tests: it decodes its file and knows its size, and
// records what it is asked to draw instead of drawing. ZADA::setHeadlessGraphics selects it.

#include "KGraphic.h"

#include <functional>
#include <string>
#include <vector>

struct KDecodedPicture;

// One recorded call: the operation's name and its arguments in order (flags as 0 or 1).
struct KDrawCall {
    std::string op;
    std::vector<float> args;
};

class KGraphicHeadless : public KGraphic {
public:
    bool loadPicture(const char* path, bool hiQuality, bool hasAlpha, bool splice, long step,
                     KGraphicSplice* pieces) override;
    bool loadPictureWithMask(const char* path, const char* maskPath, bool hiQuality, bool hasAlpha,
                             bool splice, long step, KGraphicSplice* pieces) override;
    void freePicture() override;
    // There is no texture: a load on demand loads as any other, and knows it was one.
    void setTextureOnDemand(bool onDemand) override { _onDemand = onDemand; }
    void releaseTexture() override;
    float getWidth() override { return _width; }
    float getHeight() override { return _height; }
    void setTextureQuality(bool linear) override;

    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                  float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                  float a) override;
    void plotPixel(float x, float y, float r, float g, float b, float a) override;
    void drawArbitraryQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, float r, float g, float b, float a) override;

    void blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy, bool flipX,
                  bool flipY) override;
    void blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy, float angle,
                    float zoom, bool flipX, bool flipY, float cx, float cy) override;
    void blitAlphaRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy, bool flipX,
                       bool flipY) override;
    void blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                         float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                         float cy) override;
    void blitTiledRect(short x, short y, short w, short h, float repeat, float angle) override;
    void blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                           float angle, float zoom, bool flipX, bool flipY, float cx,
                           float cy) override;
    void blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                float angle, float zoom, float alpha, bool flipX, bool flipY,
                                float cx, float cy) override;
    void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                           float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                           float dx3, float dy3, float dx4, float dy4) override;
    void blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                   bool flipY) override;
    void blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                     float zoom, bool flipX, bool flipY, float cx, float cy) override;
    void blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                        bool flipY) override;
    void blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                          float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                          float cy) override;
    void blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                            float angle, float zoom, bool flipX, bool flipY, float cx,
                            float cy) override;
    void blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY,
                                 float cx, float cy) override;

    void setAlphaMode(bool normal) override;
    void setBlend(eKBlend source, eKBlend destination) override;
    void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                          float dx2, float dy2, float alpha, float angle, bool flipX,
                          bool flipY) override;
    // There is no screen to copy: recorded, and false.
    bool grabBackBuffer() override;
    bool grabFrontBuffer() override;
    void setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) override;
    void allowTextureWrap(bool allow) override;
    void setBlitColor(float r, float g, float b, float a) override;
    bool makePictureFromArray(uint32_t* pixels, long width, long height, bool hiQuality,
                              bool unused) override;
    void pollArray() override;
    void forgetArray() override;
    void selectTexture() override;

    void beginBatching() override;
    void endBatching() override;
    void blitBatchedFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                        float alpha, float cx, float cy) override;
    void blitBatchedArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                  float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                  float dx3, float dy3, float dx4, float dy4) override;
    void blitBatchedPerspectiveTriangle(float s1, float t1, float s2, float t2, float s3, float t3,
                                        float x1, float y1, float z1, float w1, float x2, float y2,
                                        float z2, float w2, float x3, float y3, float z3,
                                        float w3) override;
    void blitBatchedPerspectiveTriangleLit(float s1, float t1, float s2, float t2, float s3,
                                           float t3, float x1, float y1, float z1, float w1,
                                           float l1, float x2, float y2, float z2, float w2,
                                           float l2, float x3, float y3, float z3, float w3,
                                           float l3) override;
    void drawBatchedTriangle(float x1, float y1, float x2, float y2, float x3, float y3) override;

    // A target knows its size and records its calls.
    bool makeRenderTarget(long width, long height, bool unused, bool alpha) override;
    void clearRenderTarget() override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override { return false; }

    // Every call since construction or the last clearDrawCalls, oldest first.
    const std::vector<KDrawCall>& drawCalls() const { return _calls; }
    void clearDrawCalls() { _calls.clear(); }
    // The file the picture was loaded from; empty for none (a picture made from an array).
    const std::string& sourcePath() const { return _path; }
    // The picture loaded is one whose texture would be made on demand (for tests); and how
    // often releaseTexture let such a texture go.
    bool loadedOnDemand() const { return _loadedOnDemand; }
    int texturesReleased() const { return _texturesReleased; }

    // While set, every call any headless picture records also goes here, in the order of the
    // whole program (the frame bench takes one frame's draws of every picture so).
    using DrawTap = void (*)(const KGraphicHeadless& picture, const KDrawCall& call);
    static DrawTap drawTap;

private:
    void record(const char* op, std::initializer_list<float> args);
    // Steps 0, 1 and 2 of a load around a decoding function that gives the picture's size.
    bool loadInSteps(long step, const std::function<bool(KDecodedPicture&)>& decode);

    float _width = 0;
    float _height = 0;
    std::string _path;
    // Set by a decoding step, for the upload step that follows.
    bool _decoded = false;
    bool _onDemand = false;
    bool _loadedOnDemand = false;
    int _texturesReleased = 0;
    KColorKey _colorKey;
    std::vector<KDrawCall> _calls;
};
