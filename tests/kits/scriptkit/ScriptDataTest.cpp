/*
 * Tests how a ScriptState saves and restores one global. WriteGlobal turns QZ into Lua text with
 * CRLF lines, tab indents and sorted keys, leaving out anything that is not data. RestoreGlobal
 * evaluates a text apart from the script's own globals and copies back only QZ and only data. When
 * the text breaks a limit or fails, it refuses with a DataRefusal kind and keeps the old value.
 * Written and ReadBack use fresh states, so each round trip starts empty.
 */
#include "ScriptState.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <string>

using ScriptKit::DataRefusal;
using ScriptKit::ScriptState;

namespace {

// QZ as the chunk leaves it, written out.
std::string Written(const std::string& chunk) {
    // A fresh state per call, so no global from an earlier chunk reaches the text.
    ScriptState script;
    EXPECT_TRUE(script.Run(chunk)) << script.LastError();
    return script.WriteGlobal("QZ");
}

// The text read into a fresh state and written again.
std::string ReadBack(const std::string& text) {
    ScriptState script;
    EXPECT_TRUE(script.RestoreGlobal("QZ", text)) << script.LastError();
    // Writing what was just read shows whether the restore kept every value and key.
    return script.WriteGlobal("QZ");
}

TEST(ScriptDataTest, TheSaveFileOfATableByteForByte) {
    std::string text = Written("QZ = { a = 1, done = true, List = { 5, 6 } }");
    // "List" sorts before "a" because keys are ordered byte by byte and upper case comes first; a
    // table's brace opens on its own line after "QZ = ".
    EXPECT_EQ(text, "QZ = \r\n"
                    "{\r\n"
                    "\tList = \r\n"
                    "\t{\r\n"
                    "\t\t5,\r\n"
                    "\t\t6,\r\n"
                    "\t},\r\n"
                    "\ta = 1,\r\n"
                    "\tdone = true,\r\n"
                    "}\r\n"
                    "\r\n"
                    "\r\n"
                    "\n");
    // The text read back must write out to identical bytes.
    EXPECT_EQ(ReadBack(text), text);
}

TEST(ScriptDataTest, EveryValueAndKeyFormReadsBackToTheSameText) {
    const std::string end = "}\r\n\r\n\r\n\n";
    // In the cases below, a QZ of nil, a function or a coroutine writes nothing at all. Keys are
    // ordered numbers, then strings, then booleans. Number keys use 16 significant digits, values
    // 14, and infinities and NaN appear as 1/0, -1/0 and 0/0. Strings that are not plain names, or
    // that are reserved words such as "end", are written in brackets.
    struct Case {
        const char* chunk;
        // A zero byte is written as \000 and other escapes as in the chunk, so "\200" stays a
        // decimal escape.
        std::string text; // the whole file
    } cases[] = {
        {"QZ = nil", ""},
        {"QZ = print", ""},
        {"QZ = coroutine.create(function() end)", ""},
        {"QZ = 42", "QZ = 42\r\n\n"},
        {"QZ = 'a\\nb'", "QZ = \"a\\nb\"\r\n\n"},
        {"QZ = false", "QZ = false\r\n\n"},
        {"QZ = {}", "QZ = \r\n{\r\n" + end},
        // Only index 1: no sequence part.
        {"QZ = { 'x' }", "QZ = \r\n{\r\n\t[1] = \"x\",\r\n" + end},
        // A hole after 2: 4 goes to the keyed part, after ", ".
        {"QZ = { 1, 2, [4] = 4 }", "QZ = \r\n{\r\n\t1,\r\n\t2, \r\n\t[4] = 4,\r\n" + end},
        {"QZ = { s = 'q\"b\\\\n\\nz\\200\\0\\a\\b\\f\\r\\t\\v~' }",
         "QZ = \r\n{\r\n\ts = \"q\\\"b\\\\n\\nz\\200\\000\\a\\b\\f\\r\\t\\v~\",\r\n" + end},
        // A function is dropped with its key and comma, also inside the sequence.
        {"QZ = { a = 1, f = print, g = io.stdout }", "QZ = \r\n{\r\n\ta = 1,\r\n" + end},
        {"QZ = { 1, 2, print, 4 }", "QZ = \r\n{\r\n\t1,\r\n\t2, \r\n\t[4] = 4,\r\n" + end},
        {"QZ = { 1, 2, print }", "QZ = \r\n{\r\n\t1,\r\n\t2,\r\n" + end},
        {"QZ = { v = 0.1, [0.1] = 1, w = 1/3, [1/3] = 2, big = 2^53 }",
         "QZ = \r\n{\r\n\t[0.1] = 1,\r\n\t[0.3333333333333333] = 2,\r\n"
         "\tbig = 9.007199254741e+15,\r\n\tv = 0.1,\r\n\tw = 0.33333333333333,\r\n" +
             end},
        {"QZ = { ['end'] = 1, [''] = 2, ['a b'] = 3, _ok9 = 4, ['9a'] = 5 }",
         "QZ = \r\n{\r\n\t[\"\"] = 2,\r\n\t[\"9a\"] = 5,\r\n\t_ok9 = 4,\r\n"
         "\t[\"a b\"] = 3,\r\n\t[\"end\"] = 1,\r\n" +
             end},
        {"QZ = { a = 1/0, b = -1/0, c = 0/0, [1/0] = 1, [-1/0] = 2, [-3] = 3 }",
         "QZ = \r\n{\r\n\t[-1/0] = 2,\r\n\t[-3] = 3,\r\n\t[1/0] = 1,\r\n\ta = 1/0,\r\n"
         "\tb = -1/0,\r\n\tc = 0/0,\r\n" +
             end},
        {"QZ = { [true] = 1, [false] = 2, z = 3, [7] = 4 }",
         "QZ = \r\n{\r\n\t[7] = 4,\r\n\tz = 3,\r\n\t[false] = 2,\r\n\t[true] = 1,\r\n" + end},
        // A table that leads back to one being written is left out.
        {"QZ = { a = 1, t = {} }; QZ.self = QZ; QZ.t.back = QZ; QZ.t.me = QZ.t",
         "QZ = \r\n{\r\n\ta = 1,\r\n\tt = \r\n\t{\r\n\t},\r\n" + end},
        // Tables inside the sequence part.
        {"QZ = { { 1, 2 }, { 3 } }",
         "QZ = \r\n{\r\n\t\r\n\t{\r\n\t\t1,\r\n\t\t2,\r\n\t},\r\n\t\r\n\t{\r\n"
         "\t\t[1] = 3,\r\n\t},\r\n" +
             end},
        {"QZ = { [{}] = 1, [print] = 2, k = 3 }", "QZ = \r\n{\r\n\tk = 3,\r\n" + end},
    };
    // Each case is checked both ways: the chunk writes the text, and the text, read into an empty
    // state, writes the same text again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        EXPECT_EQ(Written(c.chunk), c.text);
        EXPECT_EQ(ReadBack(c.text), c.text);
    }
}

