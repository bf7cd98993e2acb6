#include "KRunMerge.h"

#include <algorithm>

namespace {

// Rectangles compared for one run (a joined run's bounds, or a pair of quads) before it is taken
// to touch what it is compared with: a queue of many small runs costs a bounded look each.
constexpr int kMostLooks = 512;

bool drawnAlike(const KQueuedRun& a, const KQueuedRun& b) {
    return a.target == b.target && a.texture == b.texture && a.filter == b.filter &&
           a.blendOn == b.blendOn && a.source == b.source && a.destination == b.destination &&
           a.opaque == b.opaque && a.opaqueOnCentres == b.opaqueOnCentres &&
           a.onTexelCentres == b.onTexelCentres && a.white == b.white;
}

// The smallest rectangle holding both: an empty one holds no pixel to add.
KGridRect unite(const KGridRect& a, const KGridRect& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

} // namespace

bool KRunMerge::merge(const std::vector<KQueuedRun>& runs, const std::vector<KGridRect>& bounds) {
    _bounds = &bounds;
    _used = 0;
    bool joinedAny = false;
    for (const KQueuedRun& run : runs) {
        if (run.count == 0)
            continue;
        KGridRect around;
        for (int q = run.firstQuad(); q < run.endQuad(); ++q)
            around = unite(around, bounds[size_t(q)]);
        const int at = place(run, around);
        if (at >= 0) {
            join(_joined[size_t(at)], run, around);
            joinedAny = true;
            continue;
        }
        if (_used == _joined.size())
            _joined.emplace_back();
        Joined& fresh = _joined[_used++];
        fresh.run = run;
        fresh.bounds = around;
        fresh.quads.clear();
        join(fresh, run, around);
    }
    if (!joinedAny)
        return false;
    _runs.clear();
    _order.clear();
    for (size_t j = 0; j < _used; ++j) {
        KQueuedRun run = _joined[j].run;
        run.first = int(_order.size()) * KVertexLayout::kQuadVertices;
        run.count = int(_joined[j].quads.size()) * KVertexLayout::kQuadVertices;
        _runs.push_back(run);
        _order.insert(_order.end(), _joined[j].quads.begin(), _joined[j].quads.end());
    }
    return true;
}

// Back from the last joined run: the first drawn alike takes it, unless one it touches comes
// first.
int KRunMerge::place(const KQueuedRun& run, const KGridRect& bounds) const {
    int budget = kMostLooks;
    for (size_t j = _used; j-- > 0;) {
        if (drawnAlike(_joined[j].run, run))
            return int(j);
        if (touches(_joined[j], run, bounds, budget))
            return -1;
    }
    return -1;
}

bool KRunMerge::touches(const Joined& joined, const KQueuedRun& run, const KGridRect& bounds,
                        int& budget) const {
    if (--budget < 0)
        return true;
    if (!joined.bounds.overlaps(bounds))
        return false;
    const std::vector<KGridRect>& quads = *_bounds;
    for (int q = run.firstQuad(); q < run.endQuad(); ++q) {
        const KGridRect& mine = quads[size_t(q)];
        if (!joined.bounds.overlaps(mine))
            continue;
        for (const int other : joined.quads) {
            if (--budget < 0 || quads[size_t(other)].overlaps(mine))
                return true;
        }
    }
    return false;
}

void KRunMerge::join(Joined& joined, const KQueuedRun& run, const KGridRect& bounds) {
    if (!joined.quads.empty())
        joined.bounds = unite(joined.bounds, bounds);
    for (int q = run.firstQuad(); q < run.endQuad(); ++q)
        joined.quads.push_back(q);
}
