// The sample data set as the tables of the source tree make it.

#include "SampleData.h"
#include "GeneratedFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Runs the generator into the given directory and records a failure with its error text without
// stopping the test. It returns the path with a trailing slash so callers can append relative
// paths. Tests that pass no areas expect files of every area, such as splash, sounds and entities,
// so an empty list stands for the whole set.
std::string generate(const TempDir& dir, std::vector<std::string> areas = {},
                     bool nullSheets = false) {
    SampleDataOptions options;
    options.outDir = dir.path();
    options.areas = std::move(areas);
    options.nullSheets = nullSheets;
    std::string error;
    EXPECT_TRUE(generateSampleData(options, error)) << error;
    return dir.path() + "/";
}

// Every "_glyphs.ini" below the output's model folders.
std::vector<std::string> glyphFiles(const std::string& root) {
    // listFiles yields paths relative to root, which later tests join back onto root. Only a file
    // named exactly "_glyphs.ini" is kept, whatever folder it sits in.
    std::vector<std::string> found;
    for (const std::string& f : listFiles(root))
        if (fs::path(f).filename() == "_glyphs.ini")
            found.push_back(f);
    return found;
}

// Read by the start-up screens, the main window's pointers and the sound manager
// (the wizard voices in the locale of global.ini).
const char* const startUpFiles[] = {
    "splash/splash.ini",
    "data/global.ini",
    "data/missions/messages_global.xml",
    "data/minigame/minigame.ini",
    "data/entities/entities.dat",
    "data/models/gui/loading_background.jpg",
    "data/models/gui/mouse/cursor.png",
    "data/models/gui/mouse/buildmenu_cursor.png",
    "data/models/gui/mouse/cursor_wait.png",
    "data/models/gui/merchant/_glyphs.ini",
    "data/truetypefonts/Thaleia.ttf",
    "data/truetypefonts/Harngton.ttf",
    "data/truetypefonts/gautami.ttf",
    "data/truetypefonts/japan.ttf",
    "data/truetypefonts/floraless.ttf",
    "data/truetypefonts/mangal.ttf",
    "data/truetypefonts/LICENSE-DejaVu.txt",
    "data/truetypefonts/LICENSE-Liberation.txt",
    "data/sounds/MainMenu.ogg",
    "data/sounds/IngameMain.ogg",
    "data/sounds/everywhere/button_click.wav",
    "data/sounds/diary/open_book.wav",
    "data/sounds/diary/page.wav",
    "data/sounds/everywhere/obj_complete.wav",
    "data/sounds/global/ambi_island_01.wav",
    "data/sounds/global/ambi_island_02.wav",
    "data/sounds/global/ambi_island_03.wav",
    "data/sounds/global/ambi_island_04.wav",
    "data/sounds/global/baby_weep_03.wav",
    "data/sounds/global/dig.wav",
    "data/sounds/global/hammer.wav",
    "data/sounds/global/kid_laugh01.wav",
    "data/sounds/global/kid_laugh02.wav",
    "data/sounds/global/kid_laugh03.wav",
    "data/sounds/global/kid_laugh04.wav",
    "data/sounds/global/kid_laugh05.wav",
    "data/sounds/global/kid_laugh06.wav",
    "data/sounds/global/ouch_01.wav",
    "data/sounds/global/ouch_02.wav",
    "data/sounds/global/ouch_03.wav",
    "data/sounds/global/ouch_04.wav",
    "data/sounds/global/ouch_05.wav",
    "data/sounds/global/ouch_06.wav",
    "data/sounds/global/pickaxe.wav",
    "data/sounds/global/build_start.wav",
    "data/sounds/global/build_finished.wav",
    "data/sounds/global/palace_finished.wav",
    "data/sounds/everywhere/special_used.wav",
    "data/sounds/global/pirate_shoot.wav",
    "data/sounds/global/pirate_effect_reach_building.wav",
    "data/sounds/global/pirate_effect_cure_with_potion.wav",
    "data/sounds/global/locked.wav",
    "data/sounds/global/wizard_itsamazing_US_ENGLISH.wav",
    "data/sounds/global/wizard_itswonderful_US_ENGLISH.wav",
    "data/sounds/global/wizard_thatsgreat_US_ENGLISH.wav",
    "data/sounds/global/firework_start.wav",
};

} // namespace

