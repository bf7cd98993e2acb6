// The whole sample data set read the way the game reads it: the prototype list with the
// registry, the texts with the profile's reader, the scripts with the script kit, and the
// pictures, block maps and placements whose numbers a rule of the game reads.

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

// A piece of a mission's scenery (its backgrounds file's rocks, ponds and groves): where its
// picture stands.
struct sScenery {
    std::string name;
    float x, y, width, height;
};

class SampleDataSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        SampleDataOptions options;
        options.outDir = dir->path();
        std::string error;
        ASSERT_TRUE(generateSampleData(options, error)) << error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::string Data(const std::string& name) { return dir->path() + "/data/" + name; }
    static std::string Mission(const char* number, const std::string& name) {
        return Data(std::string("missions/") + number + "/" + name);
    }

    static std::vector<sScenery> Scenery(const std::string& mission) {
        std::vector<sScenery> pieces;
        const std::string file =
            Mission(mission.c_str(), "entities/backgrounds_" + mission + ".ini");
        for (auto& [section, keys] : readIni(file)) {
            const std::string proto = keys["Proto"];
            if (proto.rfind("scenery_", 0) != 0)
                continue;
            const std::string model = proto.substr(0, proto.size() - 4);
            IniSections glyphs = readIni(Data("models/backgrounds/" + model + "/_glyphs.ini"));
            pieces.push_back({model, std::stof(keys["WindowPosX"]), std::stof(keys["WindowPosY"]),
                              std::stof(glyphs[model]["Width"]),
                              std::stof(glyphs[model]["Height"])});
        }
        return pieces;
    }

    static TempDir* dir;
};
TempDir* SampleDataSet::dir = nullptr;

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

// The block maps leave free the points people walk to: the saw-mill and transport targets, the
// tavern queue, and every placed building's entrance, transport and builder points. They block
// the cells under the scenery, which people walk round.
TEST_F(SampleDataSet, TheBlockMapsLeaveTheWalkedPointsFree) {
    constexpr int columns = 40, rows = 30, cell = 20;
    for (const char* mission : kMissions) {
        std::vector<std::pair<std::string, pos2>> points = {{"saw", {647, 352}},
                                                            {"transport", {30, 470}}};
        for (int i = 0; i < OProfile::TAVERN_QUEUE_PLACES; i++)
            points.push_back({"queue " + std::to_string(i), gProfile.TavernQueuePositions[i]});
        IniSections placed =
            readIni(Mission(mission, std::string("entities/buildings_") + mission + ".ini"));
        for (auto& [section, keys] : placed) {
            IniSections proto = readIni(Data("entities/buildings/" + keys["Proto"]));
            const float x = std::stof(keys["WindowPosX"]), y = std::stof(keys["WindowPosY"]);
            for (auto& [key, value] : proto["Positions"]) {
                const bool walked = key.rfind("Entrance", 0) == 0 ||
                                    key.rfind("Transport", 0) == 0 || key.rfind("Builder", 0) == 0;
                if (!walked || key.back() != 'X')
                    continue;
                const std::string point = key.substr(0, key.size() - 1);
                points.push_back(
                    {keys["ScriptName"] + " " + point,
                     {x + std::stof(value), y + std::stof(proto["Positions"][point + "Y"])}});
            }
        }
        for (const char* map : {"blockmap_", "blockmap_palace_"}) {
            const std::string file = std::string(map) + mission + ".dat";
            const std::string cells = TempDir::read(Mission(mission, file));
            ASSERT_EQ(cells.size(), size_t(columns * rows)) << file;
            EXPECT_EQ(cells.substr(0, 11 * columns), std::string(11 * columns, '1'))
                << file << ": rows 0 to 10 are sea";
            for (const auto& [name, at] : points) {
                const bool inside =
                    at.x >= 0 && at.y >= 0 && at.x < columns * cell && at.y < rows * cell;
                ASSERT_TRUE(inside) << file << ": " << name << " off the map";
                const size_t index = size_t(int(at.y) / cell * columns + int(at.x) / cell);
                EXPECT_EQ(cells[index], '0')
                    << file << ": " << name << " at " << at.x << "," << at.y;
            }
            for (const sScenery& piece : Scenery(mission))
                for (int row = int(piece.y) / cell; row * cell < piece.y + piece.height; row++)
                    for (int column = int(piece.x) / cell; column * cell < piece.x + piece.width;
                         column++)
                        EXPECT_EQ(cells[size_t(row * columns + column)], '1')
                            << file << ": " << piece.name << " at cell " << column << "," << row;
        }
    }
}

