#include "KRunMerge.h"

#include <algorithm>

namespace {

// Rectangles compared for one run (a joined run's bounds, or a pair of quads) before it is taken
// to touch what it is compared with: a queue of many small runs costs a bounded look each.
constexpr int kMostLooks = 512;

bool overlap(const KCullRect& a, const KCullRect& b) {
    return a.empty() || b.empty() || (a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2);
}

bool drawnAlike(const KQueuedRun& a, const KQueuedRun& b) {
    return a.target == b.target && a.texture == b.texture && a.filter == b.filter &&
           a.blendOn == b.blendOn && a.source == b.source && a.destination == b.destination &&
           a.opaque == b.opaque && a.opaqueOnCentres == b.opaqueOnCentres &&
           a.onTexelCentres == b.onTexelCentres && a.white == b.white && a.inside == b.inside;
}

// The rectangle holding both; empty stays "not known", holding everything.
KCullRect unite(const KCullRect& a, const KCullRect& b) {
    if (a.empty() || b.empty())
        return {};
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

} // namespace

bool KRunMerge::merge(const std::vector<KQueuedRun>& runs, const std::vector<KCullQuad>& cull) {
    _cull = &cull;
    _used = 0;
    bool joinedAny = false;
    for (const KQueuedRun& run : runs) {
        if (run.count == 0)
            continue;
        KCullRect bounds = cull[size_t(run.first / 4)].bounds;
        for (int q = run.first / 4 + 1; q < (run.first + run.count) / 4; ++q)
            bounds = unite(bounds, cull[size_t(q)].bounds);
        const int at = place(run, bounds);
        if (at >= 0) {
            join(_joined[size_t(at)], run, bounds);
            joinedAny = true;
            continue;
        }
        if (_used == _joined.size())
            _joined.emplace_back();
        Joined& fresh = _joined[_used++];
        fresh.run = run;
        fresh.bounds = bounds;
        fresh.quads.clear();
        join(fresh, run, bounds);
    }
    if (!joinedAny)
        return false;
    _runs.clear();
    _order.clear();
    for (size_t j = 0; j < _used; ++j) {
        KQueuedRun run = _joined[j].run;
        run.first = int(_order.size()) * 4;
        run.count = int(_joined[j].quads.size()) * 4;
        _runs.push_back(run);
        _order.insert(_order.end(), _joined[j].quads.begin(), _joined[j].quads.end());
    }
    return true;
}

// Back from the last joined run: the first drawn alike takes it, unless one it touches comes
// first.
int KRunMerge::place(const KQueuedRun& run, const KCullRect& bounds) const {
    int budget = kMostLooks;
    for (size_t j = _used; j-- > 0;) {
        if (drawnAlike(_joined[j].run, run))
            return int(j);
        if (touches(_joined[j], run, bounds, budget))
            return -1;
    }
    return -1;
}

bool KRunMerge::touches(const Joined& joined, const KQueuedRun& run, const KCullRect& bounds,
                        int& budget) const {
    if (--budget < 0)
        return true;
    if (!overlap(joined.bounds, bounds))
        return false;
    const std::vector<KCullQuad>& cull = *_cull;
    for (int q = run.first / 4; q < (run.first + run.count) / 4; ++q) {
        const KCullRect& mine = cull[size_t(q)].bounds;
        if (!overlap(joined.bounds, mine))
            continue;
        for (const int other : joined.quads) {
            if (--budget < 0 || overlap(cull[size_t(other)].bounds, mine))
                return true;
        }
    }
    return false;
}

void KRunMerge::join(Joined& joined, const KQueuedRun& run, const KCullRect& bounds) {
    if (!joined.quads.empty())
        joined.bounds = unite(joined.bounds, bounds);
    for (int q = run.first / 4; q < (run.first + run.count) / 4; ++q)
        joined.quads.push_back(q);
}
