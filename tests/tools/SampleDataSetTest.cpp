// The whole sample data set read the way the game reads it: the prototype list with the
// registry, the texts with the profile's reader, the scripts with the script kit, and the
// pictures whose numbers a rule of the game reads. The islands (sites, block maps, what the
// texts promise) and the merchant's prices (MerchantTableTest.cpp) have their own tests beside
// these.

#include "GeneratedFiles.h"
#include "SampleData.h"

#include "OEntityProtoRegistry.h"
#include "OMiniGameProto.h"
#include "OProfile.h"
#include "ScopedAppFolder.h"
#include "ScopedProfile.h"
#include "ScriptState.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every text id the game looks up, by the messages file it is read from ("" the global one,
// else the mission's number).
struct sTexts {
    const char* mission;
    std::vector<std::string> ids;
};
const sTexts kTexts[] = {
    // The menus and their confirmations.
    {"",
     {"Play",
      "Options",
      "Credits",
      "Exit",
      "Welcome, %s! If this is not you, please click here.",
      "Resume",
      "Restart mission",
      "New game",
      "Cancel",
      "Delete",
      "Create",
      "Done",
      "Available",
      "Music",
      "Sound FX",
      "Fullscreen",
      "Fixed aspect",
      "msg_changes_in_options",
      "msg_already_used_profile_name",
      "Please confirm",
      "Delete progress"}},
    // The dialogs of the game views, the cutscenes, the progress screen and the diary.
    {"",
     {"Yes",
      "No",
      "Ok",
      "Pay",
      "Refuse",
      "Later",
      "msg_goto_mainmenu",
      "msg_goto_mainmenu_mini",
      "msg_max_3_orb",
      "msg_scroll_use01",
      "msg_scroll_use02",
      "msg_scroll_use03",
      "msg_scroll_result01",
      "msg_scroll_result02",
      "msg_scroll_result03",
      "Next",
      "End",
      "Menu",
      "The palaces I have built",
      "notes_title",
      "objectives_title",
      "Dear Zoverove",
      "msg_nothing_to_build"}},
    // The merchant's ship and the pirates' demands.
    {"",
     {"msg_merchant_ship_welcome",
      "msg_merchant_ship_goodbye",
      "msg_merchant_already",
      "msg_merchant_thankyou",
      "msg_merchant_scroll",
      "msg_merchant_orb",
      "msg_merchant_potion_01",
      "msg_merchant_potion_02",
      "msg_merchant_potion_03",
      "msg_merchant_potion_04",
      "msg_merchant_potion_05",
      "msg_merchant_potion_06",
      "msg_merchant_gold",
      "msg_merchant_stone",
      "msg_merchant_wood",
      "msg_merchant_meal",
      "msg_merchant_flour",
      "Wood",
      "Stone",
      "Gold",
      "Meal",
      "Flour"}},
    // The mini-game views and the buildings' completion strips.
    {"",
     {"mg_building_completed_house", "mg_building_completed_farm", "mg_building_completed_sawmill",
      "mg_building_completed_windmill", "mg_building_completed_watermill",
      "mg_building_completed_tavern", "mg_building_completed_goldmine",
      "mg_building_completed_quarry", "mg_exit", "mg_cbonus_farm", "mg_gameover_farm",
      "mg_gameover_tavern", "mg_gameover_windmill", "mg_smrw_nomoves", "mg_smrw_superbonus",
      "mg_smrw_timebonus", "mg_smrw_timeout", "mg_windmrw_master"}},
    // The missions' scripts, diaries and cutscene.
    {"01",
     {"m01_welcome", "m01_warn_build", "m01_obj_farm", "m01_obj_sawmill", "m01_won", "m01_notes",
      "mail01"}},
    {"02",
     {"m02_start", "m02_merchant", "m02_pirate", "m02_obj_trade", "m02_obj_cure", "m02_warn_cure",
      "m02_minigame", "m02_notes", "mail01", "m02_cut_01", "m02_cut_02", "m02_cut_03",
      "m02_cut_01_character_do_not_localize_this_text",
      "m02_cut_02_character_do_not_localize_this_text",
      "m02_cut_03_character_do_not_localize_this_text"}},
};

// The playable missions: the whole campaign.
const char* const kMissions[] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                 "09", "10", "11", "12", "13", "14", "15"};

using SampleDataSet = WholeSampleSet;

