#pragma once
// The draw queue every picture draws through. Each textured quad is queued; a run of quads
// sharing texture, blending and texture target is drawn with one glDrawArrays. A change of that
// state closes the open run, which waits with its state; the queue's runs are drawn, in order,
// at flush: when something else draws or reads pixels (a primitive, a read-back, a grab, a
// render-target switch, a change of a queued texture, the window's own drawing, the end of the
// frame), when the queue is full, or when a large run opening it is closed (a head start). The
// window's clear waits likewise, and is left out when the first run is copied over all of it.
//
// What may change how a flush draws, and only where the pixels stay the same to the byte: on the
// pixel grid, runs drawn alike are joined where no quad between them touches their pixels
// (KRunMerge); a large run drawn texel for pixel is copied onto the window (KRunCopy); a run
// sampled on texel centres is sampled nearest, shaded smooth and, when white, takes its texels
// as they are; blending that cannot change a pixel is left off. Which of the choices a flush
// makes depends on the rasteriser's threads (KDrawChoices).
//
// The queue keeps the OpenGL state the pictures bind, blend and colour through (the cache:
// a state set again costs nothing), since a change of it closes the open run. One queue serves
// every picture; the pictures (KGraphicGL) own it. Main thread only.

#include "KGLBlitProgram.h"
#include "KPixelGrid.h"
#include "KQueuedRun.h"
#include "KRunCopy.h"
#include "KRunMerge.h"

#include <optional>
#include <utility>
#include <vector>

// What a flush does beyond drawing the runs as queued, chosen for the rasteriser's threads. Each
// spares the rasteriser work at a cost on the calling thread, which no other thread shares: what
// pays on two threads may not on eight, where that work is spread thin. Measured on llvmpipe
// with the game frame (bench/frame_bench) from 0 to 8 threads.
struct KDrawChoices {
    // Large runs drawn texel for pixel copied onto the window (KRunCopy). A copy is made by the
    // calling thread alone, after waiting for what was drawn before it (nothing, for a
    // background copied over the whole window: the frame's clear is then left out), sparing the
    // rasteriser the work of drawing it (a background: about 2 ms of its threads' time): it
    // pays up to kCopyThreads threads.
    bool copies = true;
    // Runs drawn alike joined across the runs between them where no quad of those touches a
    // pixel of theirs (KRunMerge): fewer draws, each of which costs the calling thread the
    // rasteriser's set-up (llvmpipe stores its whole state, some 33 KB, at each change of
    // texture), for a look at the quads' bounds. It paid on every count measured.
    bool joins = true;
    // A large run opening the queue (a background) drawn as soon as the next run begins, the
    // rasteriser set going on it while the calling thread queues the rest of the frame: one more
    // start of the rasteriser's threads a frame, repaid wherever the background is drawn rather
    // than copied (a tenth of the game frame on eight threads).
    bool headStart = false;

    static constexpr int kCopyThreads = 4;
    static KDrawChoices forThreads(int threads);
    bool operator==(const KDrawChoices&) const = default;
};

class KDrawQueue {
public:
    static constexpr int kBatchVertices = 24000;
    static constexpr unsigned kNoTexture = 0xFFFFFFFFu;
    // A state not known (after forgetState).
    static constexpr unsigned kUnknown = 0xFFFFFFFEu;

    KDrawQueue() = default;
    KDrawQueue(const KDrawQueue&) = delete;
    KDrawQueue& operator=(const KDrawQueue&) = delete;

    // A new context: what was queued in the old one is dropped, its client arrays are off in
    // this one and the cached state is forgotten. A clear waiting is made in this one.
    void newContext();

