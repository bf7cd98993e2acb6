// The script host's section of "mission.save" and the script's persistent table, the text of
// "save.lua".

#include "OLuaFrame.h"

#include "OProfile.h"
#include "OSaveReader.h"

namespace {

const char* const END_WORD = "LuaFrame_END";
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
}

std::string OLuaFrame::ScriptSave() const {
    return state ? state->WriteGlobal(SCRIPT_TABLE) : std::string();
}

void OLuaFrame::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!ReadTimers(in, timers) || !ReadTimers(in, pendingTimers) || !ReadKillList(in, killList) ||
        !in.Word(END_WORD))
        gProfile.LoadError = true;
}

void OLuaFrame::RestoreScriptSave(const std::string& text) {
    // A text that does not read restores nothing: QZ stays as the script's start made it.
    if (state)
        state->RestoreGlobal(SCRIPT_TABLE, text);
}
