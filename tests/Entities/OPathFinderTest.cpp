#include "OPathFinder.h"

#include "GridWorld.h"
#include "KPlatformFake.h"
#include "KRandom.h"
#include "OProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.x << ", " << c.y << ")";
}

// The route of the last search as cells.
std::vector<Cell> Route(const OPathFinder& finder) {
    std::vector<pos2> points;
    EXPECT_EQ(finder.GetWayPoints(points), int(finder.wayPoints.size()));
    std::vector<Cell> cells;
    for (const pos2& p : points) {
        EXPECT_EQ(std::fmod(p.x, 20.0f), 10.0f) << "a cell centre";
        EXPECT_EQ(std::fmod(p.y, 20.0f), 10.0f) << "a cell centre";
        cells.push_back({int(p.x) / 20, int(p.y) / 20});
    }
    return cells;
}

// The cells of the open nodes in the order the search takes them; each is closed on the way.
std::vector<Cell> TakeAll(OPathFinder& finder) {
    std::vector<Cell> taken;
    for (int record; (record = finder.TakeOpenNode()) != -1;)
        taken.push_back({finder.closedList[size_t(record)].x, finder.closedList[size_t(record)].y});
    return taken;
}

class PathFinder : public testing::Test {
protected:
    ScopedFakePlatform platform; // the closed list's slots read the clock
    GridWorld world;
    OPathFinder& finder = world.finder;
};

} // namespace

TEST_F(PathFinder, CellsAreAFortiethAndAThirtiethOfTheWorldInWholeUnits) {
    struct Case {
        unsigned width, height;
        pos2 point;
        Cell cell;
        pos2 centre;
    };
    const Case cases[] = {
        {800, 600, {70, 90}, {3, 4}, {70, 90}},        {800, 600, {79.9f, 99.9f}, {3, 4}, {70, 90}},
        {800, 600, {-19.9f, -0.5f}, {0, 0}, {10, 10}}, // truncated towards zero
        {800, 600, {-20, 5}, {-1, 0}, {-10, 10}},      {800, 600, {810, 610}, {40, 30}, {810, 610}},
        {810, 619, {21, 41}, {1, 2}, {30, 50}}, // 20 × 20 cells: the remainders are dropped
        {840, 630, {21, 41}, {1, 1}, {31, 31}}, // 21 × 21 cells: the centre is 10 in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.point.x);
        finder.SetWorldSize(c.width, c.height);
        sPathFinderPos cell = finder.WorldPos_To_PathFinderPos(c.point);
        EXPECT_EQ((Cell{cell.x, cell.y}), c.cell);
        pos2 centre = finder.PathFinderPos_To_WorldPos({c.cell.x, c.cell.y});
        EXPECT_EQ(centre.x, c.centre.x);
        EXPECT_EQ(centre.y, c.centre.y);
    }
    // Far-away or broken points lie in far-away cells, never in the grid.
    finder.SetWorldSize(800, 600);
    sPathFinderPos far = finder.WorldPos_To_PathFinderPos({1e30f, -1e30f});
    EXPECT_GT(far.x, 39);
    EXPECT_LT(far.y, 0);
    sPathFinderPos broken = finder.WorldPos_To_PathFinderPos({NAN, 5});
    EXPECT_LT(broken.x, 0);
}

