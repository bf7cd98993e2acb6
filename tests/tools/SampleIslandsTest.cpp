// The islands of the sample missions as a new player meets them: every building on a site of
// its own with its build button on it, the people on land and off the water, free ways to
// every point they walk to, and whatever a mission's texts speak of drawn on its island.

#include "GeneratedFiles.h"

#include "OProfile.h"
#include "ScopedProfile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The playable missions: the whole campaign.
const char* const kIslands[] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                "09", "10", "11", "12", "13", "14", "15"};

// Where people walk of their own accord: the saw-mill and transport targets and the six points
// where the idle and the children gather.
const std::pair<const char*, pos2> kWalkedPoints[] = {
    {"saw", {647, 352}},         {"transport", {30, 470}},    {"gathering 1", {178, 446}},
    {"gathering 2", {204, 308}}, {"gathering 3", {346, 465}}, {"gathering 4", {502, 466}},
    {"gathering 5", {590, 360}}, {"gathering 6", {643, 372}}};

constexpr int kColumns = 40, kRows = 30, kCell = 20;

struct sBox {
    std::string name;
    float x1, y1, x2, y2;
    bool Overlaps(const sBox& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool Covers(const sBox& o) const {
        return x1 <= o.x1 && y1 <= o.y1 && o.x2 <= x2 && o.y2 <= y2;
    }
    // Pixels between the two, along x or y, whichever is more; 0 when they touch.
    float Gap(const sBox& o) const {
        return std::max({0.0f, o.x1 - x2, x1 - o.x2, o.y1 - y2, y1 - o.y2});
    }
    // Pixels from this box's centre to the other box; 0 when the centre lies inside it.
    float CentreDistance(const sBox& o) const {
        const float x = (x1 + x2) / 2, y = (y1 + y2) / 2;
        return std::hypot(std::max({0.0f, o.x1 - x, x - o.x2}),
                          std::max({0.0f, o.y1 - y, y - o.y2}));
    }
};

// A building a mission places: its site is its lower picture at its placement position.
struct sPlaced {
    std::string proto; // "house.ent"
    int number;
    sBox site;
    IniSections protoIni;
    std::string model;
    IniSections glyphs; // the model's sprites
};

class SampleIslands : public WholeSampleSet {
protected:
    // A sprite's size, (0, 0) when the sheet lacks it.
    static std::pair<float, float> SizeOf(const IniSections& glyphs, const std::string& sprite) {
        auto found = glyphs.find(sprite);
        EXPECT_NE(found, glyphs.end()) << sprite;
        if (found == glyphs.end())
            return {0, 0};
        auto keys = found->second;
        return {std::stof(keys["Width"]), std::stof(keys["Height"])};
    }
    // A sprite at its own in-game position.
    static sBox SpriteRect(const IniSections& glyphs, const std::string& sprite) {
        auto [w, h] = SizeOf(glyphs, sprite);
        auto keys = glyphs.count(sprite) ? glyphs.at(sprite) : std::map<std::string, std::string>{};
        const float x = std::stof(keys["IngameX"]), y = std::stof(keys["IngameY"]);
        return {sprite, x, y, x + w, y + h};
    }

    // The pieces of scenery (rocks, ponds, groves, the stream) of a mission's backgrounds file.
    static std::vector<sBox> Scenery(const std::string& mission) {
        std::vector<sBox> pieces;
        for (auto& [section, keys] :
             readIni(Mission(mission, "entities/backgrounds_" + mission + ".ini"))) {
            const std::string proto = keys["Proto"];
            if (proto.rfind("scenery_", 0) != 0)
                continue;
            const std::string model = proto.substr(0, proto.size() - 4);
            IniSections glyphs = readIni(Data("models/backgrounds/" + model + "/_glyphs.ini"));
            auto [w, h] = SizeOf(glyphs, model);
            const float x = std::stof(keys["WindowPosX"]), y = std::stof(keys["WindowPosY"]);
            pieces.push_back({model, x, y, x + w, y + h});
        }
        return pieces;
    }

