/*
 * Tests sprites cut from shared picture sheets that the global data handler loads and counts. The
 * fixture switches pictures to headless mode and writes a 256x64 sheet, a glyph INI with five
 * sections and a separate 30x20 picture into scoped folders. On teardown it checks that no sheet
 * is still live, so every test must give back each sheet it takes. Sprites made from INI sections
 * look up or load a sheet by file name in any letter case, take a reference on it, and must call
 * Release. Copies and Clear leave the count alone. Draws are read back as KDrawCall lists through
 * WidgetHarness::TakeDraws and compared with expected arguments. Further tests cover the file
 * names read from glyph text, the generated sample data, and sheets still held at exit.
 */
#include "OSprite.h"
#include "DeathTestChild.h"
#include "GameFolders.h"
#include "KGraphicHeadless.h"
#include "KPlatformFake.h"
#include "LogCapture.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "PictureFiles.h"
#include "WidgetHarness.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Headless pictures (sizes without OpenGL) in folders of the test's own; every sheet given
// back and the render flag set again afterwards.
class SpriteTest : public testing::Test {
protected:
    // Headless mode is switched on before anything is loaded, so every picture the tests make
    // records draws instead of needing OpenGL. The INI names the sheet by bare file name, and test
    // one shows it is found under spritefonts/. "[upper]" names the same sheet in other letters,
    // "[empty]" uses NULL, "[lost]" names a file that is not there, and "[nosheet]" names no sheet
    // at all.
    SpriteTest() {
        ZADA::setHeadlessGraphics(true);
        folders.WriteData("spritefonts/Sheet.png", encodePNG(solidPicture(256, 64, 9, 9, 9, 255)));
        folders.WriteData("models/test/_glyphs.ini",
                          "[strip]\nSpriteFontFile=Sheet.png\nPosX=3\nPosY=4\nWidth=250\n"
                          "Height=40\nIngameX=100\nIngameY=-20\n"
                          "[upper]\nSpriteFontFile=SHEET.PNG\nPosX=0\nPosY=50\nWidth=10\n"
                          "Height=14\n"
                          "[empty]\nSpriteFontFile=NULL\nPosX=5\nPosY=6\nWidth=7\nHeight=8\n"
                          "IngameX=9\nIngameY=10\n"
                          "[lost]\nSpriteFontFile=missing.png\nWidth=7\nHeight=8\n"
                          "[nosheet]\nPosX=1\n");
        // This is the picture that "[nosheet]" falls back to, read from the sprite's own folder as
        // "dir/name.png", and its 30x20 size becomes that sprite's rectangle.
        folders.WriteData("models/test/nosheet.png", encodePNG(solidPicture(30, 20, 1, 2, 3, 4)));
        EXPECT_TRUE(ini.SetIni(folders.Data("models/test/_glyphs.ini").c_str()));
        dir = folders.Data("models/test");
    }
    // One test turns RenderThisStep off, so it is set again here. The live-sheet check fails if
    // any sprite, list or direct lookup in the test kept a sheet.
    ~SpriteTest() override {
        gProfile.RenderThisStep = true;
        ZADA::setHeadlessGraphics(false);
        EXPECT_EQ(gDataHandler.sheets.live, 0) << "a sheet was not given back";
    }

    ScopedGameFolders folders;
    OIniReader ini;
    std::string dir;
};

} // namespace

// EXPECT_EQ on vectors of KDrawCall needs this equality. Only the operation name and its argument
// list are compared.
static bool operator==(const KDrawCall& a, const KDrawCall& b) {
    return a.op == b.op && a.args == b.args;
}

