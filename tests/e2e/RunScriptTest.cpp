// The run scripts' parser: what each command reads, and the line and reason of every refusal.

#include "RunScript.h"
#include "KEvent.h"

#include <gtest/gtest.h>

using namespace RunScript;

namespace {

// Sets only the line and the op, so every other field keeps its default. The comparison below
// checks whole commands, so each expected command must set exactly the fields that Parse fills for
// it and nothing more.
Command Make(int line, Op op) {
    Command c;
    c.line = line;
    c.op = op;
    return c;
}

} // namespace

TEST(RunScript, ReadsEveryCommandWithItsLineAndArguments) {
    // Several arguments here sit at the edge of their ranges. The refusal test below turns away
    // 10000001 frames and 100001 gestures, so 10000000 and 100000 are the largest accepted. The
    // reseed value is the largest signed 64-bit integer.
    const Result result =
        Parse("# a comment line\n"
              "seed 42\n"
              "clock 100   # trailing comment\n"
              "press space\r\n"
              "click 12 599\n"
              "click button \"Restart mission\"\n"
              "click sprite guibar_buildmenubutton\n"
              "click dialog 2\n"
              "click building Farm01\n"
              "click pirated\n"
              "click potion\n"
              "\n"
              "wait 5\n"
              "until not qz step nil within 300\n"
              "expect text profile:player.data \"Mission=2\"\n"
              "checkpoint work:after on-load\n"
              "copy profile:mission.save work:kept/mission.save\n"
              "write profile:save.lua \"os.execute(\\\"touch ${work}/x\\\")\\n\\x1b\"\n"
              "cut prefs:a\n"
              "replace profile:mission.save GameLogic_END GameLogic_ENX\n"
              "remove work:a/b\n"
              "quit\n"
              "restart\n"
              "close\n"
              "exits within 10000000\n"
              "drag 0 599 799 0\n"
              "play 100000 within 9\n"
              "reseed 9223372036854775807\n"
              "play until not mg crates none within 40\n"
              "memory first-minute\n"
              "screenshot work:shots/menu.png\n"
              "move 799 0\n"
              "wm fullscreen\n"
              "wm windowed\n"
              "sparse profile:player.data 3221225472\n"
              "signal TERM\n"
              "signal HUP\n"
              "click potion other\n"
              "display end\n"
              "display destroy\n"
              "display kill\n");
    // Nothing else may be read from a failed parse, so this stops the test first and names the
    // line that was refused and why.
    ASSERT_TRUE(result.ok()) << result.errorLine << ": " << result.error;
    // "seed 42" sets the script's seed instead of adding a command. Since no "clock real" line
    // appears, the plain "clock 100" leaves realClock false and stays a command.
    EXPECT_EQ(result.script.seed, 42u);
    EXPECT_FALSE(result.script.realClock);

    // The expected commands are listed in script order, because the comparison at the end pairs
    // them by index.
    std::vector<Command> expected;
    Command c = Make(3, Op::Clock);
    c.number = 100;
    expected.push_back(c);
    // A key is kept both as the word written in the script and as the engine's key code it maps
    // to.
    c = Make(4, Op::Press);
    c.name = "space";
    c.key = K_VK_SPACE;
    expected.push_back(c);
    // Two bare numbers after "click" make a point. A word after "click" picks the kind of click
    // instead, and "pirated" and "potion" take no argument.
    c = Make(5, Op::ClickPoint);
    c.x = 12;
    c.y = 599;
    expected.push_back(c);
    c = Make(6, Op::ClickButton);
    c.name = "Restart mission";
    expected.push_back(c);
    c = Make(7, Op::ClickSprite);
    c.name = "guibar_buildmenubutton";
    expected.push_back(c);
    c = Make(8, Op::ClickDialog);
    c.number = 2;
    expected.push_back(c);
    c = Make(9, Op::ClickBuilding);
    c.name = "Farm01";
    expected.push_back(c);
    expected.push_back(Make(10, Op::ClickPirated));
    expected.push_back(Make(11, Op::ClickPotion));
    // The line is 13, not 12, because the blank line before it produces no command.
    c = Make(13, Op::Wait);
    c.frames = 5;
    expected.push_back(c);
    // "not" sets negated, the two words after "qz" become name and value, and the count after
    // "within" goes into frames.
    c = Make(14, Op::Until);
    c.frames = 300;
    c.condition.kind = ConditionKind::QZ;
    c.condition.negated = true;
    c.condition.name = "step";
    c.condition.value = "nil";
    expected.push_back(c);
    c = Make(15, Op::Expect);
    c.condition.kind = ConditionKind::Text;
    // A path argument is split at its colon into a root and a part below it: "profile:player.data"
    // gives Root::Profile and "player.data".
    c.condition.path = {Root::Profile, "player.data"};
    c.condition.value = "Mission=2";
    expected.push_back(c);
    c = Make(16, Op::Checkpoint);
    c.path = {Root::Work, "after"};
    c.onLoad = true;
    expected.push_back(c);
    c = Make(17, Op::Copy);
    c.path = {Root::Profile, "mission.save"};
    c.other = {Root::Work, "kept/mission.save"};
    expected.push_back(c);
    c = Make(18, Op::Write);
    c.path = {Root::Profile, "save.lua"};
    // The written text has its escapes decoded: \" becomes a quote, \n a newline and \x1b one
    // byte. "${work}" is kept as literal text and is not expanded.
    c.text = "os.execute(\"touch ${work}/x\")\n\x1b";
    expected.push_back(c);
    c = Make(19, Op::Cut);
    c.path = {Root::Prefs, "a"};
    expected.push_back(c);
    c = Make(20, Op::Replace);
    c.path = {Root::Profile, "mission.save"};
    c.text = "GameLogic_END";
    c.text2 = "GameLogic_ENX";
    expected.push_back(c);
    c = Make(21, Op::Remove);
    c.path = {Root::Work, "a/b"};
    expected.push_back(c);
    expected.push_back(Make(22, Op::Quit));
    expected.push_back(Make(23, Op::Restart));
    expected.push_back(Make(24, Op::Close));
    c = Make(25, Op::Exits);
    // 10000000 frames is accepted and equals MAX_FRAMES.
    c.frames = MAX_FRAMES;
    expected.push_back(c);
    c = Make(26, Op::Drag);
    c.x = 0;
    c.y = 599;
    c.x2 = 799;
    c.y2 = 0;
    expected.push_back(c);
    c = Make(27, Op::Play);
    // 100000 gestures is accepted and equals MAX_GESTURES. The count after "within" goes into
    // frames.
    c.number = MAX_GESTURES;
    c.frames = 9;
    expected.push_back(c);
    c = Make(28, Op::Reseed);
    // 9223372036854775807 parses into INT64_MAX, so reseed accepts the full signed 64-bit range.
    c.seed = INT64_MAX;
    expected.push_back(c);
    // With "until", play takes a condition instead of a gesture count, so number stays at its
    // default.
    c = Make(29, Op::Play);
    c.frames = 40;
    c.condition.kind = ConditionKind::MgValue;
    c.condition.negated = true;
    c.condition.name = "crates";
    c.condition.value = "none";
    expected.push_back(c);
    c = Make(30, Op::Memory);
    c.name = "first-minute";
    expected.push_back(c);
    c = Make(31, Op::Screenshot);
    c.path = {Root::Work, "shots/menu.png"};
    expected.push_back(c);
    // "move 799 0" sets only x, because a y of 0 equals the default.
    c = Make(32, Op::Move);
    c.x = 799;
    expected.push_back(c);
    c = Make(33, Op::WindowManager);
    c.name = "fullscreen";
    expected.push_back(c);
    c = Make(34, Op::WindowManager);
    c.name = "windowed";
    expected.push_back(c);
    c = Make(35, Op::Sparse);
    c.path = {Root::Profile, "player.data"};
    // 3221225472 bytes is 3 × 2^30, written here as a shift.
    c.bytes = uint64_t(3) << 30;
    expected.push_back(c);
    c = Make(36, Op::Signal);
    c.name = "TERM";
    expected.push_back(c);
    c = Make(37, Op::Signal);
    c.name = "HUP";
    expected.push_back(c);
    // An extra word after "click potion" is kept in name. The refusal test shows that "wrong" in
    // that place is refused.
    c = Make(38, Op::ClickPotion);
    c.name = "other";
    expected.push_back(c);
    // The three display lines follow one another, so each line number is the previous expected
    // line plus one: 39, 40 and 41.
    for (const char* way : {"end", "destroy", "kill"}) {
        c = Make(expected.back().line + 1, Op::Display);
        c.name = way;
        expected.push_back(c);
    }

    // The count is asserted first so that the loop below never indexes past the end of either
    // vector.
    ASSERT_EQ(result.script.commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(result.script.commands[i], expected[i])
            << "command " << i << " (line " << expected[i].line << ")";
}

// Each text is parsed as the condition of one "expect" command. Fields a case does not name must
// stay at their defaults.
TEST(RunScript, ReadsEveryCondition) {
    struct Case {
        const char* text;
        ConditionKind kind;
        bool negated;
        std::string name;
        std::string value;
        Path path;
        Path other;
        int number;
    };
    // "not not" toggles negation twice, leaving it false. The quoted "" for qz gives an empty
    // value. "mgstate -1" and "resident below 600" put their numbers in number, and "objective"
    // reads as the Strip kind.
    const Case cases[] = {
        {"screen palaces", ConditionKind::Screen, false, "palaces", "", {}, {}, 0},
        {"panel buildmenu", ConditionKind::Panel, false, "buildmenu", "", {}, {}, 0},
        {"not not dialog Welcome", ConditionKind::Dialog, false, "Welcome", "", {}, {}, 0},
        {"button \"New game\"", ConditionKind::Button, false, "New game", "", {}, {}, 0},
        {"sprite bm_build_farm01", ConditionKind::Sprite, false, "bm_build_farm01", "", {}, {}, 0},
        {"profile Stone 80", ConditionKind::Profile, false, "Stone", "80", {}, {}, 0},
        {"qz fail \"\"", ConditionKind::QZ, false, "fail", "", {}, {}, 0},
        {"not file work:marker", ConditionKind::File, true, "", "", {Root::Work, "marker"}, {}, 0},
        {"same work:a/mission.save work:b/mission.save",
         ConditionKind::Same,
         false,
         "",
         "",
         {Root::Work, "a/mission.save"},
         {Root::Work, "b/mission.save"},
         0},
        {"palaces 15", ConditionKind::Palaces, false, "", "", {}, {}, 15},
        {"built SawMill", ConditionKind::Built, false, "SawMill", "", {}, {}, 0},
        {"minigame sawmill", ConditionKind::MiniGame, false, "sawmill", "", {}, {}, 0},
        {"not minigame none", ConditionKind::MiniGame, true, "none", "", {}, {}, 0},
        {"mgstate -1", ConditionKind::MgState, false, "", "", {}, {}, -1},
        {"mgstate 36", ConditionKind::MgState, false, "", "", {}, {}, 36},
        {"mg timebar 480", ConditionKind::MgValue, false, "timebar", "480", {}, {}, 0},
        {"mgtext mg_smrw_timebonus",
         ConditionKind::MgText,
         false,
         "mg_smrw_timebonus",
         "",
         {},
         {},
         0},
        {"resident below 600", ConditionKind::Resident, false, "", "", {}, {}, 600},
        {"objective m02_obj_cure", ConditionKind::Strip, false, "m02_obj_cure", "", {}, {}, 0},
        {"not warning m02_warn_cure", ConditionKind::Warning, true, "m02_warn_cure", "", {}, {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // The "expect " prefix turns each case into a script with exactly one command.
        const Result result = Parse(std::string("expect ") + test.text);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.script.commands.size(), 1u);
        Condition expected;
        expected.kind = test.kind;
        expected.negated = test.negated;
        expected.name = test.name;
        expected.value = test.value;
        expected.path = test.path;
        expected.other = test.other;
        expected.number = test.number;
        EXPECT_EQ(result.script.commands[0].condition, expected);
    }
}

TEST(RunScript, RefusesABadLineNamingItAndWhy) {
    struct Case {
        const char* text;
        int line;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"jump 3", 1, "unknown command \"jump\""},
        {"wait 1\npress hyper", 2, "unknown key"},
        {"press", 1, "expected a key"},
        {"wait 0", 1, "frame count"},
        {"wait 10000001", 1, "frame count"},
        {"wait -1", 1, "frame count"},
        {"wait 5x", 1, "frame count"},
        {"wait 5 6", 1, "unexpected \"6\""},
        {"until screen menu", 1, "\"within\""},
        {"until screen menu within", 1, "frame count"},
        {"until within 5", 1, "unknown condition \"within\""},
        {"until not", 1, "expected a condition"},
        {"expect profile Stone", 1, "expected a value"},
        {"expect palaces 100", 1, "number of palaces"},
        {"expect text work:a", 1, "expected a text"},
        {"copy work:a", 1, "expected a path"},
        {"copy work:a home:b", 1, "expected a path"},
        {"remove work:../x", 1, "expected a path"},
        {"remove work:a/../../x", 1, "expected a path"},
        {"remove work:/etc/passwd", 1, "expected a path"},
        {"remove work:", 1, "expected a path"},
        {"remove mission.save", 1, "expected a path"},
        {"replace work:a \"\" b", 1, "text to replace"},
        {"click 800 10", 1, "cannot click \"800\""},
        {"click 10 600", 1, "y from 0 to 599"},
        {"click dialog 3", 1, "dialog button 1 or 2"},
        {"click widget x", 1, "cannot click \"widget\""},
        {"clock 50", 1, "20 or 100"},
        {"clock 1000", 1, "20 or 100"},
        {"\n\nwrite work:a \"open", 3, "closing quote"},
        {"write work:a \"tail\\", 1, "closing quote"},
        {"write work:a \"\\q\"", 1, "unknown escape"},
        {"write work:a \"\\x4\"", 1, "hexadecimal"},
        {"wait 1\nseed 3", 2, "before the first command"},
        {"seed -3", 1, "expected a seed"},
        {"wait 1\nclock real", 2, "before the first command"},
        {"clock real now", 1, "unexpected \"now\""},
        {"memory", 1, "expected a label"},
        {"seed 99999999999999999999", 1, "expected a seed"},
        {"reseed", 1, "expected a seed"},
        {"reseed -1", 1, "expected a seed"},
        {"drag 10 10 800 10", 1, "an x from 0 to 799"},
        {"move 10 600", 1, "a y from 0 to 599"},
        {"screenshot shot.png", 1, "expected a path"},
        {"drag 10 10 10", 1, "a y from 0 to 599"},
        {"drag 10 -1 10 10", 1, "a y from 0 to 599"},
        {"play 0 within 10", 1, "number of gestures"},
        {"play 100001 within 10", 1, "number of gestures"},
        {"play 3 in 10", 1, "\"within\""},
        {"play 3 within 0", 1, "frame count"},
        {"play until within 5", 1, "unknown condition \"within\""},
        {"play until minigame farm", 1, "\"within\""},
        {"play until", 1, "expected a condition"},
        {"until minigame SawMill within 5", 1, "unknown mini-game \"SawMill\""},
        {"expect minigame", 1, "expected a mini-game"},
        {"expect mgstate -2", 1, "a state from -1 to 1000"},
        {"expect mgstate play", 1, "a state from -1 to 1000"},
        {"expect mgtext", 1, "expected a name"},
        {"expect mg hint", 1, "expected a value"},
        {"wm", 1, "expected fullscreen or windowed"},
        {"wm maximized", 1, "expected fullscreen or windowed"},
        {"signal", 1, "expected TERM, INT or HUP"},
        {"signal KILL", 1, "expected TERM, INT or HUP"},
        {"signal 15", 1, "expected TERM, INT or HUP"},
        {"display", 1, "expected end, destroy or kill"},
        {"display lost", 1, "expected end, destroy or kill"},
        {"sparse work:a", 1, "expected a size in bytes"},
        {"sparse work:a -1", 1, "expected a size in bytes"},
        {"sparse ../a 10", 1, "expected a path"},
        {"expect resident 600", 1, "\"below\""},
        {"expect resident below 0", 1, "a number of MB"},
        {"expect objective", 1, "expected a text key"},
        {"until warning within 5", 1, "\"within\""},
        {"click potion wrong", 1, "unexpected \"wrong\""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const Result result = Parse(test.text);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorLine, test.line);
        // The reason is only a part of the message, so this checks containment, not equality.
        EXPECT_NE(result.error.find(test.reason), std::string::npos) << result.error;
        EXPECT_TRUE(result.script.commands.empty());
    }
}

// "clock real" is allowed only before the first command, where "seed" also sits, and it adds no
// command. A later "clock 100" is still a command, which gives two commands: clock and quit.
TEST(RunScript, TheRealClockIsChosenForTheWholeRun) {
    const Result result = Parse("seed 3\nclock real\nclock 100\nquit\n");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.script.realClock);
    ASSERT_EQ(result.script.commands.size(), 2u);
    EXPECT_EQ(result.script.commands[0].op, Op::Clock);
}

// SplitLine splits one line into words without reading any commands.
TEST(RunScript, WordsSplitOnBlanksWithQuotedTextsAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A quote glued to a word starts a new word, so x"y" gives "x" and "y". An empty pair of
    // quotes gives an empty word, and "#" inside quotes is kept. The last case decodes \x41 to 'A'
    // and \x00 to a NUL byte, which is why its expected word is built with an explicit length of
    // 8.
    const Case cases[] = {
        {"", {}},
        {"  \t # only a comment", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"say \"two words\" \"\"", {"say", "two words", ""}},
        {"say \"# kept\" # dropped", {"say", "# kept"}},
        {"x\"y\"", {"x", "y"}},
        {"esc \"\\\\ \\\" \\t \\x41\\x00\"", {"esc", std::string("\\ \" \t A\0", 8)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        std::vector<std::string> words;
        std::string error;
        // SplitLine reports failure by returning false and filling error. Every case here is
        // valid, so a false result stops the test with the message.
        ASSERT_TRUE(SplitLine(test.line, words, error)) << error;
        EXPECT_EQ(words, test.words);
    }
}
