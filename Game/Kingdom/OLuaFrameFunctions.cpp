// The functions mission scripts call, one row each, registered in the order of the table.

#include "OGameViewBase.h"
#include "OLuaFrame.h"

using ScriptKit::ScriptCall;

namespace {

// A row: the global's name, its signature (one letter per argument: s text, i int,
// u unsigned, b flag) and what it does. The host is the call's context.
struct sScriptFunction {
    const char* name;
    const char* signature;
    ScriptKit::ScriptFunction function;
};

OLuaFrame& Host(ScriptCall& call) {
    return call.Context<OLuaFrame>();
}

const sScriptFunction SCRIPT_FUNCTIONS[] = {
    {"_Log", "s",
     [](ScriptCall& call) {
         OLuaFrame& host = Host(call);
         if (OGameViewBase* view = host.miniGameView ? host.miniGameView : host.mainView)
             view->SetScriptLog(call.Text(1));
     }},
    {"_CreateTimer", "sii",
     [](ScriptCall& call) { Host(call).CreateTimer(call.Text(1), call.Int(2), call.Int(3)); }},
    {"_KillTimer", "s", [](ScriptCall& call) { Host(call).KillTimer(call.Text(1)); }},
};

} // namespace

void OLuaFrame::Init() {
    for (const sScriptFunction& row : SCRIPT_FUNCTIONS)
        state->Register(row.name, row.signature, row.function, this);
}
