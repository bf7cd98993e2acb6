#include "OMissionSaveFiles.h"

#include "KAtomicFile.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "ScriptData.h"
#include "ZADA.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {

const char* const STAMP_PREFIX = "ScriptSave_";
const char* const WITHOUT_SCRIPT_STATE = "the mission goes on without its script state";

// The most bytes of a script save: what the script state reads back at most.
const uint64_t SCRIPT_SAVE_MOST = KReadCaps::kScriptSaveBytes;
// What is read of a script save is read back whole.
static_assert(SCRIPT_SAVE_MOST == ScriptKit::DataLimits{}.maxTextBytes);

// FNV-1a, 64 bits: no defence against a forger, who could rewrite both files, but two different
// script saves of a profile never share it by chance.
uint64_t Checksum(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    return hash;
}

// A script save's text and why it could not be read: None also for an empty one.
struct sRead {
    KReadProblem problem = KReadProblem::None;
    std::string text;
};

sRead ReadScriptSave(const std::string& path) {
    std::vector<unsigned char> bytes;
    sRead read;
    read.problem = KResource::readFile(path.c_str(), bytes, SCRIPT_SAVE_MOST);
    if (read.problem == KReadProblem::Empty)
        read.problem = KReadProblem::None;
    read.text.assign(bytes.begin(), bytes.end());
    return read;
}

bool GoesWith(const std::string& path, const std::string& stamp) {
    const sRead read = ReadScriptSave(path);
    return read.problem == KReadProblem::None && OMissionSaveFiles::StampOf(read.text) == stamp;
}

// The script save taken, its path told to from when from is not null.
std::string Taken(const std::string& text, const std::string& path, std::string* from) {
    if (from)
        *from = path;
    return text;
}

// The bytes at the end of a "mission.save" searched for its stamp: far more than a stamp
// (at most 48 characters) and the newline after it.
constexpr int STAMP_TAIL = 4096;

// The stamp of the present "mission.save", read from its end alone; none for one of the
// earlier form or one that cannot be read. present: a file of 1 to MISSION_SAVE_MOST bytes.
std::optional<std::string> PresentStamp(const std::string& path, bool& present) {
    present = false;
    KResource file;
    int size = 0;
    if (file.open(path.c_str(), K_RES_READ) != K_RES_OK || file.seek(K_RES_END, 0) != K_RES_OK ||
        file.tell(size) != K_RES_OK || size <= 0 ||
        uint64_t(size) > OMissionSaveFiles::MISSION_SAVE_MOST)
        return std::nullopt;
    present = true;
    const int length = std::min(size, STAMP_TAIL);
    std::string tail(size_t(length), '\0');
    if (file.seek(K_RES_BEGIN, size - length) != K_RES_OK ||
        file.read(tail.data(), (unsigned long)length) != K_RES_OK)
        return std::nullopt;
    // A word cut by the tail's start is no stamp: it is longer than the tail.
    if (length < size) {
        const auto space =
            std::find_if(tail.begin(), tail.end(), [](unsigned char c) { return isspace(c) != 0; });
        tail.erase(tail.begin(), space);
    }
    return OMissionSaveFiles::StampIn(tail);
}

} // namespace

std::string OMissionSaveFiles::StampOf(const std::string& scriptSave) {
    char word[64];
    snprintf(word, sizeof word, "%s%zu_%016" PRIx64, STAMP_PREFIX, scriptSave.size(),
             Checksum(scriptSave));
    return word;
}

