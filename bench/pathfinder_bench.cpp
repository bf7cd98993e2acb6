// Path finding: seeded queries on the sample missions' block maps and on two generated 40 × 30
// grids (30 % random blocks; a maze of one-cell corridors), each from a free cell to another
// free cell of the same connected region. Ours is OPathFinder::FindPath; the reference is the
// textbook A* written below, solving the same problem (the same eight moves without corner
// cutting, costs 1 and 1.4142135, the same estimate of five times the Manhattan distance).
// Prints microseconds per query for both and the speed ratio, the reference's time over ours.
//
// Outside the timed loops every route of both finders is checked: found, made of legal moves,
// and costing at most 5√2 times the optimal cost (an untimed Dijkstra over the same moves), the
// bound this estimate allows on these moves. A failed check makes the bench exit 1. It also
// prints a digest of our routes and of the nodes each search took, for comparing runs by eye
// (nothing checks it): a change made for speed alone leaves it as it was.
//
//   pathfinder_bench [--smoke]

#include "BenchTable.h"
#include "IWorld.h"
#include "KMiscTools.h"
#include "KRandom.h"
#include "OFHelper.h"
#include "OPathFinder.h"
#include "OWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int W = OPathFinder::GRID_WIDTH;
constexpr int H = OPathFinder::GRID_HEIGHT;
constexpr int CELLS = W * H;
constexpr float DIAGONAL = 1.4142135f;

struct Grid {
    std::string name;
    std::vector<uint8_t> blocked = std::vector<uint8_t>(CELLS, 0);
    bool Free(int x, int y) const {
        return x >= 0 && y >= 0 && x < W && y < H && !blocked[y * W + x];
    }
};

struct Query {
    const Grid* grid;
    int from, to; // cells: row × 40 + column
};

// The eight moves: the four sides first, then the diagonals, each allowed only when both of
// its sides are free.
constexpr int MOVES[8][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

bool LegalMove(const Grid& grid, int from, int to) {
    const int x = from % W, y = from / W, dx = to % W - x, dy = to / W - y;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0) || !grid.Free(x + dx, y + dy))
        return false;
    return dx == 0 || dy == 0 || (grid.Free(x + dx, y) && grid.Free(x, y + dy));
}

float MoveCost(int from, int to) {
    return (from % W != to % W && from / W != to / W) ? DIAGONAL : 1.0f;
}

// Calls visit(neighbour, cost) for every legal move from the cell.
template <typename Visit> void EachMove(const Grid& grid, int cell, Visit visit) {
    const int x = cell % W, y = cell / W;
    for (const auto& m : MOVES) {
        const int nx = x + m[0], ny = y + m[1];
        if (!grid.Free(nx, ny))
            continue;
        if (m[0] != 0 && m[1] != 0 && !(grid.Free(nx, y) && grid.Free(x, ny)))
            continue;
        visit(ny * W + nx, m[0] != 0 && m[1] != 0 ? DIAGONAL : 1.0f);
    }
}

