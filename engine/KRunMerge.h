#pragma once
// The draw queue's runs joined for a flush on the pixel grid. A run moves back into the latest
// earlier run drawn the same way (texture, target, filter, blending, and what the queue noted of
// its quads) when no quad drawn between them can touch a pixel that one of its quads touches:
// quads that share a pixel keep their order, so every pixel is painted by the same quads, drawn
// the same way, in the same order. Each run is a draw, and each draw costs the calling thread
// the rasteriser's set-up (a game frame's people alternate between two sheets). Pure: no OpenGL.

#include "KQueuedRun.h"

#include <cstddef>
#include <vector>

class KRunMerge {
public:
    // Joins the runs, bounds[q] holding every pixel queued quad q can touch (KGridRect::around:
    // everything when that is not known, so that the quad keeps its place among all others).
    // Each run's state must be its own, none left from the run before it. False when no run
    // joins another: the runs are drawn as queued. Else runs() holds the runs to draw in their
    // place, and order() the queued quads they draw, in turn.
    bool merge(const std::vector<KQueuedRun>& runs, const std::vector<KGridRect>& bounds);
    const std::vector<KQueuedRun>& runs() const { return _runs; }
    const std::vector<int>& order() const { return _order; }

private:
    struct Joined {
        KQueuedRun run;
        KGridRect bounds; // of all its quads
        std::vector<int> quads;
    };
    // Where a queued run goes: the index of a joined run, or -1 for a new one at the end.
    int place(const KQueuedRun& run, const KGridRect& bounds) const;
    // A quad of the joined run can touch a pixel that a quad of the queued run touches; true
    // also when telling would compare more than `budget` rectangles (counted down).
    bool touches(const Joined& joined, const KQueuedRun& run, const KGridRect& bounds,
                 int& budget) const;
    void join(Joined& joined, const KQueuedRun& run, const KGridRect& bounds);

    const std::vector<KGridRect>* _bounds = nullptr;
    std::vector<Joined> _joined; // the first _used, their quads' vectors kept for the next flush
    size_t _used = 0;
    std::vector<KQueuedRun> _runs;
    std::vector<int> _order;
};
