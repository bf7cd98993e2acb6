#pragma once
// A global of a script state as Lua text, and that text read back safely.
//
// Writing. A table is written as
//     NAME = <CR LF> { <CR LF> entries } <CR LF> <CR LF> <CR LF> <LF>
// and a number, string or boolean as "NAME = value" CR LF LF; any other value gives empty text.
// Each entry is indented by its depth in tabs (the top table's entries have depth 1). A table
// whose values at 1 and 2 can both be written starts with its sequence part: the values at
// 1, 2, 3 ... up to the first one that cannot be written, one a line, separated by "," CR LF;
// the last is followed by ", " CR LF when keyed entries follow, else by "," CR LF. The keyed
// entries follow sorted: number keys ascending, then string keys in byte order, then [false]
// and [true]; each is written "key = value," CR LF. A table value is written as CR LF, the
// entry's indentation, "{" CR LF, its entries, the indentation and "}".
//   numbers  values "%.14g", keys "[%.16g]"; infinities and NaN as 1/0, -1/0 and 0/0
//   strings  quoted; \" \\ \a \b \f \n \r \t \v escaped; other bytes outside 32 to 126 as
//            a backslash and three decimal digits
//   keys     identifiers as they stand; reserved words, empty and other strings as ["..."]
// Left out, with their key: functions, userdata, threads, tables already being written above
// (cycles), tables nested deeper than MAX_TABLE_DEPTH, and keys of other types. So the text
// always reads back. Metatables are ignored.
//
// Reading. The text runs in a state of its own with no library at all, capped in size, memory
// and instructions; precompiled chunks are refused. Only the named global is copied over, and
// only as data: tables, strings, numbers and booleans (entries of other types are left out).
// A table nested deeper than MAX_TABLE_DEPTH, a cycle, or more entries than the limit refuse
// the whole copy. Shared tables are copied once per reference, which the entry limit bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct lua_State;

namespace ScriptKit {

// Tables below the top one, at most.
constexpr int MAX_TABLE_DEPTH = 100;

struct DataLimits {
    size_t maxTextBytes = 4u << 20;
    size_t maxMemoryBytes = 64u << 20;
    uint64_t maxInstructions = 10'000'000;
    size_t maxEntries = 200'000; // table entries copied, all tables together
};

// Why a text did not restore.
enum class DataRefusal {
    None,           // it restored
    TooLarge,       // more than maxTextBytes
    Precompiled,    // a precompiled chunk (bytecode), never loaded
    ScriptError,    // it does not compile, or fails while running (the message says where)
    TooManySteps,   // it ran past maxInstructions (an endless loop)
    OutOfMemory,    // it needed more than maxMemoryBytes
    NotData,        // it left the global a function or another value that is not data
    NestedTooDeep,  // a table nested deeper than MAX_TABLE_DEPTH
    ContainsItself, // a table that holds itself
    TooManyEntries, // more table entries than maxEntries
};

// The global name of state as Lua text (the form above).
std::string WriteGlobalAsText(lua_State* state, const char* name);

// Runs text as data and copies its global name into target. None when the text ran and the
// global was copied, or the text left it nil (target then keeps its own). Else why not, with
// the message in error and target unchanged: the text is too large, precompiled, does not
// compile, fails, runs out of memory or instructions, leaves the global a function or other
// non-data value, or holds a table the copy refuses.
DataRefusal RestoreGlobalFromText(lua_State* target, const char* name, std::string_view text,
                                  const DataLimits& limits, std::string& error);

} // namespace ScriptKit