// "Sheet.png" and "SHEET.PNG" resolve to one handle with a count of 2 and a single live sheet. The
// file name stored is the path under spritefonts/.
TEST_F(SpriteTest, SpritesNamingOneSheetInAnyLetterCaseShareItUntilTheLastIsReleased) {
    OSprite a, b;
    a.Create(&ini, dir.c_str(), "strip", "png");
    b.Create(&ini, dir.c_str(), "upper", "png");
    ASSERT_TRUE(a.IsValid());
    ASSERT_EQ(a.sheet, b.sheet);
    OSpriteFont* sheet = gDataHandler.sheets[a.sheet];
    EXPECT_EQ(sheet->referenceCount, 2);
    EXPECT_EQ(sheet->fileName, folders.Data("spritefonts/Sheet.png"));
    EXPECT_EQ(gDataHandler.sheets.live, 1);

    // The rectangle is the position plus the size: PosX=3 and Width=250 give x from 3 to 253, and
    // PosY=4 and Height=40 give y from 4 to 44.
    EXPECT_EQ(a.rect.x1, 3);
    EXPECT_EQ(a.rect.y1, 4);
    EXPECT_EQ(a.rect.x2, 253);
    EXPECT_EQ(a.rect.y2, 44);
    EXPECT_EQ(a.GetWidth(), 250);
    EXPECT_EQ(a.GetHeight(), 40);
    EXPECT_EQ(a.ingame.x, 100);
    EXPECT_EQ(a.ingame.y, -20);

    // A copy shares the sheet without a reference of its own.
    OSprite copy = a;
    EXPECT_EQ(sheet->referenceCount, 2);
    // The copy holds no reference of its own, so it is emptied with Clear; releasing it would take
    // away the reference that a still holds.
    copy.Clear();

    int handle = a.sheet;
    // Releasing a leaves the sheet alive because b still holds it. The count drops to 1 and a
    // resets to handle -1 with a width of 0.
    a.Release();
    EXPECT_EQ(a.sheet, -1);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.GetWidth(), 0);
    EXPECT_TRUE(gDataHandler.sheets.IsValid(handle));
    EXPECT_EQ(sheet->referenceCount, 1);
    // The last release frees the slot. A second release of the freed handle returns -1, as do -1
    // and the out-of-range handle 1000.
    b.Release();
    EXPECT_FALSE(gDataHandler.sheets.IsValid(handle));
    EXPECT_EQ(gDataHandler.ReleaseSpriteFont(handle), -1) << "released twice";
    EXPECT_EQ(gDataHandler.ReleaseSpriteFont(-1), -1);
    EXPECT_EQ(gDataHandler.ReleaseSpriteFont(1000), -1);
}

// A NULL sheet loads nothing and leaves the handle at -1, but the sprite is valid and marked
// empty. Its rectangle is still read: PosY=6 plus Height=8 gives y2 = 14.
TEST_F(SpriteTest, ANullSheetGivesAValidSizedSpriteThatDrawsNothing) {
    OSprite sprite;
    sprite.Create(&ini, dir.c_str(), "empty", "png");
    EXPECT_TRUE(sprite.IsValid());
    EXPECT_TRUE(sprite.emptySprite);
    EXPECT_EQ(sprite.sheet, -1);
    EXPECT_EQ(sprite.rect.x1, 5);
    EXPECT_EQ(sprite.rect.y2, 14);
    EXPECT_EQ(sprite.ingame.x, 9);
    EXPECT_EQ(gDataHandler.sheets.live, 0) << "nothing loaded";
    // With no sheet, each blit and the filtering change must pass without touching a picture.
    sprite.BlitAlphaRectF({1, 1}, false, false);
    sprite.BlitAlphaRectFxF({1, 1}, 0, 1, 1, false, false, 0, 0);
    sprite.SetHighQualityTexture(true);
    sprite.Release();
    EXPECT_FALSE(sprite.IsValid());
}

TEST_F(SpriteTest, SeparatePicturesAndMissingFiles) {
    OSprites sprites;
    // No INI, and a section without a sheet: the picture "dir/name.png", loaded for each.
    EXPECT_TRUE(sprites.AddSprite(nullptr, dir.c_str(), "nosheet"));
    // Each AddSprite loads the picture again under a handle of its own, so the two sprites hold
    // different sheets, each with a count of 1.
    EXPECT_TRUE(sprites.AddSprite(&ini, dir.c_str(), "nosheet"));
    ASSERT_EQ(sprites.sprites.size(), 2u);
    const OSprite& first = *sprites.sprites[0];
    EXPECT_NE(first.sheet, sprites.sprites[1]->sheet);
    EXPECT_EQ(first.rect.x1, 0);
    EXPECT_EQ(first.rect.y1, 0);
    EXPECT_EQ(first.rect.x2, 30);
    EXPECT_EQ(first.rect.y2, 20);
    EXPECT_EQ(gDataHandler.sheets[first.sheet]->referenceCount, 1);

    // A missing sheet or picture gives an invalid sprite, which the list drops. Lists end their
    // numbered runs at the first sprite missing: that one is not reported, but a sheet that its
    // section names and a picture that stands there damaged are.
    LogCapture log;
    // A file that exists but cannot be decoded, used to reach the "damaged" log message.
    folders.WriteData("models/test/broken.png", "not a picture");
    // "lost" names a missing sheet, so it is logged as missing. "nothing" has no section and no
    // picture, with or without the INI, so it is dropped silently. "broken" is logged as damaged.
    // None of the four is added to the list.
    EXPECT_FALSE(sprites.AddSprite(&ini, dir.c_str(), "lost"));
    EXPECT_FALSE(sprites.AddSprite(nullptr, dir.c_str(), "nothing"));
    EXPECT_FALSE(sprites.AddSprite(&ini, dir.c_str(), "nothing"));
    EXPECT_FALSE(sprites.AddSprite(nullptr, dir.c_str(), "broken"));
    EXPECT_EQ(sprites.sprites.size(), 2u);
    EXPECT_EQ(log.messagesWith("nothing").size(), 0u);
    EXPECT_EQ(log.messagesWith("spritefonts/missing.png\": missing").size(), 1u);
    EXPECT_EQ(log.messagesWith("broken.png\": damaged").size(), 1u);
    // An invalid sprite still carries the section's size: Width=7 gives a width of 7 with no sheet
    // behind it.
    OSprite lost;
    lost.Create(&ini, dir.c_str(), "lost", "png");
    EXPECT_FALSE(lost.IsValid());
    EXPECT_EQ(lost.GetWidth(), 7) << "the rectangle is still read";

    // The fixture's live-sheet check after this test shows that Clear also gives back the two
    // sheets the list held.
    sprites.Clear();
    EXPECT_TRUE(sprites.sprites.empty());
}