TEST(ScriptDataTest, NestingDeeperThanTheCapIsLeftOutAndTheRestReadsBack) {
    // Tables at depths 1 to 101 below QZ: the one at 101 is left out.
    std::string text = Written("QZ = {} local t = QZ for i = 1, 101 do t.n = {} t = t.n end");
    ScriptState script;
    ASSERT_TRUE(script.RestoreGlobal("QZ", text)) << script.LastError();
    // Counts the chain of n fields below QZ; 100 shows the table at depth 101 was dropped when
    // written, and the rest still restores.
    EXPECT_TRUE(script.Run("local d, t = 0, QZ while t.n do d, t = d + 1, t.n end\n"
                           "assert(d == 100, d)"))
        << script.LastError();
}

TEST(ScriptDataTest, ReadingCopiesOnlyTheGlobalAndOnlyData) {
    ScriptState script;
    // The text also sets X and clears print; the asserts below show that neither reaches the
    // script's globals, and that the function f is dropped.
    ASSERT_TRUE(script.RestoreGlobal("QZ", "QZ = { a = 1, f = function() end, t = { 'x', 'y' } }\n"
                                           "X = 5\nprint = nil"))
        << script.LastError();
    EXPECT_TRUE(script.Run("assert(QZ.a == 1 and QZ.f == nil and QZ.t[2] == 'y')\n"
                           "assert(X == nil and print ~= nil)"))
        << script.LastError();

    // A text that leaves QZ nil keeps the script's own.
    ASSERT_TRUE(script.Run("QZ = { own = true }"));
    // Both texts count as success, though neither gives QZ a value.
    EXPECT_TRUE(script.RestoreGlobal("QZ", ""));
    EXPECT_TRUE(script.RestoreGlobal("QZ", "Other = 1"));
    EXPECT_TRUE(script.Run("assert(QZ.own)"));
}

