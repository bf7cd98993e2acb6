#pragma once
// Quads hidden by the quads drawn after them. A frame's quads are drawn in order; a later quad
// that paints a rectangle whatever lies below it (opaque texels, or blending that ignores the
// screen) makes every earlier pixel there invisible. KCoverCull finds, for each quad, what is
// left of it once those rectangles are taken away: nothing (it need not be drawn), all of it,
// or, for a quad that may be cut, the rectangles to draw instead. Only pixels certainly covered
// are taken: the frame drawn from the result is the same to the pixel.
//
// Rectangles are on the pixel grid, half open: [x1, x2) x [y1, y2).

#include <cstddef>
#include <vector>

struct KCullRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long area() const { return empty() ? 0 : long(x2 - x1) * long(y2 - y1); }
    bool contains(const KCullRect& r) const {
        return x1 <= r.x1 && y1 <= r.y1 && r.x2 <= x2 && r.y2 <= y2;
    }
    bool operator==(const KCullRect&) const = default;
};

struct KCullQuad {
    // Every pixel the quad can touch lies inside.
    KCullRect bounds;
    // The quad's pixels are exactly bounds, and any rectangle of it drawn alone draws the same
    // pixels as the whole does there.
    bool cuttable = false;
    // The pixels it paints whatever lies below; empty when none.
    KCullRect cover;
};

class KCoverCull {
public:
    // For each quad, what is left to draw: empty when later covers hide it whole, {bounds}
    // when it is drawn as it is, else the rectangles (inside bounds, not overlapping) of a
    // cuttable quad that stay visible. Covers smaller than minCover pixels cut nothing (they
    // still hide quads whole); a quad is cut by at most maxCuts covers, the largest.
    static std::vector<std::vector<KCullRect>> visible(const std::vector<KCullQuad>& quads,
                                                       long minCover = 1024, size_t maxCuts = 32);
    // The rectangles of whole minus the union of holes, row bands merged downwards.
    static std::vector<KCullRect> subtract(const KCullRect& whole,
                                           const std::vector<KCullRect>& holes);
};
