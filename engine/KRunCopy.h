#pragma once
// A large run drawn texel for pixel, unblended and untinted, copied onto the window from its
// texture as framebuffer blits (KQuadCopy works out the rectangles) where the context can: a
// software rasteriser then copies rows of texels instead of shading each pixel. The run is
// copied as it was queued, whatever later quads hide. Only a run of at least a quarter of the
// viewport: a copy waits for what was drawn before it, which a small one does not repay.

#include "KPixelGrid.h"
#include "KQuadCopy.h"
#include "KQueuedRun.h"

#include <vector>

class KRunCopy {
public:
    // Works out the copies of the run, its quads in the queue's arrays: true when it is such a
    // run and the context can copy it. Nothing is drawn yet.
    bool plan(const KPixelGrid& grid, const KQueuedRun& run, const KQuadArrays& queued);
    // The planned copies together cover every pixel of the window's [0, width) x [0, height).
    bool covers(int width, int height) const { return KQuadCopy::cover(_copies, width, height); }
    // Makes the planned copies: false, with nothing drawn, when the context cannot after all.
    bool copy();

private:
    // The run is one to copy: true with its quads' window corners.
    bool worthCopying(const KPixelGrid& grid, const KQueuedRun& run, const float* vertices);
    // The copies of quads of one rectangle texture as KQuadCopy works them out, when every one
    // is such a quad: corners as window positions (_window) and as texels.
    bool planQuads(unsigned target, unsigned texture, const float* texCoords, int quads);

    std::vector<float> _window; // the window corners of the run, x, y pairs
    std::vector<KCopyRect> _copies, _one;
    unsigned _target = 0, _texture = 0;
};
