// Memory: the real program, played by the scripted runs' driver with its stepping clock (20 ms
// a frame), plays the test-bed mission (mission 2) for five minutes of game time, answering its
// first dialogs (the resident set after the first minute is taken a minute after the intro). Prints
// the peak resident set (VmHWM of /proc/self/status) and the resident set after the first game
// minute and at the end, and how much of it the pictures' textures are (held by the OpenGL
// driver). It fails when the resident set at the end exceeds the first minute's by more than 5 %:
// memory that grows with the frames played is a fault.
//
//   memory_bench [--smoke]

#include "BenchTable.h"
#include "DriverRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The resident set at the end may exceed the first minute's by this factor at most.
constexpr double kGrowthAllowed = 1.05;

// The profile is made on the first start and set to the test bed; the second process plays it.
std::string Script(int minuteFrames, int restFrames, bool answer) {
    std::string script = "seed 1\n"
                         "until screen splash within 10\n"
                         "press space\n"
                         "wait 10\n"
                         "press space\n"
                         "until panel mainmenu within 3000\n"
                         "write profile:player.data \"[PlayerData]\\n\\nMission=2\\n\\n\"\n"
                         "quit\n"
                         "restart\n"
                         "until screen splash within 10\n"
                         "press space\n"
                         "wait 10\n"
                         "press space\n"
                         "until panel mainmenu within 3000\n"
                         "click button Play\n"
                         "until panel playmenu within 100\n"
                         "click button \"Restart mission\"\n"
                         "until screen game within 200\n";
    // The intro's dialog once the airship has landed, then the merchant, asked to come later;
    // his next visit waits for an answer to the end.
    if (answer)
        script += "until dialog Start within 3000\n"
                  "click dialog 1\n"
                  "until dialog Trader within 3000\n"
                  "click dialog 2\n";
    script += "wait " + std::to_string(minuteFrames) + "\nmemory minute\n";
    script += "wait " + std::to_string(restFrames) + "\nmemory end\nquit\n";
    return script;
}

// The kB of a field ("VmRSS", "VmHWM") on the trace's memory line of that label, in MB; -1
// when there is none.
double Megabytes(const bench::DriverRun& run, const std::string& label, const std::string& field) {
    const bench::TraceLine* line = run.Find("memory " + label + ":");
    if (!line)
        return -1;
    const size_t at = line->text.find(field + " ");
    if (at == std::string::npos)
        return -1;
    return std::strtod(line->text.c_str() + at + field.size() + 1, nullptr) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::Smoke(argc, argv);
    // 50 frames a game second.
    const int minute = smoke ? 50 : 3000;
    const int rest = smoke ? 50 : 12000;
    const std::string folder = bench::TemporaryFolder();
    const bench::DriverRun run = bench::RunDriver(Script(minute, rest, !smoke), folder + "/run");
    const double atMinute = Megabytes(run, "minute", "VmRSS");
    const double atEnd = Megabytes(run, "end", "VmRSS");
    const double peak = Megabytes(run, "end", "VmHWM");
    if (run.exitCode != 0 || atMinute < 0 || atEnd < 0 || peak < 0) {
        std::fprintf(stderr, "memory_bench: the run failed (exit %d); its trace:\n%s\n",
                     run.exitCode, run.traceText.c_str());
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::printf("the test bed played for %d game seconds\n", (minute + rest) / 50);
    bench::Row("memory: peak resident set (MB)", bench::Fixed(peak, 1), "-", "-", "<= 150");
    bench::Row("memory: resident after the first game minute (MB)", bench::Fixed(atMinute, 1));
    bench::Row("memory: resident at the end (MB; ref: first minute)", bench::Fixed(atEnd, 1),
               bench::Fixed(atMinute, 1), bench::Fixed(atEnd / atMinute, 3), "<= 1.05");
    bench::Row("memory: of which the pictures' textures (MB)",
               bench::Fixed(Megabytes(run, "end", "textures"), 1));
    // Growth is a fault (a leak, or frames queued faster than they are drawn), not a slow
    // figure: the run fails.
    if (!smoke && atEnd > atMinute * kGrowthAllowed) {
        std::fprintf(stderr,
                     "memory_bench: the resident set grew from %.1f MB after the first minute to "
                     "%.1f MB at the end, more than %.0f %%\n",
                     atMinute, atEnd, (kGrowthAllowed - 1) * 100);
        return 1;
    }
    return 0;
}