    static std::vector<sPlaced> Placed(const std::string& mission) {
        std::vector<sPlaced> placed;
        for (auto& [section, keys] :
             readIni(Mission(mission, "entities/buildings_" + mission + ".ini"))) {
            sPlaced building;
            building.proto = keys["Proto"];
            building.protoIni = readIni(Data("entities/buildings/" + building.proto));
            building.model = building.protoIni["Base"]["Model"];
            const std::string folder = building.protoIni["Base"].count("ModelDir")
                                           ? building.protoIni["Base"]["ModelDir"]
                                           : "buildings/" + building.model;
            building.glyphs = readIni(Data("models/" + folder + "/_glyphs.ini"));
            building.number = keys.count("BuildingNumber") ? std::stoi(keys["BuildingNumber"]) : 1;
            const float x = std::stof(keys["WindowPosX"]), y = std::stof(keys["WindowPosY"]);
            auto [w, h] = SizeOf(building.glyphs, building.model + "_low");
            building.site = {keys["ScriptName"], x, y, x + w, y + h};
            placed.push_back(building);
        }
        return placed;
    }

    // The standing man's picture and pivot.
    struct sFigure {
        float width, height, pivotX, pivotY;
    };
    static sFigure Person() {
        IniSections glyphs = readIni(Data("models/units/man/_glyphs.ini"));
        IniSections pivots = readIni(Data("models/units/man/_pivots.ini"));
        auto [w, h] = SizeOf(glyphs, "man_stand_stop_000");
        return {w, h, std::stof(pivots["Pivots"]["Pivot_man_stand_stop_000_X"]),
                std::stof(pivots["Pivots"]["Pivot_man_stand_stop_000_Y"])};
    }
};

// The block maps keep people on the island: a walkable cell lies on land, far enough inside the
// shore that a person standing at its top edge has at least half the figure over land (the
// island picture's first row that is no longer sea is the shore), and off every piece of
// scenery, the water of ponds and the stream included, which people walk round. They leave free
// the points people walk to: the saw-mill and transport targets, the gathering points, the
// tavern queue, and every placed building's entrance, transport and builder points.
TEST_F(SampleIslands, TheBlockMapsKeepPeopleOnLandAndLeaveTheirWaysFree) {
    IniSections island = readIni(Data("models/backgrounds/island_01/_glyphs.ini"));
    DecodedPicture sheet;
    ASSERT_TRUE(decodePng(Data("spritefonts/" + island["island_01"]["SpriteFontFile"]), sheet));
    const int x0 = std::stoi(island["island_01"]["PosX"]) + 100;
    const int y0 = std::stoi(island["island_01"]["PosY"]);
    int shore = 0;
    while (shore < 600 &&
           std::equal(sheet.at(x0, y0 + shore), sheet.at(x0, y0 + shore) + 4, sheet.at(x0, y0)))
        shore++;
    ASSERT_GT(shore, 0);
    ASSERT_LT(shore, 600);
    const sFigure person = Person();

    for (const char* mission : kIslands) {
        SCOPED_TRACE(std::string("mission ") + mission);
        std::vector<std::pair<std::string, pos2>> points(std::begin(kWalkedPoints),
                                                         std::end(kWalkedPoints));
        for (int i = 0; i < OProfile::TAVERN_QUEUE_PLACES; i++)
            points.push_back({"queue " + std::to_string(i), gProfile.TavernQueuePositions[i]});
        for (sPlaced& building : Placed(mission)) {
            for (auto& [key, value] : building.protoIni["Positions"]) {
                const bool walked = key.rfind("Entrance", 0) == 0 ||
                                    key.rfind("Transport", 0) == 0 || key.rfind("Builder", 0) == 0;
                if (!walked || key.back() != 'X')
                    continue;
                const std::string point = key.substr(0, key.size() - 1);
                points.push_back(
                    {building.site.name + " " + point,
                     {building.site.x1 + std::stof(value),
                      building.site.y1 + std::stof(building.protoIni["Positions"][point + "Y"])}});
            }
        }
        const std::vector<sBox> scenery = Scenery(mission);
        for (const char* map : {"blockmap_", "blockmap_palace_"}) {
            const std::string file = std::string(map) + mission + ".dat";
            const std::string cells = TempDir::read(Mission(mission, file));
            ASSERT_EQ(cells.size(), size_t(kColumns * kRows)) << file;
            for (int row = 0; row < kRows; row++)
                for (int column = 0; column < kColumns; column++) {
                    if (cells[size_t(row * kColumns + column)] != '0')
                        continue;
                    const sBox cell{"", float(column * kCell), float(row * kCell),
                                    float((column + 1) * kCell), float((row + 1) * kCell)};
                    EXPECT_GE(cell.y1, float(shore) + person.pivotY / 2)
                        << file << ": cell " << column << "," << row << " at the shore";
                    for (const sBox& piece : scenery)
                        EXPECT_FALSE(cell.Overlaps(piece))
                            << file << ": cell " << column << "," << row << " on " << piece.name;
                }
            for (const auto& [name, at] : points) {
                const bool inside =
                    at.x >= 0 && at.y >= 0 && at.x < kColumns * kCell && at.y < kRows * kCell;
                ASSERT_TRUE(inside) << file << ": " << name << " off the map";
                const size_t index = size_t(int(at.y) / kCell * kColumns + int(at.x) / kCell);
                EXPECT_EQ(cells[index], '0')
                    << file << ": " << name << " at " << at.x << "," << at.y;
            }
        }
    }
}

// Where placed buildings stand in every mission the data holds: a farm's garden and tree
// pictures stand at the farm prototype's layout points for its number, so close beside its site
// (a farm N placed away from the shared sites of farm N would leave them behind). No two sites
// overlap, but for the buildings the game puts in one another's place: farm N on house N's site,
// which it covers (the farm order freezes that house for good), and the special building and the
// vortex on the palace's field, where the build menu shows all three. The tavern queue's forty
// places stand clear of every site, a person's whole figure included, so the queue is a free
// path. The scenery keeps off the sites and the queue as well.
TEST_F(SampleIslands, BuildingsKeepToTheirOwnSitesAndTheTavernQueueStandsClear) {
    struct sSite {
        sBox rect;
        std::string kind; // "house", "farm", "field" (palace, special, vortex), "piece", "other"
        int number;
    };
    const sFigure person = Person();
    int missions = 0;
    for (const auto& entry : fs::directory_iterator(Data("missions"))) {
        const std::string number = entry.path().filename().string();
        if (!fs::exists(Mission(number, "entities/buildings_" + number + ".ini")))
            continue;
        missions++;
        SCOPED_TRACE("mission " + number);
        std::vector<sSite> sites;
        for (sPlaced& building : Placed(number)) {
            const bool farm = building.protoIni["Positions"].count("TreeSprite01X") > 0;
            const bool field = building.model.find("palace") != std::string::npos ||
                               building.protoIni["Base"]["SpecialBuilding"] == "true" ||
                               building.protoIni["Base"]["SpecialWortex"] == "true";
            const std::string kind = building.proto == "house.ent" ? "house"
                                     : farm                        ? "farm"
                                     : field                       ? "field"
                                                                   : "other";
            const int n = building.number;
            sites.push_back({building.site, kind, n});
            if (!farm || n < 1 || n > 4)
                continue;
            for (const char* piece : {"Garden", "Tree"}) {
                const std::string at = std::string(piece) + "Sprite0" + std::to_string(n);
                const float px = std::stof(building.protoIni["Positions"][at + "X"]);
                const float py = std::stof(building.protoIni["Positions"][at + "Y"]);
                auto [pw, ph] =
                    SizeOf(building.glyphs,
                           building.model + "_" +
                               (piece == std::string("Garden") ? "garden" : "tree") + "_01");
                const sBox pieceRect{building.site.name + " " + piece, px, py, px + pw, py + ph};
                EXPECT_LE(pieceRect.Gap(building.site), 60) << pieceRect.name << " beside it";
                sites.push_back({pieceRect, "piece", n});
            }
        }
        for (const sBox& piece : Scenery(number))
            sites.push_back({piece, "other", 0});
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
                    const sBox& farm = a.kind == "farm" ? a.rect : b.rect;
                    const sBox& house = a.kind == "farm" ? b.rect : a.rect;
                    EXPECT_TRUE(farm.Covers(house)) << farm.name << " covers " << house.name;
                } else if (!ownPiece && !oneField) {
                    EXPECT_FALSE(a.rect.Overlaps(b.rect))
                        << a.rect.name << " (" << a.rect.x1 << ", " << a.rect.y1 << ") and "
                        << b.rect.name << " (" << b.rect.x1 << ", " << b.rect.y1 << ")";
                }
            }
        for (int i = 0; i < OProfile::TAVERN_QUEUE_PLACES; i++) {
            const pos2 at = gProfile.TavernQueuePositions[i];
            const sBox figure{"", at.x - person.pivotX, at.y - person.pivotY,
                              at.x - person.pivotX + person.width,
                              at.y - person.pivotY + person.height};
            for (const sSite& site : sites)
                EXPECT_FALSE(figure.Overlaps(site.rect))
                    << "queue place " << i << " (" << at.x << ", " << at.y << ") on "
                    << site.rect.name;
        }
    }
    EXPECT_EQ(missions, 15);
}

