// The generator on small tables of the tests' own: the picture rules, rows it must refuse, and
// the command line.

#include "GeneratedFiles.h"
#include "Picture.h"
#include "SampleData.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const std::string palette = "palette outline=#000000 label=#ffffff red=#ff0000 blue=#0000ff\n";

// Generates the one table "t.tbl" into out; returns the error, empty on success.
std::string generateTable(const TempDir& dir, const std::string& table) {
    // The whole table becomes the only file in the tables folder, so a run sees just the rows
    // given here. The out folder is not created beforehand; the refusal tests rely on it existing
    // only when something was written.
    dir.write("tables/t.tbl", table);
    SampleDataOptions options;
    options.tablesDir = dir.file("tables");
    options.outDir = dir.file("out");
    std::string error;
    // generateSampleData reports through both its result and the error text. The next check holds
    // the two in step: true must come with an empty error, and false with a message.
    bool ok = generateSampleData(options, error);
    EXPECT_EQ(ok, error.empty());
    // Returning the text lets a test compare it with "" for success, or search it for the expected
    // place and message.
    return error;
}

// "<prefix><angle in three digits>".
std::string Format3(const std::string& prefix, int angle) {
    // "%03d" pads to three digits, so 45 becomes "045" and Format3("m_stand_move_", 45) gives
    // "m_stand_move_045". Eight bytes hold any angle these tests pass.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", angle);
    return prefix + digits;
}

// Runs the built tool through the shell with its path quoted and sends its standard error to dir's
// "stderr" file, where a test can search it. std::system returns a wait status; the macros turn a
// normal exit into its code, and any other end, such as a signal, gives -1.
int run(const std::string& arguments, const TempDir& dir) {
    std::string command = std::string("'") + VELMARRA_DATAGEN_TOOL + "' " + arguments + " 2>'" +
                          dir.file("stderr") + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A 60 x 20 rect shows the outline at both opposite corners and the fill one pixel in. The label
// is counted as every white pixel in the picture, since the fill and outline hold none.
TEST(SampleDataTables, PicturesAreOutlinedShapesWithALabel) {
    TempDir dir;
    ASSERT_EQ(generateTable(dir, palette +
                                     "picture data/r.png size=60x20 shape=rect fill=red label=HI\n"
                                     "picture data/e.png size=21x11 shape=ellipse fill=blue\n"),
              "");
    DecodedPicture rect, ellipse;
    ASSERT_TRUE(decodePng(dir.file("out/data/r.png"), rect));
    ASSERT_EQ(rect.width, 60);
    ASSERT_EQ(rect.height, 20);
    // Turns the pixel at p into four ints, so a whole pixel compares against one vector and a
    // mismatch prints all four channels.
    auto rgba = [](const uint8_t* p) { return std::vector<int>{p[0], p[1], p[2], p[3]}; };
    const std::vector<int> black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(rgba(rect.at(0, 0)), black);
    EXPECT_EQ(rgba(rect.at(59, 19)), black);
    EXPECT_EQ(rgba(rect.at(1, 1)), red);
    int labelPixels = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 60; x++)
            labelPixels += rgba(rect.at(x, y)) == white;
    // "HI" at the largest scale that fits 48 × 16: 2, so 4 pixels per font pixel;
    // H has 17 font pixels, I has 11.
    EXPECT_EQ(labelPixels, (17 + 11) * 4);

    ASSERT_TRUE(decodePng(dir.file("out/data/e.png"), ellipse));
    // A 21 x 11 ellipse is a picture with transparent corners. Its middle row, y 5, meets the
    // outline at x 0 and has the blue fill at the centre, x 10.
    EXPECT_EQ(ellipse.at(0, 0)[3], 0) << "outside the shape is transparent";
    EXPECT_EQ(rgba(ellipse.at(0, 5)), black) << "the outline touches the edge";
    EXPECT_EQ(rgba(ellipse.at(10, 5)), (std::vector<int>{0, 0, 255, 255}));
}

// area is X,Y,W,H, so the shape covers columns 4 to 15 and rows 10 to 29 of the 20 x 30 picture,
// and the rest stays transparent.
TEST(SampleDataTables, AShapeMayFillAnAreaOfItsPicture) {
    TempDir dir;
    ASSERT_EQ(generateTable(dir, palette + "picture data/a.png size=20x30 shape=rect fill=red "
                                           "area=4,10,12,20 label=A\n"),
              "");
    DecodedPicture picture;
    ASSERT_TRUE(decodePng(dir.file("out/data/a.png"), picture));
    auto alpha = [&](int x, int y) { return int(picture.at(x, y)[3]); };
    auto isRed = [&](int x, int y) {
        const uint8_t* p = picture.at(x, y);
        return p[0] == 255 && p[1] == 0 && p[3] == 255;
    };
    // Each probe is the first pixel just outside one side of the area: row 9 above, column 3 to
    // the left, and column 16 (4 + 12) to the right.
    EXPECT_EQ(alpha(10, 9), 0) << "above the area";
    EXPECT_EQ(alpha(3, 20), 0) << "left of it";
    EXPECT_EQ(alpha(16, 20), 0) << "right of it";
    // (4,10) and (15,29) are the area's first and last pixels, that is (4 + 12 - 1, 10 + 20 - 1),
    // so both lie on the outline.
    EXPECT_EQ(alpha(4, 10), 255) << "its outline";
    EXPECT_EQ(alpha(15, 29), 255);
    EXPECT_TRUE(isRed(5, 11));
    // The label stands in the middle of the area.
    int labelRows = 0;
    // Only columns 5 to 14, inside the outline, are searched. A white pixel is one with full red
    // and green; the red fill has no green, so only the label matches.
    for (int y = 0; y < 30; y++)
        for (int x = 5; x < 15; x++)
            if (picture.at(x, y)[0] == 255 && picture.at(x, y)[1] == 255) {
                // Label pixels must lie strictly between the outline rows 10 and 29, so the label
                // is inside the area and not merely inside the picture.
                EXPECT_TRUE(y > 10 && y < 29) << y;
                labelRows++;
            }
    EXPECT_GT(labelRows, 0);
}