TEST_F(SampleDataSet, EveryListedPrototypeMakesOneOfItsClass) {
    ScopedAppFolder app(dir->path());
    RegisterMiniGameProtoClasses();
    OEntityProtoRegistry registry;
    OEntityProtoRegistry::ResetProtoClasses();
    std::multiset<std::string> made;
    for (int list = 0; list < PROTO_LIST_COUNT; list++)
        for (const auto& proto : registry.GetList(eProtoList(list)))
            made.insert(proto->name);
    // A prototype is named by its file's name, which two games' folders may share.
    IniSections listed = readIni(Data("entities/entities.dat"));
    const int count = std::stoi(listed["ent"]["Num"]);
    std::multiset<std::string> files;
    for (int i = 0; i < count; i++) {
        char key[16];
        std::snprintf(key, sizeof key, "%02d", i);
        files.insert(fs::path(listed["ent"][key]).filename().string());
    }
    EXPECT_EQ(made.size(), size_t(count));
    for (const std::string& file : files)
        EXPECT_EQ(made.count(file), files.count(file)) << file << " made no prototype";
}

TEST_F(SampleDataSet, EveryTextTheGameLooksUpIsThere) {
    ScopedProfile profile;
    for (const sTexts& texts : kTexts) {
        const std::string file =
            *texts.mission
                ? Mission(texts.mission, std::string("messages_") + texts.mission + ".xml")
                : Data("missions/messages_global.xml");
        gProfile.Messages.clear();
        gProfile.LoadOneMessageFile(file.c_str());
        for (const std::string& id : texts.ids)
            EXPECT_FALSE(gProfile.Messages[id].empty()) << file << ": " << id;
    }
}

TEST_F(SampleDataSet, TheMissionScriptsCompileAndOnlySetUpQZAtTheTop) {
    for (const char* mission : kMissions) {
        SCOPED_TRACE(mission);
        const std::string name = std::string("script_") + mission + ".lua";
        const std::string text = TempDir::read(Mission(mission, name));
        // No game function is registered: a top level that calls one fails.
        ScriptKit::ScriptState state;
        EXPECT_TRUE(state.Run(text, name.c_str())) << state.LastError();
        EXPECT_TRUE(state.Run("assert(type(QZ) == 'table' and next(QZ) == nil)")) << "QZ is empty";
        EXPECT_TRUE(state.IsFunction("OnEverySecond"));
    }
}

// Every text a mission's script names (a quoted id of the mission, "m03_won", or a mail) is in
// the mission's texts, so no dialog, objective or warning shows a bare id; a cutscene's name
// has the texts of its pages (an effect's name is no text).
TEST_F(SampleDataSet, EveryTextAMissionScriptNamesIsInItsTexts) {
    ScopedProfile profile;
    for (const char* mission : kMissions) {
        SCOPED_TRACE(mission);
        const std::string script =
            TempDir::read(Mission(mission, std::string("script_") + mission + ".lua"));
        gProfile.Messages.clear();
        gProfile.LoadOneMessageFile(Data("missions/messages_global.xml").c_str());
        gProfile.LoadOneMessageFile(
            Mission(mission, std::string("messages_") + mission + ".xml").c_str());
        const std::regex id("\"(m" + std::string(mission) + "_[A-Za-z0-9_]*|mail[0-9][0-9])\"");
        for (std::sregex_iterator m(script.begin(), script.end(), id), end; m != end; ++m) {
            const std::string name = (*m)[1];
            const bool cutscene =
                script.find("_StartCutscene(\"" + name + "\"") != std::string::npos;
            if (script.find("_StartParticle(\"" + name + "\"") != std::string::npos)
                continue; // an effect's name
            EXPECT_FALSE(gProfile.Messages[cutscene ? name + "_01" : name].empty()) << name;
        }
        if (std::string(mission) != "15") {
            EXPECT_FALSE(gProfile.Messages[std::string("m") + mission + "_notes"].empty())
                << "the diary's notes";
        }
    }
}

