// The path finder against a plain reading of its rules on seeded random grids: the same route,
// the same cell aimed at and the same number of nodes taken, query by query. Where people walk
// decides what the recorded runs of the game count, so the finder may get faster but never
// choose differently.
//
// The reading: the open nodes scanned for the least f, the newest opened among equals; a better
// route to an open node changes it in place, opened when it was; a closed cell opens again only for
// a route at least 1.0 cheaper; neighbours west, north, east, south, then the diagonals, none past
// a blocked side; 5000 nodes over both searches; a goal out of reach turns the search towards the
// explored cell nearest it.

#include "OPathFinder.h"

#include "GridWorld.h"
#include "KPlatformFake.h"
#include "KRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Named: the folder's tests are compiled together, and others have their own Cell.
namespace plain_order {

constexpr int W = GridWorld::COLUMNS, H = GridWorld::ROWS;

struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.x << ", " << c.y << ")";
}

struct Outcome {
    bool found = false;
    std::vector<Cell> route;
    Cell aimed{0, 0};
    int iterations = 0;
};

class PlainSearch {
public:
    PlainSearch(const GridWorld& world, int limit) : world(world), limit(limit) {}

    Outcome Find(Cell from, Cell to) {
        Outcome out;
        bool unreachable = false;
        out.found = Search(from, to, out, unreachable);
        if (!unreachable)
            return out;
        // The explored cell nearest the goal, the first closed on a tie.
        const Record* nearest = nullptr;
        long best = 0;
        for (const Record& r : closed) {
            if (r.retired)
                continue;
            long dx = (r.x - to.x) * 20L, dy = (r.y - to.y) * 20L;
            if (!nearest || dx * dx + dy * dy < best) {
                nearest = &r;
                best = dx * dx + dy * dy;
            }
        }
        if (!nearest)
            return out;
        out.found = Search(from, {nearest->x, nearest->y}, out, unreachable);
        return out;
    }

    int reopened = 0;

private:
    struct Open {
        int x, y, parent;
        float g, f;
        int turn; // when the node was opened
    };
    struct Record {
        int x, y, parent;
        float f;
        bool retired;
    };

    bool Blocked(int x, int y) const { return world.IsBlockedCell(x, y); }
    static int Index(int x, int y) { return y * W + x; }
    void Opened(const Open& node) {
        openAt[size_t(Index(node.x, node.y))] = int(open.size());
        open.push_back(node);
    }
    float Estimate(int x, int y) const {
        return float(5 * (std::abs(goal.x - x) + std::abs(goal.y - y)));
    }

    bool Search(Cell from, Cell to, Outcome& out, bool& unreachable) {
        open.clear();
        closed.clear();
        openAt.assign(W * H, -1);
        closedAt.assign(W * H, -1);
        turns = 0;
        out.route.clear();
        unreachable = false;
        goal = to;
        out.aimed = to;
        if (from.x < 0 || from.y < 0 || from.x >= W || from.y >= H || Blocked(from.x, from.y))
            return false;
        Opened({from.x, from.y, -1, 0, Estimate(from.x, from.y), turns++});
        while (!open.empty()) {
            out.iterations++;
            size_t best = 0;
            for (size_t i = 1; i < open.size(); i++)
                if (open[i].f < open[best].f ||
                    (open[i].f == open[best].f && open[i].turn > open[best].turn))
                    best = i;
            const Open node = open[best];
            // The last node fills the gap; the scan does not depend on the order.
            open[best] = open.back();
            openAt[size_t(Index(open[best].x, open[best].y))] = int(best);
            open.pop_back();
            openAt[size_t(Index(node.x, node.y))] = -1;
            const int record = int(closed.size());
            closed.push_back({node.x, node.y, node.parent, node.f, false});
            closedAt[size_t(Index(node.x, node.y))] = record;
            if (node.x == goal.x && node.y == goal.y) {
                for (int r = record; r != -1; r = closed[size_t(r)].parent)
                    out.route.insert(out.route.begin(), {closed[size_t(r)].x, closed[size_t(r)].y});
                if (out.route.size() >= 2)
                    out.route.pop_back();
                return true;
            }
            if (out.iterations > limit)
                return false;
            Expand(node, record);
        }
        unreachable = true;
        return false;
    }