// The build menu is drawn over the island, and each building's button stands on the site where
// that building goes up in every mission that places it (its centre on the site, or for the
// buildings that share the palace's field close by), so the player sees where it will be. No two
// buttons overlap but house N's and farm N's, which share a site: the menu offers farm N only
// once house N stands. The menu's exit button leaves the kingdom's resource bar, with its
// counters, uncovered.
TEST_F(SampleIslands, EachBuildButtonStandsOnItsBuildingsSite) {
    IniSections menu = readIni(Data("models/gui/buildmenu/_glyphs.ini"));
    auto buttonsOf = [](const sPlaced& building) -> std::vector<std::string> {
        const std::string n = "0" + std::to_string(building.number);
        if (building.proto == "house.ent")
            return {"bm_build_house" + n};
        if (building.proto == "farm.ent")
            return {"bm_build_farm" + n};
        if (building.proto == "palace.ent")
            return {"bm_palace_phase01"};
        if (building.proto == "special.ent")
            return {"bm_build_special", "bm_build_specialelevation"};
        if (building.proto == "wortex.ent")
            return {"bm_build_specialwortex"};
        return {"bm_build_" + building.model};
    };
    std::set<std::string> checked;
    for (const char* mission : kIslands) {
        SCOPED_TRACE(std::string("mission ") + mission);
        for (const sPlaced& building : Placed(mission))
            for (const std::string& button : buttonsOf(building)) {
                const sBox at = SpriteRect(menu, button + "_normal");
                EXPECT_LE(at.CentreDistance(building.site), 40.0f)
                    << button << " at (" << at.x1 << ", " << at.y1 << "), " << building.site.name
                    << " at (" << building.site.x1 << ", " << building.site.y1 << ")";
                checked.insert(button);
            }
    }
    EXPECT_EQ(checked.size(), 18u) << "every entry of the menu stands on a site somewhere";

    const std::set<std::pair<std::string, std::string>> neverTogether = {
        {"bm_build_farm01", "bm_build_house01"},
        {"bm_build_farm02", "bm_build_house02"},
        {"bm_build_farm03", "bm_build_house03"},
        {"bm_build_farm04", "bm_build_house04"}};
    const std::vector<std::string> buttons(checked.begin(), checked.end());
    for (size_t i = 0; i < buttons.size(); i++)
        for (size_t j = i + 1; j < buttons.size(); j++) {
            if (neverTogether.count({buttons[i], buttons[j]}))
                continue;
            EXPECT_FALSE(SpriteRect(menu, buttons[i] + "_normal")
                             .Overlaps(SpriteRect(menu, buttons[j] + "_normal")))
                << buttons[i] << " and " << buttons[j];
        }
    EXPECT_FALSE(SpriteRect(menu, "bm_exitbutton_normal")
                     .Overlaps(SpriteRect(menu, "resourcebar_basewing")));
}