// The player is called by no name the game has not given them: no text of the campaign calls
// them by the name of one of the story's characters (the people the airship brings and takes
// away, the speakers of the cutscenes), as in "Welcome back, Zoverove!" or "Dear Zoverove,".
// The speaker of the dialogs' portrait, Zoverove, says who he is in the first dialog.
TEST_F(SampleDataSet, NoTextCallsThePlayerByACharactersName) {
    ScopedProfile profile;
    std::set<std::string> names = {"Zoverove"};
    for (const char* mission : kMissions) {
        IniSections resources =
            readIni(Mission(mission, std::string("resources_") + mission + ".ini"));
        for (const char* section : {"Intro", "Outro"})
            for (const auto& [key, prototype] : resources[section]) {
                std::string name = fs::path(prototype).stem().string();
                name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
                names.insert(name);
            }
    }
    std::vector<std::string> files = {Data("missions/messages_global.xml")};
    for (const char* mission : kMissions)
        files.push_back(Mission(mission, std::string("messages_") + mission + ".xml"));
    for (const std::string& file : files) {
        gProfile.Messages.clear();
        gProfile.LoadOneMessageFile(file.c_str());
        for (const auto& [id, text] : gProfile.Messages)
            for (const std::string& name : names) {
                const std::regex calls("(^|, |Dear )" + name + "[,!]");
                EXPECT_FALSE(std::regex_search(text, calls))
                    << file << ": " << id << " calls the player " << name << ": " << text;
            }
    }
    gProfile.Messages.clear();
    gProfile.LoadOneMessageFile(Mission("01", "messages_01.xml").c_str());
    EXPECT_NE(gProfile.Messages["m01_welcome"].find("I am Zoverove"), std::string::npos)
        << gProfile.Messages["m01_welcome"];
}

// A wind-mill grain stops where its pivot meets the right edge of the picture ahead of it; the
// drawn grains, the opaque columns of their pictures, stand clear of one another in that queue
// for every pair of kinds, so each grain's letter can be read.
TEST_F(SampleDataSet, TheWindMillsGrainsQueueWithoutOverlapping) {
    struct sGrain {
        std::string name;
        int width, pivotX, left, right; // left and right: the opaque columns
    };
    IniSections glyphs = readIni(Data("models/minigames/windmill/_glyphs.ini"));
    std::vector<sGrain> grains;
    for (const char* name : {"barley", "corn", "rice", "rye", "wheat"}) {
        auto keys = glyphs[name];
        DecodedPicture sheet;
        ASSERT_TRUE(decodePng(Data("spritefonts/" + keys["SpriteFontFile"]), sheet)) << name;
        sGrain grain{name, std::stoi(keys["Width"]), 0, -1, -1};
        const int x0 = std::stoi(keys["PosX"]), y0 = std::stoi(keys["PosY"]);
        for (int x = 0; x < grain.width; x++)
            for (int y = 0; y < std::stoi(keys["Height"]); y++)
                if (sheet.at(x0 + x, y0 + y)[3] != 0) {
                    grain.left = grain.left < 0 ? x : grain.left;
                    grain.right = x + 1;
                }
        IniSections proto =
            readIni(Data(std::string("entities/minigames/windmill/") + name + ".ent"));
        grain.pivotX = std::stoi(proto["Base"]["PivotX"]);
        ASSERT_GE(grain.left, 0) << name << " is drawn";
        grains.push_back(grain);
    }
    for (const sGrain& ahead : grains)
        for (const sGrain& behind : grains) {
            // Both relative to the pivot of the grain ahead.
            const int aheadRight = ahead.right - ahead.pivotX;
            const int behindLeft = ahead.width - ahead.pivotX - behind.pivotX + behind.left;
            EXPECT_GE(behindLeft, aheadRight) << behind.name << " behind " << ahead.name;
        }
}

// A saw-mill stone is hit by a click anywhere in its 40 x 40 cell, also where it lies half over
// the stones of the layer below: so each stone's picture is a whole tile, opaque over its cell,
// and a click meant for a stone below never lands on a see-through corner of the one above.
TEST_F(SampleDataSet, TheSawMillsStonesAreWholeTiles) {
    const std::string folder = "models/minigames/sawmill/stones/";
    IniSections glyphs = readIni(Data(folder + "_glyphs.ini"));
    ASSERT_EQ(glyphs.size(), 10u);
    for (auto& [name, keys] : glyphs) {
        SCOPED_TRACE(name);
        DecodedPicture sheet;
        ASSERT_TRUE(decodePng(Data("spritefonts/" + keys["SpriteFontFile"]), sheet));
        ASSERT_EQ(keys["Width"], "40");
        ASSERT_EQ(keys["Height"], "40");
        const int x0 = std::stoi(keys["PosX"]), y0 = std::stoi(keys["PosY"]);
        int seeThrough = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++)
                seeThrough += sheet.at(x0 + x, y0 + y)[3] != 255;
        EXPECT_EQ(seeThrough, 0);
    }
}

