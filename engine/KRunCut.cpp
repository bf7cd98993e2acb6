/*
 * Rewrites the queued runs into new arrays when culling or splitting changes them. cut first works
 * out each quad's visible rectangles (_left), from KCoverCull or as its whole bounds, and decides
 * for each run whether to split; only if something changes does it rebuild, sending each run
 * through cutWhole or cutApart, which emit geometry through leftOf, piece and corner. Each quad is
 * read as 12 position, 16 colour and 8 texture floats (four vertices of 3, 4 and 2). _cull and
 * _queued refer to the caller's data and are read only during cut.
 */
#include "KRunCut.h"

#include <algorithm>

namespace {

// An opaque inside worth drawing apart from the rest of its quad.
bool largeCover(const KCullQuad& q) {
    // 1024 pixels, such as a 32 by 32 square.
    constexpr long kLeast = 1024;
    return q.cover.area() >= kLeast;
}

bool overlap(const KCullRect& a, const KCullRect& b) {
    // Strict comparisons: rectangles that only share an edge, one's x2 equal to the other's x1, do
    // not overlap.
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

} // namespace

bool KRunCut::cut(const std::vector<KQueuedRun>& runs, const std::vector<KCullQuad>& cull,
                  const KQuadArrays& queued, const KPixelGrid& grid, bool covers, bool insides) {
    _cull = &cull;
    _queued = queued;
    bool changed = false;
    if (covers) {
        _left = KCoverCull::visible(cull);
        // The scan stops at the first quad whose visible part is no longer its single whole
        // bounds.
        for (size_t q = 0; q < _left.size() && !changed; ++q)
            changed = !(_left[q].size() == 1 && _left[q][0] == cull[q].bounds);
    } else {
        // Without cover culling each quad stays whole, so only a split can change anything.
        _left.resize(cull.size());
        for (size_t q = 0; q < cull.size(); ++q)
            _left[q].assign(1, cull[q].bounds);
    }
    std::vector<char> split(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        split[r] = insides && splits(runs[r], grid);
        changed = changed || split[r];
    }
    if (!changed)
        return false;
    _vertices.clear();
    _colours.clear();
    _texCoords.clear();
    _runs.clear();
    _queuedRun.clear();
    _hidden = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const KQueuedRun& run = runs[r];
        // Vertex indices divided by four give quad indices: first 8 with count 12 covers quads 2,
        // 3 and 4.
        for (int q = run.first / 4; q < (run.first + run.count) / 4; ++q) {
            // Pixels hidden are the bounds' area less the area of the pieces left.
            _hidden += cull[size_t(q)].bounds.area();
            for (const KCullRect& p : _left[size_t(q)])
                _hidden -= p.area();
        }
        if (split[r])
            cutApart(run);
        else
            cutWhole(run, int(r));
    }
    return true;
}

// Its quads must not overlap one another, and must draw the same in pieces: cut texel for pixel
// with nearest sampling, or all sampled on texel centres inside the viewport (drawn nearest
// then).
bool KRunCut::splits(const KQueuedRun& run, const KPixelGrid& grid) const {
    constexpr int kMostQuads = 64;
    const int first = run.first / 4, count = run.count / 4;
    // Only runs known to blend (1), not already painting over, with 1 to 64 quads.
    if (run.blendOn != 1 || run.opaque || (run.onTexelCentres && run.opaqueOnCentres) ||
        count == 0 || count > kMostQuads)
        return false;
    // Quads of such a run may be cut even when their cull entry is not cuttable.
    const bool nearest =
        run.onTexelCentres && grid.inside(_queued.vertices + run.first * 3, run.count);
    const std::vector<KCullQuad>& cull = *_cull;
    bool any = false;
    for (int q = first; q < first + count; ++q) {
        const KCullQuad& quad = cull[size_t(q)];
        if (!quad.cuttable && !nearest)
            return false;
        any = any || largeCover(quad);
        // Pairwise, so at most 64 × 63 / 2 = 2016 comparisons for a run.
        for (int other = first; other < q; ++other)
            if (overlap(quad.bounds, cull[size_t(other)].bounds))
                return false;
    }
    return any;
}

void KRunCut::cutWhole(const KQueuedRun& run, int index) {
    KQueuedRun whole = run;
    // A vertex index: three position floats each.
    whole.first = int(_vertices.size() / 3);
    for (int q = run.first / 4; q < (run.first + run.count) / 4; ++q)
        leftOf(q, nullptr, nullptr);
    // Zero when every quad of the run is hidden.
    whole.count = int(_vertices.size() / 3) - whole.first;
    _runs.push_back(whole);
    _queuedRun.push_back(index);
}