// Generating twice into separate directories must give the same file list and byte-identical
// contents. The emptiness check keeps an empty output from passing the comparison vacuously.
TEST(SampleData, TheSameTablesGiveTheSameBytes) {
    TempDir first, second;
    generate(first);
    generate(second);
    std::vector<std::string> files = listFiles(first.path());
    ASSERT_EQ(files, listFiles(second.path()));
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files)
        EXPECT_EQ(TempDir::read(first.file(f)), TempDir::read(second.file(f))) << f;
}

// Each listed path must exist as a regular file, not a directory. The checks below then open a
// sample of them to confirm their format.
TEST(SampleData, HoldsWhatTheStartUpScreensRead) {
    TempDir dir;
    std::string root = generate(dir);
    for (const char* f : startUpFiles)
        EXPECT_TRUE(fs::is_regular_file(root + f)) << f;

    // The exact text ties the splash order to the two pictures, publisher then title, which the
    // loop below decodes as 800x600 JPEGs.
    EXPECT_EQ(TempDir::read(root + "splash/splash.ini"), "[Splash]\n01=publisher\n02=title\n");
    for (const char* name : {"publisher", "title"}) {
        DecodedPicture picture;
        ASSERT_TRUE(decodeJpeg(root + "splash/" + name + ".jpg", picture)) << name;
        EXPECT_EQ(picture.width, 800);
        EXPECT_EQ(picture.height, 600);
    }
    DecodedPicture background;
    ASSERT_TRUE(decodeJpeg(root + "data/models/gui/loading_background.jpg", background));
    EXPECT_EQ(background.width, 800);
    EXPECT_EQ(background.height, 600);
    DecodedPicture cursor;
    ASSERT_TRUE(decodePng(root + "data/models/gui/mouse/cursor.png", cursor));
    // Alpha is channel 3. The top-left pixel must be fully opaque because that pixel marks the
    // pointer's tip.
    EXPECT_EQ(cursor.at(0, 0)[3], 255) << "the pointer's tip is its top-left pixel";

    IniSections global = readIni(root + "data/global.ini");
    // The user's settings sit in a section named by User.UserName, so the lookup takes two steps:
    // first the name, then that section.
    const std::string user = global["User"]["UserName"];
    EXPECT_EQ(global[user]["Locale"], "US_ENGLISH");
    EXPECT_EQ(global[user]["FullScreen"], "false");

    // Every font must begin with the TrueType signature 00 01 00 00. The expected value is built
    // with an explicit length of 4 because a plain C string would stop at the first NUL byte.
    for (const char* font : {"Thaleia", "Harngton", "gautami", "japan", "floraless", "mangal"})
        EXPECT_EQ(TempDir::read(root + "data/truetypefonts/" + font + ".ttf").substr(0, 4),
                  std::string("\0\1\0\0", 4))
            << font;
    EXPECT_NE(TempDir::read(root + "data/truetypefonts/LICENSE-DejaVu.txt").find("Bitstream"),
              std::string::npos);
    EXPECT_NE(TempDir::read(root + "data/truetypefonts/LICENSE-Liberation.txt").find("OFL"),
              std::string::npos);
}

