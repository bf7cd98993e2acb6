#pragma once
// The OpenGL picture. Drawing goes through the window's projection (origin bottom left, y up):
// every routine turns a game-area y into screenHeight - y.

#include "KDrawQueue.h"
#include "KGraphic.h"
#include "KOpaqueMask.h"
#include "KPictureDecoder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KPngRows;
class KWindow;

class KGraphicGL : public KGraphic {
public:
    KGraphicGL();
    ~KGraphicGL() override;
    KGraphicGL(const KGraphicGL&) = delete;
    KGraphicGL& operator=(const KGraphicGL&) = delete;

    bool loadPicture(const char* path, bool hiQuality, bool hasAlpha, bool splice, long step,
                     KGraphicSplice* pieces) override;
    bool loadPictureWithMask(const char* path, const char* maskPath, bool hiQuality, bool hasAlpha,
                             bool splice, long step, KGraphicSplice* pieces) override;
    void freePicture() override;
    void setTextureOnDemand(bool onDemand) override { _textureOnDemand = onDemand; }
    void releaseTexture() override;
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
    void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                          float dx2, float dy2, float alpha, float angle, bool flipX,
                          bool flipY) override;
    bool grabBackBuffer() override;
    bool grabFrontBuffer() override;
    void setColorKey(bool enable, unsigned char r, unsigned char g, unsigned char b) override;
    void allowTextureWrap(bool allow) override;
    void setBlitColor(float r, float g, float b, float a) override;
    bool makePictureFromArray(uint32_t* pixels, long width, long height, bool hiQuality,
                              bool unused) override;
    void pollArray() override;
    void forgetArray() override { _pixelArray = nullptr; }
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

    bool makeRenderTarget(long width, long height, bool unused, bool alpha) override;
    void clearRenderTarget() override { _clearPending = true; }
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override { return false; }

    // The whole picture blended at its origin, the top-left corner of the game area.
    void blitAlphaRect();
    // blitAlphaRectFx without flips, turned and zoomed about the destination's top-left
    // corner, moved to its middle in x when centreX and in y when centreY. A blit colour
    // is used as it is, without the alpha.
    void blitAlphaRectFxCenterAdjust(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                     float angle, float zoom, float alpha, bool centreX,
                                     bool centreY);
    // Kept for callers: does nothing.
    void blitFromBackToBack(short, short, short, short, short, short) {}
    // Lower-cases a NUL-terminated string in place (ASCII letters only).
    static void K_strlower(char* text);

    // Reads a whole file into bytes (a regular file itself, never an archive member, read no
    // further than the largest TGA file a picture can have), leaving out the four-byte tag
    // "KTGA" when the file begins with it. An empty file shows a message box naming the path; a
    // pipe or a device (never waited for, never read), a larger file or a failed read gives the
    // file's one log line; a missing file or a folder fails quietly. False leaves bytes empty.
    static bool LoadTGA(const char* path, std::vector<unsigned char>& bytes);
    // Decodes a PNG, JPEG or TGA file into the decode surface (the engine's decoders, as a load
    // uses them; read through the file reader, no further than the largest picture file). A
    // missing, refused or damaged file releases the surface, gives its one log line and shows
    // the message box " hImageDF == 0 " naming the path; false then.
    bool LoadQuicktimeBitmap(const char* path);
    // Releases the decode surface, the picture a load decodes a file into; it lives only while
    // a load runs.
    void QTDeleteBitmap();
    bool hasDecodeSurface() const { return !_decodeSurface.pixels.empty(); }
    const KDecodedPicture& decodeSurface() const { return _decodeSurface; }
    // Puts the picture on the list of live pictures that freeAll empties (the constructor
    // does). A picture stands on it once: a second call adds nothing, so the destructor never
    // leaves a stale entry behind.
    void addSurfaceToList();
    // The pictures on that list.
    static size_t liveSurfaces() { return _surfaceList.size(); }

    // Every textured quad goes to the draw queue (KDrawQueue), which draws it later with the
    // quads around it. This draws the queue now; whoever draws or reads pixels with OpenGL
    // behind the pictures' back calls it first (and forgetGLState after). Quads queued with
    // blitBatchedFxF wait for endBatching.
    static void flushQueue() { _queue.flush(); }
    // The window's colour clear, which waits in the queue (KDrawQueue::clearWindow).
    static void clearWindow(int width, int height) { _queue.clearWindow(width, height); }
    // The queue's counters since the program started (for tests and benches): KDrawQueue.
    static long batchDraws() { return _queue.batchDraws(); }
    static long drawCalls() { return _queue.drawCalls(); }
    static long unblendedQuads() { return _queue.unblendedQuads(); }
    static long copiedQuads() { return _queue.copiedQuads(); }
    static long droppedClears() { return _queue.droppedClears(); }
    // Pictures loaded a band of rows at a time (loadInBands) since the program started (for
    // tests).
    static long bandLoads() { return _bandLoads; }
    // The framebuffer object of a render target; 0 for other pictures.
    unsigned getFramebuffer() const { return _framebuffer; }

    // The window hands over the game area's size once its context is current; this turns on
    // 2D texturing and flat shading and forgets any texture bound in an earlier context.
    static void setScreenSize(short width, short height, short depth, KWindow* window);
    // Empties every live picture (the window calls this while its context still exists).
    static void freeAll();
    // Makes textures, for up to budgetMs, of the pictures the load pool has decoded ahead, in
    // the order they were asked for. A later loadPicture of one of their paths with the game's
    // arguments (hiQuality, hasAlpha, no splice, step 0, no colour key) takes its texture
    // instead of reading the file, or fails with its log line when it could not be read: the
    // result is the same as reading it there. A picture read for a load on demand is kept as
    // that load keeps it (its file's bytes, no texture), for that load to take.
    static void uploadAhead(uint32_t budgetMs);
    // Deletes the textures made ahead that no picture took.
    static void dropUploadsAhead();
    // The bytes of every live picture's textures (four a texel, two for luminance and alpha):
    // what the OpenGL driver holds for them (the memory bench's breakdown).
    static size_t textureBytes();
    // The driver keeps a texture in the heap, where its memory stays resident as a hole when it
    // is freed, until something of its size comes again. When a picture freed textures of
    // kHoleBytes or more, this (at the end of a frame, the frame finished: the driver has let
    // go of them by then) gives the heap's free pages back (KPlatformMemory::trimFreeHeap).
    static constexpr size_t kHoleBytes = size_t(1) << 20;
    static void giveBackFreedTextures();
    // For whoever changed OpenGL state behind the pictures' back (the window's gamma overlay,
    // the 3D mesh): the cached texturing, bound texture, blending and colour are read or set
    // again.
    static void forgetGLState() { _queue.forgetState(); }

    // The texture's size in texels (512 x 512 for spliced pictures), on which coordinates are
    // taken, and its target. The texture may hold less (storedWidth, storedHeight): sampled
    // with its edges clamped, it gives the same texels.
    float getTextureWidth() const { return _textureWidth; }
    float getTextureHeight() const { return _textureHeight; }
    long storedWidth() const { return _storedWidth > 0 ? _storedWidth : long(_textureWidth); }
    long storedHeight() const { return _storedHeight > 0 ? _storedHeight : long(_textureHeight); }
    unsigned getTextureTarget() const { return _textureTarget; }
    // The texture of an unspliced picture; all bits set when there is none.
    unsigned getTextureName() const { return _textureName; }