// Where placed buildings stand in every mission the data holds: each building's site is its
// lower picture at its placement position, and a farm's garden and tree pictures stand at the
// farm prototype's layout points for its number, so close beside its site (a farm N placed away
// from the shared sites of farm N would leave them behind). No two sites overlap, but for the
// buildings the game puts in one another's place: farm N on house N's site, which it covers (the
// farm order freezes that house for good), and the special building and the vortex on the palace's
// field, where the build menu shows all three. The tavern queue's forty places stand clear of
// every site, a person's whole figure included, so the queue is a free path. The scenery (rocks,
// ponds, groves) keeps off the sites and the queue as well.
TEST_F(SampleDataSet, BuildingsKeepToTheirOwnSitesAndTheTavernQueueStandsClear) {
    struct sRect {
        std::string name;
        float x1, y1, x2, y2;
        bool Overlaps(const sRect& o) const {
            return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
        }
        bool Covers(const sRect& o) const {
            return x1 <= o.x1 && y1 <= o.y1 && o.x2 <= x2 && o.y2 <= y2;
        }
        // Pixels between the two, along x or y, whichever is more; 0 when they touch.
        float Gap(const sRect& o) const {
            return std::max({0.0f, o.x1 - x2, x1 - o.x2, o.y1 - y2, y1 - o.y2});
        }
    };
    struct sSite {
        sRect rect;
        std::string kind; // "house", "farm", "field" (palace, special, vortex), "piece", "other"
        int number;
    };
    auto sizeOf = [](const IniSections& glyphs, const std::string& sprite) {
        auto found = glyphs.find(sprite);
        EXPECT_NE(found, glyphs.end()) << sprite;
        if (found == glyphs.end())
            return std::pair<float, float>{0, 0};
        auto keys = found->second;
        return std::pair<float, float>{std::stof(keys["Width"]), std::stof(keys["Height"])};
    };
    // A person standing at a queue place: the standing man's picture around his pivot.
    IniSections manGlyphs = readIni(Data("models/units/man/_glyphs.ini"));
    IniSections manPivots = readIni(Data("models/units/man/_pivots.ini"));
    const auto [manW, manH] = sizeOf(manGlyphs, "man_stand_stop_000");
    const float pivotX = std::stof(manPivots["Pivots"]["Pivot_man_stand_stop_000_X"]);
    const float pivotY = std::stof(manPivots["Pivots"]["Pivot_man_stand_stop_000_Y"]);

    int missions = 0;
    for (const auto& entry : fs::directory_iterator(Data("missions"))) {
        const std::string number = entry.path().filename().string();
        const std::string placements =
            entry.path().string() + "/entities/buildings_" + number + ".ini";
        if (!fs::exists(placements))
            continue;
        missions++;
        SCOPED_TRACE("mission " + number);
        std::vector<sSite> sites;
        for (auto& [section, keys] : readIni(placements)) {
            IniSections proto = readIni(Data("entities/buildings/" + keys["Proto"]));
            const std::string model = proto["Base"]["Model"];
            const std::string folder =
                proto["Base"].count("ModelDir") ? proto["Base"]["ModelDir"] : "buildings/" + model;
            IniSections glyphs = readIni(Data("models/" + folder + "/_glyphs.ini"));
            const float x = std::stof(keys["WindowPosX"]), y = std::stof(keys["WindowPosY"]);
            const int n = keys.count("BuildingNumber") ? std::stoi(keys["BuildingNumber"]) : 1;
            auto [w, h] = sizeOf(glyphs, model + "_low");
            const bool farm = proto["Positions"].count("TreeSprite01X") > 0;
            const bool field = model.find("palace") != std::string::npos ||
                               proto["Base"]["SpecialBuilding"] == "true" ||
                               proto["Base"]["SpecialWortex"] == "true";
            const std::string kind = keys["Proto"] == "house.ent" ? "house"
                                     : farm                       ? "farm"
                                     : field                      ? "field"
                                                                  : "other";
            sites.push_back({{keys["ScriptName"], x, y, x + w, y + h}, kind, n});
            if (!farm || n < 1 || n > 4)
                continue;
            for (const char* piece : {"Garden", "Tree"}) {
                const std::string at = std::string(piece) + "Sprite0" + std::to_string(n);
                const float px = std::stof(proto["Positions"][at + "X"]);
                const float py = std::stof(proto["Positions"][at + "Y"]);
                auto [pw, ph] = sizeOf(
                    glyphs,
                    model + "_" + (piece == std::string("Garden") ? "garden" : "tree") + "_01");
                const sRect pieceRect{keys["ScriptName"] + " " + piece, px, py, px + pw, py + ph};
                EXPECT_LE(pieceRect.Gap(sites.back().rect), 60) << pieceRect.name << " beside it";
                sites.push_back({pieceRect, "piece", n});
            }
        }
        for (const sScenery& piece : Scenery(number))
            sites.push_back(
                {{piece.name, piece.x, piece.y, piece.x + piece.width, piece.y + piece.height},
                 "other",
                 0});
        for (size_t i = 0; i < sites.size(); i++)
            for (size_t j = i + 1; j < sites.size(); j++) {
                const sSite& a = sites[i];
                const sSite& b = sites[j];
                const bool farmAndHouse =
                    a.number == b.number && ((a.kind == "farm" && b.kind == "house") ||
                                             (a.kind == "house" && b.kind == "farm"));
                const bool ownPiece = a.number == b.number &&
                                      (a.kind == "piece" || b.kind == "piece") &&
                                      (a.kind != "other" && b.kind != "other" &&
                                       a.kind != "field" && b.kind != "field");
                const bool oneField = a.kind == "field" && b.kind == "field";
                if (farmAndHouse) {
                    const sRect& farm = a.kind == "farm" ? a.rect : b.rect;
                    const sRect& house = a.kind == "farm" ? b.rect : a.rect;
                    EXPECT_TRUE(farm.Covers(house)) << farm.name << " covers " << house.name;
                } else if (!ownPiece && !oneField) {
                    EXPECT_FALSE(a.rect.Overlaps(b.rect))
                        << a.rect.name << " (" << a.rect.x1 << ", " << a.rect.y1 << ") and "
                        << b.rect.name << " (" << b.rect.x1 << ", " << b.rect.y1 << ")";
                }
            }
        for (int i = 0; i < OProfile::TAVERN_QUEUE_PLACES; i++) {
            const pos2 at = gProfile.TavernQueuePositions[i];
            const sRect person{"", at.x - pivotX, at.y - pivotY, at.x - pivotX + manW,
                               at.y - pivotY + manH};
            for (const sSite& site : sites)
                EXPECT_FALSE(person.Overlaps(site.rect))
                    << "queue place " << i << " (" << at.x << ", " << at.y << ") on "
                    << site.rect.name;
        }
    }
    EXPECT_EQ(missions, 15);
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
