// The path finder against a plain breadth-first search on random grids: every route it gives
// is walkable, and it finds one whenever one exists (or says that 5000 nodes were not enough).

#include "OPathFinder.h"

#include "GridWorld.h"
#include "KPlatformFake.h"
#include "KRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

namespace {

constexpr int W = GridWorld::COLUMNS, H = GridWorld::ROWS;

// The cells reachable from the start by the walkers' own rules: eight ways, no diagonal past a
// blocked side; -1 where unreachable, else the number of steps.
std::vector<int> Reachable(const GridWorld& world, int sx, int sy) {
    std::vector<int> steps(W * H, -1);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    steps[sy * W + sx] = 0;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || world.IsBlockedCell(nx, ny))
                    continue;
                if (dx != 0 && dy != 0 &&
                    (world.IsBlockedCell(x + dx, y) || world.IsBlockedCell(x, y + dy)))
                    continue;
                if (steps[ny * W + nx] == -1) {
                    steps[ny * W + nx] = steps[y * W + x] + 1;
                    queue.push_back({nx, ny});
                }
            }
    }
    return steps;
}

// True when one legal step leads from a to b.
bool OneStep(const GridWorld& world, int ax, int ay, int bx, int by) {
    int dx = bx - ax, dy = by - ay;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0))
        return false;
    if (world.IsBlockedCell(bx, by))
        return false;
    return dx == 0 || dy == 0 ||
           (!world.IsBlockedCell(ax + dx, ay) && !world.IsBlockedCell(ax, ay + dy));
}

} // namespace

TEST(PathFinderRandomGrids, RoutesAreWalkableAndFoundWheneverOneExists) {
    ScopedFakePlatform platform;
    KRandom::seed(20240515);
    int found = 0, walledIn = 0;
    for (int round = 0; round < 300; round++) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        GridWorld world;
        const int density = 10 + round % 40; // percent of blocked cells
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                world.Block(x, y, KRandom::below(100) < density);
        const int sx = KRandom::below(W), sy = KRandom::below(H);
        const int gx = KRandom::below(W), gy = KRandom::below(H);
        world.Block(sx, sy, false);
        world.Block(gx, gy, false);
        const std::vector<int> steps = Reachable(world, sx, sy);
        const bool reachable = steps[gy * W + gx] >= 0;

        OPathFinder& finder = world.finder;
        const bool ok = finder.FindPath(GridWorld::Centre(sx, sy), GridWorld::Centre(gx, gy));
        if (!ok) {
            EXPECT_GT(finder.iterations, OPathFinder::MAX_ITERATIONS) << "a route was missed";
            continue;
        }
        // The route: the start cell, then one legal step at a time, then one step more onto
        // the cell searched for (the goal, or the reachable cell nearest it).
        std::vector<pos2> points;
        finder.GetWayPoints(points);
        ASSERT_FALSE(points.empty());
        int x = int(points[0].x) / 20, y = int(points[0].y) / 20;
        EXPECT_EQ(x, sx);
        EXPECT_EQ(y, sy);
        for (size_t i = 1; i < points.size(); i++) {
            int nx = int(points[i].x) / 20, ny = int(points[i].y) / 20;
            ASSERT_TRUE(OneStep(world, x, y, nx, ny)) << "step " << i;
            x = nx;
            y = ny;
        }
        const int ex = finder.goal.x, ey = finder.goal.y;
        EXPECT_TRUE((ex == x && ey == y && points.size() == 1) || OneStep(world, x, y, ex, ey));
        if (reachable) {
            found++;
            EXPECT_EQ(ex, gx);
            EXPECT_EQ(ey, gy);
            continue;
        }
        // Walled in: no reachable cell lies nearer the goal than the one aimed at.
        walledIn++;
        auto distance = [&](int cx, int cy) {
            float dx = float(cx - gx) * 20, dy = float(cy - gy) * 20;
            return dx * dx + dy * dy;
        };
        ASSERT_GE(steps[ey * W + ex], 0);
        for (int cy = 0; cy < H; cy++)
            for (int cx = 0; cx < W; cx++)
                if (steps[cy * W + cx] >= 0) {
                    EXPECT_GE(distance(cx, cy), distance(ex, ey));
                }
    }
    // The rounds reach both kinds of goal.
    EXPECT_GT(found, 50);
    EXPECT_GT(walledIn, 50);
}