TEST(ScriptDataTest, HostileTextsRestoreNothingAndRunNothing) {
    TempDir dir;
    std::string marker = dir.file("ran");
    std::string bytecode;
    {
        // The bytecode is made in a separate state, so the state under test never ran it.
        ScriptState maker;
        ASSERT_TRUE(maker.Run("code = string.dump(function() QZ = { a = 1 } end)"));
        lua_getglobal(maker.Raw(), "code");
        // The length comes from lua_objlen because the dumped chunk contains zero bytes.
        bytecode.assign(lua_tostring(maker.Raw(), -1), lua_objlen(maker.Raw(), -1));
    }
    // Each text breaks a different rule: it uses os, io, require or loadstring, raises after
    // setting QZ, is precompiled, loops forever, grows too much memory, is over 5 MiB (5 << 20
    // bytes of digits), yields a function, contains a cycle, nests 101 deep, or holds too many
    // shared entries. A text that writes out, dropping cycles, is refused on reading.
    const std::string cases[] = {
        "os.execute('touch " + marker + "') QZ = {}",
        "io.open('" + marker + "', 'w') QZ = {}",
        "require('os') QZ = {}",
        "loadstring('QZ = {}')()",
        "QZ = { a = 1 } error('late')",
        bytecode,
        "QZ = { a = 1 } while true do end",
        "local s = 'x' for i = 1, 40 do s = s .. s end QZ = s",
        "QZ = {} for i = 1, 1e8 do QZ[i] = i end",
        "QZ = " + std::string(5u << 20, '1'),
        "QZ = function() end",
        "QZ = {} QZ.a = QZ",
        "QZ = { b = {} } QZ.b.c = { QZ.b }",
        "QZ = {} local t = QZ for i = 1, 101 do t.n = {} t = t.n end",
        // A table shared at every level: two billion references in 31 tables.
        "local t = {} for i = 1, 30 do t = { t, t } end QZ = t",
        "QZ = = 1",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        ScriptState script;
        // QZ is set first, so the check after the refusal shows that nothing from the text, even a
        // QZ set before an error, replaced it.
        ASSERT_TRUE(script.Run("QZ = 'kept'"));
        EXPECT_FALSE(script.RestoreGlobal("QZ", text));
        EXPECT_FALSE(script.LastError().empty());
        EXPECT_TRUE(script.Run("assert(QZ == 'kept')"));
    }
    // No marker file proves that neither os.execute nor io.open with "w" ever ran.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// Why a text was refused is a value, one kind for each limit and for the text's own errors;
// one that restores leaves None, also after a refusal.
TEST(ScriptDataTest, EachRefusalSaysItsKind) {
    const struct Case {
        std::string text;
        DataRefusal kind;
    } cases[] = {
        {"QZ = " + std::string(5u << 20, '1'), DataRefusal::TooLarge},
        {std::string("\x1bLuaQ\0\x01\x04\x08", 9), DataRefusal::Precompiled},
        {"QZ = = 1", DataRefusal::ScriptError},
        {"QZ = { a = 1 } error('late')", DataRefusal::ScriptError},
        {"QZ = { a = 1 } while true do end", DataRefusal::TooManySteps},
        {"local s = 'x' for i = 1, 40 do s = s .. s end QZ = s", DataRefusal::OutOfMemory},
        {"QZ = {} for i = 1, 1e8 do QZ[i] = i end", DataRefusal::OutOfMemory},
        {"QZ = function() end", DataRefusal::NotData},
        {"QZ = {} local t = QZ for i = 1, 101 do t.n = {} t = t.n end", DataRefusal::NestedTooDeep},
        {"QZ = { b = {} } QZ.b.c = { QZ.b }", DataRefusal::ContainsItself},
        {"local t = {} for i = 1, 30 do t = { t, t } end QZ = t", DataRefusal::TooManyEntries},
    };
    // One state is reused, so each refusal follows a success and each success follows a refusal,
    // showing that LastRefusal is reset both ways.
    ScriptState script;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // The 9-byte binary case is refused as Precompiled; both huge string growth and 1e8
        // entries hit the memory limit rather than the step limit.
        EXPECT_FALSE(script.RestoreGlobal("QZ", c.text));
        EXPECT_EQ(script.LastRefusal(), c.kind) << script.LastError();
        EXPECT_TRUE(script.RestoreGlobal("QZ", "QZ = 1"));
        EXPECT_EQ(script.LastRefusal(), DataRefusal::None);
    }
}

} // namespace
