// Start-up: the real program, played by the scripted runs' driver with the real clock and a key
// press on the first frame to skip the splash (and one for its second picture), from its start
// to the main menu. Prints the time
// from exec to the first presented frame, the loading screen's time (its fade-in and its 20 ms
// slices) and the total to the main menu, each the median of five runs with a fresh preferences
// folder. Their references are the floors that the screens' own rules set: frames are at
// least 20 ms apart, the splash takes the frames the keys and its fades give it, and the
// loading screen fades in for 20 steps and then needs at least the one step that loads; the
// total's floor counts from the first frame, so exec to the first frame is all above it.
// Exec to the first frame has its own reference, measured in the same runs (one before each
// run of the game): a bare SDL2 program that opens the same window and OpenGL context and
// presents one cleared frame (sdl_first_frame), the part of the game's that is the platform's.
//
//   startup_bench [--smoke]

#include "BenchTable.h"
#include "DriverRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A frame lasts 20 ms at the least.
constexpr double FRAME_MS = 20;
// The loading screen's frames before the menu shows when loading costs nothing: its fade-in,
// 0.05 a step, and the step that loads everything.
constexpr int LOADING_FLOOR_FRAMES = 20 + 1;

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

// Exec to the first frame of the bare SDL2 program, in ms; negative when it failed.
double BareFirstFrame(const std::string& file) {
    double spawnedAt = 0;
    if (bench::RunProgram({bench::ExecutableFolder() + "/sdl_first_frame", file}, &spawnedAt) != 0)
        return -1;
    double presented = 0;
    std::ifstream(file) >> presented;
    return presented > spawnedAt ? (presented - spawnedAt) * 1000 : -1;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = bench::Smoke(argc, argv) ? 1 : 5;
    const std::string folder = bench::TemporaryFolder();
    std::vector<double> firstFrame, bareFirstFrame, loading, total, totalFloor;
    int failures = 0;
    for (int r = 0; r < runs; r++) {
        const double bare = BareFirstFrame(folder + "/bare.txt");
        if (bare < 0) {
            std::fprintf(stderr, "startup_bench: the bare SDL2 program failed (run %d)\n", r + 1);
            failures++;
            continue;
        }
        bareFirstFrame.push_back(bare);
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
        // The splash's frames as they came, then the loading screen's at its floor.
        const double splashFrames = double(loadingShown->frame - first->frame);
        totalFloor.push_back((splashFrames + LOADING_FLOOR_FRAMES) * FRAME_MS);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failures)
        return 1;
    std::printf("median of %d runs, each from a fresh preferences folder\n", runs);
    const double bare = bench::Median(bareFirstFrame);
    bench::Row("start-up: exec to first frame (ms; ref: bare SDL2 window, cleared)",
               bench::Fixed(bench::Median(firstFrame), 0), bench::Fixed(bare, 0),
               bench::Fixed(bench::Median(firstFrame) / bare, 2));
    const double loadingFloor = LOADING_FLOOR_FRAMES * FRAME_MS;
    bench::Row("start-up: loading screen (ms; ref: its floor)",
               bench::Fixed(bench::Median(loading), 0), bench::Fixed(loadingFloor, 0),
               bench::Fixed(bench::Median(loading) / loadingFloor, 2), "<= 1.1");
    const double floor = bench::Median(totalFloor);
    bench::Row("start-up: total to main menu (ms; ref: floor)",
               bench::Fixed(bench::Median(total), 0), bench::Fixed(floor, 0),
               bench::Fixed(bench::Median(total) / floor, 2), "<= 1000 ms or <= 1.1");
    return 0;
}