TEST(SampleData, ListsEveryPrototypeWithItsClass) {
    TempDir dir;
    std::string root = generate(dir);
    IniSections list = readIni(root + "data/entities/entities.dat");
    // Num counts the prototypes; every other key in [ent] is a numbered entry.
    int count = std::stoi(list["ent"]["Num"]);
    ASSERT_GT(count, 0);
    // The extra key is Num itself, so [ent] may hold nothing beyond Num and the numbered entries.
    EXPECT_EQ(list["ent"].size(), size_t(count) + 1);
    for (int i = 0; i < count; i++) {
        // Keys are padded to two digits, so 0 becomes "00", 9 becomes "09" and 10 stays "10".
        std::string key = (i < 10 ? "0" : "") + std::to_string(i);
        std::string ent = root + "data/" + list["ent"][key];
        ASSERT_TRUE(fs::is_regular_file(ent)) << key << " " << ent;
        // rfind at position 0 tests for a prefix: the file must open with its [Base] section and a
        // Class line.
        EXPECT_EQ(TempDir::read(ent).rfind("[Base]\nClass=", 0), 0u) << ent;
        // A background's picture is its Model's sprite in models/backgrounds/<Model>.
        IniSections proto = readIni(ent);
        if (proto["Base"]["Class"] == "OBackGroundProto") {
            const std::string model = proto["Base"]["Model"];
            IniSections glyphs =
                readIni(root + "data/models/backgrounds/" + model + "/_glyphs.ini");
            EXPECT_EQ(glyphs.count(model), 1u) << ent;
        }
    }
}

TEST(SampleData, PeopleStandWalkAndWorkInEveryDirectionInTheirColours) {
    TempDir dir;
    std::string root = generate(dir, {"people"});
    IniSections list = readIni(root + "data/entities/entities.dat");
    // Expected figures. Width and height give one frame's size, and pivotX and pivotY give the
    // pivot within it.
    struct Person {
        const char* model;
        int width, height, pivotX, pivotY;
        int colour; // 0 red, 1 green, 2 blue: the strongest channel of the figure
        int states; // animation states, each in eight directions
    };
    const Person people[] = {{"man", 24, 40, 12, 38, 2, 40},
                             {"woman", 24, 40, 12, 38, 0, 41},
                             {"boy", 16, 28, 8, 26, 1, 16},
                             {"girl", 16, 28, 8, 26, 1, 16}};
    // Restricting the generator to the "people" area must leave exactly these four prototypes,
    // listed in the order of the table above.
    ASSERT_EQ(list["ent"]["Num"], "4");
    for (size_t i = 0; i < 4; i++) {
        const Person& p = people[i];
        SCOPED_TRACE(p.model);
        const std::string model = p.model;
        EXPECT_EQ(list["ent"]["0" + std::to_string(i)], "entities/units/" + model + ".ent");
        IniSections ent = readIni(root + "data/entities/units/" + model + ".ent");
        EXPECT_EQ(ent["Base"]["Class"], "OUnitProto");
        EXPECT_EQ(ent["Base"]["Model"], model);
        const std::string folder = root + "data/models/units/" + model + "/";
        IniSections glyphs = readIni(folder + "_glyphs.ini");
        IniSections pivots = readIni(folder + "_pivots.ini");
        IniSections counts = readIni(folder + "_numframes.ini");
        // Every state and direction has an X and a Y pivot key, so the man's 40 states give 40*16
        // = 640 pivot keys and 40*8 = 320 frame counts. The loop below checks only three of those
        // states.
        EXPECT_EQ(pivots["Pivots"].size(), size_t(p.states * 16));
        EXPECT_EQ(counts["NumFrames"].size(), size_t(p.states * 8));
        DecodedPicture sheet;
        ASSERT_TRUE(decodePng(root + "data/spritefonts/units_" + model + ".png", sheet));
        // Each pair is a state and its frame count; the loop walks it through all eight directions
        // in 45-degree steps.
        for (const auto& [state, frames] :
             {std::pair{"stand_stop", 1}, {"stand_move", 8}, {"specials_wave", 4}}) {
            for (int angle = 0; angle < 360; angle += 45) {
                char name[64];
                // The resulting name looks like "man_stand_move_045", with the angle padded to
                // three digits.
                std::snprintf(name, sizeof name, "%s_%s_%03d", p.model, state, angle);
                EXPECT_EQ(counts["NumFrames"][name], std::to_string(frames));
                EXPECT_EQ(pivots["Pivots"][std::string("Pivot_") + name + "_X"],
                          std::to_string(p.pivotX));
                EXPECT_EQ(pivots["Pivots"][std::string("Pivot_") + name + "_Y"],
                          std::to_string(p.pivotY));
                // Frames lie side by side in one section, so the man's stand_move is 24*8 = 192
                // pixels wide.
                EXPECT_EQ(glyphs[name]["Width"], std::to_string(p.width * frames));
                EXPECT_EQ(glyphs[name]["Height"], std::to_string(p.height));
                // The middle of the body is the figure's colour.
                int x = std::stoi(glyphs[name]["PosX"]) + p.width / 2 + 3;
                int y = std::stoi(glyphs[name]["PosY"]) + p.height / 2;
                const uint8_t* pixel = sheet.at(x, y);
                EXPECT_EQ(pixel[3], 255);
                // The figure's colour channel must be strictly stronger than each of the other two
                // channels.
                for (int c = 0; c < 3; c++) {
                    if (c != p.colour) {
                        EXPECT_GT(pixel[p.colour], pixel[c]) << name;
                    }
                }
            }
        }
        EXPECT_EQ(glyphs["_shadow"]["Width"], "16");
        EXPECT_EQ(glyphs["_shadow"]["Height"], "6");
        // The shadow is sampled at its centre, 8 and 3 pixels into its 16x6 section.
        const uint8_t* shade = sheet.at(std::stoi(glyphs["_shadow"]["PosX"]) + 8,
                                        std::stoi(glyphs["_shadow"]["PosY"]) + 3);
        EXPECT_TRUE(shade[3] > 0 && shade[3] < 255) << "translucent";
    }
}

