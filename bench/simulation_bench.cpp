// Simulation speed: the test-bed mission grown to 100 people, with drawing off (headless
// pictures) and a seeded generator, run for 50,000 kingdom ticks by calling
// OGameLogic::GameRefresh back to back, so that the world and the script host run as in play.
// Prints ticks per second (the median of five blocks of ticks), the multiple of real time
// (ticks per second over 50) and the slowest tick.
//
// A script dialog pauses the kingdom; the bench answers it between ticks, untimed, as a player
// would at once, and says how many ticks found the kingdom paused.
//
//   simulation_bench [--smoke]

#include "BenchTable.h"
#include "OGameLogic.h"
#include "TestBed.h"

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    const bool smoke = bench::Smoke(argc, argv);
    const int ticks = smoke ? 500 : 50000;
    const int blocks = 5;
    const int warmUp = smoke ? 50 : 1000;

    TestBed bed(true);
    std::string error;
    if (!bed.Start(error)) {
        std::fprintf(stderr, "simulation_bench: %s\n", error.c_str());
        return 1;
    }
    OGameLogic& clock = bed.Clock();
    uint64_t now = clock.lastRefreshMs;
    int pausedTicks = 0;
    auto tick = [&] {
        now += clock.stepMs;
        clock.GameRefresh(now);
    };
    auto answer = [&] {
        if (clock.IsPaused()) {
            pausedTicks++;
            bed.AnswerDialogs();
            now = clock.lastRefreshMs;
        }
    };
    for (int i = 0; i < warmUp; i++) {
        tick();
        answer();
    }
    pausedTicks = 0;

    std::vector<double> perSecond;
    double slowest = 0;
    const int perBlock = ticks / blocks;
    for (int b = 0; b < blocks; b++) {
        double spent = 0;
        for (int i = 0; i < perBlock; i++) {
            const double start = bench::NowSeconds();
            tick();
            const double took = bench::NowSeconds() - start;
            spent += took;
            slowest = std::max(slowest, took);
            answer();
        }
        perSecond.push_back(perBlock / spent);
    }
    const double rate = bench::Median(perSecond);
    std::printf("%d ticks in %d blocks with %d people; %d ticks found the kingdom paused\n",
                perBlock * blocks, blocks, bed.People(), pausedTicks);
    bench::Row("simulation (ticks per second)", bench::Fixed(rate, 0));
    bench::Row("simulation (x real time)", bench::Fixed(rate / 50, 0), "-", "-", ">= 500");
    bench::Row("simulation (slowest tick, ms)", bench::Fixed(slowest * 1000, 3));
    return 0;
}
