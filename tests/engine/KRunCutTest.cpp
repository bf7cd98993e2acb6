// The queue's runs cut for a flush without OpenGL: what later covers hide is left out, and a
// blended run with large opaque insides goes as those insides and the rest.

#include "KRunCut.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Quad {
    KCullRect at;    // its pixels
    bool cuttable;   // drawn texel for pixel, nearest
    KCullRect hides; // what it paints whatever lies below
};

// The quads queued as blits: corners top left, bottom left, bottom right, top right (y up, so
// the top is y2), texels following the pixels one for one from the texture's origin.
struct Queue {
    std::vector<float> vertices, colours, texCoords;
    std::vector<KCullQuad> cull;

    explicit Queue(const std::vector<Quad>& quads) {
        for (const Quad& q : quads) {
            const float x1 = float(q.at.x1), x2 = float(q.at.x2);
            const float y1 = float(q.at.y1), y2 = float(q.at.y2);
            const float corners[4][2] = {{x1, y2}, {x1, y1}, {x2, y1}, {x2, y2}};
            for (const auto& c : corners) {
                vertices.insert(vertices.end(), {c[0], c[1], 0});
                texCoords.insert(texCoords.end(), {c[0] - x1, c[1] - y1});
                colours.insert(colours.end(), {1, 1, 1, 1});
            }
            cull.push_back({q.at, q.cuttable, q.hides});
        }
    }
    KQuadArrays arrays() const { return {vertices.data(), colours.data(), texCoords.data()}; }
};

KQueuedRun run(int firstQuad, int quads, bool blended) {
    KQueuedRun r;
    r.first = firstQuad * 4;
    r.count = quads * 4;
    r.blendOn = blended ? 1 : 0;
    r.opaque = !blended;
    return r;
}

KPixelGrid screen() {
    KPixelGrid grid;
    grid.viewport[2] = 800;
    grid.viewport[3] = 600;
    return grid;
}

} // namespace

TEST(KRunCut, LeavesOutWhatLaterCoversHideAndSplitsLargeOpaqueInsides) {
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::vector<KQueuedRun> runs;
        bool changed;
        long hidden;
        std::vector<int> queuedRun;  // when changed
        std::vector<int> quadsDrawn; // per run drawn, when changed
    };
    const KCullRect big{0, 0, 64, 64};
    const Case cases[] = {
        {"apart, nothing hidden",
         {{{0, 0, 10, 10}, true, {}}, {{20, 0, 30, 10}, true, {20, 0, 30, 10}}},
         {run(0, 1, false), run(1, 1, false)},
         false,
         0,
         {},
         {}},
        {"a later cover hides an earlier quad whole",
         {{{0, 0, 10, 10}, false, {}}, {{0, 0, 20, 20}, false, {0, 0, 20, 20}}},
         {run(0, 1, false), run(1, 1, false)},
         true,
         100,
         {0, 1},
         {0, 1}},
        {"a large later cover cuts an earlier cuttable quad",
         {{big, true, {}}, {{0, 0, 64, 32}, false, {0, 0, 64, 32}}},
         {run(0, 1, false), run(1, 1, false)},
         true,
         64 * 32,
         {0, 1},
         {1, 1}},
        {"a blended run with a large opaque inside goes as the inside and the rest",
         {{big, true, {8, 8, 56, 56}}},
         {run(0, 1, true)},
         true,
         0,
         {-1, -1},
         {1, 4}},
        {"a blended run whose quads overlap stays whole",
         {{big, true, {8, 8, 40, 40}}, {{32, 32, 96, 96}, true, {64, 64, 96, 96}}},
         {run(0, 2, true)},
         false,
         0,
         {},
         {}},
        {"a small opaque inside splits nothing",
         {{big, true, {8, 8, 24, 24}}},
         {run(0, 1, true)},
         false,
         0,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Queue queue(c.quads);
        KRunCut cut;
        ASSERT_EQ(cut.cut(c.runs, queue.cull, queue.arrays(), screen()), c.changed);
        if (!c.changed)
            continue;
        EXPECT_EQ(cut.hiddenPixels(), c.hidden);
        EXPECT_EQ(cut.queuedRun(), c.queuedRun);
        ASSERT_EQ(cut.runs().size(), c.quadsDrawn.size());
        for (size_t r = 0; r < c.quadsDrawn.size(); ++r)
            EXPECT_EQ(cut.runs()[r].count, c.quadsDrawn[r] * 4) << "run " << r;
    }
}

// A piece keeps the texels under its pixels, and the inside of a split run is drawn unblended.
TEST(KRunCut, PiecesKeepTheirTexelsAndInsidesAreOpaque) {
    const Queue queue({{{0, 0, 64, 64}, true, {8, 8, 56, 56}}});
    const std::vector<KQueuedRun> runs = {run(0, 1, true)};
    KRunCut cut;
    ASSERT_TRUE(cut.cut(runs, queue.cull, queue.arrays(), screen()));
    const KQueuedRun& inside = cut.runs()[0];
    EXPECT_TRUE(inside.inside);
    EXPECT_TRUE(inside.opaque);
    EXPECT_FALSE(cut.runs()[1].inside);
    const KQuadArrays drawn = cut.arrays();
    for (int v = 0; v < cut.runs()[0].count + cut.runs()[1].count; ++v) {
        const float x = drawn.vertices[v * 3], y = drawn.vertices[v * 3 + 1];
        EXPECT_EQ(drawn.texCoords[v * 2], x) << v;
        EXPECT_EQ(drawn.texCoords[v * 2 + 1], y) << v;
        if (v < inside.count) {
            EXPECT_TRUE(x >= 8 && x <= 56 && y >= 8 && y <= 56) << v;
        }
    }
}

// Without covers nothing is left out; without insides no run is split: each is a choice of its own.
TEST(KRunCut, CoversAndInsidesAreChosenApart) {
    const Queue queue(
        {{{0, 0, 64, 64}, true, {8, 8, 56, 56}}, {{0, 0, 64, 32}, false, {0, 0, 64, 32}}});
    const std::vector<KQueuedRun> runs = {run(0, 1, true), run(1, 1, false)};
    KRunCut cut;
    ASSERT_TRUE(cut.cut(runs, queue.cull, queue.arrays(), screen(), false, true));
    EXPECT_EQ(cut.hiddenPixels(), 0);
    EXPECT_EQ(cut.queuedRun(), (std::vector<int>{-1, -1, 1}));
    ASSERT_TRUE(cut.cut(runs, queue.cull, queue.arrays(), screen(), true, false));
    EXPECT_EQ(cut.hiddenPixels(), 64 * 32);
    EXPECT_EQ(cut.queuedRun(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(cut.cut(runs, queue.cull, queue.arrays(), screen(), false, false));
}
