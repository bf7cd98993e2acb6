// The script host's section of "mission.save" (the active timers, the pending ones and the kill
// list, each with its count, and "LuaFrame_END") and the script's persistent table, the text of
// "save.lua".

#include "OLuaFrame.h"

#include "OProfile.h"
#include "OSaveFields.h"
#include "ZADA.h"

namespace {

const char* const END_WORD = "LuaFrame_END";
const char* const SCRIPT_TABLE = "QZ";

// The log's words for why a script save did not restore.
std::string WhyNotRestored(const ScriptKit::ScriptState& state) {
    using ScriptKit::DataRefusal;
    switch (state.LastRefusal()) {
    case DataRefusal::None:
    case DataRefusal::ScriptError:
        break;
    case DataRefusal::TooLarge:
        return "it is too large";
    case DataRefusal::Precompiled:
        return "it is bytecode, which is refused";
    case DataRefusal::TooManySteps:
        return "it runs past the step limit";
    case DataRefusal::OutOfMemory:
        return "it needs more than the memory limit";
    case DataRefusal::NotData:
        return std::string(SCRIPT_TABLE) + " is not data";
    case DataRefusal::NestedTooDeep:
        return "its tables are nested too deep";
    case DataRefusal::ContainsItself:
        return "a table in it contains itself";
    case DataRefusal::TooManyEntries:
        return "its tables hold too many entries";
    }
    return "a script error: " + state.LastError();
}

} // namespace

template <typename Archive> bool OLuaFrame::Fields(Archive& ar) {
    // A timer: its name, then current, end and step.
    auto timer = [](auto& a, auto& entry) {
        return a.Name(entry.first) && a.Int(entry.second.current) && a.Int(entry.second.end) &&
               a.Int(entry.second.step);
    };
    auto name = [](auto& a, auto& entry) { return a.Name(entry); };
    return Entries(ar, timers, ANY_COUNT, timer) && Entries(ar, pendingTimers, ANY_COUNT, timer) &&
           Entries(ar, killList, ANY_COUNT, name) && ar.Word(END_WORD);
}

void OLuaFrame::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

std::string OLuaFrame::ScriptSave() const {
    return state ? state->WriteGlobal(SCRIPT_TABLE) : std::string();
}

void OLuaFrame::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!Fields(in))
        gProfile.LoadError = true;
}

void OLuaFrame::RestoreScriptSave(const std::string& text, const std::string& path) {
    // A text that does not read restores nothing: QZ stays as the script's start made it.
    if (!state || state->RestoreGlobal(SCRIPT_TABLE, text))
        return;
    ZADA::logFileProblem(path.c_str(), ("does not restore (" + WhyNotRestored(*state) +
                                        "); the mission's script starts afresh")
                                           .c_str());
}
