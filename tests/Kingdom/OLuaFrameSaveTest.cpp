/*
 * Tests how the host writes its script timers and restores them along with the Lua save text.
 * Section writes the host's timer section to a temporary file and reads it back as text: a count
 * of running timers, a count of pending timers and a count of kills, each followed by its rows,
 * then the end word LuaFrame_END. A timer row is its name, current value, end value and step.
 * LoadMissionDuring reads that form back and sets gProfile.LoadError on any field that does not
 * read. RestoreScriptSave rebuilds QZ from the saved Lua text, and restores nothing from any of
 * the four texts tested last.
 */
#include "OLuaFrame.h"

#include "ScriptHostHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// A temporary file holding text, read from its start.
File FileWith(const std::string& text) {
    File file(tmpfile());
    fwrite(text.data(), 1, text.size(), file.get());
    rewind(file.get());
    return file;
}

// The section is written into a temporary file, ftell right after writing gives its length, and
// the text is then read back from the start of the file.
std::string Section(OLuaFrame& host) {
    File file(tmpfile());
    host.SaveMissionDuring(file.get());
    std::string text(size_t(ftell(file.get())), '\0');
    rewind(file.get());
    EXPECT_EQ(fread(text.data(), 1, text.size(), file.get()), text.size());
    return text;
}

// A script that keeps its state in QZ.
const char* const kScript = "QZ = { level = 3, names = { 'x', 'y' }, ['odd key'] = 0.1 }\n";

// Runs the script two seconds with a timer, then leaves a pending timer and a kill behind.
void PlayTwoSeconds(ScriptHostHarness& t) {
    // After two seconds, boot (from 0 toward 5) has a current value of 2 and a step of 1. later
    // (from 9 toward 2) is still pending with a step of -1, and the kill of gone is queued.
    t.Start(kScript);
    t.Run("_CreateTimer('boot', 0, 5)");
    t.Second();
    t.Second();
    t.Run("_CreateTimer('later', 9, 2) _KillTimer('gone') QZ.level = QZ.level + 1");
}

TEST(OLuaFrameSave, NoTimersGiveThreeZeroCounts) {
    ScriptHostHarness t;
    t.Start("");
    // Three zero counts, for running timers, pending timers and kills, then the end word.
    EXPECT_EQ(Section(*t.host), "0\n0\n0\nLuaFrame_END\n");
    EXPECT_EQ(t.host->ScriptSave(), "");
}

TEST(OLuaFrameSave, TimersAndQZCarryIntoAFreshHost) {
    ScriptHostHarness t;
    PlayTwoSeconds(t);
    std::string section = Section(*t.host);
    // The rows are boot 2 5 1 as a running timer, later 9 2 -1 as a pending one, and gone as a
    // kill.
    EXPECT_EQ(section, "1\nboot\n2\n5\n1\n"
                       "1\nlater\n9\n2\n-1\n"
                       "1\ngone\n"
                       "LuaFrame_END\n");
    std::string saved = t.host->ScriptSave();
    // Each field of QZ is saved on its own line, indented by a tab and ended by CRLF.
    EXPECT_NE(saved.find("\tlevel = 4,\r\n"), std::string::npos) << saved;

    // A fresh game whose script ran again and made a timer of its own, then the save.
    t.Start(kScript);
    t.host->CreateTimer("own", 1, 2);
    // The text after the end word is not read as part of the section, so it raises no load error.
    t.host->LoadMissionDuring(FileWith(section + "after\n").get());
    EXPECT_FALSE(gProfile.LoadError);
    t.host->RestoreScriptSave(saved, t.h.folders.Prefs("save.lua"));
    EXPECT_EQ(t.host->timers.size(), 1u);
    EXPECT_EQ(t.host->timers["boot"].current, 2);
    // The loaded pending timer joins the fresh script's own timer instead of replacing it, so two
    // are pending.
    EXPECT_EQ(t.host->pendingTimers.size(), 2u);
    EXPECT_EQ(t.host->pendingTimers["later"].step, -1);
    EXPECT_EQ(t.host->killList, std::vector<std::string>{"gone"});
    EXPECT_TRUE(t.Run("assert(QZ.level == 4 and QZ.names[2] == 'y' and QZ['odd key'] == 0.1)"));
    // The pending "own" was the fresh script's, not the save's: only it differs.
    t.host->pendingTimers.erase("own");
    EXPECT_EQ(Section(*t.host), section);
    EXPECT_EQ(t.host->ScriptSave(), saved);
}

