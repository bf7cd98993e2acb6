// "mission.save" of the running sample mission 02: the view's section, the profile's, the
// clock's and the script host's written and read back into a fresh game; damaged saves that
// start the mission afresh; and a long game that comes back byte for byte.

#include "KRandom.h"
#include "LogCapture.h"
#include "OLuaFrame.h"
#include "TempDir.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using Log = std::vector<std::string>;

// A script that keeps a timer and QZ, and counts its seconds.
const char* const SCRIPT = "QZ = QZ or {seconds = 0}\n"
                           "function OnEverySecond()\n"
                           "  QZ.seconds = QZ.seconds + 1\n"
                           "  if QZ.seconds == 1 then _CreateTimer('Tide', 0, 1000) end\n"
                           "end\n";

class MissionSave : public testing::Test {
protected:
    MissionSave() : t(2, SCRIPT) {}

    std::string Save() {
        t.game->SaveMissionDuring();
        return TempDir::read(t.Prefs("mission.save"));
    }
    // A fresh game that continues from text; whether it loaded. The texts given are added to
    // the ones the fresh game loaded.
    bool Continue(const std::string& text,
                  const std::map<std::string, std::string>& messages = {}) {
        t.kingdom.folders.WritePrefs("profiles/00/mission.save", text);
        t.Start();
        t.Take();
        for (const auto& [id, message] : messages)
            gProfile.Messages[id] = message;
        bool loaded = false;
        t.Do([&] { loaded = t.game->LoadMissionDuring(); });
        EXPECT_FALSE(gProfile.LoadError);
        return loaded;
    }

    ViewHarness t;
};

TEST_F(MissionSave, TheViewComesBackWithItsObjectivesWarningAndFlags) {
    OGameView& view = t.View();
    view.ShowObjective("obj_house", "Build a house");
    view.ShowObjective("obj_zz_untranslated", "shown text");
    view.CompleteObjective("obj_zz_untranslated");
    view.ShowWarning("warn_water");
    view.enableBuild = false;
    view.blinkMeal = true;
    view.blinkGem = true;
    view.tavernActive = false;
    view.guiShown = false;
    t.Send(MSG_OPEN_CHEST);
    t.Send(MSG_CHEST_CLOSED, 4);
    const std::string saved = Save();
    EXPECT_NE(saved.find("\nobj_house\n0\nobj_zz_untranslated\n1\nwarn_water\nGameView_END\n"),
              std::string::npos)
        << saved;

    ASSERT_TRUE(Continue(saved, {{"obj_house", "Build a house"}}));
    OGameView& again = t.View();
    EXPECT_EQ(again.armedItem, 4);
    EXPECT_FALSE(again.enableBuild);
    EXPECT_TRUE(again.enableDiary);
    EXPECT_FALSE(again.tavernActive);
    EXPECT_FALSE(again.guiShown);
    EXPECT_EQ(again.warningText, "warn_water");
    EXPECT_NE(again.warning, nullptr);
    ASSERT_EQ(again.objectives.size(), 2u);
    EXPECT_EQ(again.objectives["obj_house"].text, "Build a house");
    EXPECT_FALSE(again.objectives["obj_house"].completed);
    EXPECT_EQ(again.objectives["obj_zz_untranslated"].text, "obj_zz_untranslated");
    EXPECT_TRUE(again.objectives["obj_zz_untranslated"].completed);
    EXPECT_EQ(again.objectiveText.GetText(), "obj_zz_untranslated")
        << "the last id's text, completed or not";
    EXPECT_EQ(t.Take(), (Log{"+blink gem", "+disabled build", "+meal blinks"}))
        << "the bars take the flags";

    // Without a warning the word "empty" stands in its place.
    again.HideWarning();
    EXPECT_NE(Save().find("\nempty\nGameView_END\n"), std::string::npos);
    ASSERT_TRUE(Continue(Save()));
    EXPECT_EQ(t.View().warning, nullptr);
    EXPECT_EQ(t.View().warningText, "");
}