// The arrow a mission's script shows over a building points down at it: its picture is widest
// at the top and narrows row by row to a tip at the middle of its bottom, and the building's
// prototype stands it above the building's picture, its middle over it.
TEST_F(SampleIslands, TheScriptsArrowPointsDownAtItsBuilding) {
    std::set<std::string> checked;
    for (const char* mission : kIslands)
        for (sPlaced& building : Placed(mission)) {
            if (!checked.insert(building.model).second)
                continue;
            SCOPED_TRACE(building.model);
            ASSERT_EQ(building.glyphs.count("arrow"), 1u);
            auto& arrow = building.glyphs["arrow"];
            DecodedPicture sheet;
            ASSERT_TRUE(decodePng(Data("spritefonts/" + arrow["SpriteFontFile"]), sheet));
            const int x0 = std::stoi(arrow["PosX"]), y0 = std::stoi(arrow["PosY"]);
            const int w = std::stoi(arrow["Width"]), h = std::stoi(arrow["Height"]);
            // Each row's drawn pixels: their count, and the middle of the first and the last.
            std::vector<int> widths;
            std::vector<float> middles;
            for (int y = 0; y < h; y++) {
                int first = -1, last = -1;
                for (int x = 0; x < w; x++)
                    if (sheet.at(x0 + x, y0 + y)[3] != 0) {
                        first = first < 0 ? x : first;
                        last = x;
                    }
                if (first >= 0) {
                    widths.push_back(last - first + 1);
                    middles.push_back(float(first + last + 1) / 2);
                }
            }
            ASSERT_GE(widths.size(), size_t(h) * 3 / 4);
            EXPECT_GE(widths.front(), w * 3 / 4) << "wide at the top";
            EXPECT_LE(widths.back(), w / 4) << "a tip at the bottom";
            for (size_t row = 1; row < widths.size(); row++)
                EXPECT_LE(widths[row], widths[row - 1]) << "row " << row;
            EXPECT_NEAR(middles.back(), float(w) / 2, 1.0f) << "the tip in the middle";
            auto& positions = building.protoIni["Positions"];
            const float arrowX = std::stof(positions["ArrowX"]);
            EXPECT_GT(arrowX, 0.0f);
            EXPECT_LT(arrowX, building.site.x2 - building.site.x1);
            EXPECT_LT(std::stof(positions["ArrowY"]), 0.0f) << "above the building";
        }
    EXPECT_EQ(checked.size(), 11u) << "every kind of building";
}