bool OMissionSaveFiles::IsStamp(const std::string& word) {
    const std::string prefix = STAMP_PREFIX;
    if (word.compare(0, prefix.size(), prefix) != 0)
        return false;
    size_t at = prefix.size();
    const size_t digits = at;
    while (at < word.size() && isdigit(static_cast<unsigned char>(word[at])))
        at++;
    if (at == digits || at - digits > 20 || at >= word.size() || word[at] != '_')
        return false;
    const std::string checksum = word.substr(at + 1);
    return checksum.size() == 16 &&
           checksum.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::optional<std::string> OMissionSaveFiles::StampIn(const std::string& missionSave) {
    size_t end = missionSave.size();
    while (end > 0 && isspace(static_cast<unsigned char>(missionSave[end - 1])))
        end--;
    size_t start = end;
    while (start > 0 && !isspace(static_cast<unsigned char>(missionSave[start - 1])))
        start--;
    std::string word = missionSave.substr(start, end - start);
    if (!IsStamp(word))
        return std::nullopt;
    return word;
}

bool OMissionSaveFiles::Commit(const std::string& folder, const std::string& missionSave,
                               const std::string& scriptSave) {
    const std::string mission = folder + MISSION_SAVE;
    const std::string script = folder + SCRIPT_SAVE;
    const std::string previous = folder + PREVIOUS_SCRIPT_SAVE;
    if (!KAtomicFile::stage(script, scriptSave))
        return false;
    if (!KAtomicFile::stage(mission, missionSave)) {
        KAtomicFile::discard(script);
        return false;
    }
    // The script save that goes with the present "mission.save" is moved aside, as the previous
    // one, until the new "mission.save" is in place; where the previous one is already the one
    // that goes with it (a save cut short), it stays as it is.
    bool present = false;
    const std::optional<std::string> stamp = PresentStamp(mission, present);
    const bool moveAside = stamp ? GoesWith(script, *stamp)
                                 : present && !KResource::exists(previous.c_str()) &&
                                       KResource::exists(script.c_str());
    // Each rename is flushed before the next, so that a power cut never leaves a later one on
    // the disk without the one before (the new "save.lua" in place and the old one not aside).
    if ((moveAside &&
         (!KAtomicFile::rename(script, previous) || !KAtomicFile::syncFolder(previous))) ||
        !KAtomicFile::commit(script) || !KAtomicFile::syncFolder(script)) {
        KAtomicFile::discard(script);
        KAtomicFile::discard(mission);
        return false;
    }
    if (!KAtomicFile::commit(mission)) {
        KAtomicFile::discard(mission);
        return false;
    }
    // The new save is whole: the previous one goes, once the rename is sure to stay.
    if (KAtomicFile::syncFolder(mission))
        KAtomicFile::remove(previous);
    return true;
}

bool OMissionSaveFiles::Holds(const std::string& folder, const std::string& missionSave,
                              const std::string& scriptSave) {
    std::vector<unsigned char> bytes;
    const std::string mission = folder + MISSION_SAVE;
    if (KResource::readFile(mission.c_str(), bytes, MISSION_SAVE_MOST) != KReadProblem::None ||
        std::string(bytes.begin(), bytes.end()) != missionSave)
        return false;
    // The reader takes "save.lua" when it goes with the stamp, else the previous one.
    for (const char* name : {SCRIPT_SAVE, PREVIOUS_SCRIPT_SAVE}) {
        const sRead read = ReadScriptSave(folder + name);
        if (read.problem == KReadProblem::None && read.text == scriptSave)
            return true;
    }
    return false;
}

std::optional<std::string> OMissionSaveFiles::ScriptSaveFor(const std::string& folder,
                                                            const std::string& stamp,
                                                            std::string* from) {
    const std::string script = folder + SCRIPT_SAVE;
    const std::string previous = folder + PREVIOUS_SCRIPT_SAVE;
    if (stamp.empty()) {
        // The earlier form: its own "save.lua", or the previous one, where a save cut short left
        // it.
        const std::string path = KResource::exists(previous.c_str()) ? previous : script;
        const sRead read = ReadScriptSave(path);
        if (read.problem == KReadProblem::None)
            return Taken(read.text, path, from);
        KResource::logProblem(path.c_str(), read.problem, SCRIPT_SAVE_MOST, WITHOUT_SCRIPT_STATE);
        return std::nullopt;
    }
    const sRead present = ReadScriptSave(script);
    if (present.problem == KReadProblem::None && StampOf(present.text) == stamp)
        return Taken(present.text, script, from);
    // A save cut short before its "mission.save" was replaced: the previous one goes with it.
    const sRead previousSave = ReadScriptSave(previous);
    if (previousSave.problem == KReadProblem::None && StampOf(previousSave.text) == stamp)
        return Taken(previousSave.text, previous, from);
    if (present.problem != KReadProblem::None)
        KResource::logProblem(script.c_str(), present.problem, SCRIPT_SAVE_MOST,
                              WITHOUT_SCRIPT_STATE);
    else
        ZADA::logFileProblem(
            script.c_str(),
            (std::string("written with another \"mission.save\"; ") + WITHOUT_SCRIPT_STATE)
                .c_str());
    return std::nullopt;
}