TEST_F(MissionSave, TheProfileSectionHasItsLeadWordsAndScaledResources) {
    gProfile.Resources = OProfile::sResources{100, 200, 300, 400, 500, 60};
    gProfile.MerchantItem.Items[7] = true;
    gProfile.Buildings.House03Completed = true;
    gProfile.Buildings.PalacePhase = 2;
    gProfile.MailCount = 5;
    gProfile.MailSeen[4] = true;
    gProfile.TavernQueueUnits[39] = sEntityIdentifier{1, 12};
    const std::string saved = Save();
    const size_t start = saved.find("GameView_END\n") + 13;
    const size_t end = saved.find("Profile_END\n");
    ASSERT_NE(end, std::string::npos);
    std::vector<std::string> lines;
    for (size_t at = start; at <= end;) {
        const size_t next = saved.find('\n', at);
        lines.push_back(saved.substr(at, next - at));
        at = next + 1;
    }
    ASSERT_EQ(lines.size(), 183u);
    EXPECT_EQ(lines[0], "222");
    EXPECT_EQ(lines[13], "12");
    EXPECT_EQ(lines[20], "127");
    EXPECT_EQ(lines[69], "4");
    EXPECT_EQ(lines[182], "Profile_END");
    // Six different factors: no two resources are stored alike.
    std::set<long> factors;
    const int values[] = {100, 200, 300, 400, 500, 60};
    for (int i = 0; i < 6; i++) {
        const long stored = std::stol(lines[14 + i]);
        EXPECT_EQ(stored % values[i], 0) << i;
        factors.insert(stored / values[i]);
    }
    EXPECT_EQ(factors.size(), 6u);
    EXPECT_EQ(lines[180], "1");
    EXPECT_EQ(lines[181], "12");

    const OProfile saved_profile = gProfile;
    ASSERT_TRUE(Continue(saved));
    EXPECT_EQ(gProfile.Resources.Gold, 100);
    EXPECT_EQ(gProfile.Resources.Water, 60);
    EXPECT_EQ(gProfile.Resources.Flour, 500);
    EXPECT_TRUE(gProfile.MerchantItem.Items[7]);
    EXPECT_EQ(gProfile.Buildings, saved_profile.Buildings);
    EXPECT_EQ(gProfile.MailCount, 5);
    EXPECT_TRUE(gProfile.MailSeen[4]);
    EXPECT_EQ(gProfile.TavernQueueUnits[39], (sEntityIdentifier{1, 12}));

    // A stock above its limit is kept within it.
    gProfile.Resources.Wood = 12000;
    gProfile.Resources.Water = -5;
    ASSERT_TRUE(Continue(Save()));
    EXPECT_EQ(gProfile.Resources.Wood, 9999);
    EXPECT_EQ(gProfile.Resources.Water, 0);
}

// Every damaged save is refused with the error flag cleared, and a fresh mission follows.
TEST_F(MissionSave, ADamagedSaveStartsTheMissionAfresh) {
    gLuaFrame->CreateTimer("Tide", 0, 10);
    for (int i = 0; i < 60; i++)
        t.Step();
    t.View().ShowObjective("obj_a", "A");
    const std::string saved = Save();
    ASSERT_TRUE(Continue(saved));
    const size_t profile = saved.find("\n222\n");
    // The first occurrence of from at or after the position.
    auto replaced = [&](const std::string& from, const std::string& to, size_t after = 0) {
        std::string text = saved;
        const size_t at = text.find(from, after);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The line of the profile section (from 0) replaced by value.
    auto profileLine = [&](int line, const std::string& value) {
        std::string text = saved;
        size_t at = profile + 1;
        for (int i = 0; i < line; i++)
            at = text.find('\n', at) + 1;
        return text.replace(at, text.find('\n', at) - at, value);
    };
    // The view's first line, armedItem, follows the mission number.
    const size_t view = saved.find('\n', saved.find('\n') + 1) + 1;
    std::vector<std::pair<std::string, std::string>> cases = {
        {"another tag", replaced("2117", "2118")},
        {"another mission", replaced("\n2\n", "\n3\n")},
        {"armedItem 7", std::string(saved).replace(view, 1, "7")},
        {"a timer name with a space", replaced("\nTide\n", "\nTi de\n")},
        {"MailCount 17", profileLine(81, "17")},
        {"IntroOutroState 3", profileLine(75, "3")},
        {"an unknown prototype", replaced("island_01.ent", "island_99.ent")},
        {"a damaged stamp", replaced("\nScriptSave_", "\nScriptSave-")},
        {"a word after the stamp", saved + "x\n"},
    };
    for (const char* word : {"GameView_END", "222", "12", "127", "4", "Profile_END",
                             "GameLogic_END", "LuaFrame_END", "World_sSailor_END"})
        cases.push_back({std::string("the word ") + word,
                         replaced(std::string("\n") + word + "\n", std::string("\n") + word + "x\n",
                                  word == std::string("GameView_END") ? 0 : profile)});
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Continue(text));
        // The caller throws the game away and starts the mission afresh.
        t.Start();
        EXPECT_EQ(t.View().armedItem, 0);
        EXPECT_TRUE(t.View().objectives.empty());
        EXPECT_EQ(gProfile.MailCount, 0);
        EXPECT_EQ(gProfile.IntroOutroState, 0);
        EXPECT_EQ(t.game->logic->tick, 0u);
    }
    // Cut after every line: read by one game again and again, since only the answer counts. Cut
    // after the script host's section, before the stamp of its "save.lua", it is a save of the
    // earlier form, which goes with "save.lua" as it stands.
    t.Start();
    int cuts = 0;
    const size_t stamp = saved.find("LuaFrame_END\n") + 13;
    for (size_t end = saved.find('\n'); end + 1 < saved.size(); end = saved.find('\n', end + 1)) {
        t.kingdom.folders.WritePrefs("profiles/00/mission.save", saved.substr(0, end + 1));
        EXPECT_EQ(t.game->LoadMissionDuring(), end + 1 == stamp) << "cut after byte " << end + 1;
        EXPECT_FALSE(gProfile.LoadError);
        cuts++;
    }
    EXPECT_GT(cuts, 400);
}

