/*
 * Tests how ScriptState binds host functions and runs Lua. Register binds a C++ callback to a
 * global with a signature of argument letters, checked and converted before the callback runs. Run
 * compiles and runs a chunk, reporting the error text, the line and whether compiling failed.
 * CallFunction and IsFunction look up globals, and SetGlobalTable builds a fresh table. The
 * fixture registers two functions used by every test.
 */
#include "ScriptState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ScriptKit::ScriptCall;
using ScriptKit::ScriptState;

namespace {

// A state with "_Args" (text, int, unsigned, flag), which records what it was given, and
// "_Yes", which hands true back.
class ScriptStateTest : public testing::Test {
protected:
    // The callback reads back the vector through Context with the same type that was registered as
    // its context.
    ScriptStateTest() {
        EXPECT_TRUE(script.Register(
            "_Args", "siub",
            [](ScriptCall& call) {
                // Joins the four converted arguments with spaces, so ('a', 1.9, 2.5, true) records
                // "a 1 2 true".
                call.Context<std::vector<std::string>>().push_back(
                    std::string(call.Text(1)) + " " + std::to_string(call.Int(2)) + " " +
                    std::to_string(call.Unsigned(3)) + " " + (call.Flag(4) ? "true" : "false"));
            },
            &calls));
        EXPECT_TRUE(script.Register(
            "_Yes", "", [](ScriptCall& call) { call.ReturnFlag(true); }, nullptr));
    }