TEST(SampleData, GlyphSectionsMatchTheirSheets) {
    TempDir dir;
    std::string root = generate(dir);
    std::vector<std::string> glyphs = glyphFiles(root);
    ASSERT_FALSE(glyphs.empty());
    // operator[] creates an empty entry that decodePng then fills, so later sections naming the
    // same sheet reuse the decoded picture.
    std::map<std::string, DecodedPicture> sheets; // each sheet decoded once
    for (const std::string& file : glyphs) {
        // A person's animations are figures standing inside their frames.
        const std::string pivotsFile =
            root + fs::path(file).parent_path().string() + "/_pivots.ini";
        IniSections pivots = fs::exists(pivotsFile) ? readIni(pivotsFile) : IniSections{};
        for (auto& [name, keys] : readIni(root + file)) {
            // A section is an animation frame when the pivots file has an X pivot for its name.
            // Such figures stand inside their frames and need not touch the left, top or right
            // edges.
            const bool figure = pivots["Pivots"].count("Pivot_" + name + "_X") != 0;
            // The airship's basket is open above its rim, where its riders stand.
            const bool openTop = name == "basket";
            // The wind mill's grains stand in the middle of pictures twice as wide: their
            // pictures' width spaces them on the conveyor.
            const bool padded =
                file.find("minigames/windmill/") != std::string::npos &&
                std::set<std::string>{"barley", "corn", "rice", "rye", "wheat"}.count(name);
            SCOPED_TRACE(file + " [" + name + "]");
            const std::string sheetFile = keys["SpriteFontFile"];
            if (!sheets.count(sheetFile)) {
                ASSERT_TRUE(decodePng(root + "data/spritefonts/" + sheetFile, sheets[sheetFile]));
            }
            const DecodedPicture& sheet = sheets[sheetFile];
            int x = std::stoi(keys["PosX"]), y = std::stoi(keys["PosY"]);
            int w = std::stoi(keys["Width"]), h = std::stoi(keys["Height"]);
            // Each section needs a 2-pixel margin inside the sheet, because the scan below reads 2
            // pixels beyond every side.
            ASSERT_TRUE(x >= 2 && y >= 2 && x + w + 2 <= sheet.width && y + h + 2 <= sheet.height);
            // The opaque pixels around the section lie inside it and reach its edges (a
            // diamond of even size stops a pixel short): the sprite fills its rectangle and
            // nothing of it, or of a neighbour, lies in the gap.
            int left = sheet.width, right = -1, top = sheet.height, bottom = -1;
            // Any non-zero alpha counts as opaque. If no pixel is opaque, left stays at the sheet
            // width and right at -1, which fails the checks below.
            for (int py = y - 2; py < y + h + 2; py++)
                for (int px = x - 2; px < x + w + 2; px++)
                    if (sheet.at(px, py)[3] != 0) {
                        left = std::min(left, px);
                        right = std::max(right, px);
                        top = std::min(top, py);
                        bottom = std::max(bottom, py);
                    }
            // Sprites must lie inside the section and reach within a pixel of each edge. With x =
            // 10 and w = 20, right must lie between 28 and 29. The bottom edge has no exemption
            // for any kind of sprite.
            EXPECT_TRUE(left >= x && (figure || padded || left <= x + 1)) << left;
            EXPECT_TRUE(top >= y && (figure || openTop || top <= y + 1)) << top;
            EXPECT_TRUE(right <= x + w - 1 && (figure || padded || right >= x + w - 2)) << right;
            EXPECT_TRUE(bottom <= y + h - 1 && bottom >= y + h - 2) << bottom;
        }
    }
}

