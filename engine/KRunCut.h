#pragma once
// The draw queue's runs as a flush draws them on the pixel grid. What later quads certainly
// cover is left out (KCoverCull): a quad hidden whole goes, an upright one sampled texel for
// texel becomes the rectangles of it left visible. A blended run whose quads each paint a large
// rectangle inside them whatever lies below becomes two: those insides, drawn without blending
// (sparing the rasteriser a read of every pixel there), then the rest of the quads. Pure: no
// OpenGL, the same pixels as the runs drawn as queued.

#include "KCoverCull.h"
#include "KPixelGrid.h"

#include <vector>

// A run of queued quads that a change of texture, blending or texture target closed: it waits,
// with the state it is drawn in, for the queue to be drawn.
struct KQueuedRun {
    int first = 0; // its vertices, four a quad
    int count = 0;
    unsigned target = 0;
    unsigned texture = 0;
    unsigned filter = 0;
    unsigned blendOn = 0; // 0, 1, or unknown
    unsigned source = 0;
    unsigned destination = 0;
    bool opaque = false;          // paints over the screen however it is sampled
    bool opaqueOnCentres = false; // the same when sampled on texel centres
    bool onTexelCentres = false;
    bool white = false;
    bool inside = false; // the opaque insides of a blended run's quads
};

// Quads as the queue holds them: per vertex x, y, z; r, g, b, a; s, t.
struct KQuadArrays {
    const float* vertices = nullptr;
    const float* colours = nullptr;
    const float* texCoords = nullptr;
};

class KRunCut {
public:
    // Cuts the runs, cull[q] telling where queued quad q lies and what it hides. False when
    // nothing changes: the runs are drawn as queued. Else runs(), queuedRun() and arrays() hold
    // what to draw in their place, and hiddenPixels() the pixels left out.
    // covers: leave out what later covers hide; insides: split blended runs.
    bool cut(const std::vector<KQueuedRun>& runs, const std::vector<KCullQuad>& cull,
             const KQuadArrays& queued, const KPixelGrid& grid, bool covers = true,
             bool insides = true);
    const std::vector<KQueuedRun>& runs() const { return _runs; }
    // For each run, the index of the queued run it draws whole, or -1 for a part of one.
    const std::vector<int>& queuedRun() const { return _queuedRun; }
    KQuadArrays arrays() const { return {_vertices.data(), _colours.data(), _texCoords.data()}; }
    long hiddenPixels() const { return _hidden; }

private:
    // A blended run that goes as its quads' opaque insides and the rest.
    bool splits(const KQueuedRun& run, const KPixelGrid& grid) const;
    void cutWhole(const KQueuedRun& run, int index);
    void cutApart(const KQueuedRun& run);
    // What is left of quad q: all of it, or only what lies inside (its opaque inside) or
    // outside a rectangle.
    void leftOf(int q, const KCullRect* inside, const KCullRect* outside);
    // Quad q's rectangle of pixels as a quad of its own, its texels following.
    void piece(int q, const KCullRect& p);
    void corner(const float* xy, const float* st, const float* colour, float x, float y);

    const std::vector<KCullQuad>* _cull = nullptr;
    KQuadArrays _queued;
    std::vector<std::vector<KCullRect>> _left;
    std::vector<KQueuedRun> _runs;
    std::vector<int> _queuedRun;
    std::vector<float> _vertices;
    std::vector<float> _colours;
    std::vector<float> _texCoords;
    long _hidden = 0;
};
