// Start-up: the real program, played by the scripted runs' driver with the real clock and a key
// press on the first frame to skip the splash (and one for its second picture), from its start
// to the main menu. Prints the time
// from exec to the first presented frame, the loading screen's time (its fade-in and its 20 ms
// slices) and the total to the main menu, each the median of five runs with a fresh preferences
// folder.
//
//   startup_bench [--smoke]

#include "BenchTable.h"
#include "DriverRun.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A key skips the splash picture shown: the first press comes on the first frame, the second
// skips the second picture. The menu is reached when the menu host shows.
const char* const SCRIPT = "clock real\n"
                           "press space\n"
                           "wait 10\n"
                           "press space\n"
                           "until not screen splash within 1000\n"
                           "until screen menu within 3000\n"
                           "quit\n";

// The first change of the shown screens that shows name.
const bench::TraceLine* Shown(const bench::DriverRun& run, const std::string& name) {
    for (const bench::TraceLine& line : run.trace)
        if (line.text.rfind("shown: ", 0) == 0 && line.text.find(name) != std::string::npos)
            return &line;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = bench::Smoke(argc, argv) ? 1 : 5;
    const std::string folder = bench::TemporaryFolder();
    std::vector<double> firstFrame, loading, total;
    int failures = 0;
    for (int r = 0; r < runs; r++) {
        const bench::DriverRun run = bench::RunDriver(SCRIPT, folder + "/run");
        const bench::TraceLine* first = run.trace.empty() ? nullptr : &run.trace.front();
        const bench::TraceLine* loadingShown = Shown(run, "loading");
        const bench::TraceLine* menuShown = Shown(run, "menu");
        if (run.exitCode != 0 || !first || !loadingShown || !menuShown) {
            std::fprintf(stderr, "startup_bench: run %d did not reach the menu (exit %d):\n%s\n",
                         r + 1, run.exitCode, run.traceText.c_str());
            failures++;
            continue;
        }
        firstFrame.push_back((first->seconds - run.spawnedAt) * 1000);
        loading.push_back((menuShown->seconds - loadingShown->seconds) * 1000);
        total.push_back((menuShown->seconds - run.spawnedAt) * 1000);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failures)
        return 1;
    std::printf("median of %d runs, each from a fresh preferences folder\n", runs);
    bench::Row("start-up: exec to first frame (ms)", bench::Fixed(bench::Median(firstFrame), 0));
    bench::Row("start-up: loading screen (ms)", bench::Fixed(bench::Median(loading), 0));
    bench::Row("start-up: total to main menu (ms)", bench::Fixed(bench::Median(total), 0), "-", "-",
               "<= 1000");
    return 0;
}
