#pragma once
// The OpenGL picture. Drawing goes through the window's projection (origin bottom left, y up):
// every routine turns a game-area y into screenHeight - y.

#include "KGraphic.h"

#include <cstdint>
#include <vector>

class KWindow;
struct KDecodedPicture;

class KGraphicGL : public KGraphic {
public:
    KGraphicGL();
    ~KGraphicGL() override;
    KGraphicGL(const KGraphicGL&) = delete;
    KGraphicGL& operator=(const KGraphicGL&) = delete;

    bool loadPicture(const char* path, bool hiQuality, bool hasAlpha, bool splice, long step,
                     KGraphicSplice* pieces) override;
    void freePicture() override;
    float getWidth() override { return _pictureWidth; }
    float getHeight() override { return _pictureHeight; }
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
    void setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) override;
    void allowTextureWrap(bool allow) override;
    void setBlitColor(float r, float g, float b, float a) override;
    bool makePictureFromArray(uint32_t* pixels, long width, long height, bool hiQuality,
                              bool unused) override;

    // The window hands over the game area's size once its context is current; this turns on
    // 2D texturing and flat shading and forgets any texture bound in an earlier context.
    static void setScreenSize(short width, short height, short depth, KWindow* window);
    // Empties every live picture (the window calls this while its context still exists).
    static void freeAll();
    // For whoever draws with OpenGL behind the pictures' back (the window's gamma overlay):
    // the next blit binds its texture again.
    static void forgetBoundTexture();

    // The texture's size in texels (512 x 512 for spliced pictures) and its target.
    float getTextureWidth() const { return _textureWidth; }
    float getTextureHeight() const { return _textureHeight; }
    unsigned getTextureTarget() const { return _textureTarget; }

private:
    static constexpr int kMaxTextures = 8;
    static constexpr int kMaxPieces = 16;
    static constexpr unsigned kNoTexture = 0xFFFFFFFFu;

    bool decodeFile(const char* path, bool hasAlpha, bool splice, KGraphicSplice* pieces);
    bool upload(bool hiQuality, bool hasAlpha);
    void uploadTexture(unsigned& name, const void* pixels, int internalFormat);
    void setWrap(bool repeat) const;
    void chooseTextureSize(long width, long height, bool rectangleAllowed);
    void deleteTexture(unsigned& name);
    void setFilters() const;

    void bindTexture(unsigned name) const;
    void bindSplicedTexture(unsigned name) const;
    void applyBlitColor(float alpha) const;
    void blendOn() const;
    // Where a blit's corners land: (a x + b y + tx, c x + d y + ty). The translate, turn and
    // zoom of a blit are applied here rather than on the matrix stack, so that the driver sees
    // no state change between consecutive blits and can draw them as one batch.
    struct Placement {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        // Moved to (x, y), turned counter-clockwise by angle degrees, scaled by zoom.
        static Placement about(float x, float y, float angle, float zoom);
        void vertex(float x, float y) const;
    };

    // One textured quad of size w x h from the source rectangle, its top-left corner at (x, y),
    // the texture already bound.
    void texturedQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, float w,
                      float h, bool flipX, bool flipY, const Placement& at) const;
    void genericBlitF(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                      bool flipY, const Placement& at) const;
    // The same on whole pixels (position and size cut towards zero), binding first.
    void genericBlit(float sx1, float sy1, float sx2, float sy2, float x, float y, bool flipX,
                     bool flipY, const Placement& at) const;
    void placeRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                   float zoom, bool flipX, bool flipY, float cx, float cy, bool transform,
                   bool wholePixels) const;
    void opaqueRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                    float zoom, bool flipX, bool flipY, float cx, float cy, bool transform,
                    bool wholePixels);
    void alphaRectFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                     float zoom, float alpha, bool flipX, bool flipY, float cx, float cy,
                     bool wholePixels) const;
    void drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                     float zoom, bool flipX, bool flipY, float cx, float cy) const;
    int pieceAt(float x, float y) const;
    static void untextured();

    unsigned _textureName = kNoTexture;
    int _textureCount = 0;
    unsigned _splicedTextures[kMaxTextures];
    // Texture-sized RGBA buffers that live from decoding to upload.
    std::vector<unsigned char> _pixelBuffers[kMaxTextures];
    int _pieceCount = 0;
    KGraphicSplice _pieces[kMaxPieces] = {};
    uint16_t _blendSource;
    uint16_t _blendDestination;
    unsigned _textureTarget;
    KColorKey _colorKey;
    bool _textureWrap = false;
    bool _blitColorSet = false;
    float _blitColor[4] = {1, 1, 1, 1};
    float _pictureWidth = 0;
    float _pictureHeight = 0;
    float _textureWidth = 0;
    float _textureHeight = 0;
    bool _linearFiltering = false;

    static short screenWidth;
    static short screenHeight;
    static std::vector<KGraphicGL*>& _surfaceList;
    static unsigned _oldBindedText;
};
