// The script host's section of "mission.save" (the active timers, the pending ones and the kill
// list, each with its count, and "LuaFrame_END") and the script's persistent table, the text of
// "save.lua".

#include "OLuaFrame.h"

#include "OProfile.h"
#include "OSaveFields.h"

namespace {

const char* const END_WORD = "LuaFrame_END";
const char* const SCRIPT_TABLE = "QZ";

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

void OLuaFrame::RestoreScriptSave(const std::string& text) {
    // A text that does not read restores nothing: QZ stays as the script's start made it.
    if (state)
        state->RestoreGlobal(SCRIPT_TABLE, text);
}