TEST(SampleData, WavSamplesHaveAPlainPcmHeader) {
    TempDir dir;
    std::string root = generate(dir, {"sounds"});
    int checked = 0;
    for (const std::string& f : listFiles(root + "data/sounds")) {
        if (fs::path(f).extension() != ".wav")
            continue;
        SCOPED_TRACE(f);
        std::string wav = TempDir::read(root + "data/sounds/" + f);
        ASSERT_GT(wav.size(), 44u);
        // Reads little-endian integers at byte offsets of the canonical 44-byte header.
        auto u16 = [&](size_t at) {
            return unsigned((uint8_t)wav[at] | (uint8_t)wav[at + 1] << 8);
        };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // The RIFF size counts everything after its own 8 bytes; the data size below counts
        // everything after the 44-byte header.
        EXPECT_EQ(u32(4), wav.size() - 8);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(16), 16u);    // format chunk size
        EXPECT_EQ(u16(20), 1u);     // PCM
        EXPECT_EQ(u16(22), 1u);     // mono
        EXPECT_EQ(u32(24), 22050u); // rate
        // The byte rate is 22050 samples a second times 1 channel times 2 bytes, which is 44100.
        EXPECT_EQ(u32(28), 44100u); // bytes per second
        EXPECT_EQ(u16(32), 2u);     // block alignment
        EXPECT_EQ(u16(34), 16u);    // bits
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(u32(40), wav.size() - 44);
        checked++;
    }
    // Only .wav files are counted, so the .ogg music files in the same folders do not change this
    // number.
    EXPECT_EQ(checked, 36);
    // button_click: one note of 30 ms at 22050 Hz.
    EXPECT_EQ(fs::file_size(root + "data/sounds/everywhere/button_click.wav"), 44u + 661 * 2);
}

TEST(SampleData, MusicStreamsOpenWithVorbisfile) {
    TempDir dir;
    std::string root = generate(dir, {"sounds"});
    // MainMenu: 8 notes of 350 ms; IngameMain: 8 notes of 400 ms.
    for (auto [name, samples] :
         {std::pair{"MainMenu", 8 * 7717}, std::pair{"IngameMain", 8 * 8820}}) {
        SCOPED_TRACE(name);
        OggVorbis_File ogg;
        ASSERT_EQ(ov_fopen((root + "data/sounds/" + name + ".ogg").c_str(), &ogg), 0);
        vorbis_info* info = ov_info(&ogg, -1);
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->rate, 22050);
        // With -1, ov_pcm_total gives the length of the whole stream in samples per channel.
        EXPECT_EQ(ov_pcm_total(&ogg, -1), samples);
        char pcm[4096];
        int section = 0;
        // The arguments request little-endian (0), 16-bit (2), signed (1) samples. A positive
        // return means some audio was actually decoded, not just the headers read.
        EXPECT_GT(ov_read(&ogg, pcm, sizeof pcm, 0, 2, 1, &section), 0);
        // Frees the decoder state that ov_fopen opened.
        ov_clear(&ogg);
    }
}