// AddSpritesInLine marks the list as a strip, and SetSpritesInLine cuts its first sprite into
// frames.
TEST_F(SpriteTest, AStripIsCutIntoWholePixelFrames) {
    OSprites sprites;
    EXPECT_TRUE(sprites.AddSpritesInLine(&ini, dir.c_str(), "strip"));
    EXPECT_TRUE(sprites.inLine);
    unsigned int frames = 4;
    sprites.SetSpritesInLine(frames);
    auto* strip = dynamic_cast<OSpritesInLine*>(sprites.sprites[0]);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->frameCount, 4u);
    // 250 pixels in 4 frames is 62.5, cut down to whole pixels: 62.
    EXPECT_EQ(strip->frameWidth, 62);
    EXPECT_EQ(strip->frameHeight, 40);
    WidgetHarness::TakeDraws(*strip);
    // Frame n starts at x1 + n * frameWidth: frame 3 gives 3 + 186 = 189 to 251. Frame 5 gives 313
    // to 375, past the strip's 253, and is passed on without clamping. The flip flags arrive as 1
    // and 0.
    strip->BlitStripAlphaRectF({10, 20}, 3, true, false);
    strip->BlitStripAlphaRectF({0, 0}, 5, false, false); // beyond the strip: passed on
    EXPECT_EQ(WidgetHarness::TakeDraws(*strip),
              (std::vector<KDrawCall>{{"blitAlphaRectF", {189, 4, 251, 44, 10, 20, 1, 0}},
                                      {"blitAlphaRectF", {313, 4, 375, 44, 0, 0, 0, 0}}}));

    unsigned int none = 0;
    // Zero frames gives a frame width of 0 and leaves the height at 40.
    strip->SetFrames(none);
    EXPECT_EQ(strip->frameWidth, 0);
    EXPECT_EQ(strip->frameHeight, 40);

    // A list whose first sprite is no strip is left alone.
    OSprites plain;
    plain.AddSprite(&ini, dir.c_str(), "upper");
    // The first sprite of "plain" is an ordinary OSprite, so this call must leave it unchanged.
    plain.SetSpritesInLine(frames);
}

