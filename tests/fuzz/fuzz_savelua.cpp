// The script-state save "save.lua" on arbitrary bytes: read as data into a script state. Whatever
// the bytes, reading ends within its caps, and whatever it restored is written out as text that
// reads back.

#include "ScriptState.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptKit::ScriptState script;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!script.RestoreGlobal("QZ", text))
        return 0;
    std::string written = script.WriteGlobal("QZ");
    if (written.size() > ScriptKit::DataLimits{}.maxTextBytes)
        return 0;
    ScriptKit::ScriptState again;
    if (!again.RestoreGlobal("QZ", written))
        abort();
    return 0;
}
