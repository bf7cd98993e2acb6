/*
 * Wraps one Lua state. Each registered C function becomes a closure over a Lua-owned record whose
 * signature letters are checked before the function runs. Every chunk and global function goes
 * through ProtectedCall, which slips a message handler under it so that the failing script line is
 * noted before the message is kept. Globals are read and written raw, so a metatable the script
 * put on the global table runs nothing here. Compile errors get their line from the message text
 * instead. The state is opened by the constructor and closed by the destructor, and copying is
 * deleted so it is closed only once.
 */
#include "ScriptState.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ScriptKit {

namespace {

// The longest signature Register accepts; sBinding keeps one more byte for the terminating zero
// that CallBinding stops at.
constexpr size_t MAX_SIGNATURE = 15;

// What a registered function's closure keeps as its upvalue: plain bytes owned by Lua.
struct sBinding {
    ScriptFunction function;
    void* context;
    // The zero-terminated signature; its length is the number of arguments checked, so "" checks
    // none.
    char signature[MAX_SIGNATURE + 1];
};

// lua_type is used, not a conversion, so a numeric string is not a number and a number is not
// text. A missing argument is LUA_TNONE and fits no kind. Anything other than text and the two
// number kinds falls to the flag case, which holds because Register admits only the four letters.
bool ArgumentFits(lua_State* L, int position, char kind) {
    switch (kind) {
    case ARG_TEXT:
        return lua_type(L, position) == LUA_TSTRING;
    case ARG_INT:
    case ARG_UNSIGNED:
        return lua_type(L, position) == LUA_TNUMBER;
    default:
        return lua_type(L, position) == LUA_TBOOLEAN;
    }
}

const char* KindName(char kind) {
    switch (kind) {
    case ARG_TEXT:
        return "string";
    case ARG_INT:
    case ARG_UNSIGNED:
        return "number";
    default:
        return "boolean";
    }
}

// Every registered function is this closure: the arguments are checked first, so a function
// never runs with a wrong one.
int CallBinding(lua_State* L) {
    // Upvalue 1 is the userdata that Register pushed before lua_pushcclosure, so it lives as long
    // as the closure.
    const auto* binding = static_cast<const sBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    for (int i = 0; binding->signature[i]; i++) {
        // Checked in order, so the error always names the first argument that does not fit.
        if (!ArgumentFits(L, i + 1, binding->signature[i]))
            return luaL_typerror(L, i + 1, KindName(binding->signature[i]));
    }
    // Results() is handed back to Lua as the number of values fn left on the stack.
    ScriptCall call(L, binding->context);
    binding->function(call);
    return call.Results();
}

void PushRawGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// Raw, so that a metatable the script put on its globals runs nothing here.
void SetRawGlobal(lua_State* L, const char* name) {
    // The name is pushed above the value and moved below it, giving the key-then-value order that
    // lua_rawset needs; both are popped.
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

// The message handler of every protected call: notes in the int its upvalue points at the line of
// the innermost script function running when the error was raised (a registered function or
// the standard library's has none), and hands the error on as it is.
int NoteErrorLine(lua_State* L) {
    // The upvalue points at ScriptState::lastErrorLine; ProtectedCall sets it up again for each
    // call.
    int* line = static_cast<int*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_Debug frame;
    // C functions, this handler among them, report a line of -1, so the loop climbs past them to
    // the first frame with a positive line.
    for (int level = 0; lua_getstack(L, level, &frame); level++) {
        if (lua_getinfo(L, "l", &frame) && frame.currentline > 0) {
            *line = frame.currentline;
            break;
        }
    }
    // The error value is still the handler's argument, so it goes back to lua_pcall unchanged and
    // KeepError sees the original message.
    return 1;
}

// The line a compile error names: its message starts with the chunk's name, then ":LINE:".
int LineOfCompileError(const std::string& message) {
    // Each colon is tried in turn because the chunk name may itself hold colons. For example, in
    // '[string "a:b"]:12: unexpected symbol' the colon after a is followed by b and is skipped;
    // the one before 12 has only digits up to the next colon, so atoi gives 12. At most nine
    // digits are taken, which keeps atoi within an int.
    for (size_t colon = message.find(':'); colon != std::string::npos;
         colon = message.find(':', colon + 1)) {
        size_t end = colon + 1;
        while (end < message.size() && end - colon <= 9 && message[end] >= '0' &&
               message[end] <= '9')
            end++;
        if (end > colon + 1 && end < message.size() && message[end] == ':')
            return std::atoi(message.c_str() + colon + 1);
    }
    return 0;
}

} // namespace

ScriptState::ScriptState() : state(luaL_newstate()) {
    luaL_openlibs(state);
}

ScriptState::~ScriptState() {
    lua_close(state);
}

bool ScriptState::Register(const char* name, const char* signature, ScriptFunction fn,
                           void* context) {
    // Refused before the state is touched: a 16-letter signature, or one with any other letter,
    // makes nothing.
    size_t length = std::strlen(signature);
    if (length > MAX_SIGNATURE || !std::all_of(signature, signature + length, [](char c) {
            return c == ARG_TEXT || c == ARG_INT || c == ARG_UNSIGNED || c == ARG_FLAG;
        }))
        return false;
    auto* binding = static_cast<sBinding*>(lua_newuserdata(state, sizeof(sBinding)));
    binding->function = fn;
    binding->context = context;
    // Copies the terminating zero too; length + 1 is at most 16, the size of the array.
    std::memcpy(binding->signature, signature, length + 1);
    // Pops the userdata into upvalue 1 and leaves the closure for SetRawGlobal to consume.
    lua_pushcclosure(state, CallBinding, 1);
    SetRawGlobal(state, name);
    return true;
}

bool ScriptState::Run(std::string_view text, const char* chunkName) {
    // On a compile error the message is on the stack and no handler ran, so KeepError must take it
    // before the line is read from its text.
    if (luaL_loadbuffer(state, text.data(), text.size(), chunkName) != 0) {
        KeepError();
        lastErrorLine = LineOfCompileError(lastError);
        lastErrorCompiling = true;
        return false;
    }
    return ProtectedCall();
}

bool ScriptState::IsFunction(const char* name) {
    PushRawGlobal(state, name);
    bool function = lua_isfunction(state, -1);
    lua_pop(state, 1);
    return function;
}

bool ScriptState::CallFunction(const char* name) {
    PushRawGlobal(state, name);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    return ProtectedCall();
}

bool ScriptState::ProtectedCall() {
    // Reset first, so that a failure with no script line reports 0 and an earlier compile failure
    // does not carry over.
    lastErrorLine = 0;
    lastErrorCompiling = false;
    lua_pushlightuserdata(state, &lastErrorLine);
    lua_pushcclosure(state, NoteErrorLine, 1);
    // The handler goes beneath the function: the function is on top, and the handler sits at top -
    // 1.
    lua_insert(state, -2);
    const int handler = lua_gettop(state) - 1;
    const bool called = lua_pcall(state, 0, 0, handler) == 0;
    // KeepError pops the message, so in both outcomes the handler is back on top before it is
    // removed.
    if (!called)
        KeepError();
    lua_remove(state, handler);
    return called;
}

void ScriptState::SetGlobalTable(const char* name, const std::vector<TableField>& fields) {
    // Room is made for one keyed field each; a key that repeats keeps the later value.
    lua_createtable(state, 0, int(fields.size()));
    for (const TableField& field : fields) {
        if (const double* number = std::get_if<double>(&field.value))
            lua_pushnumber(state, *number);
        else {
            const std::string& text = std::get<std::string>(field.value);
            lua_pushlstring(state, text.data(), text.size());
        }
        lua_setfield(state, -2, field.key);
    }
    SetRawGlobal(state, name);
}

std::string ScriptState::WriteGlobal(const char* name) {
    return WriteGlobalAsText(state, name);
}

bool ScriptState::RestoreGlobal(const char* name, std::string_view text, const DataLimits& limits) {
    lastRefusal = RestoreGlobalFromText(state, name, text, limits, lastError);
    return lastRefusal == DataRefusal::None;
}

void ScriptState::KeepError() {
    // A number message is turned into text; any other non-string gives null and the fixed text.
    const char* message = lua_tostring(state, -1);
    lastError = message ? message : "(error object is not a string)";
    lua_pop(state, 1);
}

bool IsIdentifier(std::string_view name) {
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    // name[0] is checked separately so that a leading digit fails: "_a1" passes and "1a" fails.
    // Only ASCII is accepted.
    return !name.empty() && letter(name[0]) && std::all_of(name.begin(), name.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9');
    });
}

bool IsReservedWord(std::string_view name) {
    // The 21 reserved words of Lua 5.1.
    static const std::string_view words[] = {
        "and", "break",    "do",     "else", "elseif", "end",   "false",
        "for", "function", "if",     "in",   "local",  "nil",   "not",
        "or",  "repeat",   "return", "then", "true",   "until", "while"};
    return std::find(std::begin(words), std::end(words), name) != std::end(words);
}

} // namespace ScriptKit
