// velmarra_driver: the game played by a run script.
//
//   velmarra_driver <script> <run folder>
//
// The run folder is emptied first; the game's preferences live in its "config" folder
// (XDG_CONFIG_HOME) and the trace goes to its "trace.txt". Exits 0 when the whole script ran
// and the game ended as asked with exit code 0, or through its display's loss after a "display"
// command; otherwise prints the failing line and the end of the trace and exits 1 (2 when the
// script does not parse). After "restart" the rest of the script runs in a new process on the
// same folder (internally: a third argument "--from N"), with the log the ended game left kept
// in the run folder as "ended.log".

#include "Driver.h"
#include "DriverFiles.h"
#include "DriverPlatform.h"
#include "Game.h"
#include "GameHooks.h"
#include "KPlatformCurrent.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "RunScript.h"
#include "Trace.h"
#include "ZADA.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

Driver* gDriver = nullptr;
bool (*gLoadMissionSave)(OGismo* game) = nullptr;

bool LoadMissionSaveWatched(OGismo* game) {
    const bool loaded = gLoadMissionSave && gLoadMissionSave(game);
    if (gDriver)
        gDriver->OnMissionLoaded(game, loaded);
    return loaded;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// The rest of the script in a new process; its exit code.
int RunOn(const std::string& program, const std::string& script, const std::string& work,
          size_t from) {
    std::vector<std::string> args = {program, script, work, "--from", std::to_string(from)};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        fprintf(stderr, "cannot start %s again\n", program.c_str());
        return 1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        fprintf(stderr, "the restarted run ended abnormally\n");
        return 1;
    }
    return WEXITSTATUS(status);
}

// The ended game's log, kept in the run folder for the rest of the run (the game that starts
// next writes its log anew).
void KeepEndedLog(const std::string& work) {
    std::error_code error;
    std::filesystem::copy_file(gFH.MakeFullPreferencesFolderPath("engine.log"), work + "/ended.log",
                               std::filesystem::copy_options::overwrite_existing, error);
}

// What the run comes to once the game has ended: its exit code.
int Conclude(Driver::End end, const Driver& driver, Trace& trace, DriverPlatform& platform,
             const std::string& scriptPath, const std::string& work) {
    switch (end) {
    case Driver::End::Done:
        trace.Line("done");
        return 0;
    case Driver::End::Restart:
        trace.Line("restarting");
        // As at the end of the game's process: the new one writes its log anew.
        ZADA::closeLogFile();
        KeepEndedLog(work);
        if (driver.ServerEnded()) {
            // No X server is left: the rest runs offscreen.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            unsetenv("DISPLAY");
        }
        return RunOn(platform.executablePath(), scriptPath, work, driver.Next());
    case Driver::End::Failed:
        break;
    }
    fprintf(stderr, "%s: %s\n\nthe end of the trace (%s/trace.txt):\n%s", scriptPath.c_str(),
            driver.Failure().c_str(), work.c_str(), trace.Tail(60).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--from")) {
        fprintf(stderr, "usage: %s <script> <run folder>\n", argv[0]);
        return 2;
    }
    const std::string scriptPath = argv[1];
    const std::string work = std::filesystem::absolute(argv[2]).lexically_normal().string();
    size_t from = 0;
    if (argc == 5) {
        const char* end = argv[4] + strlen(argv[4]);
        if (std::from_chars(argv[4], end, from).ptr != end || *argv[4] == '\0') {
            fprintf(stderr, "--from takes a line number, not \"%s\"\n", argv[4]);
            return 2;
        }
    }

    std::string text;
    if (!DriverFiles::ReadFile(scriptPath, text)) {
        fprintf(stderr, "cannot read %s\n", scriptPath.c_str());
        return 2;
    }
    const RunScript::Result parsed = RunScript::Parse(text);
    if (!parsed.ok() || parsed.script.commands.empty()) {
        fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), parsed.errorLine,
                parsed.ok() ? "no commands" : parsed.error.c_str());
        return 2;
    }
    if (from == 0) {
        std::error_code error;
        // The run folder is emptied: only a folder that is new, empty or an earlier run's.
        if (std::filesystem::exists(work, error) && !std::filesystem::is_empty(work, error) &&
            !std::filesystem::exists(work + "/trace.txt", error)) {
            fprintf(stderr, "%s holds files but no run's trace.txt: not emptied\n", work.c_str());
            return 2;
        }
        std::filesystem::remove_all(work, error);
        std::filesystem::create_directories(work + "/config", error);
    }
    setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);

    // Never deleted: the game's objects of static lifetime reach the platform after main.
    auto* platform = new DriverPlatform;
    platform->realClock = parsed.script.realClock;
    KPlatformCurrent::install(platform);
    Trace trace(work + "/trace.txt");
    trace.Line(from == 0 ? "run " + scriptPath : "restarted at command " + std::to_string(from));
    Driver driver(parsed.script, Lines(text), from, *platform, trace, work);
    gDriver = &driver;
    platform->onFrame = [&] { driver.OnFrame(); };
    platform->onDrawn = [&] { driver.OnDrawn(); };
    // The game ends inside the frame in which its display was found lost, never back in its
    // loop: the run is concluded there.
    platform->onDisplayLost = [&] {
        _exit(
            Conclude(driver.FinishAfterDisplayLost(), driver, trace, *platform, scriptPath, work));
    };

    InstallGameHooks();
    gLoadMissionSave = OMainWindow::Screens.LoadMissionSave;
    OMainWindow::Screens.LoadMissionSave = &LoadMissionSaveWatched;
    const int result = Game(parsed.script.seed);
    platform->onFrame = nullptr;
    platform->onDrawn = nullptr;
    gDriver = nullptr;

    platform->onDisplayLost = nullptr;
    return Conclude(driver.Finish(result), driver, trace, *platform, scriptPath, work);
}
