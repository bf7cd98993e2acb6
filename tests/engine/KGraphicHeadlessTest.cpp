/*
 * Tests the headless picture, which loads pictures and knows their size without an OpenGL context,
 * records each draw call with its name and arguments, and also passes each draw to a static tap
 * while one is set. The fixture turns headless graphics on before each test and off after it, so
 * that other tests still get the usual pictures. The factory is expected to return a
 * KGraphicHeadless while headless graphics are on.
 */
#include "KGraphicHeadless.h"

#include "PictureFiles.h"
#include "TempDir.h"
#include "ZADAPictures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {
class KGraphicHeadlessTest : public testing::Test {
protected:
    void SetUp() override { ZADA::setHeadlessGraphics(true); }
    void TearDown() override { ZADA::setHeadlessGraphics(false); }
    TempDir dir;
};
} // namespace

TEST_F(KGraphicHeadlessTest, FactoryHandsOutPicturesThatKnowTheirSizeWithoutOpenGL) {
    // No context exists before the test or at its end, so any OpenGL use by the headless picture
    // would show.
    ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    std::unique_ptr<KGraphic> g(ZADA::createKGraphic());
    ASSERT_NE(dynamic_cast<KGraphicHeadless*>(g.get()), nullptr);
    const std::string path = dir.write("Sprites.png", encodePNG(patternPicture(96, 40)));
    g->setTextureQuality(false);
    ASSERT_TRUE(g->loadPicture(path.c_str(), true, true, false, 0, nullptr));
    EXPECT_EQ(g->getWidth(), 96);
    EXPECT_EQ(g->getHeight(), 40);
    g->freePicture();
    EXPECT_EQ(g->getWidth(), 0);

    // The same answers as the OpenGL picture for steps, broken files and splicing.
    EXPECT_TRUE(g->loadPicture(path.c_str(), true, true, false, 1, nullptr));
    EXPECT_EQ(g->getWidth(), 96);
    // After step 1, step 2 is accepted once; a second step 2 in a row is refused.
    EXPECT_TRUE(g->loadPicture(path.c_str(), true, true, false, 2, nullptr));
    EXPECT_FALSE(g->loadPicture(path.c_str(), true, true, false, 2, nullptr));
    EXPECT_TRUE(g->loadPicture(path.c_str(), true, true, false, 3, nullptr));
    // With the fourth flag set, this 96 x 40 PNG is refused, while the 800 x 600 TGA below is
    // accepted.
    EXPECT_FALSE(g->loadPicture(path.c_str(), true, true, true, 0, nullptr));
    const std::string back =
        dir.write("back.tga", encodeTGA(solidPicture(800, 600, 1, 2, 3, 4), true, 32, false));
    EXPECT_TRUE(g->loadPicture(back.c_str(), true, true, true, 0, nullptr));
    EXPECT_EQ(g->getHeight(), 600);
    const std::string broken = dir.write("broken.png", "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(g->loadPicture(broken.c_str(), true, true, false, 0, nullptr));
    // A failed load leaves the picture empty, with width 0.
    EXPECT_EQ(g->getWidth(), 0);

    uint32_t pixels[6] = {};
    EXPECT_TRUE(g->makePictureFromArray(pixels, 3, 2, true, false));
    EXPECT_EQ(g->getWidth(), 3);
    // Null pixels are refused.
    EXPECT_FALSE(g->makePictureFromArray(nullptr, 3, 2, true, false));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(KGraphicHeadlessTest, RecordsWhatItIsAskedToDraw) {
    KGraphicHeadless g;
    g.setBlitColor(1, 0.5f, 0, 1);
    g.blitAlphaRectFxF(0, 0, 32, 16, 10, 20, 45, 2, 0.5f, true, false, 1, 2);
    g.drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    ASSERT_EQ(g.drawCalls().size(), 3u);
    EXPECT_EQ(g.drawCalls()[0].op, "setBlitColor");
    EXPECT_EQ(g.drawCalls()[1].op, "blitAlphaRectFxF");
    // Booleans are stored as 1 and 0 among the floats, in argument order: the true and false flags
    // become 1, 0.
    EXPECT_EQ(g.drawCalls()[1].args,
              (std::vector<float>{0, 0, 32, 16, 10, 20, 45, 2, 0.5f, 1, 0, 1, 2}));
    EXPECT_EQ(g.drawCalls()[2].op, "drawRect");
    g.clearDrawCalls();
    EXPECT_TRUE(g.drawCalls().empty());
}

namespace {
// Global, so the test clears it before tapping.
std::vector<std::pair<const KGraphicHeadless*, std::string>> gTapped;
void TapHeadlessDraw(const KGraphicHeadless& picture, const KDrawCall& call) {
    gTapped.push_back({&picture, call.op});
}
} // namespace

TEST_F(KGraphicHeadlessTest, TheTapSeesEveryPicturesDrawsInProgramOrderWithTheirFiles) {
    const std::string path = dir.write("tiles.png", encodePNG(patternPicture(8, 8)));
    const std::string broken = dir.write("broken.png", "\x89PNG\r\n\x1a\n");
    KGraphicHeadless a, b;
    ASSERT_TRUE(a.loadPicture(path.c_str(), true, true, false, 0, nullptr));
    EXPECT_EQ(a.sourcePath(), path);
    EXPECT_EQ(b.sourcePath(), "");

    gTapped.clear();
    // drawTap is still null, so this blit is recorded only in a's own list.
    a.blitRectF(0, 0, 8, 8, 0, 0, false, false); // not tapped yet
    KGraphicHeadless::drawTap = &TapHeadlessDraw;
    a.setBlitColor(1, 1, 1, 0.5f);
    b.drawRect(0, 0, 1, 1, 0, 0, 0, 1);
    a.blitAlphaRectF(0, 0, 8, 8, 4, 4, false, false);
    // Reset to null so that later draws and other tests are not tapped.
    KGraphicHeadless::drawTap = nullptr;
    b.drawRect(0, 0, 1, 1, 0, 0, 0, 1);
    const std::vector<std::pair<const KGraphicHeadless*, std::string>> expected = {
        {&a, "setBlitColor"}, {&b, "drawRect"}, {&a, "blitAlphaRectF"}};
    EXPECT_EQ(gTapped, expected);
    // The three are blitRectF, setBlitColor and blitAlphaRectF; the untapped blit counts too.
    EXPECT_EQ(a.drawCalls().size(), 3u); // each picture keeps its own list as before

    // The path goes with the picture: a failed load or a free forgets it.
    EXPECT_FALSE(a.loadPicture(broken.c_str(), true, true, false, 0, nullptr));
    EXPECT_EQ(a.sourcePath(), "");
    ASSERT_TRUE(a.loadPicture(path.c_str(), true, true, false, 1, nullptr));
    EXPECT_EQ(a.sourcePath(), path);
    a.freePicture();
    EXPECT_EQ(a.sourcePath(), "");
}