TEST(SampleData, GlobalTextsAreReadableByLocale) {
    TempDir dir;
    std::string root = generate(dir, {"texts"});
    TiXmlDocument doc((root + "data/missions/messages_global.xml").c_str());
    ASSERT_TRUE(doc.LoadFile());
    TiXmlElement* messages = doc.FirstChildElement();
    ASSERT_TRUE(messages);
    EXPECT_STREQ(messages->Value(), "Messages");
    TiXmlElement* locale = messages->FirstChildElement("US_ENGLISH");
    ASSERT_TRUE(locale);
    // The locale's first child must be an element rather than text or a comment, so the entries
    // follow the opening tag directly.
    ASSERT_TRUE(locale->FirstChild() && locale->FirstChild()->ToElement());
    std::map<std::string, std::string> texts;
    // Each entry maps its id attribute to its loc attribute. In this locale both checked ids equal
    // their English text, including the printf-style %s placeholder.
    for (TiXmlElement* e = locale->FirstChildElement(); e; e = e->NextSiblingElement())
        texts[e->Attribute("id")] = e->Attribute("loc");
    EXPECT_EQ(texts["Play"], "Play");
    EXPECT_EQ(texts["Welcome, %s! If this is not you, please click here."],
              "Welcome, %s! If this is not you, please click here.");
}

TEST(SampleData, AreasWriteOnlyTheirOwnFiles) {
    TempDir splashOnly, two;
    generate(splashOnly, {"splash"});
    // The result is compared as an ordered list, so it depends on listFiles returning names in
    // this sorted order.
    EXPECT_EQ(listFiles(splashOnly.path()),
              (std::vector<std::string>{"splash/publisher.jpg", "splash/splash.ini",
                                        "splash/title.jpg"}));
    // Two areas together write the union of their files. "loading" brings the background and the
    // pointer but not the merchant sheet, any sounds or any entities.
    std::string root = generate(two, {"splash", "loading"});
    EXPECT_TRUE(fs::exists(root + "splash/splash.ini"));
    EXPECT_TRUE(fs::exists(root + "data/models/gui/loading_background.jpg"));
    EXPECT_TRUE(fs::exists(root + "data/models/gui/mouse/cursor.png"));
    EXPECT_FALSE(fs::exists(root + "data/spritefonts/gui_merchant.png"));
    EXPECT_FALSE(fs::exists(root + "data/sounds"));
    EXPECT_FALSE(fs::exists(root + "data/entities"));

    SampleDataOptions options;
    options.outDir = splashOnly.path();
    // The output directory is reused. An unknown area makes the run fail with an error naming its
    // table file, "<area>.tbl".
    options.areas = {"splash", "nosuch"};
    std::string error;
    EXPECT_FALSE(generateSampleData(options, error));
    EXPECT_NE(error.find("nosuch.tbl"), std::string::npos) << error;
}

TEST(SampleData, NullSheetsKeepTheSectionsAndWriteNoSheet) {
    TempDir withSheets, withoutSheets;
    std::string full = generate(withSheets);
    std::string root = generate(withoutSheets, {}, true);
    // The one picture of its own that stands among the sheets, and no sheet.
    std::vector<std::string> spritefonts;
    for (const auto& entry : fs::directory_iterator(root + "data/spritefonts"))
        spritefonts.push_back(entry.path().filename().string());
    EXPECT_EQ(spritefonts, std::vector<std::string>{"dialog_elements.png"});
    std::vector<std::string> glyphs = glyphFiles(root);
    // Null sheets must leave the set of glyph files unchanged, and each file must keep its count
    // of sections.
    ASSERT_EQ(glyphs, glyphFiles(full));
    for (const std::string& file : glyphs) {
        IniSections nulls = readIni(root + file);
        IniSections sheets = readIni(full + file);
        ASSERT_EQ(nulls.size(), sheets.size()) << file;
        for (auto& [name, keys] : nulls) {
            // Every section names "NULL" as its sheet yet keeps the geometry it has in the full
            // run.
            EXPECT_EQ(keys["SpriteFontFile"], "NULL") << file << " " << name;
            for (const char* key : {"PosX", "PosY", "Width", "Height", "IngameX", "IngameY"})
                EXPECT_EQ(keys[key], sheets[name][key]) << file << " " << name << " " << key;
        }
    }
}

