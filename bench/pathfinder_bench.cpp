// Times the path finder's searches on the kingdom's 40 × 30 grid: an open field, a comb of
// walls that makes the search wind, and a walled-in goal that explores everything the start
// reaches before the second search. Prints microseconds per search for each.
//
//   pathfinder_bench [searches]

#include "IWorld.h"
#include "OPathFinder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class BenchWorld : public IWorld {
public:
    BenchWorld() { finder.SetWorldSize(800, 600); }
    bool IsBlockedPos(const pos2& pos) override {
        if (pos.x < 0 || pos.y < 0 || pos.x >= 800 || pos.y >= 600)
            return true;
        return blocked[int(pos.y) / 20][int(pos.x) / 20];
    }
    bool blocked[30][40] = {};
    OPathFinder finder{this};
};

pos2 Centre(int x, int y) {
    return {float(x * 20 + 10), float(y * 20 + 10)};
}

void Time(const char* name, BenchWorld& world, pos2 from, pos2 to, int searches) {
    bool found = false;
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < searches; i++)
        found = world.finder.FindPath(from, to);
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    std::printf("%-12s %8.1f us per search  (%s, %d nodes)\n", name, us / searches,
                found ? "found" : "not found", world.finder.iterations);
}

} // namespace

int main(int argc, char** argv) {
    int searches = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (searches < 1)
        searches = 1;
    BenchWorld open;
    Time("open", open, Centre(1, 1), Centre(38, 28), searches);

    BenchWorld comb;
    for (int x = 4; x < 40; x += 4)
        for (int y = 0; y < 30; y++)
            comb.blocked[y][x] = (x / 4) % 2 ? y < 27 : y > 2;
    Time("comb", comb, Centre(1, 15), Centre(38, 15), searches);

    BenchWorld walled;
    for (int y = 9; y <= 11; y++)
        for (int x = 29; x <= 31; x++)
            walled.blocked[y][x] = x != 30 || y != 10;
    Time("walled goal", walled, Centre(1, 1), Centre(30, 10), searches);
    return 0;
}
