/*
 * Each trace line is written to the appended file and flushed at once, and the last 400 are also
 * kept in memory for Tail. Watch, called once a frame, logs changes of the game's snapshot, puts a
 * Lua call hook on the frame's current state and logs each new script error. The static hook finds
 * the live Trace through gTrace, which the constructor sets and the destructor clears. The hook
 * logs game functions whose names start with "_" called from Lua, chunks run from C, and functions
 * entered from C that a global holds.
 */
#include "Trace.h"

#include "GameProbe.h"
#include "OLuaFrame.h"

#include <lua.hpp>

#include <cstring>

namespace {

// Bounds the memory Tail reads from; older lines leave the front, while the file keeps every line.
constexpr size_t kKeptLines = 400;

// The Lua hook gets no user data, so it reaches the Trace through this pointer.
Trace* gTrace = nullptr;

// The global name that holds the function on top of the stack; empty when none does. Pops it.
std::string GlobalNameOf(lua_State* L) {
    std::string name;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        // After lua_next the stack holds the function, then the key, then the value; raw equality
        // skips any __eq metamethod.
        if (lua_type(L, -2) == LUA_TSTRING && lua_rawequal(L, -1, -3)) {
            name = lua_tostring(L, -2);
            // Pops key and value so that a break leaves the same stack as a finished walk, where
            // lua_next has already popped the key.
            lua_pop(L, 2);
            break;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return name;
}

} // namespace

Trace::Trace(const std::string& path) : file(path, std::ios::app) {
    gTrace = this;
}

Trace::~Trace() {
    // Unhooks only while the state it hooked is still the frame's current one.
    if (hooked && gLuaFrame && gLuaFrame->state && gLuaFrame->state->Raw() == hooked)
        lua_sethook(hooked, nullptr, 0, 0);
    gTrace = nullptr;
}

void Trace::SetTime(uint64_t frame, uint64_t milliseconds) {
    char text[48];
    snprintf(text, sizeof text, "%7llu %10.3fs ", static_cast<unsigned long long>(frame),
             double(milliseconds) / 1000.0);
    stamp = text;
}

void Trace::Line(const std::string& text) {
    const std::string line = stamp + text;
    file << line << '\n';
    file.flush();
    last.push_back(line);
    if (last.size() > kKeptLines)
        last.pop_front();
}

void Trace::Watch() {
    if (std::string now = GameProbe::Snapshot(); now != snapshot) {
        snapshot = now;
        Line("shown: " + now);
    }
    lua_State* L = gLuaFrame && gLuaFrame->state ? gLuaFrame->state->Raw() : nullptr;
    // The hook is set again when the state is new or its hook was replaced; hooked remembers the
    // state for the destructor.
    if (L && lua_gethook(L) != &Trace::LuaHook) {
        lua_sethook(L, &Trace::LuaHook, LUA_MASKCALL, 0);
        Line("following the mission script");
    }
    hooked = L;
    if (gLuaFrame && gLuaFrame->LastScriptError() != scriptError) {
        scriptError = gLuaFrame->LastScriptError();
        Line("script error: " + scriptError);
    }
}

std::string Trace::Tail(size_t count) const {
    std::string text;
    // With 400 lines kept and count 60, the walk starts at index 340; a count above the size
    // starts at 0.
    for (size_t i = last.size() > count ? last.size() - count : 0; i < last.size(); i++)
        text += last[i] + "\n";
    return text;
}

void Trace::LuaHook(lua_State* L, lua_Debug* ar) {
    if (!gTrace || ar->event != LUA_HOOKCALL || !lua_getinfo(L, "nS", ar))
        return;
    lua_Debug caller{};
    // Level 1 is the caller; this is false when there is none or when it is a C function.
    const bool fromLua = lua_getstack(L, 1, &caller) && lua_getinfo(L, "S", &caller) &&
                         strcmp(caller.what, "C") != 0;
    if (strcmp(ar->what, "C") == 0) {
        // The game's script functions the script calls.
        if (fromLua && ar->name && ar->name[0] == '_' && ar->namewhat &&
            strcmp(ar->namewhat, "global") == 0)
            gTrace->Line(std::string("    ") + ar->name);
        return;
    }
    // Lua functions called from Lua are skipped, so only entries from C are logged.
    if (fromLua)
        return;
    // A function the game calls: a callback when a global holds it.
    if (strcmp(ar->what, "main") == 0) {
        gTrace->Line(std::string("  script chunk ") + ar->short_src);
        return;
    }
    // "f" pushes the running function, which GlobalNameOf then pops.
    if (!lua_getinfo(L, "f", ar))
        return;
    if (const std::string name = GlobalNameOf(L); !name.empty())
        gTrace->Line("  callback " + name);
}
