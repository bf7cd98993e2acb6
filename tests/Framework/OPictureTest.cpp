/*
 * Tests OPicture against files written into a harness's data folders: a sprite sheet described by
 * "_glyphs.ini" in models/test, a separate JPEG in the same folder, and a PNG in models/loose,
 * which has no description. Create takes its position and size from the description's ingame
 * point, shifted by the alignment, or from the separate picture's size, or falls back to a 50 x 50
 * box when nothing is found. Folder descriptions are cached, and the fixture's destructor checks
 * that no sheet is still live.
 */
#include "OPicture.h"

#include "NonRegularFiles.h"
#include "ODataHandler.h"
#include "OModelFolder.h"
#include "OProfile.h"
#include "PictureFiles.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PictureTest : public testing::Test {
protected:
    PictureTest() {
        // A 64 x 64 sheet; the panel sprite is the 40 x 30 rectangle that starts at (4, 8) inside
        // it.
        h.folders.WriteData("spritefonts/Sheet.png", encodePNG(solidPicture(64, 64, 9, 9, 9, 255)));
        h.folders.WriteData("models/test/_glyphs.ini",
                            "[panel]\nSpriteFontFile=Sheet.png\nPosX=4\nPosY=8\nWidth=40\n"
                            "Height=30\nIngameX=10\nIngameY=20\n");
        h.folders.WriteData("models/test/photo.jpg",
                            encodeJPEG(solidPicture(24, 12, 1, 2, 3, 255)));
        h.folders.WriteData("models/loose/photo.png", encodePNG(solidPicture(6, 5, 1, 2, 3, 255)));
    }
    // Runs after the test body's pictures are gone, so a sheet still held past its last picture
    // fails here.
    ~PictureTest() override { EXPECT_EQ(gDataHandler.sheets.live, 0) << "a sheet was kept"; }

    WidgetHarness h;
};

} // namespace

TEST_F(PictureTest, APictureStandsAtItsSpritesPlaceWithItsSize) {
    struct Case {
        const char *dir, *name, *ext;
        int align;
        float x, y;
        int width, height;
    };
    // Right alignment shifts x left by the whole width (10 - 40 = -30), and centre alignment by
    // half of it (0 - 25 = -25).
    const Case cases[] = {
        {"test", "panel", "png", GISMO_ALIGN_LEFT, 10, 20, 40, 30},
        {"test", "panel", "png", GISMO_ALIGN_RIGHT, -30, 20, 40, 30},
        // A separate picture in a folder with a description, and in one without.
        {"test", "photo", "jpg", GISMO_ALIGN_LEFT, 0, 0, 24, 12},
        {"loose", "photo", "png", GISMO_ALIGN_LEFT, 0, 0, 6, 5},
        // Missing: a 50 x 50 box at (0, 0).
        {"test", "photo", "png", GISMO_ALIGN_LEFT, 0, 0, 50, 50},
        {"nowhere", "panel", "png", GISMO_ALIGN_CENTER, -25, 0, 50, 50},
    };
    for (const Case& c : cases) {
        OPicture picture;
        picture.Create(&h.win.win, c.dir, c.name, c.align, c.ext, false);
        EXPECT_EQ(picture.x, c.x) << c.dir << "/" << c.name << "." << c.ext;
        EXPECT_EQ(picture.y, c.y) << c.dir << "/" << c.name << "." << c.ext;
        EXPECT_EQ(picture.width, c.width) << c.dir << "/" << c.name << "." << c.ext;
        EXPECT_EQ(picture.height, c.height) << c.dir << "/" << c.name << "." << c.ext;
    }
}

TEST_F(PictureTest, AFoldersDescriptionIsReadFromTheDiskOnceForAllItsPictures) {
    OPicture first;
    first.Create(&h.win.win, "test", "panel", GISMO_ALIGN_LEFT, "png", false);
    // The sheet stays loaded with the first picture: nothing more to read for the others.
    const uint64_t before = BytesReadSoFar();
    std::vector<std::unique_ptr<OPicture>> more;
    for (int i = 0; i < 3; i++) {
        more.push_back(std::make_unique<OPicture>());
        more.back()->Create(&h.win.win, "test", "panel", GISMO_ALIGN_LEFT, "png", false);
        EXPECT_EQ(more.back()->x, 10);
        EXPECT_EQ(more.back()->width, 40);
    }
    EXPECT_NE(OModelFolder("test").Ini(), nullptr);
    // Zero new bytes show that the three later Creates and the OModelFolder lookup reused the
    // cached description and sheet.
    EXPECT_EQ(BytesReadSoFar() - before, 0u);

    // A description that could not be read is looked for again: one written later is found.
    EXPECT_EQ(OModelFolder("late").Ini(), nullptr);
    // The earlier failed lookup for "late" was not cached, so this description, written
    // afterwards, is found and gives a width of 7.
    h.folders.WriteData("models/late/_glyphs.ini", "[panel]\nSpriteFontFile=Sheet.png\nWidth=7\n");
    OPicture late;
    late.Create(&h.win.win, "late", "panel", GISMO_ALIGN_LEFT, "png", false);
    EXPECT_EQ(late.width, 7);
}

TEST_F(PictureTest, APictureDrawsItsSpriteWithTheGismosAlpha) {
    OPicture panel;
    panel.Create(&h.win.win, "test", "panel", GISMO_ALIGN_LEFT, "png", true);
    std::vector<KDrawCall> draws = WidgetHarness::TakeDraws(panel.sprite);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().op, "setTextureQuality") << "after the sheet's own nearest filtering";
    EXPECT_EQ(draws.back().args, (std::vector<float>{1}));

    panel.SetPosition(100, 200);
    h.Step();
    draws = WidgetHarness::TakeDraws(panel.sprite);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].op, "blitAlphaRectF");
    // The source rectangle is PosX, PosY to PosX + Width, PosY + Height, that is (4, 8) to (44,
    // 38), and it is drawn at (100, 200).
    EXPECT_EQ(draws[0].args, (std::vector<float>{4, 8, 44, 38, 100, 200, 0, 0}));

    panel.alpha = 0.25f;
    h.Step();
    draws = WidgetHarness::TakeDraws(panel.sprite);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].op, "blitAlphaRectFxF");
    // With alpha below 1 the draw uses blitAlphaRectFxF, whose ninth argument carries that alpha.
    EXPECT_EQ(draws[0].args[8], 0.25f);

    // Outside the render pass, Step draws nothing.
    gProfile.RenderThisStep = false;
    h.Step();
    EXPECT_TRUE(WidgetHarness::TakeDraws(panel.sprite).empty());
}
