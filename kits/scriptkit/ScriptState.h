#pragma once
// One Lua 5.1 state with the standard libraries open, and what the game does with it: plain
// functions registered as globals with checked arguments, global tables, text chunks run with
// their errors kept, global functions called by value, and one global written out as Lua text
// and read back from such text without running it in this state.
//
// Nothing here throws: every failure is a false result with the message in LastError. A script
// error ends only the chunk or call that raised it.

#include "ScriptCall.h"
#include "ScriptData.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct lua_State;

namespace ScriptKit {

// A registered function. A wrong argument never reaches it: the call ends with Lua's
// "bad argument" error for the first argument that does not fit the signature.
using ScriptFunction = void (*)(ScriptCall& call);

// One field of a table made by SetGlobalTable.
struct TableField {
    const char* key;
    std::variant<double, std::string> value;
};

class ScriptState {
public:
    ScriptState();
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    // Makes fn the global function name. signature: one letter of eArgKind per argument (at
    // most 15); missing arguments count as nil and fail, further ones are ignored. context is
    // handed to fn through ScriptCall::Context. False for a signature with other letters.
    bool Register(const char* name, const char* signature, ScriptFunction fn, void* context);

    // Compiles text as one chunk and runs it. False, with the message kept, when it does not
    // compile (nothing runs) or fails while running (what ran before the error stays).
    bool Run(std::string_view text, const char* chunkName = "");

    // True when the global name holds a function. The look-up never runs script code.
    bool IsFunction(const char* name);
    // Calls the function held by the global name with no arguments; its results are dropped.
    // False when there is no such function or the call failed.
    bool CallFunction(const char* name);

    // Replaces the global name by a new table of the fields.
    void SetGlobalTable(const char* name, const std::vector<TableField>& fields);

    // The global name as Lua text that assigns it again (the form is in ScriptData.h).
    std::string WriteGlobal(const char* name);
    // Reads text written by WriteGlobal (or any chunk that only builds data) without running
    // it here, and copies its global name into this state. See RestoreGlobalFromText.
    bool RestoreGlobal(const char* name, std::string_view text, const DataLimits& limits = {});

    // The message of the last failure; empty before any.
    const std::string& LastError() const { return lastError; }
    // Why the last RestoreGlobal did not restore; None after one that did, and before any.
    DataRefusal LastRefusal() const { return lastRefusal; }
    // The script line of the last failure of Run or CallFunction: where the chunk stopped
    // compiling, or where the innermost script function stood when the error was raised (an
    // error inside a registered function counts at its caller's line); 0 when none is known.
    int LastErrorLine() const { return lastErrorLine; }
    // Whether the last failure of Run was its chunk's compiling (then nothing of it ran).
    bool LastErrorCompiling() const { return lastErrorCompiling; }
    lua_State* Raw() { return state; }

private:
    // Takes the error value from the top of the stack.
    void KeepError();
    // Calls the function on top of the stack with no arguments, dropping its results; on an
    // error its message and line are kept.
    bool ProtectedCall();

    lua_State* state;
    std::string lastError;
    DataRefusal lastRefusal = DataRefusal::None;
    int lastErrorLine = 0;
    bool lastErrorCompiling = false;
};

// A name that a script could write as a plain variable: ASCII letters, digits and "_", not
// starting with a digit, not empty. Reserved words pass; IsReservedWord tells them.
bool IsIdentifier(std::string_view name);
bool IsReservedWord(std::string_view name);

} // namespace ScriptKit