    // --- The cached OpenGL state ------------------------------------------------------------
    // The texture target on (0: none) and name bound; true when the name was bound here.
    bool useTexture(unsigned target, unsigned name);
    // One texture target on, the other off; switched only when it changes.
    void useTarget(unsigned target);
    // OpenGL's texturing on the target alone (0: none), the cache left as it is.
    static void enableTarget(unsigned target);
    void useBlend(bool on, unsigned source = 0, unsigned destination = 0);
    // The current colour; it travels with each queued quad, so changing it flushes nothing.
    void useColour(float r, float g, float b, float a);
    const float* currentColour();
    // For whoever changed OpenGL state behind the cache's back: it is read or set again.
    void forgetState();
    void forgetColour() { _colourKnown = false; }
    // A texture bound behind the cache's back (kNoTexture: none known), its filter not known.
    void noteBound(unsigned name) {
        _oldBindedText = name;
        _filterNow = kUnknown;
    }
    // No texture known to be bound (the filter noted stays).
    void forgetBinding() { _oldBindedText = kNoTexture; }
    // A deleted texture: its name may come back for another, never to be trusted as bound.
    void forgetTexture(unsigned name) {
        if (_oldBindedText == name)
            _oldBindedText = kNoTexture;
    }
    // The filter the bound texture was given.
    void noteFilter(unsigned filter) { _filterNow = filter; }
    // Blending on (0, 1 or kUnknown) and its factors.
    unsigned blending() const { return _blendOn; }
    unsigned blendSource() const { return _blendSourceNow; }
    unsigned blendDestination() const { return _blendDestinationNow; }

    // --- The queue ----------------------------------------------------------------------------
    // Queues one textured quad: four corners in the projection (x, y pairs), their texture
    // coordinates (s, t pairs, already on the texture's scale), in the current colour.
    // opaqueTexels: every texel the quad can sample is opaque; opaqueOnCentres: every texel it
    // samples when its pixel centres fall on texel centres is. texelsPerS, texelsPerT: texels
    // per unit of s and t when that product is exact (1 on a rectangle texture, the size of a
    // power-of-two one), else 0.
    void queueQuad(const float xy[8], const float st[8], bool opaqueTexels, bool opaqueOnCentres,
                   float texelsPerS, float texelsPerT);
    // What a flush chooses now: KDrawChoices for KGLCaps::rasteriserThreads, unless overridden.
    static KDrawChoices choices();
    // Tests draw with the choices given (every one, say); nullopt goes back to the threads'.
    static void overrideChoices(std::optional<KDrawChoices> choices);
    // Draws every queued run, in order, each in its own state, and leaves OpenGL as the pictures
    // set it.
    void flush();
    // The window's colour clear, on a drawable of width x height pixels, what is queued drawn
    // first: it waits for the next flush and is made there before the first run, unless that
    // run is copied over every pixel it would clear (the copy then need not wait for it).
    // Whoever changes what a clear does (the clear colour, the scissor, the framebuffer)
    // flushes first.
    void clearWindow(int width, int height);

    // --- Explicitly batched quads -------------------------------------------------------------
    // They wait for the picture's endBatching, which supplies their texture and blending; a
    // quad queued meanwhile is drawn at once, from the room behind them.
    void beginBatch();
    bool batchOpen() const { return _queueExplicit; }
    bool batchFull() const {
        return _queueExplicit && g_nVCount + KVertexLayout::kQuadVertices > kBatchVertices;
    }
    void openBatch() { _queueExplicit = true; }
    void batchVertex(float x, float y, float s, float t, const float colour[4]);
    int queuedVertices() const { return g_nVCount; }
    // Draws the batch in the state the picture set, and empties it; the colour white after.
    void drawBatch();