// A save that is there and does not read is said once in the log, naming it and where its
// reading stopped; a whole save of another mission (the one before, after a mission ended) is
// no fault and says nothing.
TEST_F(MissionSave, ASaveThatDoesNotReadIsSaidInTheLog) {
    const std::string saved = Save();
    const std::string path = t.Prefs("mission.save");
    const size_t lines = size_t(std::count(saved.begin(), saved.end(), '\n'));
    const std::string cut = saved.substr(0, saved.find("Profile_END"));
    const long cutLines = long(std::count(cut.begin(), cut.end(), '\n'));
    struct Case {
        const char* what;
        std::string text;
        std::string logged; // empty: nothing
    } cases[] = {
        {"whole", saved, ""},
        {"another mission", std::string(saved).replace(saved.find("\n2\n"), 3, "\n3\n"), ""},
        {"cut short", cut, "ends early (after line " + std::to_string(cutLines) + ")"},
        {"random bytes", std::string("\x13\x88garbage\n\xff\x01", 12),
         "does not read as a save at line 1"},
        {"another tag", std::string(saved).replace(saved.find("2117"), 4, "2118"),
         "does not read as a save at line 1"},
        {"a word in the world", std::string(saved).replace(saved.find("GameLogic_END"), 0, "x"),
         "does not read as a save at line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(Continue(c.text), c.what == std::string("whole"));
        const std::vector<std::string> logged = log.messagesWith("mission.save");
        if (c.logged.empty()) {
            EXPECT_TRUE(logged.empty()) << logged[0];
            continue;
        }
        const std::string expected = "File \"" + path + "\": " + c.logged;
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].substr(0, expected.size()), expected);
        EXPECT_NE(logged[0].find("; a fresh mission starts"), std::string::npos) << logged[0];
    }
    EXPECT_GT(lines, 100u);
}

// Thousands of ticks of a mission with people at work, saved, read into a fresh game and saved
// again: both files come back byte for byte.
TEST_F(MissionSave, ALongGameComesBackByteForByte) {
    KRandom::seed(20);
    gProfile.Resources = OProfile::sResources{500, 500, 500, 200, 50, 100};
    t.Send(MSG_BUILD_HOUSE01);
    t.Send(MSG_BUILD_HOUSE02);
    t.View().scriptBuild = true;
    t.Send(MSG_BUILD_FARM03, 100);
    t.Send(MSG_BUILD_SAWMILL, 100);
    t.View().scriptBuild = false;
    t.View().ShowObjective("obj_build", "Build");
    t.View().ShowWarning("warn_food");
    t.Send(MSG_BLINK_BUILD, 1);
    for (int i = 0; i < 3000; i++)
        t.Step();
    ASSERT_GE(gLuaFrame->timers.count("Tide"), 1u);
    EXPECT_GE(t.World().units.live, 2) << "people live and work";
    const std::string mission = Save();
    const std::string lua = TempDir::read(t.Prefs("save.lua"));
    ASSERT_NE(lua.find("seconds"), std::string::npos);

    ASSERT_TRUE(Continue(mission));
    EXPECT_EQ(Save(), mission);
    EXPECT_EQ(TempDir::read(t.Prefs("save.lua")), lua);
}

// A save written by an earlier build of the game (a long game of mission 02 with people at work,
// a pirated building, objectives, a warning, the pirates' record, active, pending and killed
// timers and a profile section of set values): read into a fresh game and written again, both
// files come back byte for byte, so the writer still writes what it wrote.
TEST_F(MissionSave, ASaveOfAnEarlierBuildIsWrittenAgainByteForByte) {
    const std::string saves = std::string(VELMARRA_TEST_SOURCE_DIR) + "/Play/saves/";
    const std::string mission = TempDir::read(saves + "mission02.save");
    const std::string lua = TempDir::read(saves + "mission02.save.lua");
    ASSERT_NE(mission.find("pirate_one"), std::string::npos);
    ASSERT_NE(lua.find("seconds"), std::string::npos);
    t.kingdom.folders.WritePrefs("profiles/00/save.lua", lua);

    ASSERT_TRUE(Continue(mission));
    EXPECT_EQ(t.World().units.live, 2);
    EXPECT_EQ(gLuaFrame->pendingTimers.count("Ebb"), 1u);
    EXPECT_EQ(gProfile.MerchantItem.ActiveOrbCount, 3);
    EXPECT_EQ(Save(), mission);
    EXPECT_EQ(TempDir::read(t.Prefs("save.lua")), lua);
}

} // namespace
