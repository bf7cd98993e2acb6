#pragma once
// One call of a function that a script state registered: its arguments, already checked
// against the function's signature, converted the way the game's script functions take them,
// and the results it hands back to the script.

struct lua_State;

namespace ScriptKit {

// A number argument as an int: NaN counts as 0, values beyond the int range are clamped,
// anything else is truncated toward zero.
int ToInt(double value);
// A number argument as an unsigned: NaN counts as 0, values are clamped to 0 ... 4294967295
// and then truncated.
unsigned ToUnsigned(double value);

// The letters of a signature, one per argument.
enum eArgKind : char {
    ARG_TEXT = 's',     // a Lua string (a number is refused, though Lua could convert it)
    ARG_INT = 'i',      // a Lua number, taken with ToInt
    ARG_UNSIGNED = 'u', // a Lua number, taken with ToUnsigned
    ARG_FLAG = 'b',     // a Lua boolean (nil is refused)
};

class ScriptCall {
public:
    ScriptCall(lua_State* state, void* context) : state(state), context(context) {}

    // Positions count from 1, as the script writes them; each must be a position of the
    // signature with the matching letter.
    const char* Text(int position) const;
    int Int(int position) const;
    unsigned Unsigned(int position) const;
    bool Flag(int position) const;

    // Hands a boolean back to the script; results come back in the order they were added.
    void ReturnFlag(bool value);
    int Results() const { return results; }

    // The context the function was registered with.
    template <class T> T& Context() const { return *static_cast<T*>(context); }

private:
    lua_State* state;
    void* context;
    int results = 0;
};

} // namespace ScriptKit
