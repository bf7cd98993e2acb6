#pragma once
// A mission script that records the callbacks a test names, for tests of the running game:
// each named callback appends its own name to the test's log (through the function "_Record",
// which AddRecorder gives the running script host), and may run more Lua after it. Only for
// tests that link the kingdom.

#include "OLuaFrame.h"

#include <string>
#include <utility>
#include <vector>

// Every name becomes "function <name>() _Record('<name>') <then> end", then is the Lua that
// follows the record.
inline std::string
RecordingScript(const std::vector<std::pair<std::string, std::string>>& callbacks,
                const std::string& top = "") {
    std::string script = top + "\n";
    for (const auto& [name, then] : callbacks)
        script += "function " + name + "() _Record('" + name + "') " + then + " end\n";
    return script;
}

// Gives the host's script "_Record" (text), which appends to log.
inline void AddRecorder(OLuaFrame& host, std::vector<std::string>& log) {
    host.state->Register(
        "_Record", "s",
        [](ScriptKit::ScriptCall& call) {
            call.Context<std::vector<std::string>>().push_back(call.Text(1));
        },
        &log);
}
