#pragma once
// A picture: one loaded image or one pixel array, held in textures and drawn in pixels of the
// game area (origin top left, y down). ZADA::createKGraphic hands out new empty pictures.

#include <cstdint>

// Blend factors for setBlend; any other value gives source alpha as source factor and one as
// destination factor.
enum eKBlend : int {
    K_BLEND_ZERO = 0,
    K_BLEND_ONE = 1,
    K_BLEND_DST_COLOR = 2,
    K_BLEND_ONE_MINUS_DST_COLOR = 3,
    K_BLEND_SRC_ALPHA = 4,
    K_BLEND_ONE_MINUS_SRC_ALPHA = 5,
    K_BLEND_DST_ALPHA = 6,
    K_BLEND_ONE_MINUS_DST_ALPHA = 7,
    K_BLEND_SRC_ALPHA_SATURATE = 8,
};

// One piece of a picture spread over several 512 x 512 textures: the source rectangle in pixels
// of the whole picture (right and bottom exclusive) goes to texture `textureIndex` (0 to 7) at
// (destX, destY). A list ends at the first piece whose right minus left is 0.
struct KGraphicSplice {
    float left;
    float top;
    float right;
    float bottom;
    long textureIndex;
    float destX;
    float destY;
};

// Colour key: pixels of exactly this red, green and blue become transparent when loaded.
struct KColorKey {
    bool on = false;
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
};

// The built-in piece list for a picture of this size (800 x 600 or 1024 x 768), else null.
const KGraphicSplice* builtInSplices(long width, long height);
// The pieces a spliced load uses: the caller's list, else the built-in one for the size. With
// neither it logs "OpenGL: No splicing found ..." and returns null.
const KGraphicSplice* chooseSplices(const KGraphicSplice* pieces, const char* path, long width,
                                    long height);

class KGraphic {
public:
    virtual ~KGraphic();

    // Loads a picture file (PNG, JPEG or TGA). step 0 decodes and uploads; 1 (or a negative
    // value) only decodes; 2 uploads what an earlier step 1 decoded; above 2 does nothing and
    // succeeds. splice spreads the picture over 512 x 512 textures by `pieces`, or by the
    // built-in list for 800 x 600 and 1024 x 768 pictures when pieces is null.
    virtual bool loadPicture(const char* path, bool hiQuality, bool hasAlpha, bool splice,
                             long step, KGraphicSplice* pieces) = 0;
    // As loadPicture, with the alpha of every pixel taken from the green channel of a second
    // picture of the same size (a mask of another size is refused).
    virtual bool loadPictureWithMask(const char* path, const char* maskPath, bool hiQuality,
                                     bool hasAlpha, bool splice, long step,
                                     KGraphicSplice* pieces) = 0;
    // Empties the picture; the object stays usable.
    virtual void freePicture() = 0;
    // From the next load on (a whole file by loadPicture: unspliced, step 0, no colour key),
    // the picture is read and checked at load as always, a damaged or missing file refused
    // there, but it keeps its file's compressed bytes and makes its texture from them only
    // when it is first drawn. For pictures that may never be shown.
    virtual void setTextureOnDemand(bool onDemand) = 0;
    // A picture loaded so lets its texture go; it keeps its size and its file's bytes, and
    // its next draw makes the texture again, the same texels. Nothing for other pictures.
    virtual void releaseTexture() = 0;
    // The picture's size in pixels (not its texture's); 0 when empty.
    virtual float getWidth() = 0;
    virtual float getHeight() = 0;
    // Linear filtering when true, nearest texel when false; applies at once and to later loads.
    virtual void setTextureQuality(bool linear) = 0;