// The reference: the textbook A* with a binary heap (std::priority_queue) and lazy deletion (a
// popped entry of a closed cell is skipped), a closed flag per cell, no reopening. The route,
// start first and goal last, goes to route; false when the open list runs dry.
class TextbookAStar {
public:
    bool Find(const Grid& grid, int from, int to, std::vector<int>& route) {
        g.assign(CELLS, std::numeric_limits<float>::infinity());
        parent.assign(CELLS, -1);
        closed.assign(CELLS, 0);
        Heap open;
        const int gx = to % W, gy = to / W;
        auto h = [&](int cell) {
            return float(5 * (std::abs(cell % W - gx) + std::abs(cell / W - gy)));
        };
        g[from] = 0;
        open.push({h(from), from});
        while (!open.empty()) {
            const int cell = open.top().cell;
            open.pop();
            if (closed[cell])
                continue;
            closed[cell] = 1;
            if (cell == to) {
                route.clear();
                for (int c = to; c != -1; c = parent[c])
                    route.push_back(c);
                std::reverse(route.begin(), route.end());
                return true;
            }
            EachMove(grid, cell, [&](int next, float cost) {
                if (closed[next] || g[cell] + cost >= g[next])
                    return;
                g[next] = g[cell] + cost;
                parent[next] = cell;
                open.push({g[next] + h(next), next});
            });
        }
        return false;
    }

private:
    struct Entry {
        float f;
        int cell;
        bool operator>(const Entry& other) const { return f > other.f; }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;
    std::vector<float> g;
    std::vector<int> parent;
    std::vector<uint8_t> closed;
};

// The optimal costs from one cell to every cell (Dijkstra), for the checks only.
std::vector<double> OptimalCosts(const Grid& grid, int from) {
    std::vector<double> cost(CELLS, std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
        auto [c, cell] = open.top();
        open.pop();
        if (c > cost[cell])
            continue;
        EachMove(grid, cell, [&](int next, float step) {
            if (c + step < cost[next]) {
                cost[next] = c + step;
                open.push({cost[next], next});
            }
        });
    }
    return cost;
}

// Our finder over a grid: cells of 20 × 20 world units, asked at their centres.
class GridWorld : public IWorld {
public:
    GridWorld() { finder.SetWorldSize(W * 20, H * 20); }
    bool IsBlockedPos(const pos2& pos) override {
        return !grid->Free(int(pos.x) / 20, int(pos.y) / 20);
    }
    // As the kingdom world does, it hands the finder its block map.
    const uint8_t* GetBlockedCells() override { return grid->blocked.data(); }
    static pos2 Centre(int cell) { return {float(cell % W * 20 + 10), float(cell / W * 20 + 10)}; }
    // Our route as cells, start first and goal last (the finder leaves the goal's centre off).
    bool Find(const Grid& g, int from, int to, std::vector<int>& route) {
        grid = &g;
        if (!finder.FindPath(Centre(from), Centre(to)))
            return false;
        points.clear();
        finder.GetWayPoints(points);
        route.clear();
        for (const pos2& p : points)
            route.push_back(int(p.y) / 20 * W + int(p.x) / 20);
        route.push_back(to);
        return true;
    }
    const Grid* grid = nullptr;
    OPathFinder finder{this};
    std::vector<pos2> points;
};

// The connected regions of a grid's free cells (the side moves connect whatever the diagonals
// do): a region number per cell, -1 for blocked ones.
std::vector<int> Regions(const Grid& grid, std::vector<int>& sizes) {
    std::vector<int> region(CELLS, -1);
    sizes.clear();
    for (int seed = 0; seed < CELLS; seed++) {
        if (grid.blocked[seed] || region[seed] != -1)
            continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        std::vector<int> stack{seed};
        region[seed] = id;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            sizes[id]++;
            EachMove(grid, cell, [&](int next, float) {
                if (region[next] == -1) {
                    region[next] = id;
                    stack.push_back(next);
                }
            });
        }
    }
    return region;
}

// count queries on the grid, each between two distinct cells of one region.
void AddQueries(const Grid& grid, int count, std::vector<Query>& out) {
    std::vector<int> sizes;
    const std::vector<int> region = Regions(grid, sizes);
    std::vector<int> starts;
    for (int cell = 0; cell < CELLS; cell++)
        if (region[cell] != -1 && sizes[region[cell]] > 1)
            starts.push_back(cell);
    if (starts.empty())
        return;
    for (int i = 0; i < count; i++) {
        const int from = starts[KRandom::below(int(starts.size()))];
        int to = from;
        while (to == from || region[to] != region[from])
            to = starts[KRandom::below(int(starts.size()))];
        out.push_back({&grid, from, to});
    }
}

std::vector<Grid> MissionGrids() {
    std::vector<Grid> grids;
    for (int mission = 1; mission <= 99; mission++)
        for (const char* kind : {"blockmap_%02d.dat", "blockmap_palace_%02d.dat"}) {
            const std::string name = Format(kind, mission);
            std::ifstream file(
                gFH.MakeFullPath(Format("missions/%02d/%s", mission, name.c_str()).c_str()));
            if (!file)
                continue;
            std::stringstream text;
            text << file.rdbuf();
            static_assert(CELLS == OWorld::MAP_CELLS, "the finder's grid is the world's block map");
            uint8_t map[OWorld::MAP_CELLS];
            OWorld::ParseBlockMap(text.str(), map);
            Grid grid;
            grid.name = name;
            grid.blocked.assign(map, map + CELLS);
            grids.push_back(grid);
        }
    return grids;
}

Grid RandomGrid() {
    Grid grid;
    grid.name = "30 % random blocks";
    for (uint8_t& cell : grid.blocked)
        cell = KRandom::unit() < 0.3f;
    return grid;
}