// parts are semicolon-separated SHAPE,X,Y,W,H,FILL entries, with an optional label, drawn over the
// main shape. text uses "|" to break paragraphs and is set in blue inside textarea 4,30,40,40.
TEST(SampleDataTables, PartsAndParagraphsDrawOverTheShape) {
    TempDir dir;
    ASSERT_EQ(generateTable(dir, palette +
                                     "picture data/p.png size=80x80 shape=rect fill=red "
                                     "parts=\"rect,4,4,20,12,blue,W;ellipse,50,2,20,20,blue\" "
                                     "text=\"GO ON NOW|END\" textarea=4,30,40,40 ink=blue\n"),
              "");
    DecodedPicture picture;
    ASSERT_TRUE(decodePng(dir.file("out/data/p.png"), picture));
    auto rgb = [&](int x, int y) {
        const uint8_t* p = picture.at(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0}, white{255, 255, 255};
    // The rect part spans 4 to 23 by 4 to 15, so (4,4) is its outline corner and (6,6) its fill.
    // (30,8) lies between the two parts and still shows the red shape.
    EXPECT_EQ(rgb(4, 4), black) << "a part is outlined";
    EXPECT_EQ(rgb(6, 6), blue);
    EXPECT_EQ(rgb(30, 8), red) << "between the parts";
    EXPECT_EQ(rgb(60, 12), blue) << "the ellipse's middle";
    // (51,3) is inside the ellipse part's 20 x 20 box but outside its curve. The red beneath shows
    // there, so a part's corners are not painted.
    EXPECT_EQ(rgb(51, 3), red) << "the ellipse's corner shows the shape below";
    int labelPixels = 0;
    for (int y = 4; y < 16; y++)
        for (int x = 4; x < 24; x++)
            labelPixels += rgb(x, y) == white;
    EXPECT_GT(labelPixels, 0) << "the part's label";
    // 40 pixels hold six characters: "GO ON" fits a line, "NOW" goes to the next, a blank
    // line, then "END": ink on the rows of lines 1, 2 and 4 (10 pixels a line), none on line 3.
    std::vector<int> inkRows(5, 0);
    // The textarea covers x 4 to 43 and y 30 to 69. Each blue pixel's band is (y - 30) / 10; for
    // example, y 45 falls in band 1, the second line. Band 4 (y 70 to 79) lies below the area and
    // must stay empty.
    for (int y = 30; y < 80; y++)
        for (int x = 0; x < 80; x++)
            if (rgb(x, y) == blue) {
                EXPECT_TRUE(x >= 4 && x < 44 && y < 70)
                    << "ink outside the area at " << x << "," << y;
                inkRows[size_t((y - 30) / 10)]++;
            }
    EXPECT_GT(inkRows[0], 0);
    EXPECT_GT(inkRows[1], 0);
    EXPECT_EQ(inkRows[2], 0);
    EXPECT_GT(inkRows[3], 0);
    EXPECT_EQ(inkRows[4], 0);
}

// wrapText counts width in characters, not pixels. A word that fits exactly stays on one line, as
// SEVENTH at 7 does, and a run of spaces collapses to one.
TEST(SampleDataTables, ParagraphsWrapAtWholeWords) {
    struct Case {
        std::vector<std::string> paragraphs;
        size_t width;
        std::vector<std::string> lines;
    };
    // Between two paragraphs an empty line is added, and an empty paragraph still gives one empty
    // line.
    const Case cases[] = {
        {{"ONE TWO THREE"}, 7, {"ONE TWO", "THREE"}},
        {{"ONE TWO THREE"}, 13, {"ONE TWO THREE"}},
        {{"A  B"}, 3, {"A B"}},
        {{"AB", "CD"}, 5, {"AB", "", "CD"}},
        {{""}, 5, {""}},
        {{"SEVENTH"}, 7, {"SEVENTH"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(c.paragraphs, c.width), c.lines) << c.paragraphs[0] << " " << c.width;
    // A single word wider than the line cannot be broken, so wrapText throws rather than splitting
    // it.
    EXPECT_THROW(wrapText({"TOOLONGWORD"}, 5), std::runtime_error);
}

// A block map is 40 columns by 30 rows, one character per cell in row order, with '1' for blocked.
// blocked takes rows and inclusive ranges, so 0-1 covers rows 0 and 1.
TEST(SampleDataTables, BlockMapsAre1200CellsWithoutLineBreaks) {
    TempDir dir;
    ASSERT_EQ(generateTable(dir, palette + "blockmap data/m/b.dat blocked=0-1,5,29\n"
                                           "blockmap data/m/free.dat\n"),
              "");
    const std::string map = TempDir::read(dir.file("out/data/m/b.dat"));
    ASSERT_EQ(map.size(), 1200u);
    for (int row = 0; row < 30; row++) {
        const bool blocked = row <= 1 || row == 5 || row == 29;
        // Row r is the 40 characters starting at r * 40. For row 29 that is offset 1160, which
        // ends at the file's last byte, 1199.
        EXPECT_EQ(map.substr(size_t(row) * 40, 40), std::string(40, blocked ? '1' : '0')) << row;
    }
    EXPECT_EQ(TempDir::read(dir.file("out/data/m/free.dat")), std::string(1200, '0'));
}

TEST(SampleDataTables, BlockMapsBlockBlocksOfCellsBesideWholeRows) {
    TempDir dir;
    // cells is COLUMNSxROWS with optional ranges on either side. 2-4x3-4 is a 3 x 2 block, and
    // 39x29 is the map's last cell, at index 29 * 40 + 39 = 1199. The cells add to the blocked row
    // 0.
    ASSERT_EQ(generateTable(dir, palette + "blockmap data/m/b.dat blocked=0 cells=2-4x3-4,39x29\n"),
              "");
    const std::string map = TempDir::read(dir.file("out/data/m/b.dat"));
    ASSERT_EQ(map.size(), 1200u);
    for (int row = 0; row < 30; row++)
        for (int column = 0; column < 40; column++) {
            const bool blocked = row == 0 || (column >= 2 && column <= 4 && row >= 3 && row <= 4) ||
                                 (column == 39 && row == 29);
            EXPECT_EQ(map[size_t(row * 40 + column)], blocked ? '1' : '0') << column << "," << row;
        }
}

// An animation row makes one strip for each of the eight facings. The sprite row adds a shadow in
// the same folder, whose shade colour has alpha 0x60.
TEST(SampleDataTables, AnimationsAreEightFacingStripsWithTheirPivotsAndFrameCounts) {
    TempDir dir;
    ASSERT_EQ(generateTable(dir, palette + "palette shade=#00000060\n"
                                           "animation data/models/u/m m stand_move frames=3 "
                                           "size=12x20 pivot=6,19 fill=red\n"
                                           "sprite data/models/u/m _shadow size=8x4 "
                                           "shape=ellipse fill=shade outline=shade\n"),
              "");
    const std::string folder = dir.file("out/data/models/u/m/");
    IniSections glyphs = readIni(folder + "_glyphs.ini");
    IniSections pivots = readIni(folder + "_pivots.ini");
    IniSections counts = readIni(folder + "_numframes.ini");
    // Nine glyphs: the eight strips m_stand_move_000 to m_stand_move_315, plus _shadow.
    EXPECT_EQ(glyphs.size(), 9u);
    DecodedPicture sheet;
    // The sheet's name follows the folder below data/models: "u/m" gives u_m.png. The command-line
    // test shows "Gui/Icons" giving gui_icons.png.
    ASSERT_TRUE(decodePng(dir.file("out/data/spritefonts/u_m.png"), sheet));
    auto rgba = [](const uint8_t* p) { return std::vector<int>{p[0], p[1], p[2], p[3]}; };
    // Frame 0 and frame 1 of each direction as pixels.
    std::vector<std::vector<int>> firstFrames, secondFrames;
    for (int angle = 0; angle < 360; angle += 45) {
        const std::string name = Format3("m_stand_move_", angle);
        SCOPED_TRACE(name);
        ASSERT_EQ(glyphs.count(name), 1u);
        // frames=3 of size 12x20 gives a 36 x 20 strip. Each strip keeps the row's pivot 6,19 and
        // its frame count of 3.
        EXPECT_EQ(glyphs[name]["Width"], "36");
        EXPECT_EQ(glyphs[name]["Height"], "20");
        EXPECT_EQ(pivots["Pivots"]["Pivot_" + name + "_X"], "6");
        EXPECT_EQ(pivots["Pivots"]["Pivot_" + name + "_Y"], "19");
        EXPECT_EQ(counts["NumFrames"][name], "3");
        // Frame 0 is columns x to x + 11 of the strip and frame 1 is the next 12. Both are copied
        // pixel by pixel to compare them.
        int x = std::stoi(glyphs[name]["PosX"]), y = std::stoi(glyphs[name]["PosY"]);
        std::vector<int> first, second;
        for (int py = y; py < y + 20; py++)
            for (int px = 0; px < 12; px++) {
                for (int c : rgba(sheet.at(x + px, py)))
                    first.push_back(c);
                for (int c : rgba(sheet.at(x + 12 + px, py)))
                    second.push_back(c);
            }
        EXPECT_NE(first, second) << "the legs stride";
        firstFrames.push_back(first);
        secondFrames.push_back(second);
    }
    // All 28 pairs of facings are compared, so no two directions may share a first frame.
    for (size_t a = 0; a < 8; a++)
        for (size_t b = a + 1; b < 8; b++)
            EXPECT_NE(firstFrames[a], firstFrames[b]) << "each facing is marked: " << a << b;
    // The shadow is see-through, outline and all.
    int sx = std::stoi(glyphs["_shadow"]["PosX"]), sy = std::stoi(glyphs["_shadow"]["PosY"]);
    // On the 8 x 4 shadow, (sx + 4, sy + 2) is the middle and (sx, sy + 2) the left edge. Because
    // outline=shade, both keep the shade's alpha, so the edge is as see-through as the fill.
    EXPECT_EQ(rgba(sheet.at(sx + 4, sy + 2)), (std::vector<int>{0, 0, 0, 0x60}));
    EXPECT_EQ(rgba(sheet.at(sx, sy + 2)), (std::vector<int>{0, 0, 0, 0x60}));
}

// Each case uses a fresh folder. The error must start with the file and line of the bad row, and
// no out folder may appear, even in the cases where earlier rows are valid.
TEST(SampleDataTables, MalformedRowsAreRefusedAndNothingIsWritten) {
    struct Case {
        std::string rows; // after the palette line, so the first of them is line 2
        std::string where;
        std::string message;
    };
    const std::string pic = "picture data/a.png size=8x8 shape=rect fill=red";
    const std::string anim = "animation data/models/u m walk ";
    // Seven groups of eight cells, the row count a level row needs. rows.substr(9) drops the first
    // group and its space, leaving six.
    const std::string rows = "........ ........ ........ ........ ........ ........ ........";
    const std::string level = "level data/l.dat " + rows + "\n";
    const Case cases[] = {
        {"frobnicate data/a.png\n", "t.tbl:2:", "unknown row kind 'frobnicate'"},
        {"picture data/a.gif size=8x8 shape=rect fill=red\n", "t.tbl:2:", ".jpg or a .png"},
        {"picture data/a.png size=8 shape=rect fill=red\n", "t.tbl:2:", "size=WxH"},
        {"picture data/a.png size=0x8 shape=rect fill=red\n", "t.tbl:2:", "bad width '0'"},
        {"picture data/a.png size=8x8 shape=blob fill=red\n", "t.tbl:2:", "unknown shape 'blob'"},
        {"picture data/a.png size=8x8 shape=rect fill=mauve\n", "t.tbl:2:", "no colour 'mauve'"},
        {"picture data/a.png size=8x8 shape=rect\n", "t.tbl:2:", "fill=COLOUR"},
        {pic + " label=TOOLONG\n", "t.tbl:2:", "does not fit"},
        {pic + " label=a*b\n", "t.tbl:2:", "bitmap font has no '*'"},
        {pic + " colour=blue\n", "t.tbl:2:", "unknown field 'colour'"},
        {pic + " fill=blue\n", "t.tbl:2:", "given twice"},
        {pic + " extra\n", "t.tbl:2:", "after named fields"},
        {"picture ../a.png size=8x8 shape=rect fill=red\n", "t.tbl:2:", "bad path"},
        {"picture data/../a.png size=8x8 shape=rect fill=red\n", "t.tbl:2:", "bad path"},
        {"picture other/a.png size=8x8 shape=rect fill=red\n", "t.tbl:2:", "bad path"},
        {pic + "\n" + pic + "\n", "t.tbl:3:", "already written"},
        {pic + "\npicture data/A.png size=8x8 shape=rect fill=red\n", "t.tbl:3:", "letter case"},
        {"palette grey=#8080\n", "t.tbl:2:", "#rrggbb"},
        {"palette red=#00ff00\n", "t.tbl:2:", "defined twice"},
        {"sprite data/gui/x s size=8x8 shape=rect fill=red\n", "t.tbl:2:", "below data/models/"},
        {"sprite data/models/x s size=8x8 shape=rect fill=red ingame=3\n", "t.tbl:2:", "X,Y"},
        {"sprite data/models/x s size=8x8 shape=rect fill=red\n"
         "sprite data/models/x s size=4x4 shape=rect fill=red\n",
         "t.tbl:3:", "already in data/models/x"},
        {"ini data/a.ini Section=1\n", "t.tbl:2:", "Section.Key"},
        {"ini data/a.ini A.k=1\nini data/a.ini A.k=2\n", "t.tbl:3:", "set twice"},
        {"ini data/a.ini \"A.k=x\n", "t.tbl:2:", "unterminated quote"},
        {"ini data/a.ini A.[k=x\n", "t.tbl:2:", "bad key '[k'"},
        {"ini data/a.ini\n", "t.tbl:2:", "at least one"},
        {"ini data/a.ini A.k=1\n" + pic + " size=4x4\n", "t.tbl:3:", "given twice"},
        {"proto data/a.txt OBackGroundProto\n", "t.tbl:2:", ".ent file"},
        {"proto data/a.ent\n", "t.tbl:2:", "lacks its class"},
        {"proto data/a.ent OBackGroundProto Base.Class=OUnitProto\n", "t.tbl:2:", "set twice"},
        {"text data/a.xml US_ENGLISH id\n", "t.tbl:2:", "lacks its text"},
        {"text data/a.xml 1X id text\n", "t.tbl:2:", "bad locale"},
        {"text data/a.xml US_ENGLISH id a\ntext data/a.xml US_ENGLISH id b\n",
         "t.tbl:3:", "given twice"},
        {"sound data/a.wav notes=440\n", "t.tbl:2:", "ms=N"},
        {"sound data/a.mp3 notes=440 ms=10\n", "t.tbl:2:", ".wav or an .ogg"},
        {"sound data/a.wav notes=440,x ms=10\n", "t.tbl:2:", "bad note 'x'"},
        {"sound data/a.wav notes=440 ms=5\n", "t.tbl:2:", "bad ms '5'"},
        {"copy data/a.ttf /nonexistent/font.ttf\n", "t.tbl:2:", "does not exist"},
        {"copy data/a.lua missions/none.lua\n", "t.tbl:2:", "tables/missions/none.lua does not"},
        {"copy data/a.ini \"" + std::string(VELMARRA_DATAGEN_TOOL) + "\"\nini data/a.ini A.k=1\n",
         "t.tbl:3:", "already written"},
        {"ini data/a.png A.k=1\n" + pic + "\n", "t.tbl:3:", "already written"},
        {"frames data/models/u 0 size=8x8 shape=rect fill=red\n", "t.tbl:2:", "bad frame count"},
        {"frames data/models/u 2 size=8x8 shape=rect fill=red\n"
         "sprite data/models/u 0001 size=8x8 shape=rect fill=red\n",
         "t.tbl:3:", "already in data/models/u"},
        {"particle data/effects/a.txt p.txt\n", "t.tbl:2:", ".pfx file"},
        {"particle data/effects/a.pfx missing.txt\n", "t.tbl:2:", "cannot read"},
        {"effect saw Sparkle burst\n", "t.tbl:2:", "Normal, Spline, Dynamic or DynamicSpline"},
        {"effect saw Normal burst speed=100\n", "t.tbl:2:", "only Spline and DynamicSpline"},
        {"effect saw Spline burst end=3\n", "t.tbl:2:", "end is written X,Y"},
        {"effect ../x Normal burst\n", "t.tbl:2:", "bad path"},
        {anim + "frames=0 size=8x8 pivot=4,7 fill=red\n", "t.tbl:2:", "bad frames '0'"},
        {anim + "frames=2 size=8x8 pivot=4 fill=red\n", "t.tbl:2:", "X,Y"},
        {anim + "frames=2 size=8x8 pivot=0,0 fill=red\n", "t.tbl:2:", "missing animation"},
        {anim + "frames=64 size=100x8 pivot=4,7 fill=red\n", "t.tbl:2:", "wider than 4096"},
        {anim + "frames=2 size=8x8 pivot=4,7 fill=red shape=rect\n", "t.tbl:2:", "unknown field"},
        {"animation data/gui/u m walk frames=2 size=8x8 pivot=4,7 fill=red\n",
         "t.tbl:2:", "below data/models/"},
        {anim + "frames=1 size=8x8 pivot=4,7 fill=red\n" + anim +
             "frames=1 size=8x8 pivot=4,7 fill=red\n",
         "t.tbl:3:", "already in data/models/u"},
        {"palette grey=#8080808\n", "t.tbl:2:", "#rrggbbaa"},
        {pic + " area=0,0,9,8\n", "t.tbl:2:", "inside the picture"},
        {pic + " area=1,1,0,4\n", "t.tbl:2:", "inside the picture"},
        {pic + " area=1,1,4\n", "t.tbl:2:", "X,Y,W,H"},
        {pic + " area=1,x,4,4\n", "t.tbl:2:", "bad area 'x'"},
        {pic + " parts=rect,1,1,4\n", "t.tbl:2:", "SHAPE,X,Y,W,H,FILL"},
        {pic + " parts=rect,1,1,8,4,red\n", "t.tbl:2:", "part is written X,Y,W,H"},
        {pic + " parts=blob,1,1,4,4,red\n", "t.tbl:2:", "unknown shape 'blob'"},
        {pic + " parts=rect,1,1,4,4,mauve\n", "t.tbl:2:", "no colour 'mauve'"},
        {pic + " parts=rect,1,1,4,4,red,TOOLONG\n", "t.tbl:2:", "does not fit"},
        {pic + " text=HI\n", "t.tbl:2:", "textarea=X,Y,W,H"},
        {pic + " textarea=0,0,8,8\n", "t.tbl:2:", "go with text="},
        {pic + " text=\"A B C\" textarea=0,0,8,8\n", "t.tbl:2:", "does not fit its textarea"},
        {pic + " text=ABC textarea=0,0,8,8\n", "t.tbl:2:", "longer than a line"},
        {pic + " text=A textarea=0,0,8,8 textscale=5\n", "t.tbl:2:", "bad textscale '5'"},
        {pic + " text=A*B textarea=0,0,8,8\n", "t.tbl:2:", "bitmap font has no '*'"},
        {"blockmap data/m.txt blocked=1\n", "t.tbl:2:", ".dat file"},
        {"blockmap data/m.dat blocked=30\n", "t.tbl:2:", "bad row '30'"},
        {"blockmap data/m.dat blocked=5-2\n", "t.tbl:2:", "bad last row '2'"},
        {"blockmap data/m.dat rows=1\n", "t.tbl:2:", "unknown field 'rows'"},
        {"blockmap data/m.dat cells=2-4\n", "t.tbl:2:", "written COLUMNSxROWS"},
        {"blockmap data/m.dat cells=40x1\n", "t.tbl:2:", "bad column '40'"},
        {"blockmap data/m.dat cells=1x3-2\n", "t.tbl:2:", "bad last row '2'"},
        {"level data/l.txt " + rows + "\n", "t.tbl:2:", ".dat file"},
        {"level data/l.dat " + rows.substr(9) + "\n", "t.tbl:2:", "row of cells"},
        {"level data/l.dat ......... " + rows.substr(9) + "\n", "t.tbl:2:", "8 cells"},
        {"level data/l.dat ..B..... " + rows.substr(9) + "\n", "t.tbl:2:", "bad cell 'B'"},
        {"level data/l.dat " + rows + " offset=1001,0\n", "t.tbl:2:", "bad offset x"},
        {"level data/l.dat " + rows + " skip=2\n", "t.tbl:2:", "bad skip"},
        {level + level + level + level + level + level + level + level + level + level + level,
         "t.tbl:12:", "10 layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        TempDir dir;
        std::string error = generateTable(dir, palette + c.rows);
        // rfind with position 0 only matches at the start, so this checks that the error begins
        // with where.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(dir.file("out")));
    }
}

// Each layer of the level file is 59 numbers: a first number, the two offset values, then the 56
// cells, giving 590 numbers for ten layers.
TEST(SampleDataTables, LevelsAreTenLayersOfNumbersTheRowsLeftOutSkipped) {
    TempDir dir;
    ASSERT_EQ(generateTable(dir, palette + "level data/l.dat 1......A ........ ........ ........ "
                                           "........ ........ .......9 offset=-20,40\n"
                                           "level data/l.dat ........ ........ ........ ........ "
                                           "........ ........ ........ skip=1\n"),
              "");
    std::istringstream in(TempDir::read(dir.file("out/data/l.dat")));
    std::vector<int> numbers;
    for (int n; in >> n;)
        numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 590u);
    // Layer 0 starts with 0, then the offset -20,40, then its first cell, '1'.
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 4),
              (std::vector<int>{0, -20, 40, 1}));
    // Cell 7 is 'A', which is written as 10. Cell 55, the last, is '9'.
    EXPECT_EQ(numbers[3 + 7], 10);
    EXPECT_EQ(numbers[3 + 55], 9);
    // Every later layer's first number is 1: layer 1 from skip=1, and layers 2 to 9 because no row
    // gives them.
    for (int layer = 1; layer < 10; layer++)
        EXPECT_EQ(numbers[size_t(59 * layer)], 1) << "skipped: " << layer;
}

TEST(SampleDataTables, ARelativeCopySourceLiesBesideTheTables) {
    TempDir dir;
    dir.write("tables/missions/script.lua", "-- a script\n");
    // A relative source is resolved against the tables folder, so missions/script.lua is read from
    // tables/missions.
    ASSERT_EQ(generateTable(dir, "copy data/missions/01/script_01.lua missions/script.lua\n"), "");
    EXPECT_EQ(TempDir::read(dir.file("out/data/missions/01/script_01.lua")), "-- a script\n");
}

TEST(SampleDataTables, ACopyOfSeveralSourcesIsTheirTextsInTurn) {
    TempDir dir;
    dir.write("tables/missions/shared.lua", "-- shared\n");
    dir.write("tables/missions/own.lua", "-- its own\n");
    // The sources are joined in the order the row names them, with no separator added.
    ASSERT_EQ(generateTable(dir, "copy data/s.lua missions/shared.lua missions/own.lua\n"), "");
    EXPECT_EQ(TempDir::read(dir.file("out/data/s.lua")), "-- shared\n-- its own\n");
    // The second run rewrites t.tbl in the same folder. It fails on the source that does not
    // exist, and the error names it.
    EXPECT_NE(generateTable(dir, "copy data/s.lua missions/shared.lua missions/none.lua\n")
                  .find("missions/none.lua does not exist"),
              std::string::npos);
}

// A copy's sources take the row's values, whichever source names them; a value merchant:N is
// that merchant's prices (MerchantTableTest.cpp), by the price file the tables write.
TEST(SampleDataTables, ACopyTakesTheRowsValues) {
    // a.lua uses only ${a}, while b.lua uses ${b} and also ${a}. A value therefore fills every
    // source that names it, and the faults below can leave one unused or one unfilled.
    auto sources = [](const TempDir& dir) {
        dir.write("tables/m/a.lua", "A = ${a}\n");
        dir.write("tables/m/b.lua", "B = ${b} -- ${a}\n");
    };
    TempDir dir;
    sources(dir);
    // The quotes keep "{2, 3}" as one value, spaces included, and the single a=1 fills both
    // sources.
    ASSERT_EQ(generateTable(dir, "copy data/s.lua m/a.lua m/b.lua a=1 b=\"{2, 3}\"\n"), "");
    EXPECT_EQ(TempDir::read(dir.file("out/data/s.lua")), "A = 1\nB = {2, 3} -- 1\n");

    const std::string prices = "ini data/missions/merchant.ini potion.price=";
    const struct {
        std::string rows;
        const char* where;
        const char* message;
    } faults[] = {
        {"copy data/s.lua m/a.lua b=2\n", "t.tbl:1:", "has no ${b}"},
        {"copy data/s.lua m/b.lua b=2\n", "t.tbl:1:", "leaves ${a}"},
        {prices + "1\ncopy data/s.lua m/a.lua a=merchant:6\n",
         "t.tbl:2:", "bad merchant number '6'"},
        {prices + "cheap\ncopy data/s.lua m/a.lua a=merchant:1\n",
         "t.tbl:2:", "bad price file value potion.price 'cheap'"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.rows);
        TempDir again;
        sources(again);
        const std::string error = generateTable(again, fault.rows);
        EXPECT_EQ(error.rfind(fault.where, 0), 0u) << error;
        EXPECT_NE(error.find(fault.message), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(again.file("out")));
    }
}

// The exit code tells three outcomes apart: 0 when everything is written, 1 when a table is
// refused, with file:line on standard error, and 2 for a bad command line.
TEST(SampleDataTables, CommandLineReportsFaultsByExitCode) {
    TempDir dir;
    dir.write("tables/t.tbl", palette + "picture data/a.png size=8x8 shape=rect fill=red\n");
    EXPECT_EQ(run("--tables '" + dir.file("tables") + "' --out '" + dir.file("out") + "'", dir), 0);
    EXPECT_TRUE(fs::is_regular_file(dir.file("out/data/a.png")));

    dir.write("tables/t.tbl", palette + "picture data/a.png size=8x8 shape=blob fill=red\n");
    EXPECT_EQ(run("--tables '" + dir.file("tables") + "' --out '" + dir.file("out") + "'", dir), 1);
    EXPECT_NE(TempDir::read(dir.file("stderr")).find("t.tbl:2: unknown shape"), std::string::npos);

    // No arguments, --out without its value, and an unknown option all count as usage faults.
    EXPECT_EQ(run("", dir), 2);
    EXPECT_EQ(run("--out", dir), 2);
    EXPECT_EQ(run("--out x --bogus", dir), 2);
}

// --only names tables by file name without .tbl. --null-sheets writes each glyph index with
// SpriteFontFile NULL and leaves out the sheet pictures.
TEST(SampleDataTables, OnlyAndNullSheetsFromTheCommandLine) {
    TempDir dir;
    dir.write("tables/a.tbl",
              palette + "sprite data/models/Gui/Icons s size=8x8 shape=rect fill=red\n");
    dir.write("tables/b.tbl", palette + "picture data/b.png size=8x8 shape=rect fill=red\n");
    std::string tables = "--tables '" + dir.file("tables") + "' ";
    ASSERT_EQ(run(tables + "--only a --null-sheets --out '" + dir.file("null") + "'", dir), 0);
    EXPECT_EQ(listFiles(dir.file("null")),
              (std::vector<std::string>{"data/models/Gui/Icons/_glyphs.ini"}));
    EXPECT_EQ(readIni(dir.file("null/data/models/Gui/Icons/_glyphs.ini"))["s"]["SpriteFontFile"],
              "NULL");
    // Without --null-sheets the same sprite also writes its sheet, and b.tbl adds its picture.
    ASSERT_EQ(run(tables + "--only a,b --out '" + dir.file("all") + "'", dir), 0);
    EXPECT_EQ(listFiles(dir.file("all")),
              (std::vector<std::string>{"data/b.png", "data/models/Gui/Icons/_glyphs.ini",
                                        "data/spritefonts/gui_icons.png"}));
}

// A particle source is a template filled from the row, like a copy. glyph:N puts a drawn character
// into the text in hex.
TEST(SampleDataTables, ParticleDescriptionsTakeTheRowsValues) {
    TempDir dir;
    dir.write("tables/p/timed.txt", "emitter name=\"e\" {\n    value duration ${ms}\n}\n");
    dir.write("tables/p/plain.txt", "emitter name=\"e\" {\n    value duration 250\n}\n");
    dir.write("tables/p/sign.txt", "shape id=1 {\n    frame picture=hex:${sign}\n}\n");
    ASSERT_EQ(generateTable(dir, palette + "particle data/a.pfx p/timed.txt ms=250\n"
                                           "particle data/b.pfx p/plain.txt\n"
                                           "particle data/c.pfx p/sign.txt sign=glyph:1\n"),
              "");
    // Filling ${ms} with 250 must give the same bytes as the source with 250 written out.
    EXPECT_EQ(TempDir::read(dir.file("out/data/a.pfx")), TempDir::read(dir.file("out/data/b.pfx")));
    // "1" drawn twice its size (10 x 14) with an outline, in the middle of an 18 x 18 square: an
    // uncompressed 32-bit TGA picture, top row first.
    const std::string header("\0\0\x02\0\0\0\0\0\0\0\0\0\x12\0\x12\0\x20\x28", 18);
    const std::string sign = TempDir::read(dir.file("out/data/c.pfx"));
    const size_t at = sign.find(header);
    ASSERT_NE(at, std::string::npos);
    // Pixels follow the 18-byte header, 4 bytes each, row by row, 18 to a row.
    auto pixel = [&](int x, int y) { return sign.substr(at + 18 + size_t(y * 18 + x) * 4, 4); };
    EXPECT_EQ(pixel(0, 0), std::string(4, '\0')) << "clear around the sign";
    // The glyph's stem (its column 2) runs down the middle: white, its outline black.
    EXPECT_EQ(pixel(4 + 4, 2 + 6), "\xff\xff\xff\xff");
    EXPECT_EQ(pixel(4 + 3, 2 + 6), std::string("\0\0\0\xff", 4));

    const struct {
        std::string row;
        std::string message;
    } faults[] = {
        {"particle data/d.pfx p/timed.txt\n", "leaves ${ms}"},
        {"particle data/d.pfx p/plain.txt ms=3\n", "has no ${ms}"},
        {"particle data/d.pfx p/sign.txt sign=glyph:a*\n", "cannot draw 'a*'"},
    };
    for (const auto& fault : faults) {
        TempDir again;
        again.write("tables/p/timed.txt", "emitter name=\"e\" {\n    value duration ${ms}\n}\n");
        again.write("tables/p/plain.txt", "emitter name=\"e\" {\n    value duration 250\n}\n");
        again.write("tables/p/sign.txt", "shape id=1 {\n    frame picture=hex:${sign}\n}\n");
        const std::string error = generateTable(again, palette + fault.row);
        EXPECT_EQ(error.rfind("t.tbl:2:", 0), 0u) << error;
        EXPECT_NE(error.find(fault.message), std::string::npos) << error;
    }
}

// tables/tests/extra.tbl sits in a subfolder. The checks below show that a plain run leaves it out
// and that only an area naming it brings it in.
TEST(SampleDataTables, EffectCataloguesParticleFilesAndFrames) {
    TempDir dir;
    dir.write("tables/effects/spark.txt", "emitter name=\"spark\" {\n    value duration 100\n}\n");
    dir.write("tables/tests/extra.tbl", "ini data/extra.ini A.k=1\n");
    ASSERT_EQ(generateTable(dir, palette +
                                     "effect saw Normal burst at=10,20\n"
                                     "effect mill Dynamic glow\n"
                                     "effect saw Spline glow at=1,2 end=3,4 ctrl1=5,6 ctrl2=7,8 "
                                     "speed=600\n"
                                     "particle data/effects/spark.pfx effects/spark.txt\n"
                                     "frames data/models/u 3 size=8x6 shape=rect fill=red\n"),
              "");
    // Effect rows are collected per game into data/minigame/<game>/effect.ini, one section per
    // row, numbered in order from 0000. The two saw rows therefore make 0000 and 0001.
    IniSections saw = readIni(dir.file("out/data/minigame/saw/effect.ini"));
    EXPECT_EQ(saw.size(), 2u);
    EXPECT_EQ(
        saw["0000"],
        (std::map<std::string, std::string>{
            {"Type", "Normal"}, {"EffectName", "burst"}, {"IngameX", "10"}, {"IngameY", "20"}}));
    // A Spline row also writes end as IngameEndX/Y, the control points as Coef fields (ctrl2=7,8
    // gives CoefX2 7), and its speed.
    EXPECT_EQ(saw["0001"]["Type"], "Spline");
    EXPECT_EQ(saw["0001"]["IngameEndY"], "4");
    EXPECT_EQ(saw["0001"]["CoefX2"], "7");
    EXPECT_EQ(saw["0001"]["Speed"], "600");
    EXPECT_EQ(readIni(dir.file("out/data/minigame/mill/effect.ini"))["0000"]["Type"], "Dynamic")
        << "each game's file is numbered from 0";

    const std::string pfx = TempDir::read(dir.file("out/data/effects/spark.pfx"));
    EXPECT_GT(pfx.size(), 16u);
    // "frames data/models/u 3" makes three sprites named 0000 to 0002, each the row's 8 x 6 size.
    IniSections frames = readIni(dir.file("out/data/models/u/_glyphs.ini"));
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames["0002"]["Width"], "8");
    EXPECT_FALSE(fs::exists(dir.file("out/data/extra.ini"))) << "a test subset only by name";

    SampleDataOptions options;
    options.tablesDir = dir.file("tables");
    options.outDir = dir.file("subset");
    // Listing the area "extra" by its name alone selects tests/extra.tbl, and the output holds
    // just that table's file.
    options.areas = {"extra"};
    std::string error;
    ASSERT_TRUE(generateSampleData(options, error)) << error;
    EXPECT_EQ(listFiles(dir.file("subset")), std::vector<std::string>{"data/extra.ini"});
    // An area given with its subfolder is refused.
    options.areas = {"tests/extra"};
    EXPECT_FALSE(generateSampleData(options, error));
}
