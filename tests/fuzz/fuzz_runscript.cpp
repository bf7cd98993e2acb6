// The run scripts' parser on arbitrary bytes: a result is either an error with its line or
// commands whose every line lies within the text.

#include "RunScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RunScript::Result result = RunScript::Parse(text);
    int lines = 1;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    if (!result.ok() && (result.errorLine < 1 || result.errorLine > lines))
        abort();
    for (const RunScript::Command& command : result.script.commands) {
        if (command.line < 1 || command.line > lines || !result.ok())
            abort();
    }
    return 0;
}
