#include "KQuadCopy.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis of the quad: its two window edges and the texels at them.
struct Axis {
    int windowLow = 0, windowHigh = 0;
    int texelAtLow = 0, texelAtHigh = 0;
};

bool whole(float v) {
    return std::fabs(v) < 1e7f && std::floor(v) == v;
}

// The axis (0 x, 1 y) of the four corners, when every corner at one window edge reads the same
// texel and the texels run one per pixel, either way.
bool axisOf(const float window[8], const float texel[8], int axis, Axis& out) {
    out.windowLow = out.windowHigh = int(window[axis]);
    for (int i = 1; i < 4; ++i) {
        const int w = int(window[i * 2 + axis]);
        out.windowLow = w < out.windowLow ? w : out.windowLow;
        out.windowHigh = w > out.windowHigh ? w : out.windowHigh;
    }
    bool low = false, high = false;
    for (int i = 0; i < 4; ++i) {
        const int w = int(window[i * 2 + axis]), t = int(texel[i * 2 + axis]);
        if (w != out.windowLow && w != out.windowHigh)
            return false;
        int& at = w == out.windowLow ? out.texelAtLow : out.texelAtHigh;
        bool& seen = w == out.windowLow ? low : high;
        if (seen && at != t)
            return false;
        at = t;
        seen = true;
    }
    const int pixels = out.windowHigh - out.windowLow;
    const int texels = out.texelAtHigh - out.texelAtLow;
    return pixels > 0 && (texels == pixels || texels == -pixels);
}

// A piece of an axis: texels [first, last) of the source shown on window pixels [at0, at1)
// (at0 past at1 when mirrored).
struct Piece {
    int first, last, at0, at1;
};

// The axis's pieces: the texels the texture holds copied one for one, those past its edge the
// edge texel stretched over their pixels.
int piecesOf(const Axis& a, int held, Piece out[2]) {
    const bool mirrored = a.texelAtHigh < a.texelAtLow;
    const int low = mirrored ? a.texelAtHigh : a.texelAtLow;
    const int high = mirrored ? a.texelAtLow : a.texelAtHigh;
    // Window pixels of texels [from, to).
    auto place = [&](int from, int to, Piece& p) {
        p.at0 = mirrored ? a.windowHigh - (from - low) : a.windowLow + (from - low);
        p.at1 = mirrored ? a.windowHigh - (to - low) : a.windowLow + (to - low);
    };
    int count = 0;
    if (low < held) {
        Piece& p = out[count++];
        p.first = low;
        p.last = high < held ? high : held;
        place(p.first, p.last, p);
    }
    if (high > held) {
        Piece& p = out[count++];
        place(low > held ? low : held, high, p);
        p.first = held - 1;
        p.last = held;
    }
    return count;
}

} // namespace

bool KQuadCopy::copies(const float window[8], const float texel[8], int heldWidth, int heldHeight,
                       std::vector<KCopyRect>& out) {
    out.clear();
    if (heldWidth <= 0 || heldHeight <= 0)
        return false;
    for (int i = 0; i < 8; ++i)
        if (!whole(window[i]) || !whole(texel[i]))
            return false;
    // The corners go round the rectangle: each differs from the next on one axis only (two
    // triangles of a quad whose corners cross would cover something else).
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        const bool sameX = window[i * 2] == window[next * 2];
        const bool sameY = window[i * 2 + 1] == window[next * 2 + 1];
        if (sameX == sameY)
            return false;
    }
    Axis x, y;
    if (!axisOf(window, texel, 0, x) || !axisOf(window, texel, 1, y))
        return false;
    if (x.texelAtLow < 0 || x.texelAtHigh < 0 || y.texelAtLow < 0 || y.texelAtHigh < 0)
        return false;
    Piece across[2], down[2];
    const int columns = piecesOf(x, heldWidth, across);
    const int rows = piecesOf(y, heldHeight, down);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.push_back({across[c].first, down[r].first, across[c].last, down[r].last,
                           across[c].at0, down[r].at0, across[c].at1, down[r].at1});
    return true;
}

// Each cell between the destinations' edges (and the area's) is inside one destination.
bool KQuadCopy::cover(const std::vector<KCopyRect>& copies, int width, int height) {
    if (width <= 0 || height <= 0)
        return true;
    std::vector<int> xs{0, width}, ys{0, height};
    for (const KCopyRect& c : copies) {
        xs.insert(xs.end(), {std::clamp(c.dx0, 0, width), std::clamp(c.dx1, 0, width)});
        ys.insert(ys.end(), {std::clamp(c.dy0, 0, height), std::clamp(c.dy1, 0, height)});
    }
    for (std::vector<int>* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const bool inside = std::any_of(copies.begin(), copies.end(), [&](const KCopyRect& c) {
                return std::min(c.dx0, c.dx1) <= xs[i] && xs[i + 1] <= std::max(c.dx0, c.dx1) &&
                       std::min(c.dy0, c.dy1) <= ys[j] && ys[j + 1] <= std::max(c.dy0, c.dy1);
            });
            if (!inside)
                return false;
        }
    return true;
}
