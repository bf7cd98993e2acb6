/*
 * Gives the driver its file side. A checkpoint sets the profile's save aside, has the game save
 * the running mission into the profile, moves the two files into the script's folder and puts the
 * profile's own back. Restamp renews a mission save's closing stamp from the save.lua beside it.
 * Driver methods turn a script path into a full one and hand each file command to FileCommands;
 * the rest read the log's first telling line and this process's memory from /proc/self/status.
 */
#include "DriverFiles.h"

#include "Driver.h"
#include "KGraphicGL.h"
#include "OFHelper.h"
#include "OGame.h"
#include "OMissionSaveFiles.h"
#include "OProfile.h"
#include "Trace.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace DriverFiles {

namespace {

// The files the game's save writes into the profile and the checkpoint moves out; save.lua.prev is
// set aside but never moved, so one the save leaves is removed by PutBack.
const char* const kSaves[] = {"mission.save", "save.lua"};
// What the profile holds of a save, set aside while the checkpoint's is written.
const char* const kProfileSaves[] = {"mission.save", "save.lua", "save.lua.prev"};
// PutBack tells a set-aside file from none by this name alone.
const char* const kKeptSuffix = ".kept-by-driver";

// Puts what was set aside back, and removes what the checkpoint's save left in the profile
// where nothing had been: the profile's files as they were.
void PutBack(const std::string& profile) {
    // Goes through every name, set aside or not, and ignores each error: a rename or remove that
    // fails leaves that file as it stands.
    for (const char* name : kProfileSaves) {
        std::error_code ignored;
        // Example: the profile had mission.save only; its kept copy is renamed back over what the
        // save wrote, and save.lua and save.lua.prev, kept by no one, are removed.
        if (FileExists(profile + name + kKeptSuffix))
            fs::rename(profile + name + kKeptSuffix, profile + name, ignored);
        else
            fs::remove(profile + name, ignored);
    }
}

// Sets the profile's own save aside (each name to name + kKeptSuffix); false with error when a
// file cannot be, whatever was set aside then put back.
bool SetAside(const std::string& profile, std::string& error) {
    for (const char* name : kProfileSaves) {
        std::error_code code;
        if (FileExists(profile + name))
            fs::rename(profile + name, profile + name + kKeptSuffix, code);
        // code is set only by a rename that was tried; a name the profile lacks leaves it clear
        // and is passed over.
        if (code) {
            error =
                std::string("the profile's ") + name + " cannot be set aside: " + code.message();
            PutBack(profile);
            return false;
        }
    }
    return true;
}

} // namespace

bool Checkpoint(OGismo* game, const std::string& folder, std::string& error) {
    // The profile's folder, used as a prefix each file name is appended to directly; empty when no
    // profile is active.
    const std::string profile = gProfile.ActiveProfileFile("");
    if (profile.empty()) {
        error = "no active profile";
        return false;
    }
    // Nothing is saved over a save of the profile's that could not be set aside.
    if (!SetAside(profile, error))
        return false;
    // The game's own save writes into the profile, where the loop below looks for the two files.
    static_cast<OGame*>(game)->SaveMissionDuring();
    bool written = true;
    // Every file is tried even after a failure, but error keeps the first only. Example: no
    // mission.save was written and save.lua moves: false with "mission.save: the game wrote none",
    // and save.lua in folder.
    for (const char* name : kSaves) {
        // Stays as set when the file is missing, as MoveFile is then not called.
        std::string why = "the game wrote none";
        const bool moved = FileExists(profile + name) &&
                           MoveFile(profile + name, (fs::path(folder) / name).string(), why);
        if (!moved && written) {
            written = false;
            error = std::string(name) + ": " + why;
        }
    }
    // Runs whether or not the moves succeeded, so the profile gets its own files back either way.
    PutBack(profile);
    return written;
}

bool Restamp(const std::string& missionSave, std::string& error) {
    // Up to and including the last '/': "r/mission.save" gives "r/"; with no '/', npos + 1 wraps
    // to 0 and folder is empty.
    const std::string folder = missionSave.substr(0, missionSave.find_last_of('/') + 1);
    std::string text, scriptSave;
    if (!ReadFile(missionSave, text)) {
        error = "cannot be read";
        return false;
    }
    if (!ReadFile(folder + OMissionSaveFiles::SCRIPT_SAVE, scriptSave)) {
        error = "has no \"save.lua\" beside it that can be read";
        return false;
    }
    // The stamp is the last word; a save without one gets one.
    if (const std::optional<std::string> stamp = OMissionSaveFiles::StampIn(text))
        text.erase(text.rfind(*stamp));
    text += OMissionSaveFiles::StampOf(scriptSave) + "\n";
    if (!WriteFile(missionSave, text)) {
        error = "cannot be written";
        return false;
    }
    return true;
}

} // namespace DriverFiles

using namespace DriverFiles;
using RunScript::Op;