    // Untextured primitives.
    virtual void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) = 0;
    virtual void plotPixel(float x, float y, float r, float g, float b, float a) = 0;
    virtual void drawArbitraryQuad(float x1, float y1, float x2, float y2, float x3, float y3,
                                   float x4, float y4, float r, float g, float b, float a) = 0;

    // The blit family: source rectangle (sx1, sy1)-(sx2, sy2) in picture pixels, destination
    // top-left (dx, dy). angle in degrees (counter-clockwise on screen) and zoom act about the
    // destination's centre moved by (cx, cy).
    virtual void blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                          bool flipX, bool flipY) = 0;
    virtual void blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                            float angle, float zoom, bool flipX, bool flipY, float cx,
                            float cy) = 0;
    virtual void blitAlphaRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                               bool flipX, bool flipY) = 0;
    virtual void blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY,
                                 float cx, float cy) = 0;
    virtual void blitTiledRect(short x, short y, short w, short h, float repeat, float angle) = 0;
    virtual void blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                   float angle, float zoom, bool flipX, bool flipY, float cx,
                                   float cy) = 0;
    virtual void blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                        short dy, float angle, float zoom, float alpha, bool flipX,
                                        bool flipY, float cx, float cy) = 0;
    // Source corner i is drawn at destination corner i.
    virtual void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                   float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                   float dx3, float dy3, float dx4, float dy4) = 0;
    virtual void blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           bool flipX, bool flipY) = 0;
    virtual void blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, bool flipX, bool flipY, float cx,
                             float cy) = 0;
    virtual void blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                bool flipX, bool flipY) = 0;
    virtual void blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                  float angle, float zoom, float alpha, bool flipX, bool flipY,
                                  float cx, float cy) = 0;
    virtual void blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angle, float zoom, bool flipX, bool flipY, float cx,
                                    float cy) = 0;
    virtual void blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                         float dy, float angle, float zoom, float alpha, bool flipX,
                                         bool flipY, float cx, float cy) = 0;

    // true: source alpha / one minus source alpha (the default); false: additive.
    virtual void setAlphaMode(bool normal) = 0;
    virtual void setBlend(eKBlend source, eKBlend destination) = 0;
    // The source rectangle stretched over the destination rectangle (dx1, dy1)-(dx2, dy2),
    // blended, turned by angle about the destination's centre.
    virtual void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                  float dx2, float dy2, float alpha, float angle, bool flipX,
                                  bool flipY) = 0;
    // The picture becomes a copy of what the game area shows now (opaque); false when no
    // memory can be had.
    virtual bool grabBackBuffer() = 0;
    virtual bool grabFrontBuffer() = 0;
    // Acts on the next load or array picture, never on an existing texture.
    virtual void setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) = 0;
    virtual void allowTextureWrap(bool allow) = 0;
    // Each value is clamped to 0..1; the colour multiplies every blended blit.
    virtual void setBlitColor(float r, float g, float b, float a) = 0;
    // pixels: width x height values whose bytes in memory are red, green, blue, alpha, rows from
    // the top. The array is not copied or owned: the picture keeps it for pollArray, so it must
    // live as long as the picture, or until forgetArray. A colour key clears matching values in
    // it. False for a null array or a size that is not positive.
    virtual bool makePictureFromArray(uint32_t* pixels, long width, long height, bool hiQuality,
                                      bool unused) = 0;
    // Copies the array of the last makePictureFromArray into the texture again.
    virtual void pollArray() = 0;
    // Binds the picture's texture for drawing that does not go through the picture (the 3D
    // mesh); the next blit of any picture binds its own texture again.
    virtual void selectTexture() = 0;

    // Batching: quads queued between beginBatching and endBatching are drawn with one call
    // and this picture's texture and blend factors. The queue is shared by every picture, so a
    // picture flushes its own batch before another begins one.
    virtual void beginBatching() = 0;
    virtual void endBatching() = 0;
    // Queues the source rectangle at (dx, dy), zoomed about its centre moved by (cx, cy).
    virtual void blitBatchedFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                float zoom, float alpha, float cx, float cy) = 0;
    // Queues source corner i at destination corner i.
    virtual void blitBatchedArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3,
                                          float sy3, float sx4, float sy4, float dx1, float dy1,
                                          float dx2, float dy2, float dx3, float dy3, float dx4,
                                          float dy4) = 0;
    // One textured triangle drawn at once; each corner's w makes the texturing perspective-correct
    // (a corner with a larger w counts as farther away).
    virtual void blitBatchedPerspectiveTriangle(float s1, float t1, float s2, float t2, float s3,
                                                float t3, float x1, float y1, float z1, float w1,
                                                float x2, float y2, float z2, float w2, float x3,
                                                float y3, float z3, float w3) = 0;
    // The same with a light value per corner (0 dark to 1 full), shaded smoothly between them.
    virtual void blitBatchedPerspectiveTriangleLit(float s1, float t1, float s2, float t2, float s3,
                                                   float t3, float x1, float y1, float z1, float w1,
                                                   float l1, float x2, float y2, float z2, float w2,
                                                   float l2, float x3, float y3, float z3, float w3,
                                                   float l3) = 0;
    // One untextured triangle drawn at once, corners on whole pixels.
    virtual void drawBatchedTriangle(float x1, float y1, float x2, float y2, float x3,
                                     float y3) = 0;

    // Render targets: a picture that drawing can go into. Between beginRenderToTarget and
    // endRenderToTarget every drawing routine draws into the picture, game pixel (x, y) on
    // picture pixel (x, y).
    virtual bool makeRenderTarget(long width, long height, bool unused, bool alpha) = 0;
    // The next beginRenderToTarget clears the picture to transparent black.
    virtual void clearRenderTarget() = 0;
    virtual void beginRenderToTarget() = 0;
    virtual void endRenderToTarget() = 0;
    // Targets live in the window's context and are never lost: always false.
    virtual bool isRenderTargetLost() = 0;

    // The caller frees the array of the last makePictureFromArray once the picture is made: the
    // picture lets go of it, and pollArray leaves the texture as it is. Makers that only need
    // the picture call this rather than keep their pixels alive beside the texture.
    virtual void forgetArray() = 0;
};
