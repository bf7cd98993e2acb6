// Writing a global as Lua text; the form is described in ScriptData.h.

#include "ScriptData.h"
#include "ScriptState.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ScriptKit {

namespace {

const char* const CRLF = "\r\n";

// A key of the keyed part, copied out of the table so that the entries can be sorted.
struct sKey {
    int type = LUA_TNIL; // LUA_TNUMBER, LUA_TSTRING or LUA_TBOOLEAN
    double number = 0;
    std::string text;
    bool flag = false;

    // Numbers, then strings in byte order, then false and true.
    int Rank() const { return type == LUA_TNUMBER ? 0 : type == LUA_TSTRING ? 1 : 2; }
    bool operator<(const sKey& other) const {
        if (Rank() != other.Rank())
            return Rank() < other.Rank();
        if (type == LUA_TNUMBER)
            return number < other.number;
        if (type == LUA_TSTRING)
            return text < other.text;
        return flag < other.flag;
    }
    void Push(lua_State* L) const {
        if (type == LUA_TNUMBER)
            lua_pushnumber(L, number);
        else if (type == LUA_TSTRING)
            lua_pushlstring(L, text.data(), text.size());
        else
            lua_pushboolean(L, flag);
    }
};

std::string NumberText(double value, const char* format) {
    if (std::isnan(value))
        return "0/0";
    if (std::isinf(value))
        return value > 0 ? "1/0" : "-1/0";
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string QuotedText(const char* bytes, size_t length) {
    std::string out = "\"";
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case 7:
            out += "\\a";
            break;
        case 8:
            out += "\\b";
            break;
        case 12:
            out += "\\f";
            break;
        case 10:
            out += "\\n";
            break;
        case 13:
            out += "\\r";
            break;
        case 9:
            out += "\\t";
            break;
        case 11:
            out += "\\v";
            break;
        default:
            if (c >= 32 && c <= 126) {
                out += char(c);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\%03u", unsigned(c));
                out += escape;
            }
        }
    }
    return out + "\"";
}

// "[inner]", appended piece by piece: GCC 12 at -O3 takes "[" + a temporary for an overlapping
// copy.
std::string Bracketed(const std::string& inner) {
    std::string text = "[";
    text += inner;
    text += ']';
    return text;
}

std::string KeyText(const sKey& key) {
    if (key.type == LUA_TNUMBER)
        return Bracketed(NumberText(key.number, "%.16g"));
    if (key.type == LUA_TBOOLEAN)
        return key.flag ? "[true]" : "[false]";
    if (IsIdentifier(key.text) && !IsReservedWord(key.text))
        return key.text;
    return Bracketed(QuotedText(key.text.data(), key.text.size()));
}

class Writer {
public:
    explicit Writer(lua_State* L) : L(L) {}

    // The table at the top of the stack: its entries at depth + 1, without its braces.
    void Entries(int depth);
    // The value at the top of the stack, written for an entry at depth.
    void Value(int depth);
    // Whether the value at index can be written for an entry at depth.
    bool Writable(int index, int depth) const;

    std::string out;

private:
    void Tabs(int count) { out.append(size_t(count), '\t'); }
    // The keys of the keyed part of the table at the top, sorted; a sequence of length
    // sequence is left out.
    std::vector<sKey> KeyedPart(int depth, int sequence);

    lua_State* L;
    std::vector<const void*> open; // the tables being written, outermost first
};

bool Writer::Writable(int index, int depth) const {
    switch (lua_type(L, index)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
    case LUA_TBOOLEAN:
        return true;
    case LUA_TTABLE:
        return depth <= MAX_TABLE_DEPTH &&
               std::find(open.begin(), open.end(), lua_topointer(L, index)) == open.end();
    default:
        return false;
    }
}

std::vector<sKey> Writer::KeyedPart(int depth, int sequence) {
    std::vector<sKey> keys;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        bool writable = Writable(-1, depth);
        lua_pop(L, 1);
        sKey key;
        key.type = lua_type(L, -1);
        if (key.type == LUA_TNUMBER) {
            key.number = lua_tonumber(L, -1);
            if (key.number >= 1 && key.number <= sequence && key.number == std::floor(key.number))
                continue;
        } else if (key.type == LUA_TSTRING) {
            size_t length = 0;
            const char* bytes = lua_tolstring(L, -1, &length);
            key.text.assign(bytes, length);
        } else if (key.type == LUA_TBOOLEAN) {
            key.flag = lua_toboolean(L, -1) != 0;
        } else {
            continue;
        }
        if (writable)
            keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void Writer::Entries(int depth) {
    // A nested table's values are entries one level deeper than the table's own entry. The
    // table counts as open from here, so a value that leads back to it is left out.
    int inner = depth + 1;
    open.push_back(lua_topointer(L, -1));
    auto writableAt = [&](int i) {
        lua_rawgeti(L, -1, i);
        bool writable = Writable(-1, inner);
        lua_pop(L, 1);
        return writable;
    };
    int sequence = 0;
    if (writableAt(1) && writableAt(2))
        while (writableAt(sequence + 1))
            sequence++;
    std::vector<sKey> keyed = KeyedPart(inner, sequence);

    for (int i = 1; i <= sequence; i++) {
        Tabs(inner);
        lua_rawgeti(L, -1, i);
        Value(inner);
        lua_pop(L, 1);
        out += i < sequence ? "," : keyed.empty() ? "," : ", ";
        out += CRLF;
    }
    for (const sKey& key : keyed) {
        Tabs(inner);
        out += KeyText(key);
        out += " = ";
        key.Push(L);
        lua_rawget(L, -2);
        Value(inner);
        lua_pop(L, 1);
        out += ",";
        out += CRLF;
    }
    open.pop_back();
}

void Writer::Value(int depth) {
    switch (lua_type(L, -1)) {
    case LUA_TNUMBER:
        out += NumberText(lua_tonumber(L, -1), "%.14g");
        break;
    case LUA_TBOOLEAN:
        out += lua_toboolean(L, -1) ? "true" : "false";
        break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        out += QuotedText(bytes, length);
        break;
    }
    case LUA_TTABLE:
        luaL_checkstack(L, 4, "table nesting");
        out += CRLF;
        Tabs(depth);
        out += "{";
        out += CRLF;
        Entries(depth);
        Tabs(depth);
        out += "}";
        break;
    default:
        break;
    }
}

} // namespace

std::string WriteGlobalAsText(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    Writer writer(L);
    std::string& out = writer.out;
    int type = lua_type(L, -1);
    if (type == LUA_TTABLE) {
        out = std::string(name) + " = " + CRLF + "{" + CRLF;
        writer.Entries(0);
        out += "}\r\n\r\n\r\n\n";
    } else if (type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TBOOLEAN) {
        out = std::string(name) + " = ";
        writer.Value(0);
        out += "\r\n\n";
    }
    lua_pop(L, 1);
    return out;
}

} // namespace ScriptKit
