#pragma once
// A large run drawn texel for pixel, unblended and untinted, copied onto the window from its
// texture as framebuffer blits (KQuadCopy works out the rectangles) where the context can: a
// software rasteriser then copies rows of texels instead of shading each pixel. The run is
// copied as it was queued, whatever later quads hide. Only a run of at least a quarter of the
// viewport: a copy waits for what was drawn before it, which a small one does not repay.

#include "KPixelGrid.h"
#include "KRunCut.h"

#include <vector>

class KRunCopy {
public:
    // Copies the run, its quads as queued in vertices and texCoords: true when it was copied,
    // false, with nothing drawn, when it is not such a run or the context cannot.
    bool copy(const KPixelGrid& grid, const KQueuedRun& run, const float* vertices,
              const float* texCoords);

private:
    // The run is one to copy: true with its quads' window corners.
    bool worthCopying(const KPixelGrid& grid, const KQueuedRun& run, const float* vertices);
    // Copies quads of one rectangle texture as KQuadCopy works them out, when every one is such
    // a quad: corners as window positions (_window) and as texels. false, with nothing copied,
    // when it cannot.
    bool copyQuads(unsigned target, unsigned texture, const float* texCoords, int quads);

    std::vector<float> _window; // the window corners of the run
};