TEST_F(PathFinder, RoutesOnSmallGrids) {
    struct Case {
        const char* name;
        std::vector<std::string> map; // from the top-left cell; '#' blocked
        pos2 from, to;
        bool found;
        std::vector<Cell> route;
    };
    const pos2 c22 = GridWorld::Centre(2, 2), c11 = GridWorld::Centre(1, 1);
    const Case cases[] = {
        {"one free cell", {}, {65, 85}, {75, 95}, true, {{3, 4}}},
        {"three cells east: the goal cell is left off",
         {},
         c22,
         GridWorld::Centre(4, 2),
         true,
         {{2, 2}, {3, 2}}},
        {"no corner is cut past a blocked east side",
         {"", "..#"},
         c11,
         GridWorld::Centre(2, 2),
         true,
         {{1, 1}, {1, 2}}},
        {"no corner is cut past a blocked south side",
         {"", "", ".#"},
         c11,
         GridWorld::Centre(2, 2),
         true,
         {{1, 1}, {2, 1}}},
        {"a free diagonal is taken", {}, c11, GridWorld::Centre(3, 3), true, {{1, 1}, {2, 2}}},
        {"along the top border",
         {"", "########"},
         GridWorld::Centre(0, 0),
         GridWorld::Centre(5, 0),
         true,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"a blocked start", {"", "", "..#"}, c22, GridWorld::Centre(5, 5), false, {}},
        {"a start left of the grid", {}, {-30, 10}, c22, false, {}},
        {"a start below the grid", {}, {10, 610}, c22, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridWorld w;
        w.Draw(c.map);
        EXPECT_EQ(w.finder.FindPath(c.from, c.to), c.found);
        EXPECT_EQ(Route(w.finder), c.route);
        if (!c.found) {
            EXPECT_EQ(w.finder.iterations, 0) << "no search was made";
        }
    }
}

TEST_F(PathFinder, AnUnreachableGoalLeadsToTheNearestExploredCell) {
    // The goal (10, 10) is walled in; of the four cells 40 units from its centre the first
    // closed, coming from the west, is (8, 10).
    for (int y = 9; y <= 11; y++)
        for (int x = 9; x <= 11; x++)
            world.Block(x, y, x != 10 || y != 10);
    ASSERT_TRUE(finder.FindPath(GridWorld::Centre(2, 10), GridWorld::Centre(10, 10)));
    EXPECT_EQ((Cell{finder.goal.x, finder.goal.y}), (Cell{8, 10}));
    std::vector<Cell> route = Route(finder);
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front(), (Cell{2, 10}));
    EXPECT_EQ(route.back(), (Cell{7, 10}));

    // A goal beyond the grid's right edge: the nearest cell of the grid's edge row.
    ASSERT_TRUE(finder.FindPath(GridWorld::Centre(2, 5), {900, 110}));
    EXPECT_EQ((Cell{finder.goal.x, finder.goal.y}), (Cell{39, 5}));
}

TEST_F(PathFinder, TheFirst5000NodesMayEndInTheGoalAndBothSearchesShareThem) {
    // Eleven nodes are taken on the way from (2, 2) to (12, 2): the goal is the eleventh.
    const pos2 from = GridWorld::Centre(2, 2), to = GridWorld::Centre(12, 2);
    finder.iterations = OPathFinder::MAX_ITERATIONS - 10;
    EXPECT_TRUE(finder.FindPathInternal(from, to)) << "the goal is node 5001";
    EXPECT_EQ(finder.iterations, OPathFinder::MAX_ITERATIONS + 1);
    finder.iterations = OPathFinder::MAX_ITERATIONS - 9;
    EXPECT_FALSE(finder.FindPathInternal(from, to)) << "node 5001 is not the goal";
    EXPECT_FALSE(finder.goalUnreachable);
    EXPECT_TRUE(finder.wayPoints.empty());

    // A walled-in goal: the first search explores everything the start reaches, the second
    // walks to the nearest cell with what the first left.
    for (int x = 0; x < GridWorld::COLUMNS; x++)
        world.Block(x, 6);
    const pos2 walledFrom = GridWorld::Centre(1, 1), walledTo = GridWorld::Centre(30, 9);
    ASSERT_TRUE(finder.FindPath(walledFrom, walledTo));
    const int total = finder.iterations;
    ASSERT_TRUE(finder.FindPathInternal(walledFrom, GridWorld::Centre(30, 5)));
    const int second = finder.iterations - total;
    const int first = total - second;
    ASSERT_GT(first, second);
    finder.iterationLimit = total - 1;
    EXPECT_TRUE(finder.FindPath(walledFrom, walledTo)) << "the goal is the limit's next node";
    finder.iterationLimit = total - 2;
    EXPECT_FALSE(finder.FindPath(walledFrom, walledTo))
        << "each search alone (" << first << " and " << second << " nodes) fits in the limit";
    EXPECT_LT(first, finder.iterationLimit);
}

