// Reading a global back from Lua text without trusting the text; the rules are in ScriptData.h.

#include "ScriptData.h"

#include <lua.hpp>

#include <cstdlib>
#include <memory>
#include <vector>

namespace ScriptKit {

namespace {

// Instructions between two looks at the instruction count.
constexpr int HOOK_EVERY = 1000;

// The bare state's allocator and instruction count.
struct sSandbox {
    size_t used = 0;
    size_t cap = 0;
    uint64_t instructions = 0;
    uint64_t maxInstructions = 0;
};

void* CappedAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
    auto* sandbox = static_cast<sSandbox*>(ud);
    if (newSize == 0) {
        std::free(block);
        sandbox->used -= oldSize;
        return nullptr;
    }
    // Lua lets an allocation fail only when it grows.
    if (newSize > oldSize && sandbox->used - oldSize + newSize > sandbox->cap)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown)
        sandbox->used = sandbox->used - oldSize + newSize;
    return grown;
}

void CountInstructions(lua_State* L, lua_Debug*) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    auto* sandbox = static_cast<sSandbox*>(ud);
    sandbox->instructions += HOOK_EVERY;
    if (sandbox->instructions > sandbox->maxInstructions)
        luaL_error(L, "too many instructions");
}

struct StateCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};

// Copies the bare state's table at the top of its stack into the target, where the copy is
// left at the top. Runs inside a protected call on the target: every refusal is a Lua error
// there, so nothing half-made is ever assigned.
struct sCopy {
    lua_State* from = nullptr;
    const char* name = nullptr;
    const DataLimits* limits = nullptr;
    size_t entries = 0;
    std::vector<const void*> open;           // source tables being copied, outermost first
    DataRefusal refusal = DataRefusal::None; // why the copy was refused, set before its error
};

// Ends the copy with an error in the target (luaL_error does not return), noting why.
void Refuse(sCopy& copy, lua_State* to, DataRefusal refusal, const char* message) {
    copy.refusal = refusal;
    luaL_error(to, "%s", message);
}

void CopyTable(sCopy& copy, lua_State* to);

// The value at the top of the source into the target's top; false (nothing pushed) for a type
// that is not data.
bool CopyValue(sCopy& copy, lua_State* to) {
    lua_State* from = copy.from;
    switch (lua_type(from, -1)) {
    case LUA_TNUMBER:
        lua_pushnumber(to, lua_tonumber(from, -1));
        return true;
    case LUA_TBOOLEAN:
        lua_pushboolean(to, lua_toboolean(from, -1));
        return true;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* bytes = lua_tolstring(from, -1, &length);
        lua_pushlstring(to, bytes, length);
        return true;
    }
    case LUA_TTABLE:
        CopyTable(copy, to);
        return true;
    default:
        return false;
    }
}

void CopyTable(sCopy& copy, lua_State* to) {
    lua_State* from = copy.from;
    const void* table = lua_topointer(from, -1);
    for (const void* outer : copy.open)
        if (outer == table)
            Refuse(copy, to, DataRefusal::ContainsItself, "a table contains itself");
    if (copy.open.size() > size_t(MAX_TABLE_DEPTH) || !lua_checkstack(from, 4) ||
        !lua_checkstack(to, 4))
        Refuse(copy, to, DataRefusal::NestedTooDeep, "tables nested too deep");
    copy.open.push_back(table);
    lua_newtable(to);
    lua_pushnil(from);
    while (lua_next(from, -2)) {
        if (++copy.entries > copy.limits->maxEntries)
            Refuse(copy, to, DataRefusal::TooManyEntries, "too many entries");
        int keyType = lua_type(from, -2);
        bool keyIsData =
            keyType == LUA_TNUMBER || keyType == LUA_TSTRING || keyType == LUA_TBOOLEAN;
        if (keyIsData && CopyValue(copy, to)) {
            lua_pushvalue(from, -2);
            CopyValue(copy, to);
            lua_pop(from, 1);
            lua_insert(to, -2);
            lua_rawset(to, -3);
        }
        lua_pop(from, 1);
    }
    copy.open.pop_back();
}

int CopyGlobal(lua_State* to) {
    auto* copy = static_cast<sCopy*>(lua_touserdata(to, 1));
    CopyValue(*copy, to);
    lua_pushstring(to, copy->name);
    lua_insert(to, -2);
    lua_rawset(to, LUA_GLOBALSINDEX);
    return 0;
}

std::string ErrorText(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    return message ? message : "(error object is not a string)";
}

} // namespace

DataRefusal RestoreGlobalFromText(lua_State* target, const char* name, std::string_view text,
                                  const DataLimits& limits, std::string& error) {
    if (text.size() > limits.maxTextBytes) {
        error = "the text is too large";
        return DataRefusal::TooLarge;
    }
    // Precompiled chunks are not checked by Lua's loader: they are never loaded.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        error = "precompiled chunks are refused";
        return DataRefusal::Precompiled;
    }
    sSandbox sandbox;
    sandbox.cap = limits.maxMemoryBytes;
    sandbox.maxInstructions = limits.maxInstructions;
    std::unique_ptr<lua_State, StateCloser> bare(lua_newstate(CappedAlloc, &sandbox));
    if (!bare) {
        error = "no memory for the reader";
        return DataRefusal::OutOfMemory;
    }
    lua_State* B = bare.get();
    lua_sethook(B, CountInstructions, LUA_MASKCOUNT, HOOK_EVERY);
    int status = luaL_loadbuffer(B, text.data(), text.size(), "=data");
    if (status == 0)
        status = lua_pcall(B, 0, 0, 0);
    if (status != 0) {
        error = ErrorText(B);
        if (sandbox.instructions > sandbox.maxInstructions)
            return DataRefusal::TooManySteps;
        return status == LUA_ERRMEM ? DataRefusal::OutOfMemory : DataRefusal::ScriptError;
    }
    // The text has run; what follows is our own reading, which the caps must not cut short.
    lua_sethook(B, nullptr, 0, 0);
    sandbox.cap = SIZE_MAX;

    lua_pushstring(B, name);
    lua_rawget(B, LUA_GLOBALSINDEX);
    int type = lua_type(B, -1);
    if (type == LUA_TNIL)
        return DataRefusal::None;
    if (type != LUA_TTABLE && type != LUA_TNUMBER && type != LUA_TSTRING && type != LUA_TBOOLEAN) {
        error = std::string(name) + " is not data";
        return DataRefusal::NotData;
    }
    sCopy copy;
    copy.from = B;
    copy.name = name;
    copy.limits = &limits;
    if (lua_cpcall(target, CopyGlobal, &copy) != 0) {
        error = ErrorText(target);
        lua_pop(target, 1);
        // Else the target ran out of memory for the copy.
        return copy.refusal != DataRefusal::None ? copy.refusal : DataRefusal::OutOfMemory;
    }
    return DataRefusal::None;
}

} // namespace ScriptKit