TEST_F(SpriteTest, DamagedPositionsAndSizesStayWithinTheLargestPictureSide) {
    folders.WriteData("models/test/damaged.ini",
                      "[negative]\nSpriteFontFile=NULL\nPosX=-5\nPosY=3\nWidth=-1\nHeight=-40\n"
                      "IngameX=-2147483648\nIngameY=2147483647\n"
                      "[huge]\nSpriteFontFile=Sheet.png\nPosX=99999999999\nPosY=-99999999999\n"
                      "Width=4000000000\nHeight=8193\nIngameX=8192\nIngameY=-8192\n");
    OIniReader damaged;
    ASSERT_TRUE(damaged.SetIni(folders.Data("models/test/damaged.ini").c_str()));
    struct Case {
        const char* section;
        float x1, y1, x2, y2;
        pos2 ingame;
    };
    // Positions are clamped to -8192..8192, and sizes that are negative or too large become 8192.
    // So -5 + 8192 = 8187, 3 + 8192 = 8195, 8192 + 8192 = 16384 and -8192 + 8192 = 0. The INT
    // limits for IngameX and IngameY end at -8192 and 8192.
    const Case cases[] = {
        {"negative", -5, 3, 8187, 8195, {-8192, 8192}},
        {"huge", 8192, -8192, 16384, 0, {8192, -8192}},
    };
    for (const Case& c : cases) {
        OSprite sprite;
        sprite.Create(&damaged, dir.c_str(), c.section, "png");
        EXPECT_TRUE(sprite.IsValid()) << c.section;
        EXPECT_EQ(sprite.rect.x1, c.x1) << c.section;
        EXPECT_EQ(sprite.rect.y1, c.y1) << c.section;
        EXPECT_EQ(sprite.rect.x2, c.x2) << c.section;
        EXPECT_EQ(sprite.rect.y2, c.y2) << c.section;
        EXPECT_EQ(sprite.ingame.x, c.ingame.x) << c.section;
        EXPECT_EQ(sprite.ingame.y, c.ingame.y) << c.section;
        sprite.Release();
    }
}

// "upper" covers (0, 50) to (10, 64). With RenderThisStep off, only the texture filtering reaches
// the picture. With it on, each blit is recorded with the sprite's rectangle first.
TEST_F(SpriteTest, EveryBlitPassesItsRectangleAndDrawsOnlyOnTheRenderStep) {
    OSprite sprite;
    sprite.Create(&ini, dir.c_str(), "upper", "png"); // (0, 50) to (10, 64)
    WidgetHarness::TakeDraws(sprite);
    auto drawAll = [&sprite] {
        sprite.BlitAlphaRectF({7, 8}, false, true);
        // The two extra pairs trim the rectangle from the top-left and the bottom-right: (0+1,
        // 50+2) to (10-3, 64-4) gives 1, 52, 7, 60.
        sprite.BlitAlphaRectF({7, 8}, {1, 2}, {3, 4}, true, false);
        sprite.BlitAlphaRectFxF({7, 8}, 45, 2, 0.5f, false, true, 1, 2);
        // The quad's corners are shifted by the rectangle's top-left (0, 50): (10, 14) becomes
        // (10, 64).
        sprite.BlitArbitraryQuad({0, 0}, {10, 0}, {10, 14}, {0, 14}, {1, 1}, {2, 2}, {3, 3},
                                 {4, 4});
        sprite.SetHighQualityTexture(true);
    };
    gProfile.RenderThisStep = false;
    drawAll();
    EXPECT_EQ(WidgetHarness::TakeDraws(sprite),
              (std::vector<KDrawCall>{{"setTextureQuality", {1}}}))
        << "only the filtering changes off the render step";

    gProfile.RenderThisStep = true;
    drawAll();
    EXPECT_EQ(WidgetHarness::TakeDraws(sprite),
              (std::vector<KDrawCall>{
                  {"blitAlphaRectF", {0, 50, 10, 64, 7, 8, 0, 1}},
                  {"blitAlphaRectF", {1, 52, 7, 60, 7, 8, 1, 0}},
                  {"blitAlphaRectFxF", {0, 50, 10, 64, 7, 8, 45, 2, 0.5f, 0, 1, 1, 2}},
                  {"blitArbitraryQuad", {0, 50, 10, 50, 10, 64, 0, 64, 1, 1, 2, 2, 3, 3, 4, 4}},
                  {"setTextureQuality", {1}}}));

    // A copy left with the handle of a freed sheet draws nothing.
    OSprite stale = sprite;
    // The sprite was the only holder, so the sheet is freed here. The stale copy's blit must then
    // find no sheet and draw nothing.
    sprite.Release();
    stale.BlitAlphaRectF({0, 0}, false, false);
    stale.Clear();
}

