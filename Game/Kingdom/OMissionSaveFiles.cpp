#include "OMissionSaveFiles.h"

#include "KAtomicFile.h"
#include "KResource.h"
#include "ScriptData.h"
#include "ZADA.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {

const char* const STAMP_PREFIX = "ScriptSave_";
const char* const WITHOUT_SCRIPT_STATE = "the mission goes on without its script state";

// The most bytes of a script save: what the script state reads back at most.
const uint64_t SCRIPT_SAVE_MOST = ScriptKit::DataLimits{}.maxTextBytes;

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

// The last word of the present "mission.save" when it is a stamp; empty for one of the earlier
// form or one that cannot be read.
std::string PresentStamp(const std::string& path, bool& present) {
    std::vector<unsigned char> bytes;
    present = KResource::readFile(path.c_str(), bytes, OMissionSaveFiles::MISSION_SAVE_MOST) ==
              KReadProblem::None;
    size_t end = bytes.size();
    while (end > 0 && isspace(bytes[end - 1]))
        end--;
    size_t start = end;
    while (start > 0 && !isspace(bytes[start - 1]))
        start--;
    std::string word(bytes.begin() + long(start), bytes.begin() + long(end));
    return OMissionSaveFiles::IsStamp(word) ? word : std::string();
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

bool OMissionSaveFiles::Commit(const std::string& folder, const std::string& missionSave,
                               const std::string& scriptSave) {
    const std::string mission = folder + MISSION_SAVE;
    const std::string script = folder + SCRIPT_SAVE;
    const std::string kept = folder + KEPT_SCRIPT_SAVE;
    if (!KAtomicFile::stage(script, scriptSave))
        return false;
    if (!KAtomicFile::stage(mission, missionSave)) {
        KAtomicFile::discard(script);
        return false;
    }
    // The script save that goes with the present "mission.save" stays, as the kept copy, until
    // the new "mission.save" is in place. When the kept copy is the one, it stays as it is.
    bool present = false;
    const std::string stamp = PresentStamp(mission, present);
    const bool keep = stamp.empty() ? present && !KResource::exists(kept.c_str()) &&
                                          KResource::exists(script.c_str())
                                    : GoesWith(script, stamp);
    if ((keep && !KAtomicFile::rename(script, kept)) || !KAtomicFile::commit(script) ||
        !KAtomicFile::syncFolder(script)) {
        KAtomicFile::discard(script);
        KAtomicFile::discard(mission);
        return false;
    }
    if (!KAtomicFile::commit(mission)) {
        KAtomicFile::discard(mission);
        return false;
    }
    // The new save is whole: the kept copy goes, once the rename is sure to stay.
    if (KAtomicFile::syncFolder(mission))
        KAtomicFile::remove(kept);
    return true;
}

std::optional<std::string> OMissionSaveFiles::ScriptSaveFor(const std::string& folder,
                                                            const std::string& stamp) {
    const std::string script = folder + SCRIPT_SAVE;
    const std::string kept = folder + KEPT_SCRIPT_SAVE;
    if (stamp.empty()) {
        // The earlier form: its own "save.lua", or the copy a save cut short kept of it.
        const std::string path = KResource::exists(kept.c_str()) ? kept : script;
        const sRead read = ReadScriptSave(path);
        if (read.problem == KReadProblem::None)
            return read.text;
        KResource::logProblem(path.c_str(), read.problem, SCRIPT_SAVE_MOST, WITHOUT_SCRIPT_STATE);
        return std::nullopt;
    }
    const sRead present = ReadScriptSave(script);
    if (present.problem == KReadProblem::None && StampOf(present.text) == stamp)
        return present.text;
    // A save cut short before its "mission.save" was replaced: the kept copy goes with it.
    const sRead copy = ReadScriptSave(kept);
    if (copy.problem == KReadProblem::None && StampOf(copy.text) == stamp)
        return copy.text;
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