// Whatever a mission's texts (its title, dialogs, objectives, notes, mails and cutscene pages)
// speak of stands on its island: the scenery, the buildings, the ships and the airship. A word
// whose picture the data does not have (a hill) must not be promised.
TEST_F(SampleIslands, EveryMissionDrawsWhatItsTextsSpeakOf) {
    const struct {
        const char* words;  // any of them, whole words, small letters
        const char* placed; // the prototype a mission places for them
    } promises[] = {
        {"stream|spring", "scenery_stream.ent"},
        {"pond|ponds|lake", "scenery_pond.ent"},
        {"boulders|rocks", "scenery_rock.ent"},
        {"grove|trees|forest", "scenery_grove.ent"},
        {"hill|hills|mountain", "scenery_hill.ent"},
        {"airship", "icd_ship_big.ent"},
        {"merchant|merchants|trader", "merch_ship_01_01.ent"},
        {"pirate|pirates", "pir_ship_01_01.ent"},
        {"house|houses", "house.ent"},
        {"farm|fields", "farm.ent"},
        {"saw mill", "sawmill.ent"},
        {"wind mill", "windmill.ent"},
        {"water mill", "watermill.ent"},
        {"tavern", "tavern.ent"},
        {"gold mine", "goldmine.ent"},
        {"stone mine|quarry", "stonemine.ent"},
    };
    ScopedProfile profile;
    for (const char* mission : kIslands) {
        SCOPED_TRACE(std::string("mission ") + mission);
        std::set<std::string> placed;
        for (const char* file : {"backgrounds_", "posteffects_", "buildings_"}) {
            const std::string path =
                Mission(mission, std::string("entities/") + file + mission + ".ini");
            if (!fs::exists(path))
                continue;
            for (auto& [section, keys] : readIni(path))
                placed.insert(keys["Proto"]);
        }
        gProfile.Messages.clear();
        gProfile.LoadOneMessageFile(
            Mission(mission, std::string("messages_") + mission + ".xml").c_str());
        ASSERT_FALSE(gProfile.Messages.empty());
        for (const auto& [id, message] : gProfile.Messages) {
            std::string text = " ";
            for (char c : message)
                text += std::isalpha(static_cast<unsigned char>(c))
                            ? char(std::tolower(static_cast<unsigned char>(c)))
                            : ' ';
            text += " ";
            for (const auto& promise : promises) {
                std::string words = promise.words;
                for (size_t start = 0, bar; start <= words.size(); start = bar + 1) {
                    bar = std::min(words.find('|', start), words.size());
                    const std::string word = words.substr(start, bar - start);
                    if (text.find(" " + word + " ") != std::string::npos) {
                        EXPECT_EQ(placed.count(promise.placed), 1u)
                            << id << " speaks of '" << word << "': " << message;
                    }
                }
            }
        }
    }
}

} // namespace