// A maze of one-cell corridors: rooms on the odd cells, walls between them taken down along a
// randomised depth-first walk, so every room is reached by exactly one route.
Grid MazeGrid() {
    Grid grid;
    grid.name = "maze";
    grid.blocked.assign(CELLS, 1);
    const int rw = (W - 1) / 2, rh = (H - 1) / 2;
    std::vector<uint8_t> seen(size_t(rw * rh), 0);
    std::vector<int> stack{0};
    seen[0] = 1;
    grid.blocked[1 * W + 1] = 0;
    while (!stack.empty()) {
        const int room = stack.back();
        const int rx = room % rw, ry = room / rw;
        std::vector<int> next;
        for (int m = 0; m < 4; m++) {
            const int nx = rx + MOVES[m][0], ny = ry + MOVES[m][1];
            if (nx >= 0 && ny >= 0 && nx < rw && ny < rh && !seen[ny * rw + nx])
                next.push_back(m);
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const int m = next[KRandom::below(int(next.size()))];
        const int nx = rx + MOVES[m][0], ny = ry + MOVES[m][1];
        seen[ny * rw + nx] = 1;
        grid.blocked[(2 * ry + 1 + MOVES[m][1]) * W + 2 * rx + 1 + MOVES[m][0]] = 0;
        grid.blocked[(2 * ny + 1) * W + 2 * nx + 1] = 0;
        stack.push_back(ny * rw + nx);
    }
    return grid;
}

// What is wrong with a route of a query, or empty.
std::string RouteFault(const Query& q, const std::vector<int>& route, double optimal) {
    if (route.empty() || route.front() != q.from || route.back() != q.to)
        return "does not lead from the start to the goal";
    double cost = 0;
    for (size_t i = 1; i < route.size(); i++) {
        if (!LegalMove(*q.grid, route[i - 1], route[i]))
            return Format("has an illegal move from cell %d to %d", route[i - 1], route[i]);
        cost += MoveCost(route[i - 1], route[i]);
    }
    if (cost > 5 * std::sqrt(2.0) * optimal + 1e-3)
        return Format("costs %.3f, beyond 5√2 × the optimal %.3f", cost, optimal);
    return "";
}

// Microseconds per query over all queries.
template <typename Find> double TimeQueries(const std::vector<Query>& queries, Find find) {
    std::vector<int> route;
    const double start = bench::NowSeconds();
    for (const Query& q : queries)
        find(*q.grid, q.from, q.to, route);
    return (bench::NowSeconds() - start) * 1e6 / double(queries.size());
}

} // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::Smoke(argc, argv);
    const int total = smoke ? 200 : 10000;
    const int rounds = smoke ? 1 : 7;

    KMiscTools::initMiscTools();
    KRandom::seed(25);
    std::vector<Grid> grids = MissionGrids();
    if (grids.empty()) {
        std::fprintf(stderr, "no block maps in %s\n", gFH.MakeFullPath(""));
        return 1;
    }
    grids.push_back(RandomGrid());
    grids.push_back(MazeGrid());
    std::vector<Query> queries;
    for (size_t i = 0; i < grids.size(); i++)
        AddQueries(grids[i], total / int(grids.size()) + (int(i) < total % int(grids.size())),
                   queries);

    GridWorld ours;
    TextbookAStar reference;
    auto findOurs = [&](const Grid& g, int a, int b, std::vector<int>& r) {
        return ours.Find(g, a, b, r);
    };
    auto findReference = [&](const Grid& g, int a, int b, std::vector<int>& r) {
        return reference.Find(g, a, b, r);
    };

    // The checks, untimed: both finders on every query.
    int faults = 0;
    // FNV-style: FNV-1a's basis and prime, each step mixing a whole 32-bit word (not a byte) of
    // our routes and node counts.
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](int value) {
        digest = (digest ^ uint64_t(uint32_t(value))) * 1099511628211ull;
    };
    std::vector<int> route;
    for (const Query& q : queries) {
        const double optimal = OptimalCosts(*q.grid, q.from)[q.to];
        for (int which = 0; which < 2; which++) {
            const char* who = which == 0 ? "OPathFinder" : "reference A*";
            const bool found = which == 0 ? findOurs(*q.grid, q.from, q.to, route)
                                          : findReference(*q.grid, q.from, q.to, route);
            const std::string fault = found ? RouteFault(q, route, optimal) : "finds no route";
            if (which == 0) {
                mix(found ? int(route.size()) : -1);
                for (int cell : route)
                    mix(cell);
                mix(ours.finder.iterations);
            }
            if (!fault.empty() && faults++ < 20)
                std::fprintf(stderr, "%s on %s, cell %d to %d: %s\n", who, q.grid->name.c_str(),
                             q.from, q.to, fault.c_str());
        }
    }

    // Warmed up by the checks; the rounds take turns so that other load weighs on both alike.
    std::vector<double> oursUs, referenceUs;
    for (int r = 0; r < rounds; r++) {
        oursUs.push_back(TimeQueries(queries, findOurs));
        referenceUs.push_back(TimeQueries(queries, findReference));
    }
    const double a = bench::Median(oursUs), b = bench::Median(referenceUs);
    std::printf("%zu queries on %zu grids, median of %d rounds; our routes' digest %016llx\n",
                queries.size(), grids.size(), rounds, static_cast<unsigned long long>(digest));
    bench::Row("path finding (us per query)", bench::Fixed(a, 2), bench::Fixed(b, 2),
               bench::Fixed(b / a, 2), ">= 1.0 (reference / ours)");
    if (faults) {
        std::fprintf(stderr, "%d route checks failed\n", faults);
        return 1;
    }
    return 0;
}
