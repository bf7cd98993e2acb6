// The script host's section of "mission.save" and the script's persistent table in "save.lua".

#include "OLuaFrame.h"

#include "KAtomicFile.h"
#include "OProfile.h"
#include "OSaveReader.h"

#include <fstream>
#include <sstream>

namespace {

const char* const END_WORD = "LuaFrame_END";
const char* const SCRIPT_SAVE = "save.lua";
const char* const SCRIPT_TABLE = "QZ";

void WriteTimers(FILE* file, const std::map<std::string, OLuaFrame::sTimer>& timers) {
    fprintf(file, "%d\n", int(timers.size()));
    for (const auto& [name, t] : timers)
        fprintf(file, "%s\n%d\n%d\n%d\n", name.c_str(), t.current, t.end, t.step);
}

bool ReadTimers(OSaveReader& in, std::map<std::string, OLuaFrame::sTimer>& timers) {
    int32_t count = 0;
    in.Count(count);
    for (int32_t i = 0; i < count && in.ok(); i++) {
        std::string name;
        OLuaFrame::sTimer t{};
        if (in.Name(name) && in.Int(t.current) && in.Int(t.end) && in.Int(t.step))
            timers[name] = t;
    }
    return in.ok();
}

bool ReadKillList(OSaveReader& in, std::vector<std::string>& killList) {
    int32_t count = 0;
    in.Count(count);
    for (int32_t i = 0; i < count && in.ok(); i++) {
        std::string name;
        if (in.Name(name))
            killList.push_back(name);
    }
    return in.ok();
}

} // namespace

void OLuaFrame::SaveMissionDuring(FILE* file) {
    WriteTimers(file, timers);
    WriteTimers(file, pendingTimers);
    fprintf(file, "%d\n", int(killList.size()));
    for (const std::string& name : killList)
        fprintf(file, "%s\n", name.c_str());
    fprintf(file, "%s\n", END_WORD);

    std::string path = gProfile.ActiveProfileFile(SCRIPT_SAVE);
    if (state && !path.empty())
        KAtomicFile::write(path, state->WriteGlobal(SCRIPT_TABLE));
}

void OLuaFrame::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!ReadTimers(in, timers) || !ReadTimers(in, pendingTimers) || !ReadKillList(in, killList) ||
        !in.Word(END_WORD)) {
        gProfile.LoadError = true;
        return;
    }
    RestoreScriptSave();
}

void OLuaFrame::RestoreScriptSave() {
    std::string path = gProfile.ActiveProfileFile(SCRIPT_SAVE);
    if (!state || path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    // A file beyond the reader's limit is refused unread.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || uint64_t(size) > ScriptKit::DataLimits{}.maxTextBytes)
        return;
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that does not read restores nothing: QZ stays as the script's start made it.
    state->RestoreGlobal(SCRIPT_TABLE, text.str());
}