std::string Driver::Resolve(const RunScript::Path& path) {
    std::string folder;
    switch (path.root) {
    case RunScript::Root::Work:
        // Never empty, so of these three only the prefs and profile roots can fail below.
        folder = work + "/";
        break;
    case RunScript::Root::Prefs:
        folder = gFH.MakeFullPreferencesFolderPath("");
        break;
    case RunScript::Root::Profile:
        folder = gProfile.ActiveProfileFile("");
        break;
    }
    // An empty path is the failure sign the callers test for; the failure itself is reported here.
    if (folder.empty()) {
        Fail("no folder for " + RunScript::ToText(path));
        return {};
    }
    return folder + path.relative;
}

bool Driver::Checkpoint(OGismo* game, const RunScript::Path& folder) {
    const std::string path = Resolve(folder);
    std::string error;
    if (path.empty())
        return false;
    if (!DriverFiles::Checkpoint(game, path, error)) {
        Fail("checkpoint: " + error);
        return false;
    }
    trace.Line("checkpoint written to " + RunScript::ToText(folder));
    return true;
}

bool Driver::RunFileCommand(const RunScript::Command& c) {
    const std::string path = Resolve(c.path);
    if (path.empty())
        return false;
    std::string error;
    bool done = false;
    switch (c.op) {
    case Op::Copy: {
        const std::string target = Resolve(c.other);
        if (target.empty())
            return false;
        done = CopyFile(path, target, error);
        break;
    }
    case Op::Write: {
        // "${work}" stands for the run's folder, so that a file may name a path inside it.
        std::string text = c.text;
        // at moves past the inserted folder, so a folder name holding "${work}" is not expanded
        // again; 7 is the length of "${work}". Example: work /tmp/r turns "${work}/a" into
        // "/tmp/r/a".
        for (size_t at = 0; (at = text.find("${work}", at)) != std::string::npos; at += work.size())
            text.replace(at, 7, work);
        done = WriteFile(path, text);
        if (!done)
            error = "cannot be written";
        break;
    }
    case Op::Cut:
        done = CutFile(path, error);
        break;
    case Op::Replace:
        done = ReplaceInFile(path, c.text, c.text2, error);
        break;
    case Op::Remove:
        done = RemoveFile(path, error);
        break;
    case Op::Sparse:
        done = SparseFile(path, c.bytes, error);
        break;
    case Op::Restamp:
        done = Restamp(path, error);
        break;
    default:
        error = "not a file command";
        break;
    }
    // Named as the script names them, as the other trace lines do.
    if (!done)
        Fail(RunScript::ToText(c.path) +
             (c.op == Op::Copy ? " to " + RunScript::ToText(c.other) : std::string()) + ": " +
             error);
    return done;
}

std::string DriverFiles::LogNoise(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text))
        return "cannot be read";
    const char* const kQuiet[] = {"Begin ",
                                  "Exit",
                                  "OpenGL: Desktop is ",
                                  "OpenGL: Widescreen ",
                                  "OpenGL: Enabling aspect correction",
                                  "OpenGL: Set screen mode ",
                                  "OpenGL: Switch to "};
    size_t start = 0;
    // end + 1 passes the text's size after a last line with no '\n', which ends the loop.
    for (size_t end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // "hh:mm:ss: " before each message.
        const std::string line = text.substr(start, end - start);
        const std::string message = line.size() >= 10 ? line.substr(10) : line;
        bool quiet = false;
        for (const char* prefix : kQuiet)
            quiet = quiet || message.rfind(prefix, 0) == 0;
        if (!quiet)
            return message;
    }
    return {};
}

uint64_t DriverFiles::PeakResidentKb() {
    std::string status;
    ReadFile("/proc/self/status", status);
    const size_t at = status.find("\nVmHWM:");
    if (at == std::string::npos)
        return UINT64_MAX;
    // 7 skips "\nVmHWM:"; strtoull passes the blanks before the number, so "VmHWM:\t 60000 kB"
    // gives 60000.
    const char* digits = status.c_str() + at + 7;
    char* end = nullptr;
    const unsigned long long kb = strtoull(digits, &end, 10);
    return end == digits ? UINT64_MAX : uint64_t(kb);
}

std::string DriverFiles::ResidentSet() {
    std::string status;
    ReadFile("/proc/self/status", status); // empty when it cannot be read: every field unknown
    auto field = [&](const std::string& name) {
        const size_t at = status.find("\n" + name + ":");
        if (at == std::string::npos)
            return name + " unknown";
        // Past the newline, the name and ':' (name.size() + 2), then the blanks; the value keeps
        // its unit, as "51234 kB".
        const size_t start = status.find_first_not_of(" \t", at + name.size() + 2);
        if (start == std::string::npos)
            return name + " unknown";
        const size_t end = status.find('\n', start);
        return name + " " + status.substr(start, end == std::string::npos ? end : end - start);
    };
    return field("VmRSS") + ", " + field("VmHWM") + ", textures " +
           std::to_string(KGraphicGL::textureBytes() / 1024) + " kB";
}