    ScriptState script;
    std::vector<std::string> calls;
};

TEST_F(ScriptStateTest, ArgumentsAreCheckedAndConvertedBeforeTheCall) {
    // Int truncates toward zero and clamps to the 32-bit signed range (2^40 gives 2147483647, NaN
    // gives 0). Unsigned truncates, turns negatives into 0 and clamps at 4294967295, so 2^32 - 1.5
    // gives 4294967294. Extra arguments are ignored. Strings are not taken as numbers, nor numbers
    // as strings, and a missing flag reads "no value".
    struct Case {
        const char* chunk;
        const char* call;  // what the function was given; null: not called
        const char* error; // part of the error; null: none
    } cases[] = {
        {"_Args('a', 1.9, 2.5, true)", "a 1 2 true", nullptr},
        {"_Args('a', -1.9, -1, false)", "a -1 0 false", nullptr},
        {"_Args('a', 0/0, 0/0, true)", "a 0 0 true", nullptr},
        {"_Args('a', 2^40, 2^40, true)", "a 2147483647 4294967295 true", nullptr},
        {"_Args('a', -2^40, 2^32 - 1.5, true)", "a -2147483648 4294967294 true", nullptr},
        {"_Args('a', 2^31 - 1.5, 2^32 - 0.5, true)", "a 2147483646 4294967295 true", nullptr},
        {"_Args('', 1, 2, false, 'more', 7)", " 1 2 false", nullptr},
        {"_Args(1, 1, 2, true)", nullptr,
         "bad argument #1 to '_Args' (string expected, got number)"},
        {"_Args('a', '1', 2, true)", nullptr,
         "bad argument #2 to '_Args' (number expected, got string)"},
        {"_Args('a', 1, nil, true)", nullptr,
         "bad argument #3 to '_Args' (number expected, got nil)"},
        {"_Args('a', 1, 2, 1)", nullptr,
         "bad argument #4 to '_Args' (boolean expected, got number)"},
        {"_Args('a', 1, 2)", nullptr,
         "bad argument #4 to '_Args' (boolean expected, got no value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        calls.clear();
        // Run succeeds exactly when the case expects no error.
        EXPECT_EQ(script.Run(c.chunk), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(script.LastError().find(c.error), std::string::npos) << script.LastError();
        }
        // When a type check fails, the list stays empty: the callback never ran.
        EXPECT_EQ(calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST_F(ScriptStateTest, AnArgumentErrorEndsTheChunkThatRaisedIt) {
    // The error stops the chunk at the bad call, so x keeps 1 and the later x = 2 never runs.
    EXPECT_FALSE(script.Run("x = 1; _Args(1, 1, 1, true); x = 2"));
    EXPECT_TRUE(script.Run("assert(x == 1)"));
    // select('#', ...) counts return values, proving _Yes returns exactly one.
    EXPECT_TRUE(script.Run("assert(_Yes() == true and select('#', _Yes()) == 1)"));
}

TEST_F(ScriptStateTest, SignaturesWithUnknownLettersOrTooManyArgumentsAreRefused) {
    auto none = [](ScriptCall&) {};
    // 'x' is not a signature letter; 16 letters are refused and 15 accepted, so at most 15
    // arguments can be declared.
    EXPECT_FALSE(script.Register("_F", "sx", none, nullptr));
    EXPECT_FALSE(script.Register("_G", "ssssssssssssssss", none, nullptr));
    EXPECT_TRUE(script.Register("_H", "sssssssssssssss", none, nullptr));
    // A refused registration leaves no global behind.
    EXPECT_FALSE(script.IsFunction("_F"));
    EXPECT_FALSE(script.IsFunction("_G"));
}

TEST_F(ScriptStateTest, ACompileErrorRunsNothingAndARunTimeErrorKeepsWhatRanBefore) {
    EXPECT_FALSE(script.Run("function OnA() end\nx = = 1"));
    EXPECT_NE(script.LastError().find(":2:"), std::string::npos) << script.LastError();
    EXPECT_EQ(script.LastErrorLine(), 2);
    EXPECT_TRUE(script.LastErrorCompiling());
    EXPECT_FALSE(script.IsFunction("OnA"));

    // At run time, statements before the error have taken effect and those after it have not.
    EXPECT_FALSE(script.Run("function OnA() end\nerror('half way')\nfunction OnB() end"));
    EXPECT_NE(script.LastError().find("half way"), std::string::npos);
    EXPECT_EQ(script.LastErrorLine(), 2);
    EXPECT_FALSE(script.LastErrorCompiling());
    EXPECT_TRUE(script.IsFunction("OnA"));
    EXPECT_FALSE(script.IsFunction("OnB"));

    EXPECT_FALSE(script.Run("\n\nerror({})"));
    // An error value that is not a string gets a fixed message, but its line is still the line
    // that raised it.
    EXPECT_EQ(script.LastError(), "(error object is not a string)");
    EXPECT_EQ(script.LastErrorLine(), 3);

    // The line of the innermost script function: inside a function the chunk defined, also
    // for an error a library function raises; a chunk named "=name" names itself so.
    EXPECT_FALSE(script.Run("function Inner()\n  return ('x'):rep(nil)\nend\nInner()", "=mine"));
    EXPECT_EQ(script.LastErrorLine(), 2) << script.LastError();
    // rfind with position 0 tests a prefix: the message must start with the chunk's own name and
    // line.
    EXPECT_EQ(script.LastError().rfind("mine:2: bad argument", 0), 0u) << script.LastError();
    EXPECT_FALSE(script.Run("x = = 2", "=mine"));
    EXPECT_EQ(script.LastError().rfind("mine:1:", 0), 0u) << script.LastError();
    EXPECT_EQ(script.LastErrorLine(), 1);
}

TEST_F(ScriptStateTest, FunctionsAreFoundAndCalledByValue) {
    ASSERT_TRUE(script.Run("n = 0\nfunction OnA() n = n + 1 end\nOnT = {}\n"
                           "function OnBad() error('inside') end"));
    EXPECT_TRUE(script.CallFunction("OnA"));
    EXPECT_TRUE(script.Run("assert(n == 1)"));
    EXPECT_FALSE(script.IsFunction("OnT"));
    // A table, a missing name and a function that raises all make CallFunction return false.
    EXPECT_FALSE(script.CallFunction("OnT"));
    EXPECT_FALSE(script.CallFunction("OnMissing"));
    EXPECT_FALSE(script.CallFunction("OnBad"));
    EXPECT_NE(script.LastError().find("inside"), std::string::npos);
    EXPECT_EQ(script.LastErrorLine(), 4);
    // The state is usable after the error.
    EXPECT_TRUE(script.CallFunction("OnA"));
    EXPECT_TRUE(script.Run("assert(n == 2)"));
}

TEST_F(ScriptStateTest, GlobalsAreReadAndWrittenWithoutTheScriptsMetatable) {
    // This metatable would make every missing global look like a function and make every new
    // global raise an error.
    ASSERT_TRUE(script.Run("setmetatable(_G, {\n"
                           "  __index = function(t, k) touched = k; return function() end end,\n"
                           "  __newindex = function(t, k, v) error('no new globals') end })"));
    EXPECT_FALSE(script.IsFunction("OnAnything"));
    script.SetGlobalTable("event", {{"Time", 3.0}, {"GameState", std::string("MainGame")}});
    // touched still nil shows that IsFunction never reached __index, and event being set shows
    // that SetGlobalTable bypassed __newindex.
    EXPECT_TRUE(script.Run("assert(rawget(_G, 'touched') == nil)\n"
                           "assert(event.Time == 3 and event.GameState == 'MainGame')"));
}

TEST_F(ScriptStateTest, SetGlobalTableReplacesTheTableAsAWhole) {
    script.SetGlobalTable("event", {{"Time", 1.0}, {"Gold", 5.0}});
    ASSERT_TRUE(script.Run("kept = event"));
    script.SetGlobalTable("event", {{"Time", 2.0}});
    // kept still holds the old table with Gold, so a second call builds a new table rather than
    // editing the old one.
    EXPECT_TRUE(script.Run("assert(event ~= kept and event.Time == 2 and event.Gold == nil)\n"
                           "assert(kept.Time == 1 and kept.Gold == 5)"));
}

// Names must be non-empty, made of ASCII letters, digits and underscores, and must not start with
// a digit. Reserved words still count as identifiers but are flagged, and case matters, so "End"
// is not reserved.
TEST(ScriptIdentifierTest, PlainNamesOnly) {
    struct Case {
        const char* name;
        bool identifier;
        bool reserved;
    } cases[] = {
        {"OnEverySecond", true, false}, {"_x9", true, false},       {"end", true, true},
        {"while", true, true},          {"End", true, false},       {"", false, false},
        {"9a", false, false},           {"On X", false, false},     {"OnA.b", false, false},
        {"On()", false, false},         {"\xc3\xa9", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScriptKit::IsIdentifier(c.name), c.identifier);
        EXPECT_EQ(ScriptKit::IsReservedWord(c.name), c.reserved);
    }
}

} // namespace