TEST(SampleData, TheFirstMissionAndTheMenuMissionsHaveTheirWorlds) {
    TempDir dir;
    std::string root = generate(dir, {"entities", "world"});
    const std::string mission = root + "data/missions/01/";
    for (const char* map : {"blockmap_01.dat", "blockmap_palace_01.dat"}) {
        const std::string cells = TempDir::read(mission + map);
        // Both block maps hold 1200 single-character cells. If 40 cells form a row, the 480 '1's
        // are rows 0 to 11 and the 720 '0's are the remaining 18 of 30 rows.
        ASSERT_EQ(cells.size(), 1200u) << map;
        EXPECT_EQ(cells.substr(0, 480), std::string(480, '1')) << "rows 0 to 10 sea, 11 shore";
        EXPECT_EQ(cells.substr(480), std::string(720, '0')) << map;
    }
    // The island fills the layout.
    IniSections scenery = readIni(mission + "entities/backgrounds_01.ini");
    EXPECT_EQ(scenery["01"]["Proto"], "island_01.ent");
    IniSections island = readIni(root + "data/models/backgrounds/island_01/_glyphs.ini");
    EXPECT_EQ(island["island_01"]["Width"], "800");
    EXPECT_EQ(island["island_01"]["Height"], "600");
    // The airship waits frozen; its rope reaches its full length.
    IniSections foreground = readIni(mission + "entities/posteffects_01.ini");
    EXPECT_EQ(foreground["01"]["Proto"], "icd_ship_big.ent");
    EXPECT_EQ(foreground["01"]["Frozen"], "true");
    IniSections airship = readIni(root + "data/entities/posteffects/icd_ship_big.ent");
    EXPECT_EQ(airship["Base"]["Class"], "OPostEffectProto");
    EXPECT_EQ(airship["Base"]["Model"], "icd_ship_big");
    IniSections parts = readIni(root + "data/models/posteffects/icd_ship_big/_glyphs.ini");
    for (const char* part : {"icd_ship_big", "rope", "basket", "door_left", "door_right"})
        EXPECT_EQ(parts.count(part), 1u) << part;
    // The rope's section must be at least 232 pixels tall.
    EXPECT_GE(std::stoi(parts["rope"]["Height"]), 232);
    // Resources, the characters it brings, and texts.
    IniSections resources = readIni(mission + "resources_01.ini");
    EXPECT_EQ(resources["InitResource"]["Water"], "100");
    // Both characters named in the intro must have unit prototypes written by the "entities" area.
    for (const std::string& who : {resources["Intro"]["NPC01"], resources["Intro"]["NPC02"]})
        EXPECT_TRUE(fs::is_regular_file(root + "data/entities/units/" + who)) << who;
    EXPECT_NE(TempDir::read(mission + "messages_01.xml").find("Mission01_Title"),
              std::string::npos);
    // The menu missions: 98 shows the bobbing title.
    IniSections menu98 = readIni(root + "data/missions/98/entities/backgrounds_98.ini");
    IniSections menu99 = readIni(root + "data/missions/99/entities/backgrounds_99.ini");
    // Entry 04 of mission 98 is the title, whose prototype turns on Wave.
    EXPECT_EQ(menu98["04"]["Proto"], "menu_velmarra.ent");
    EXPECT_EQ(readIni(root + "data/entities/backgrounds/menu_velmarra.ent")["Base"]["Wave"],
              "true");
    EXPECT_EQ(menu99["01"]["Proto"], "menu_sky.ent");
    // Everything is plain ASCII.
    for (const std::string& file : listFiles(root + "data/missions"))
        for (unsigned char c : TempDir::read(root + "data/missions/" + file))
            ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << file;
}