// Pictures of their own whose size the screens rely on: full-window backgrounds and the cutscene
// scenes above their 100-pixel scroll.
TEST_F(SampleDataSet, PicturesOfTheirOwnHaveTheSizeTheScreensDrawThemAt) {
    const struct {
        const char* path;
        int width, height;
    } pictures[] = {
        {"models/gui/loading_background.jpg", 800, 600},
        {"models/gui/cutscene/m02_cut.jpg", 800, 500},
        {"models/gui/cutscene/m02_cut_02.jpg", 800, 500},
        {"models/gui/merchant/merchant01_background.png", 800, 600},
        {"models/gui/merchant/merchant05_background.png", 800, 600},
    };
    for (const auto& p : pictures) {
        DecodedPicture picture;
        const std::string path = Data(p.path);
        ASSERT_TRUE(fs::path(path).extension() == ".jpg" ? decodeJpeg(path, picture)
                                                         : decodePng(path, picture))
            << p.path;
        EXPECT_EQ(picture.width, p.width) << p.path;
        EXPECT_EQ(picture.height, p.height) << p.path;
    }
    IniSections island = readIni(Data("models/backgrounds/island_01/_glyphs.ini"));
    EXPECT_EQ(island["island_01"]["Width"], "800");
    EXPECT_EQ(island["island_01"]["Height"], "600");
}

// A person's animation is a strip of its frames side by side, each as wide as the model's
// standing figure, with the pivot at the feet.
TEST_F(SampleDataSet, EveryPersonsStripsAreWholeFramesWithThePivotAtTheFeet) {
    for (const auto& entry : fs::directory_iterator(Data("models/units"))) {
        const std::string folder = entry.path().string() + "/";
        const std::string model = entry.path().filename().string();
        SCOPED_TRACE(model);
        IniSections glyphs = readIni(folder + "_glyphs.ini");
        IniSections pivots = readIni(folder + "_pivots.ini");
        IniSections counts = readIni(folder + "_numframes.ini");
        const std::string standing = model + "_stand_stop_000";
        ASSERT_EQ(counts["NumFrames"][standing], "1");
        const int frameWidth = std::stoi(glyphs[standing]["Width"]);
        for (auto& [strip, frames] : counts["NumFrames"]) {
            const int height = std::stoi(glyphs[strip]["Height"]);
            EXPECT_EQ(std::stoi(glyphs[strip]["Width"]), frameWidth * std::stoi(frames)) << strip;
            const int pivotY = std::stoi(pivots["Pivots"]["Pivot_" + strip + "_Y"]);
            EXPECT_TRUE(pivotY >= height - 4 && pivotY < height) << strip << " " << pivotY;
        }
        // The story characters' own poses (happy, wave) in every direction.
        if (model == "zoverove" || model == "vavidado") {
            for (const char* pose : {"specials_happy01", "specials_happy02", "specials_wave"})
                for (int angle = 0; angle < 360; angle += 45) {
                    char strip[64];
                    std::snprintf(strip, sizeof strip, "%s_%s_%03d", model.c_str(), pose, angle);
                    EXPECT_EQ(counts["NumFrames"][strip], "4") << strip;
                }
        }
    }
}

// What the kingdom reads of each building: builders and building time, the first stage's
// frame, its icons; the farm's gardens and the water mill's wheel and pipes.
TEST_F(SampleDataSet, EveryBuildingHasWhatTheKingdomDrawsAndCounts) {
    for (const char* model : {"house", "farm", "sawmill", "windmill", "watermill", "tavern",
                              "goldmine", "stonemine", "palace", "special", "wortex"}) {
        SCOPED_TRACE(model);
        IniSections proto = readIni(Data(std::string("entities/buildings/") + model + ".ent"));
        EXPECT_EQ(proto["Base"]["Model"], model);
        for (const char* key : {"Builders", "ConstructionTime"}) {
            ASSERT_EQ(proto["Build"].count(key), 1u) << key;
            EXPECT_GE(std::stoi(proto["Build"][key]), 1) << key;
        }
        IniSections glyphs =
            readIni(Data(std::string("models/buildings/") + model + "/_glyphs.ini"));
        const std::string m = model;
        std::vector<std::string> needed = {
            m + "_low",          m + "_const_000_low_0000", "arrow",
            "lockedicon",        "warningicon_food",        "warningicon_water",
            "warningicon_flour", "warningicon_common"};
        for (int orb = 1; orb <= 5; orb++)
            needed.push_back("orb_ikon_0" + std::to_string(orb));
        if (m == "farm")
            needed.insert(needed.end(), {"farm_garden_01", "farm_garden_02", "farm_garden_03"});
        if (m == "watermill")
            needed.insert(needed.end(),
                          {"watermill_anim_0000", "watermill_pipe00", "watermill_pipe01",
                           "watermill_pipe02", "watermill_pipe03", "watermill_pipe04"});
        for (const std::string& sprite : needed)
            EXPECT_EQ(glyphs.count(sprite), 1u) << sprite;
    }
}

} // namespace