// A name must be one word of at most 99 characters. A value must fit an int and hold nothing after
// its digits, NUL bytes included. Counts must be non-negative and backed by rows in the file, and
// only LuaFrame_END closes the section.
TEST(OLuaFrameSave, ASectionThatDoesNotReadIsALoadError) {
    const std::string name99(99, 'n');
    struct Case {
        const char* label;
        std::string section;
        bool loads;
    } cases[] = {
        {"the writer's form", "1\nt\n0\n3\n1\n0\n0\nLuaFrame_END\n", true},
        {"a 99-character name", "1\n" + name99 + "\n0\n3\n1\n0\n0\nLuaFrame_END\n", true},
        {"a name with a space", "1\na b\n0\n3\n1\n0\n0\nLuaFrame_END\n", false},
        {"a 100-character name", "1\n" + name99 + "n\n0\n3\n1\n0\n0\nLuaFrame_END\n", false},
        {"another end word", "0\n0\n0\nGameLogic_END\n", false},
        {"no end word", "0\n0\n0\n", false},
        {"a negative count", "-1\n0\n0\nLuaFrame_END\n", false},
        {"a count beyond the file", "2000000000\nt\n0\n3\n1\n", false},
        {"a count that is no number", "one\n0\n0\nLuaFrame_END\n", false},
        {"a value beyond int", "1\nt\n2147483648\n3\n1\n0\n0\nLuaFrame_END\n", false},
        {"a value with junk", "1\nt\n12x\n3\n1\n0\n0\nLuaFrame_END\n", false},
        {"a value with a NUL byte", std::string("1\nt\n12\0x\n3\n1\n0\n0\nLuaFrame_END\n", 30),
         false},
        {"a name with a NUL byte", std::string("1\nt\0u\n0\n3\n1\n0\n0\nLuaFrame_END\n", 29),
         false},
        {"an empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptHostHarness t;
        t.Start("");
        t.host->LoadMissionDuring(FileWith(c.section).get());
        EXPECT_EQ(gProfile.LoadError, !c.loads);
    }
}

TEST(OLuaFrameSave, EveryTruncationOfASectionFails) {
    ScriptHostHarness t;
    PlayTwoSeconds(t);
    std::string section = Section(*t.host);
    // The file is cut after each newline but the last, so every whole-line prefix that stops short
    // of the end word must set LoadError.
    for (size_t cut = 0; cut + 1 < section.size(); cut++) {
        if (section[cut] != '\n')
            continue;
        SCOPED_TRACE(cut);
        gProfile.LoadError = false;
        t.host->LoadMissionDuring(FileWith(section.substr(0, cut + 1)).get());
        EXPECT_TRUE(gProfile.LoadError);
    }
}

// After each of four save texts, QZ must still be the fresh script's table and an error must be
// recorded. The marker file must not exist at the end, which shows the command in the first text
// never ran.
TEST(OLuaFrameSave, AHostileScriptSaveRestoresNothing) {
    ScriptHostHarness t;
    std::string marker = t.h.folders.Prefs("ran");
    for (const std::string& saveLua : std::vector<std::string>{
             "os.execute('touch " + marker + "') QZ = { restored = true }",
             std::string("\x1bLuaQ\0\x01\x04\x08", 9), "QZ = { restored = true } while true do end",
             "QZ = { restored = true, loop = {} } QZ.loop.back = QZ"}) {
        t.Start("QZ = { restored = false }");
        t.host->RestoreScriptSave(saveLua, t.h.folders.Prefs("save.lua"));
        EXPECT_TRUE(t.Run("assert(QZ.restored == false)"));
        EXPECT_FALSE(t.host->LastScriptError().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