// The opaque insides unblended, then the rest blended: the quads do not overlap, so the order
// between them does not matter.
void KRunCut::cutApart(const KQueuedRun& run) {
    const std::vector<KCullQuad>& cull = *_cull;
    const int firstQuad = run.first / 4, lastQuad = (run.first + run.count) / 4;
    KQueuedRun inside = run, rest = run;
    // Marked opaque so the inside run is drawn without blending.
    inside.opaque = true;
    inside.inside = true;
    inside.first = int(_vertices.size() / 3);
    for (int q = firstQuad; q < lastQuad; ++q)
        if (largeCover(cull[size_t(q)]))
            leftOf(q, &cull[size_t(q)].cover, nullptr);
    inside.count = int(_vertices.size() / 3) - inside.first;
    rest.first = int(_vertices.size() / 3);
    for (int q = firstQuad; q < lastQuad; ++q)
        if (largeCover(cull[size_t(q)]))
            leftOf(q, nullptr, &cull[size_t(q)].cover);
        else
            leftOf(q, nullptr, nullptr);
    rest.count = int(_vertices.size() / 3) - rest.first;
    _runs.push_back(inside);
    _queuedRun.push_back(-1);
    _runs.push_back(rest);
    _queuedRun.push_back(-1);
}

void KRunCut::leftOf(int q, const KCullRect* inside, const KCullRect* outside) {
    const std::vector<KCullRect>& pieces = _left[size_t(q)];
    // A quad that is fully visible and unclipped is copied as queued, keeping its exact
    // coordinates.
    if (!inside && !outside && pieces.size() == 1 && pieces[0] == (*_cull)[size_t(q)].bounds) {
        const float* xy = _queued.vertices + q * 12;
        const float* colour = _queued.colours + q * 16;
        const float* st = _queued.texCoords + q * 8;
        _vertices.insert(_vertices.end(), xy, xy + 12);
        _colours.insert(_colours.end(), colour, colour + 16);
        _texCoords.insert(_texCoords.end(), st, st + 8);
        return;
    }
    for (const KCullRect& p : pieces) {
        if (inside) {
            // The piece clipped to the inside; an empty intersection emits nothing.
            const KCullRect in{std::max(p.x1, inside->x1), std::max(p.y1, inside->y1),
                               std::min(p.x2, inside->x2), std::min(p.y2, inside->y2)};
            if (!in.empty())
                piece(q, in);
        } else if (outside) {
            for (const KCullRect& out : KCoverCull::subtract(p, {*outside}))
                piece(q, out);
        } else {
            piece(q, p);
        }
    }
}

void KRunCut::piece(int q, const KCullRect& p) {
    const float* xy = _queued.vertices + q * 12;
    // The four vertices' x and y, skipping z.
    const float corners[8] = {xy[0], xy[1], xy[3], xy[4], xy[6], xy[7], xy[9], xy[10]};
    const float* st = _queued.texCoords + q * 8;
    const float* colour = _queued.colours + q * 16;
    // Upright corners in the order of a blit: top left, bottom left, bottom right, top right,
    // whichever way the quad's own go.
    const float x1 = float(p.x1), x2 = float(p.x2);
    const float y1 = float(p.y1), y2 = float(p.y2);
    // Ordered like the quad: if vertex 0 has a smaller y than vertex 1, the piece's corners start
    // on its y1 edge, else on y2.
    const float ys[2] = {corners[1] < corners[3] ? y1 : y2, corners[1] < corners[3] ? y2 : y1};
    const float xs[2] = {corners[0] < corners[6] ? x1 : x2, corners[0] < corners[6] ? x2 : x1};
    corner(corners, st, colour, xs[0], ys[0]);
    corner(corners, st, colour, xs[0], ys[1]);
    corner(corners, st, colour, xs[1], ys[1]);
    corner(corners, st, colour, xs[1], ys[0]);
}

// One corner of a piece of an upright quad: its texture coordinates follow the quad's.
void KRunCut::corner(const float* xy, const float* st, const float* colour, float x, float y) {
    const float dx = xy[6] - xy[0], dy = xy[3] - xy[1];
    // Linear across the quad's extent: x from 10 to 30 with s from 0 to 20 gives s 5 at x 15.
    const float s = st[0] + (x - xy[0]) * (st[6] - st[0]) / dx;
    const float t = st[1] + (y - xy[1]) * (st[3] - st[1]) / dy;
    _vertices.insert(_vertices.end(), {x, y, 0});
    _texCoords.insert(_texCoords.end(), {s, t});
    // Every corner takes the colour of the quad's first vertex.
    _colours.insert(_colours.end(), colour, colour + 4);
}