// GetSpriteFontIdx loads a sheet but counts no reference, and a name in other letters finds the
// same handle. GetNewSpriteFontIdx always loads another copy.
TEST_F(SpriteTest, SheetsLoadWithNearestFilteringAndGiveTheirSize) {
    int handle = gDataHandler.GetSpriteFontIdx(folders.Data("spritefonts/Sheet.png").c_str());
    ASSERT_NE(handle, -1);
    EXPECT_EQ(gDataHandler.sheets[handle]->referenceCount, 0) << "counts no reference";
    EXPECT_EQ(gDataHandler.GetSpriteFontIdx(folders.Data("spritefonts/sheet.PNG").c_str()), handle);
    int other = gDataHandler.GetNewSpriteFontIdx(folders.Data("spritefonts/Sheet.png").c_str());
    EXPECT_NE(other, handle);
    auto* picture = static_cast<KGraphicHeadless*>(gDataHandler.sheets[handle]->picture);
    // The first call on a freshly loaded sheet picture sets nearest filtering (quality 0).
    EXPECT_EQ(picture->drawCalls().front(), (KDrawCall{"setTextureQuality", {0}}));
    float width = 0, height = 0;
    gDataHandler.sheets[handle]->GetSize(width, height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 64);
    EXPECT_EQ(gDataHandler.GetSpriteFontIdx(folders.Data("spritefonts/none.png").c_str()), -1);
    // With a count of 0, each release frees the sheet and returns -1. The fixture's live check
    // confirms both are gone.
    EXPECT_EQ(gDataHandler.ReleaseSpriteFont(handle), -1);
    EXPECT_EQ(gDataHandler.ReleaseSpriteFont(other), -1);
}

// SheetFiles lists each named sheet once, in order of first appearance, with CR line ends removed.
TEST(SpriteSheetFiles, TheSheetsAGlyphFileNamesAsTheIniReaderReadsThem) {
    const std::string longName(300, 'x');
    const struct Case {
        std::string text;
        std::vector<std::string> files;
    } cases[] = {
        {"[a]\nSpriteFontFile=gui.png\nPosX=1\n[b]\nSpriteFontFile=gui.png\n"
         "[c]\r\nSpriteFontFile=units.png\r\n",
         {"gui.png", "units.png"}},
        // "NULL" and empty values load nothing; keys are case-sensitive and start their line.
        {"[a]\nSpriteFontFile=NULL\n[b]\nSpriteFontFile=\nspritefontfile=low.png\n"
         " SpriteFontFile=indented.png\nSpriteFontFile= spaced.png\n",
         {" spaced.png"}},
        // A line is cut after 255 characters; the text ends at a NUL.
        {"SpriteFontFile=" + longName + "\nSpriteFontFile=a.png" + std::string(1, '\0') +
             "\nSpriteFontFile=after.png\n",
         {longName.substr(0, 255 - 15), "a.png"}},
        {"", {}},
    };
    // Empty text names no sheet and gives an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(OSprite::SheetFiles(c.text), c.files) << c.text;
}

TEST(SampleSprites, GlyphSectionsOfTheSampleDataGiveSprites) {
    // This test has no fixture, so it switches headless mode on and off itself.
    ZADA::setHeadlessGraphics(true);
    for (bool nullSheets : {false, true}) {
        ScopedGameFolders folders;
        // The sample data is generated once with real sheets and once with NULL sheets. The
        // merchant item is 48x48 either way, and it is marked empty only in the NULL case.
        folders.Generate({"loading", "merchant"}, nullSheets);
        OIniReader ini;
        ASSERT_TRUE(ini.SetIni(folders.Data("models/gui/merchant/_glyphs.ini").c_str()));
        OSprite sprite;
        sprite.Create(&ini, folders.Data("models/gui/merchant").c_str(),
                      "merchitem_potion_01_normal", "png");
        EXPECT_TRUE(sprite.IsValid()) << nullSheets;
        EXPECT_EQ(sprite.emptySprite, nullSheets);
        EXPECT_EQ(sprite.GetWidth(), 48);
        EXPECT_EQ(sprite.GetHeight(), 48);
        sprite.Release();
    }
    ZADA::setHeadlessGraphics(false);
}

TEST(ODataHandlerExit, SheetsStillHeldAtExitAreFreedAfterTheEngine) {
    // gDataHandler goes after main has returned, after the engine's own statics.
    ScopedDeathTestChild child;
    // The block runs in a child process. A sheet with a non-headless picture is left in the
    // handler, and exit(0) runs static destructors without unwinding the block. The expected code
    // 0 means freeing that sheet after the engine's statics must not make the child fail; the
    // empty pattern accepts any output.
    EXPECT_EXIT(
        {
            ScopedFakePlatform platform;
            ZADA::setHeadlessGraphics(false);
            OSpriteFont* sheet = new OSpriteFont;
            sheet->picture = ZADA::createKGraphic();
            int handle = gDataHandler.sheets.Add();
            gDataHandler.sheets[handle] = sheet;
            exit(0);
        },
        testing::ExitedWithCode(0), "");
}
