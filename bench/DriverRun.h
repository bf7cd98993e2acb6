#pragma once
// Programs run from a bench as processes of their own. Chiefly the real program played by a run
// script: the scripted runs' driver (velmarra_driver, beside the benches) started on a script
// written into a fresh run folder, and its trace read back (the start-up and memory benches,
// which measure the program as a player starts it).

#include "BenchTable.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// A trace line: the frame, the clock in seconds and the text after the stamp.
struct TraceLine {
    unsigned long long frame = 0;
    double seconds = 0;
    std::string text;
};

struct DriverRun {
    int exitCode = -1;
    double spawnedAt = 0; // the monotonic clock in seconds just before the program started
    std::vector<TraceLine> trace;
    std::string traceText;

    // The first line at or after from whose text contains what; null when none.
    const TraceLine* Find(const std::string& what, size_t from = 0) const {
        for (size_t i = from; i < trace.size(); i++)
            if (trace[i].text.find(what) != std::string::npos)
                return &trace[i];
        return nullptr;
    }
};

// The folder of this executable, where the driver and the sample data stand.
inline std::string ExecutableFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// Runs a program with its arguments and waits for it; its exit code, -1 when it could not
// start or did not end by itself. spawnedAt gets the monotonic clock just before the start.
inline int RunProgram(std::vector<std::string> args, double* spawnedAt = nullptr) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (spawnedAt)
        *spawnedAt = NowSeconds();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

// Runs the driver on the script in folder (emptied by the driver); waits for it to end.
inline DriverRun RunDriver(const std::string& script, const std::string& folder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DriverRun run;
    const std::string scriptPath = folder + ".run";
    std::ofstream(scriptPath) << script;
    run.exitCode =
        RunProgram({ExecutableFolder() + "/velmarra_driver", scriptPath, folder}, &run.spawnedAt);
    std::ifstream file(folder + "/trace.txt");
    std::stringstream text;
    text << file.rdbuf();
    run.traceText = text.str();
    std::string line;
    while (std::getline(text, line)) {
        TraceLine parsed;
        char* end = nullptr;
        parsed.frame = std::strtoull(line.c_str(), &end, 10);
        const char* rest = end;
        parsed.seconds = std::strtod(rest, &end);
        if (end == rest || *end != 's')
            continue; // a line of the run's own, before the first frame
        const size_t text = line.find_first_not_of(' ', size_t(end - line.c_str()) + 1);
        parsed.text = text == std::string::npos ? "" : line.substr(text);
        run.trace.push_back(parsed);
    }
    std::remove(scriptPath.c_str());
    return run;
}

// A fresh folder under the system's temporary folder; the bench ends when none can be made
// (its runs would otherwise be given folders below "/").
inline std::string TemporaryFolder() {
    char folder[] = "/tmp/velmarra-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench: no temporary folder");
        std::exit(1);
    }
    return folder;
}

} // namespace bench
