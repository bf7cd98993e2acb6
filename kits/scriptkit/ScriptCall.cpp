/*
 * Reads the arguments of one script call at their 1-based positions as text, clamped numbers or
 * booleans, and counts the results pushed back. The number conversions settle NaN and out-of-range
 * values before casting.
 */
#include "ScriptCall.h"

#include <lua.hpp>

#include <climits>
#include <cmath>

namespace ScriptKit {

int ToInt(double value) {
    // Converting a NaN or an out-of-range double to int is undefined: both are settled first.
    if (std::isnan(value))
        return 0;
    // INT_MAX converts to double exactly, so every value at or above it clamps.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

unsigned ToUnsigned(double value) {
    // Negatives give 0 here rather than wrapping.
    if (std::isnan(value) || value <= 0)
        return 0;
    if (value >= double(UINT_MAX))
        return UINT_MAX;
    return unsigned(value);
}

const char* ScriptCall::Text(int position) const {
    return lua_tostring(state, position);
}

int ScriptCall::Int(int position) const {
    return ToInt(lua_tonumber(state, position));
}

unsigned ScriptCall::Unsigned(int position) const {
    return ToUnsigned(lua_tonumber(state, position));
}

bool ScriptCall::Flag(int position) const {
    return lua_toboolean(state, position) != 0;
}

void ScriptCall::ReturnFlag(bool value) {
    lua_pushboolean(state, value);
    // The count tells Lua how many pushed values the call returns.
    results++;
}

} // namespace ScriptKit
