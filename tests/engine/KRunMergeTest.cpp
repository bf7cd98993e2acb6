// The queue's runs joined for a flush without OpenGL: a run drawn like an earlier one moves back
// into it when no quad between them touches its pixels, so quads that share a pixel keep their
// order.

#include "KRunMerge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run of quads, each at its rectangle of pixels, drawn with the given texture (and, when
// white is false, tinted).
struct Queued {
    unsigned texture;
    std::vector<KGridRect> quads;
    bool white = true;
};

struct QueuedRuns {
    std::vector<KQueuedRun> runs;
    std::vector<KGridRect> bounds;

    explicit QueuedRuns(const std::vector<Queued>& queued) {
        for (const Queued& r : queued) {
            KQueuedRun run;
            run.first = int(bounds.size()) * KVertexLayout::kQuadVertices;
            run.count = int(r.quads.size()) * KVertexLayout::kQuadVertices;
            run.target = 0x84F5;
            run.texture = r.texture;
            run.blendOn = 1;
            run.white = r.white;
            runs.push_back(run);
            bounds.insert(bounds.end(), r.quads.begin(), r.quads.end());
        }
    }
};

KGridRect square(int x, int y, int size = 10) {
    return {x, y, x + size, y + size};
}

} // namespace

TEST(KRunMerge, RunsDrawnAlikeJoinWhereNothingBetweenTouchesThem) {
    struct Case {
        const char* what;
        std::vector<Queued> runs;
        // When joined: each joined run's texture, and the queued quads in the order drawn.
        std::vector<unsigned> textures;
        std::vector<int> order;
    };
    const KGridRect unknown = KGridRect::everything(); // bounds not known: touches everything
    const KGridRect none{30, 0, 30, 10};               // a quad of no pixels: touches nothing
    const Case cases[] = {
        {"two sheets alternating, apart",
         {{1, {square(0, 0)}},
          {2, {square(20, 0)}},
          {1, {square(40, 0)}},
          {2, {square(60, 0), square(80, 0)}}},
         {1, 2},
         {0, 2, 1, 3, 4}},
        {"the later run overlaps the one between: kept in order", //
         {{1, {square(0, 0)}}, {2, {square(20, 0)}}, {1, {square(25, 5)}}},
         {},
         {}},
        {"one quad of the later run overlaps the one between",
         {{1, {square(0, 0)}}, {2, {square(20, 0)}}, {1, {square(50, 0), square(25, 5)}}},
         {},
         {}},
        {"overlapping only its own kind: joined after it",
         {{1, {square(0, 0)}}, {2, {square(20, 0)}}, {1, {square(5, 5)}}},
         {1, 2},
         {0, 2, 1}},
        {"joins the latest run drawn alike that nothing touching it follows",
         {{1, {square(0, 0)}},
          {2, {square(20, 0)}},
          {1, {square(40, 0)}},
          {3, {square(60, 0)}},
          {1, {square(42, 0)}}},
         {1, 2, 3},
         {0, 2, 4, 1, 3}},
        {"a run between that touches it stops the look back before an older alike run",
         {{1, {square(0, 0)}}, {2, {square(40, 0)}}, {3, {square(60, 0)}}, {2, {square(65, 0)}}},
         {},
         {}},
        {"tinted and white are not drawn alike",
         {{1, {square(0, 0)}}, {2, {square(20, 0)}}, {1, {square(40, 0)}, false}},
         {},
         {}},
        {"a quad of unknown bounds between keeps every run in place",
         {{1, {square(0, 0)}}, {2, {unknown}}, {1, {square(40, 0)}}},
         {},
         {}},
        {"a quad of unknown bounds stays after everything before it",
         {{1, {square(0, 0)}}, {2, {square(20, 0)}}, {1, {unknown}}},
         {},
         {}},
        {"a quad of no pixels between keeps no run in place",
         {{1, {square(0, 0)}}, {2, {none}}, {1, {square(40, 0)}}},
         {1, 2},
         {0, 2, 1}},
        {"a quad of no pixels moves past any, and adds nothing to its run's bounds",
         {{1, {square(0, 0)}}, {2, {square(20, 0)}}, {1, {none, square(50, 0)}}},
         {1, 2},
         {0, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QueuedRuns queue(c.runs);
        KRunMerge merge;
        const bool joined = merge.merge(queue.runs, queue.bounds);
        ASSERT_EQ(joined, !c.textures.empty());
        if (!joined)
            continue;
        EXPECT_EQ(merge.order(), c.order);
        std::vector<unsigned> textures;
        int next = 0;
        for (const KQueuedRun& run : merge.runs()) {
            textures.push_back(run.texture);
            EXPECT_EQ(run.first, next);
            next += run.count;
        }
        EXPECT_EQ(textures, c.textures);
        EXPECT_EQ(next, int(queue.bounds.size()) * KVertexLayout::kQuadVertices);
    }
}

// Telling whether a run may move past others compares rectangles (their bounds, then pairs of
// quads): past a bound, the run is taken to touch them and stays where it is, though it lies
// apart from them (in a gap between many quads of one run, or beside many runs).
TEST(KRunMerge, ALookTooLongKeepsTheRunInPlace) {
    for (const int between : {10, 2000}) {
        SCOPED_TRACE(between);
        Queued oneRun{2, {}};
        std::vector<Queued> manyRuns{{1, {square(0, 0)}}};
        for (int i = 0; i < between; ++i) {
            const KGridRect grid = square(i % 40 * 12, 100 + i / 40 * 12);
            oneRun.quads.push_back(grid);
            manyRuns.push_back({unsigned(3 + i), {grid}});
        }
        manyRuns.push_back({1, {square(600, 0)}});
        const KGridRect inGap{10, 100, 12, 102};
        for (const QueuedRuns& queue :
             {QueuedRuns({{1, {square(0, 0)}}, oneRun, {1, {inGap}}}), QueuedRuns(manyRuns)}) {
            KRunMerge merge;
            EXPECT_EQ(merge.merge(queue.runs, queue.bounds), between == 10);
        }
    }
}
