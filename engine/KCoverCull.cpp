/*
 * Walks the quads from the last drawn back to the first, collecting the covers of those already
 * passed, so each quad meets only covers drawn after it. A quad is dropped when one cover contains
 * its bounds. A cuttable quad is otherwise passed to subtract, which slices its bounds along every
 * hole edge, keeps the cells no hole contains, joins them into runs per row band and grows
 * matching runs down through the next bands. Any other quad is kept whole.
 */
#include "KCoverCull.h"

#include <algorithm>

namespace {

constexpr long kSmallestCover = 64;
constexpr size_t kMostCovers = 256;

// Empty when a and b do not overlap: {0,0,4,4} and {6,0,9,4} give {6,0,4,4}, where x2 <= x1.
KCullRect intersection(const KCullRect& a, const KCullRect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The sorted, distinct cuts of [from, to) made by the holes' edges along one axis.
std::vector<int> cuts(int from, int to, const std::vector<KCullRect>& holes, bool horizontal) {
    // For from 0, to 10 and holes spanning x 2 to 5 and 5 to 12, the cuts are {0, 2, 5, 10}: edges
    // at or outside the ends add nothing, and duplicates go.
    std::vector<int> at = {from, to};
    for (const KCullRect& h : holes) {
        const int edges[2] = {horizontal ? h.x1 : h.y1, horizontal ? h.x2 : h.y2};
        for (const int v : edges)
            if (v > from && v < to)
                at.push_back(v);
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

} // namespace

std::vector<KCullRect> KCoverCull::subtract(const KCullRect& whole,
                                            const std::vector<KCullRect>& holes) {
    std::vector<KCullRect> inside;
    for (const KCullRect& h : holes) {
        const KCullRect cut = intersection(whole, h);
        if (!cut.empty())
            inside.push_back(cut);
    }
    // An empty whole clips every hole to empty too, so checking it after the loop returns the
    // same.
    if (whole.empty())
        return {};
    if (inside.empty())
        return {whole};
    const std::vector<int> xs = cuts(whole.x1, whole.x2, inside, true);
    const std::vector<int> ys = cuts(whole.y1, whole.y2, inside, false);
    std::vector<KCullRect> done, open;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        // This band's visible runs of cells.
        std::vector<KCullRect> band;
        for (size_t i = 0; i + 1 < xs.size();) {
            // Every hole edge is a cut, so a cell lies wholly inside some hole or outside all of
            // them, and one contains test decides it.
            auto hidden = [&](size_t k) {
                const KCullRect cell{xs[k], ys[j], xs[k + 1], ys[j + 1]};
                return std::any_of(inside.begin(), inside.end(),
                                   [&](const KCullRect& h) { return h.contains(cell); });
            };
            if (hidden(i)) {
                ++i;
                continue;
            }
            // end stops at the first hidden cell or the last column; the run spans cells i to
            // end-1.
            size_t end = i + 1;
            while (end + 1 < xs.size() && !hidden(end))
                ++end;
            band.push_back({xs[i], ys[j], xs[end], ys[j + 1]});
            i = end;
        }
        // A run spanning the same columns as one of the band above grows it downwards.
        std::vector<KCullRect> next;
        for (const KCullRect& run : band) {
            auto above = std::find_if(open.begin(), open.end(), [&](const KCullRect& r) {
                // Only a rectangle ending at this band's top matches, and it leaves open when
                // taken, so each grows at most once per band.
                return r.x1 == run.x1 && r.x2 == run.x2 && r.y2 == run.y1;
            });
            if (above != open.end()) {
                KCullRect grown = *above;
                grown.y2 = run.y2;
                open.erase(above);
                next.push_back(grown);
            } else {
                next.push_back(run);
            }
        }
        // Open rectangles no run of this band continued end here.
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

std::vector<std::vector<KCullRect>> KCoverCull::visible(const std::vector<KCullQuad>& quads,
                                                        long minCover, size_t maxCuts) {
    std::vector<std::vector<KCullRect>> left(quads.size());
    std::vector<KCullRect> covers; // of the quads after the one looked at
    // Quad i is handled before its own cover is added, so a quad never hides itself.
    for (size_t i = quads.size(); i-- > 0;) {
        const KCullQuad& q = quads[i];
        if (q.bounds.empty()) {
            left[i] = {};
        } else if (std::any_of(covers.begin(), covers.end(),
                               [&](const KCullRect& c) { return c.contains(q.bounds); })) {
            left[i] = {};
        } else if (q.cuttable) {
            std::vector<KCullRect> holes;
            for (const KCullRect& c : covers)
                if (c.area() >= minCover && !intersection(c, q.bounds).empty())
                    holes.push_back(c);
            // With 40 holes and maxCuts 32, the 8 smallest holes are dropped and the pixels they
            // cover are still drawn.
            if (holes.size() > maxCuts) {
                std::partial_sort(
                    holes.begin(), holes.begin() + long(maxCuts), holes.end(),
                    [](const KCullRect& a, const KCullRect& b) { return a.area() > b.area(); });
                holes.resize(maxCuts);
            }
            left[i] = subtract(q.bounds, holes);
        } else {
            left[i] = {q.bounds};
        }
        // Small covers hide little; the list stays short enough to search for every quad.
        if (q.cover.area() >= kSmallestCover && covers.size() < kMostCovers)
            covers.push_back(q.cover);
    }
    return left;
}