private:
    static constexpr int kMaxTextures = 8;
    static constexpr int kMaxPieces = 16;
    static constexpr unsigned kNoTexture = KDrawQueue::kNoTexture;

    // What uploadAhead made for path, or the failure of reading it: true when there was one
    // the load takes (loaded: whether it loaded). A texture for a load that makes one, a kept
    // file for a load on demand with the same arguments; what does not fit the load is dropped
    // and false returned (the load reads the file).
    bool takeUploadedAhead(const char* path, bool& loaded, bool onDemand, bool hiQuality,
                           bool hasAlpha);
    // A load on demand (setTextureOnDemand): the file read, decoded and checked as a whole load
    // does it, with the same log line when it fails, then kept (keepFile).
    bool loadOnDemand(const char* path, bool hiQuality, bool hasAlpha);
    // A decoded picture converted as for its texture (size, extent, opaque texels), then its
    // pixels let go and the bytes of its file kept, to make the texture from when drawn.
    bool keepFile(KDecodedPicture& pic, std::vector<unsigned char>& bytes, const char* path,
                  bool hiQuality, bool hasAlpha);
    // A picture loaded on demand without its texture makes it from its file's bytes. True when
    // the picture has its texture, or is not such a picture; every draw asks first, and draws
    // nothing on false (no memory for it).
    bool textureReady();
    // Steps 0, 1 and 2 of a load around a decoding function.
    bool loadInSteps(long step, bool hiQuality, bool hasAlpha, const std::function<bool()>& decode);
    bool decodeFile(const char* path, bool hasAlpha, bool splice, KGraphicSplice* pieces);
    // A whole load (step 0) of an unspliced PNG picture that KPngRows takes, with no colour key
    // and no load pool running, goes into a texture of the picture's own size a band of rows at
    // a time: the decoded picture is never whole beside its texture. The pixels are those of
    // the whole decode. False when the load is not one for it, or the file turns out damaged:
    // the whole decode then loads it (and logs what it finds).
    bool loadInBands(const char* path, bool hiQuality, bool hasAlpha);
    // The rows into the texture a band at a time through the window (a band and a row on each
    // side), marking the opaque mask; opaque: every pixel was. False when a row does not read.
    bool uploadBands(KPngRows& rows, KDecodedPicture& window, bool hasAlpha, bool& opaque);
    bool decodeWithMask(const char* path, const char* maskPath, bool hasAlpha, bool splice,
                        KGraphicSplice* pieces);
    // Fills the texture buffers from a decoded picture, unspliced when list is null. An
    // unspliced picture's own pixels become its buffer: the picture is left empty.
    bool convertDecoded(KDecodedPicture& pic, bool hasAlpha, const KGraphicSplice* list);
    void convertWhole(KDecodedPicture& pic, bool hasAlpha);
    // False for a list that names no texture.
    bool convertSpliced(const KDecodedPicture& pic, bool hasAlpha, const KGraphicSplice* list);
    bool upload(bool hiQuality, bool hasAlpha);
    // The texture of an array picture (its size chosen, its target on) made from the array:
    // padded where the texture is larger, in luminance and alpha where the array is grey. False
    // when no memory can be had for the pad.
    bool uploadArray(const uint32_t* pixels, bool hiQuality);
    // A new texture on the picture's target, bound and recorded, of the size it holds
    // (storedWidth x storedHeight); source rows of sourceFormat texels, rowTexels long (0: as
    // long as the texture's).
    void uploadTexture(unsigned& name, const void* pixels, int internalFormat,
                       unsigned sourceFormat, long rowTexels = 0);
    // For the texture of a w x h picture as large as its texture, from its texels (rows of w):
    // it is to hold no more of them than clamping to its edges repeats into the picture
    // (KClampedExtent): a rectangle texture any size, a two-dimensional one (coordinates taken
    // on its size) a power of two on each side, and only while it does not repeat.
    void keepClampedExtent(const unsigned char* rgba, long w, long h);
    // The texture holds less than the picture (keepClampedExtent cut it).
    bool holdsLess() const {
        return _textureName != kNoTexture && _textureCount == 0 &&
               (storedWidth() < long(_pictureWidth) || storedHeight() < long(_pictureHeight));
    }
    // A two-dimensional texture that holds less made whole again, the picture's size, from what
    // it holds: for repeating. False when no memory can be had for it.
    bool holdWhole();
    // The bytes of the picture's textures (four a texel, two for luminance and alpha).
    size_t heldBytes() const;
    void setWrap(bool repeat) const;
    void chooseTextureSize(long width, long height, bool rectangleAllowed);
    void deleteTexture(unsigned& name);
    void setFilters() const;
    // The flag and the filters of every texture of the picture, set whatever they were.
    void applyTextureQuality(bool linear);

    void bindTexture(unsigned name) const;
    void bindSplicedTexture(unsigned name) const;
    void applyBlitColor(float alpha) const;
    void blendOn() const;
    // Queues a quad of this picture's bound texture.
    void queuePictureQuad(const float xy[8], const float st[8]) const;
    // The bound texture of the target keeps 8 bits or more for each colour channel.
    static bool eightBitColour(unsigned target);
    // Where a blit's corners land: (a x + b y + tx, c x + d y + ty). The translate, turn and
    // zoom of a blit are applied here rather than on the matrix stack, so that the driver sees
    // no state change between consecutive blits and can draw them as one batch.
    struct Placement {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        // Moved to (x, y), turned counter-clockwise by angle degrees, scaled by zoom.
        static Placement about(float x, float y, float angle, float zoom);
        // Where (x, y) lands, into out[0] and out[1].
        void place(float x, float y, float* out) const;
    };

    // One textured quad of size w x h from the source rectangle, its top-left corner at (x, y),
    // the texture already bound, queued in the current colour.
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
    // Texturing off and the bind cache cleared, the queue drawn first.
    static void untextured();
    // Fills the game area as an opaque rectangle of this colour that covers it would, by a
    // clear of the area, and true; false (nothing done) unless the rectangle covers the whole
    // area in the plain view, on the window, in a colour whose components are 0 or 1.
    static bool clearAsRect(float x1, float y1, float x2, float y2, float r, float g, float b);
    // Textures can be made and deleted only while a context is current.
    static bool haveContext();

    // Batching: room for one more quad, and one queued vertex at game pixel (x, y).
    void makeBatchRoom();
    void queueVertex(float x, float y, float s, float t, const float colour[4]) const;
    // One triangle with homogeneous corners; light null for the unlit form.
    void perspectiveTriangle(const float st[6], const float xyzw[12], const float* light);

    // Render targets and grabs.
    void releaseFramebuffer();
    bool grab(bool front);
    // The view drawing had before beginRenderToTarget; endRenderToTarget gives it back.
    struct SavedView {
        int viewport[4] = {};
        float projection[16] = {};
        float modelview[16] = {};
    };

    unsigned _textureName = kNoTexture;
    int _textureCount = 0;
    // Loads make the texture on the first draw (setTextureOnDemand).
    bool _textureOnDemand = false;
    // The picture's file as a load on demand kept it, and how it was loaded; null for others.
    struct KeptFile {
        std::vector<unsigned char> bytes;
        std::string path; // its file's, whose extension chose the decoder
        bool hiQuality = true;
        bool hasAlpha = true;
    };
    std::unique_ptr<KeptFile> _keptFile;
    // The picture a file is decoded into; empty outside a load. A new value, so that the memory
    // goes back at once.
    KDecodedPicture _decodeSurface;
    void releaseDecodeSurface() { _decodeSurface = KDecodedPicture(); }
    unsigned _splicedTextures[kMaxTextures];
    // Texture-sized RGBA buffers that live from decoding to upload.
    KPixelBuffer _pixelBuffers[kMaxTextures];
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
    // The texels the texture holds, from its top-left corner, where it leaves out a right or
    // bottom margin that clamping repeats (KClampedExtent); 0: the texture's whole size. The
    // texture's size above stays what coordinates are taken on.
    long _storedWidth = 0;
    long _storedHeight = 0;
    bool _linearFiltering = false;
    // Every texel of the (unspliced, unpadded) texture is opaque.
    bool _opaque = false;
    // Which texels of an unspliced file picture are opaque; empty for other pictures.
    KOpaqueMask _opaqueMask;
    // The texture holds luminance and alpha: the array it was made from is grey.
    bool _greyTexture = false;
    // Render targets.
    bool _isRenderTarget = false;
    unsigned _framebuffer = 0;
    bool _clearPending = false;
    std::unique_ptr<SavedView> _viewBefore;
    // The caller's array of the last makePictureFromArray, for pollArray, until forgetArray; not
    // owned.
    uint32_t* _pixelArray = nullptr;
    bool _arrayHiQuality = false;

    static short screenWidth;
    static short screenHeight;
    static short actualScreenHeight;
    static std::vector<KGraphicGL*>& _surfaceList;
    // Textures made ahead by path (null with the failure of a file that was not read).
    struct Ahead {
        KPictureRead result;
        std::unique_ptr<KGraphicGL> picture;
    };
    static std::map<std::string, Ahead>& _uploadedAhead;
    static KGraphicGL* _lpCurRenderTarget;
    // The draw queue every picture draws through, with the OpenGL state it caches (the texture
    // last bound, _oldBindedText, among it). Never destroyed, as the list above.
    static KDrawQueue& _queue;
    static long _bandLoads;
    // A picture freed textures of kHoleBytes or more since the last giveBackFreedTextures.
    static bool _holesLeft;
};