    // --- Counters since the program started (for tests and benches) --------------------------
    // glDrawArrays calls made by the queue and the batches; those made by the batches alone.
    long drawCalls() const { return _drawCalls; }
    long batchDraws() const { return _batchDraws; }
    // Quads asking for blending drawn without it, since nothing below them shows through.
    long unblendedQuads() const { return _unblendedQuads; }
    // Quads copied onto the window from their textures rather than drawn.
    long copiedQuads() const { return _copiedQuads; }
    long droppedClears() const { return _droppedClears; }

private:
    // The open run waits, closed, with its texture and blending, for the queue to be drawn.
    void closeRun();
    void enableArrays();
    // colour: the blit program's (Smooth or White as OpenGL's shade model is smooth then, the
    // colour being the same at every corner, White only when every corner is white and the
    // texture environment replaces); target: the texture target on for them.
    // The blit program is left bound for the next run of a flush (released at its end).
    void drawQuads(int first, int count, KGLBlitProgram::Colour colour, unsigned target);
    // One run of a flush in its own state; grid: null off the pixel grid.
    void drawRun(const KQueuedRun& run, const KPixelGrid* grid, const KDrawChoices& choices);
    // A run's texture sampled nearest or with the filter its picture gave; smooth or flat
    // shading; texels taken as they are or times the colour: each set only when it changes.
    void sampleNearest(const KQueuedRun& run, bool nearest);
    void shadeSmooth(bool smooth);
    void takeTexels(bool replace);
    // The open run waits no longer when it is large and opens the queue (KDrawChoices).
    void startEarly();
    // Runs drawn alike joined (KRunMerge), the queued quads put in their new order.
    void joinRuns();
    // The run copied onto the window (KRunCopy) when it is one to copy; the clear waiting
    // before it made first, unless the copies cover it.
    bool copyRun(const KQueuedRun& run, const KPixelGrid* grid, const KDrawChoices& choices);
    // The clear waiting, made now.
    void makeClear();
    // The end of a flush's runs: the state put back as the pictures set it.
    void endRuns();
    // Sets the blending a run is drawn in, counting quads drawn without the blending they ask.
    void blendRun(const KQueuedRun& run, bool paintsOver);
    // Vertex v of the queue into its arrays.
    void putVertex(int v, float x, float y, float s, float t, const float colour[4]);
    KQuadArrays arrays() const { return {g_fVertexBuf, g_fColorBuf, g_fTexCoordBuf}; }

    // The queue (KVertexLayout), with room behind it for one quad drawn at once (a blit that
    // comes while explicitly batched quads wait for endBatching).
    static constexpr int kRoom = kBatchVertices + KVertexLayout::kQuadVertices;
    float g_fVertexBuf[kRoom * KVertexLayout::kPositionFloats];
    float g_fColorBuf[kRoom * KVertexLayout::kColourFloats];
    float g_fTexCoordBuf[kRoom * KVertexLayout::kTexCoordFloats];
    int g_nVCount = 0;
    bool g_bArraysEnabled = false;
    // The queued quads came from the explicit batch: the picture supplies their state.
    bool _queueExplicit = false;
    std::vector<KQueuedRun> _runs;
    int _runStart = 0;              // the first vertex of the open run
    std::vector<KGridRect> _bounds; // of every queued quad: the pixels it can touch
    // The open run: blending cannot change any of its pixels (KOpaqueQuad::paintsOver), the
    // same when sampled on texel centres; every quad samples its texture at texel centres,
    // where linear filtering gives the texel itself; every quad is white.
    bool _runOpaque = true;
    bool _runOpaqueOnCentres = true;
    bool _runOnTexelCentres = true;
    bool _runWhite = true;
    KRunMerge _merge;
    // The window's clear waiting for the flush (clearWindow), and the drawable's size.
    bool _clearWaiting = false;
    int _clearWidth = 0, _clearHeight = 0;
    std::vector<float> _moved; // the queue's arrays while joinRuns reorders them
    std::vector<KGridRect> _movedBounds;
    // The state the runs of a flush set: textures (target, name) sampled nearest, smooth
    // shading, texels taken as they are.
    std::vector<std::pair<unsigned, unsigned>> _nearestNow;
    bool _smoothNow = false;
    bool _replaceNow = false;
    KRunCopy _copy;

    // What OpenGL has now.
    unsigned _oldBindedText = kNoTexture;
    unsigned _filterNow = kUnknown;
    unsigned _enabledTarget = kUnknown;
    unsigned _blendOn = kUnknown;
    unsigned _blendSourceNow = 0;
    unsigned _blendDestinationNow = 0;
    bool _colourKnown = false;
    float _colourNow[4] = {1, 1, 1, 1};

    long _drawCalls = 0;
    long _batchDraws = 0;
    long _unblendedQuads = 0;
    long _copiedQuads = 0;
    long _droppedClears = 0;

    static std::optional<KDrawChoices> _choicesOverride;
};