TEST_F(PathFinder, OpenNodesImproveOnlyByLessAndClosedCellsReopenOnlyByAFullStepLess) {
    // The node at (4, 5) has g 10; its east neighbour (5, 5) costs g 11 and h 5 × 5 = 25 from
    // there, so f 36. The goal is (10, 5).
    const OPathFinder::sONode node{4, 5, -1, 10, 30, 40};
    struct Case {
        const char* name;
        bool open; // the neighbour is an open node, else a closed record
        float knownF;
        bool replaced;
    };
    const Case cases[] = {
        {"an open node with a larger f is improved", true, 36.5f, true},
        {"an open node with the same f stays", true, 36, false},
        {"a closed record 1.0 above is reopened", false, 37.01f, true},
        {"a closed record exactly 1.0 above stays", false, 37, false},
        {"a closed record 0.5 above stays", false, 36.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finder.Clear();
        finder.goal = {10, 5};
        // Record 0, the parent of what is made now, is the neighbour's when it is closed.
        finder.InsertOpenNode({5, 5, -1, 99, 0, c.knownF});
        if (c.open)
            finder.InsertOpenNode({1, 1, -1, 0, 0, 0});
        ASSERT_EQ(finder.TakeOpenNode(), 0);
        uint32_t mask = 0;
        finder.GenerateOneSuccessor(2, node, mask);
        EXPECT_EQ(mask, 0u);
        const int taken = finder.TakeOpenNode();
        if (c.open) {
            ASSERT_EQ(taken, 1);
            const OPathFinder::sCNode& now = finder.closedList[1];
            EXPECT_EQ(now.f, c.replaced ? 36.0f : c.knownF);
            EXPECT_EQ(now.parent, c.replaced ? 0 : -1);
        } else {
            EXPECT_EQ(finder.closedList[0].retired, c.replaced);
            EXPECT_EQ(finder.closedList[0].f, c.knownF) << "the record keeps its contents";
            EXPECT_EQ(taken, c.replaced ? 1 : -1);
        }
        EXPECT_EQ(finder.TakeOpenNode(), -1) << "one node at most for the cell";
    }
}

TEST_F(PathFinder, AnImprovedNodeKeepsItsTurnAndNothingOutlivesItsSearch) {
    // Four nodes opened in turn, f 8, 6, 6, 7; the first is lowered to 6 by a route from
    // (3, 5) and comes out after the two later ones of the same f: it kept its turn.
    finder.Clear();
    finder.goal = {0, 0};
    finder.InsertOpenNode({5, 5, -1, 0, 0, 8});
    finder.InsertOpenNode({1, 1, -1, 0, 0, 6});
    finder.InsertOpenNode({2, 2, -1, 0, 0, 6});
    finder.InsertOpenNode({3, 3, -1, 0, 0, 7});
    uint32_t mask = 0;
    finder.GenerateOneSuccessor(2, {4, 5, -1, -45, 0, 0}, mask); // g -44, h 50: f 6
    EXPECT_EQ(TakeAll(finder), (std::vector<Cell>{{2, 2}, {1, 1}, {5, 5}, {3, 3}}));

    // Whatever one search leaves open or closed, the next sees afresh, also when the tags
    // that tell searches apart start over (at the search's start, or after its route).
    for (uint32_t tag : {10u, ~0u - 3, ~0u - 1}) {
        SCOPED_TRACE(tag);
        GridWorld w; // every cell untagged
        OPathFinder& f = w.finder;
        f.openTag = tag;
        ASSERT_TRUE(f.FindPath(GridWorld::Centre(2, 2), GridWorld::Centre(4, 2)));
        EXPECT_EQ(Route(f), (std::vector<Cell>{{2, 2}, {3, 2}}));
        f.InsertOpenNode({5, 5, -1, 0, 0, 3});
        f.InsertOpenNode({6, 6, -1, 0, 0, 4});
        ASSERT_EQ(f.TakeOpenNode(), 0);
        f.Clear();
        f.goal = {10, 5};
        mask = 0;
        f.GenerateOneSuccessor(2, {4, 5, -1, 10, 0, 0}, mask);
        mask = 0;
        f.GenerateOneSuccessor(6, {5, 5, -1, 10, 0, 0}, mask);
        EXPECT_EQ(TakeAll(f), (std::vector<Cell>{{5, 5}, {6, 6}})) << "both opened anew";
    }
}

TEST_F(PathFinder, BlockedSidesAreRecordedAndStopTheirDiagonals) {
    world.Block(3, 4);
    finder.Clear();
    finder.goal = {20, 20};
    // From (3, 5) with its north side blocked: the north-west and north-east corners are
    // skipped, the south ones opened.
    const OPathFinder::sONode node{3, 5, -1, 0, 0, 0};
    finder.GenerateSuccessors(node);
    // By f: south-east; south and east tie (south, opened later, first); south-west; west.
    EXPECT_EQ(TakeAll(finder), (std::vector<Cell>{{4, 6}, {3, 6}, {4, 5}, {2, 6}, {2, 5}}));

    finder.Clear();
    uint32_t mask = 0;
    for (unsigned entry = 0; entry < 4; entry++)
        finder.GenerateOneSuccessor(entry, {0, 0, -1, 0, 0, 0}, mask);
    EXPECT_EQ(mask, 1u | 2u) << "west and north of the corner cell lie outside the grid";
}

TEST_F(PathFinder, EachSearchSeesTheWorldAsItIsWhenTheSearchStarts) {
    for (bool offersCells : {false, true}) {
        SCOPED_TRACE(offersCells ? "a flag grid" : "cell by cell");
        GridWorld w;
        w.offersCells = offersCells;
        const pos2 from = GridWorld::Centre(2, 2), to = GridWorld::Centre(6, 2);
        ASSERT_TRUE(w.finder.FindPath(from, to));
        EXPECT_EQ(Route(w.finder), (std::vector<Cell>{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));
        w.Block(4, 2);
        ASSERT_TRUE(w.finder.FindPath(from, to));
        std::vector<Cell> around = Route(w.finder);
        EXPECT_EQ(std::count(around.begin(), around.end(), Cell{4, 2}), 0) << "goes round";
        EXPECT_EQ(around.size(), 4u) << "by the next row";
        w.Block(4, 2, false);
        w.Block(2, 2);
        EXPECT_FALSE(w.finder.FindPath(from, to)) << "the start is blocked now";
    }
}

TEST_F(PathFinder, DebugPointsAreRecordedOnlyUnderThePathDebugFlag) {
    finder.FindPath(GridWorld::Centre(2, 2), GridWorld::Centre(4, 2));
    EXPECT_TRUE(finder.debugPoints.empty());
    gProfile.PathDebug = true;
    finder.FindPath(GridWorld::Centre(2, 2), GridWorld::Centre(4, 2));
    gProfile.PathDebug = false;
    ASSERT_GE(finder.debugPoints.size(), 4u);
    // The two points first, then the start and goal cells.
    EXPECT_EQ(finder.debugPoints[0].position.x, 50);
    EXPECT_EQ(finder.debugPoints[1].position.x, 90);
    // A colour is kept within 0..1 however it is given.
    OPathFinder::sDebugPoint point;
    point = OPathFinder::sDebugPoint({1, 2}, {-1, 0.5f, 2, 7});
    EXPECT_EQ(point.colour.r, 0);
    EXPECT_EQ(point.colour.g, 0.5f);
    EXPECT_EQ(point.colour.b, 1);
    EXPECT_EQ(point.colour.a, 1);
    // The next search starts over.
    finder.FindPath(GridWorld::Centre(2, 2), GridWorld::Centre(4, 2));
    EXPECT_TRUE(finder.debugPoints.empty());
}

TEST_F(PathFinder, WithoutAWorldSizeNothingIsFound) {
    OPathFinder unsized(&world);
    EXPECT_FALSE(unsized.FindPath(GridWorld::Centre(2, 2), GridWorld::Centre(4, 2)));
    unsized.SetWorldSize(39, 600); // cells 0 units wide
    EXPECT_FALSE(unsized.FindPath(GridWorld::Centre(2, 2), GridWorld::Centre(4, 2)));
}