    void Expand(const Open& node, int record) {
        const int moves[8][2] = {{-1, 0},  {0, -1}, {1, 0}, {0, 1},
                                 {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& m : moves) {
            const int x = node.x + m[0], y = node.y + m[1];
            const bool diagonal = m[0] != 0 && m[1] != 0;
            if (Blocked(x, y) ||
                (diagonal && (Blocked(node.x + m[0], node.y) || Blocked(node.x, node.y + m[1]))))
                continue;
            const float g = node.g + (diagonal ? 1.4142135f : 1.0f);
            const float f = g + Estimate(x, y);
            if (const int known = openAt[size_t(Index(x, y))]; known != -1) {
                Open& o = open[size_t(known)];
                if (o.f > f)
                    o = {x, y, record, g, f, o.turn};
                continue;
            }
            if (const int done = closedAt[size_t(Index(x, y))]; done != -1) {
                if (f + 1.0f >= closed[size_t(done)].f)
                    continue;
                closed[size_t(done)].retired = true;
                closedAt[size_t(Index(x, y))] = -1;
                reopened++;
            }
            Opened({x, y, record, g, f, turns++});
        }
    }

    const GridWorld& world;
    int limit;
    Cell goal{0, 0};
    std::vector<Open> open;
    std::vector<Record> closed;
    std::vector<int> openAt;   // per cell: its open node, or -1
    std::vector<int> closedAt; // per cell: its record not retired, or -1
    int turns = 0;
};

Outcome FinderOutcome(OPathFinder& finder, Cell from, pos2 to) {
    Outcome out;
    out.found = finder.FindPath(GridWorld::Centre(from.x, from.y), to);
    std::vector<pos2> points;
    finder.GetWayPoints(points);
    for (const pos2& p : points)
        out.route.push_back({int(p.x) / 20, int(p.y) / 20});
    out.aimed = {finder.goal.x, finder.goal.y};
    out.iterations = finder.iterations;
    return out;
}

void CompareOnRandomGrids() {
    ScopedFakePlatform platform;
    KRandom::seed(918273);
    int found = 0, missed = 0, limited = 0, reopened = 0;
    for (int round = 0; round < 600; round++) {
        GridWorld world;
        const int density = KRandom::below(55); // percent of blocked cells
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                world.Block(x, y, KRandom::below(100) < density);
        // Every third round lowers the limit so that searches run out of nodes.
        const int limit = round % 3 == 2 ? 20 + KRandom::below(300) : OPathFinder::MAX_ITERATIONS;
        world.finder.iterationLimit = limit;
        // Half the worlds hand the finder their flag grid, half answer cell by cell.
        world.offersCells = round % 2 == 1;
        for (int query = 0; query < 4; query++) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", query " << query);
            const Cell from{KRandom::below(W), KRandom::below(H)};
            // Now and then a goal beyond the right or bottom edge.
            const Cell to{KRandom::below(W + 3), KRandom::below(H + 3)};
            if (query == 0)
                world.Block(from.x, from.y, false);

            PlainSearch plain(world, limit);
            const Outcome expected = plain.Find(from, to);
            const Outcome got = FinderOutcome(world.finder, from, GridWorld::Centre(to.x, to.y));
            ASSERT_EQ(got.found, expected.found);
            ASSERT_EQ(got.route, expected.route);
            ASSERT_EQ(got.aimed, expected.aimed);
            ASSERT_EQ(got.iterations, expected.iterations);
            reopened += plain.reopened;
            if (got.found)
                (got.aimed == to ? found : missed)++;
            else if (got.iterations > limit)
                limited++;
        }
    }
    // The rounds reach every way a search ends, and reopen closed cells.
    EXPECT_GT(found, 200);
    EXPECT_GT(missed, 100);
    EXPECT_GT(limited, 50);
    EXPECT_GT(reopened, 100);
}

} // namespace plain_order

TEST(PathFinderAgainstPlainSearch, SameRoutesAndSameNodesTakenOnRandomGrids) {
    plain_order::CompareOnRandomGrids();
}
