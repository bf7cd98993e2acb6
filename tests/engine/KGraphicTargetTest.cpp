// Render targets and copies of the screen into pictures.

#include "KGraphicGL.h"

#include "GLTestContext.h"
#include "KGLCaps.h"
#include "LogCapture.h"
#include "PictureFiles.h"
#include "TempDir.h"
#include "ZADA.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every test here draws through a real GL context, so SetUp asserts that the context came up and
// stops the test before any GL call when it did not.
class KGraphicTarget : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    // An opaque picture whose every pixel differs.
    static TestPicture opaquePattern(int w, int h) {
        // The alpha byte of each RGBA pixel is at index 3, 7, 11 and so on, and is forced to 255.
        // A raw blit then writes the bytes unchanged, so a screen read-back can be compared byte
        // for byte with the picture.
        TestPicture p = patternPicture(w, h);
        for (size_t i = 3; i < p.rgba.size(); i += 4)
            p.rgba[i] = 255;
        return p;
    }

    // The ONE/ZERO blend replaces each destination pixel with the source pixel, so whatever was
    // already there does not mix in. The whole picture is drawn with its top-left corner at (x,
    // y).
    static void blitRaw(KGraphicGL& g, float x, float y) {
        g.setBlend(K_BLEND_ONE, K_BLEND_ZERO);
        g.blitAlphaRectF(0, 0, g.getWidth(), g.getHeight(), x, y, false, false);
    }

    GLTestContext gl;
};

// One expectation row: whether rectangle textures are forced on, which GL texture target should
// result, and the texture size expected for that mode.
struct TextureKind {
    bool rectangles;
    unsigned target;
    float width, height;
};
} // namespace

TEST_F(KGraphicTarget, TextureSizeFollowsRectangleSupport) {
    for (const TextureKind& k : {TextureKind{true, GL_TEXTURE_RECTANGLE_ARB, 512, 256},
                                 TextureKind{false, GL_TEXTURE_2D, 512, 512}}) {
        SCOPED_TRACE(testing::Message() << "rectangles " << k.rectangles);
        // The capability is overridden before each target is built, so one test run covers both
        // texture paths on the same hardware.
        KGLCaps::overrideRectangleTextures(k.rectangles);
        KGraphicGL target;
        ASSERT_TRUE(target.makeRenderTarget(300, 200, false, true));
        EXPECT_EQ(target.getWidth(), 300);
        EXPECT_EQ(target.getHeight(), 200);
        EXPECT_EQ(target.getTextureTarget(), k.target);
        // For a 300×200 target, rectangle mode expects a 512×256 texture and 2D mode expects
        // 512×512, while getWidth and getHeight still report 300×200.
        EXPECT_EQ(target.getTextureWidth(), k.width);
        EXPECT_EQ(target.getTextureHeight(), k.height);
        EXPECT_FALSE(target.isRenderTargetLost());
    }
}

TEST_F(KGraphicTarget, DrawingInsideLandsUprightWhereItWasAsked) {
    const TestPicture pattern = opaquePattern(20, 10);
    for (bool rectangles : {true, false}) {
        SCOPED_TRACE(testing::Message() << "rectangles " << rectangles);
        KGLCaps::overrideRectangleTextures(rectangles);
        // The picture is made from a copy, which leaves pattern.rgba untouched as the expected
        // bytes.
        TestPicture copy = pattern;
        auto picture = GLTestContext::picture(copy.rgba, 20, 10);
        KGraphicGL target;
        ASSERT_TRUE(target.makeRenderTarget(300, 200, false, true));
        target.beginRenderToTarget();
        // drawRect takes two corners: (10,20) to (40,50) fills pixels 10..39 by 20..49. Blitted at
        // offset 100, those become 110..139 by 120..149, which the checks below test at both ends.
        target.drawRect(10, 20, 40, 50, 1, 0, 0, 1);
        blitRaw(*picture, 50, 60);
        target.endRenderToTarget();

        // The screen is cleared only after endRenderToTarget, so the clear reaches the screen and
        // not the target.
        gl.clear();
        // After the end, blits land on the screen as before.
        blitRaw(*picture, 400, 300);
        EXPECT_EQ(gl.region(400, 300, 20, 10), pattern.rgba);
        target.setBlend(K_BLEND_ONE, K_BLEND_ZERO);
        target.blitAlphaRectF(0, 0, 300, 200, 100, 100, false, false);
        // The non-black box joins three areas: the red square from (110,120), the pattern at
        // (150,160) and the screen blit ending at (419,309). The result is (110,120)–(419,309).
        EXPECT_EQ(gl.boxNot(kBlack), (GLBox{110, 120, 419, 309}));
        EXPECT_EQ(gl.pixel(110, 120), kRed);
        EXPECT_EQ(gl.pixel(139, 149), kRed);
        EXPECT_EQ(gl.pixel(140, 150), kBlack);
        EXPECT_EQ(gl.pixel(109, 119), kBlack);
        // The pattern drawn at (50,60) inside the target appears at (150,160) with its rows in the
        // same order, so nothing was flipped vertically.
        EXPECT_EQ(gl.region(150, 160, 20, 10), pattern.rgba);
    }
}

TEST_F(KGraphicTarget, APendingClearActsAtTheNextBegin) {
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, false, true));
    // A new target starts transparent.
    blitRaw(target, 0, 0);
    EXPECT_TRUE(gl.boxNot(kBlack).empty());

    target.beginRenderToTarget();
    target.drawRect(0, 0, 8, 8, 1, 0, 0, 1);
    target.endRenderToTarget();
    // Calling clearRenderTarget after endRenderToTarget does not erase the contents at once: the
    // red square is still visible below.
    target.clearRenderTarget();
    blitRaw(target, 0, 0);
    EXPECT_EQ(gl.pixel(3, 3), kRed);

    // An empty begin/end pair is enough for the pending clear to take effect.
    target.beginRenderToTarget();
    target.endRenderToTarget();
    gl.clear();
    blitRaw(target, 0, 0);
    EXPECT_TRUE(gl.boxNot(kBlack).empty());
}

TEST_F(KGraphicTarget, ArrayPicturesMadeInsideKeepDrawingInside) {
    TestPicture red = solidPicture(4, 4, 255, 0, 0, 255);
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, false, true));
    target.beginRenderToTarget();
    // The picture is created while the target is bound. The checks below show that its creation
    // leaves drawing redirected into the target.
    auto picture = GLTestContext::picture(red.rgba, 4, 4);
    blitRaw(*picture, 5, 6);
    target.endRenderToTarget();
    // The screen is still black, so the blit went only into the target.
    EXPECT_TRUE(gl.boxNot(kBlack).empty());
    blitRaw(target, 0, 0);
    // The 4×4 picture at (5,6) covers pixels 5..8 by 6..9.
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{5, 6, 8, 9}));
}

TEST_F(KGraphicTarget, FreeingATargetDeletesItsFramebuffer) {
    const KGLFramebuffers* fb = KGLCaps::framebuffers();
    ASSERT_NE(fb, nullptr);
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(32, 32, false, false));
    const unsigned framebuffer = target.getFramebuffer();
    EXPECT_TRUE(fb->isFramebuffer(framebuffer));
    // Freed while drawing into it: drawing goes back to the screen.
    target.beginRenderToTarget();
    // freePicture runs between begin and end. Both its framebuffer and its size are released.
    target.freePicture();
    EXPECT_FALSE(fb->isFramebuffer(framebuffer));
    EXPECT_EQ(target.getWidth(), 0);
    target.drawRect(1, 2, 3, 4, 1, 0, 0, 1);
    // drawRect(1,2,3,4) fills pixels 1..2 by 2..3 on the screen, which shows that the binding was
    // dropped together with the framebuffer.
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{1, 2, 2, 3}));
    // freeAll releases targets too.
    ASSERT_TRUE(target.makeRenderTarget(32, 32, false, false));
    const unsigned again = target.getFramebuffer();
    // freeAll is static and reaches this target's framebuffer without going through the object.
    KGraphicGL::freeAll();
    EXPECT_FALSE(fb->isFramebuffer(again));
}

// This is a plain TEST rather than the fixture, because it must own the context and destroy it
// before the target is made.
TEST(KGraphicTargetContext, WithoutAContextATargetFailsWithOneLogLine) {
    TempDir dir;
    auto gl = std::make_unique<GLTestContext>();
    ASSERT_TRUE(gl->ok());
    KGraphicGL target;
    // The context is gone from here on, so makeRenderTarget has no GL to work with.
    gl.reset();
    const std::string log = dir.file("engine.log");
    StartTestLog(log, "test", "1");
    EXPECT_FALSE(target.makeRenderTarget(64, 64, false, true));
    EXPECT_EQ(target.getWidth(), 0);
    ZADA::closeLogFile();
    std::vector<std::string> lines;
    std::istringstream in(TempDir::read(log));
    // The first 10 characters of each log line are dropped, so only the message text is compared.
    for (std::string l; std::getline(in, l);)
        lines.push_back(l.substr(10));
    // The log holds exactly three lines, and the failure is reported once, as the second line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "OpenGL: framebuffer FAILED while creating render target");
}

TEST_F(KGraphicTarget, AGrabGivesTheScreenBackTopRowFirst) {
    TestPicture pattern = opaquePattern(37, 23);
    auto picture = GLTestContext::picture(pattern.rgba, 37, 23);
    for (const TextureKind& k : {TextureKind{true, GL_TEXTURE_RECTANGLE_ARB, 800, 600},
                                 TextureKind{false, GL_TEXTURE_2D, 1024, 1024}}) {
        SCOPED_TRACE(testing::Message() << "rectangles " << k.rectangles);
        KGLCaps::overrideRectangleTextures(k.rectangles);
        // The screen is cleared to a non-black colour so that the background also has to
        // round-trip through the grab.
        gl.clear(0.2f, 0.4f, 0.6f, 1);
        blitRaw(*picture, 100, 50);
        const std::vector<unsigned char> shown = gl.region(0, 0, 800, 600);
        KGraphicGL grab;
        // The back buffer is grabbed in rectangle mode and the front buffer in 2D mode. Either
        // way, GL_READ_BUFFER must be GL_BACK afterwards. An 800×600 grab gets an exact-size
        // rectangle texture, or a 1024×1024 2D texture.
        ASSERT_TRUE(k.rectangles ? grab.grabBackBuffer() : grab.grabFrontBuffer());
        EXPECT_EQ(grab.getWidth(), 800);
        EXPECT_EQ(grab.getHeight(), 600);
        EXPECT_EQ(grab.getTextureTarget(), k.target);
        EXPECT_EQ(grab.getTextureWidth(), k.width);
        EXPECT_EQ(grab.getTextureHeight(), k.height);
        GLint readBuffer = 0;
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        EXPECT_EQ(readBuffer, GL_BACK);

        gl.clear();
        // Blitting the grab back over a cleared screen must reproduce every byte, so rows come out
        // top row first.
        grab.blitRectF(0, 0, 800, 600, 0, 0, false, false);
        EXPECT_EQ(gl.region(0, 0, 800, 600), shown);
    }
}

TEST_F(KGraphicTarget, ASecondGrabDeletesTheFirstTexture) {
    KGraphicGL grab;
    ASSERT_TRUE(grab.grabBackBuffer());
    const unsigned first = grab.getTextureName();
    EXPECT_TRUE(glIsTexture(first));
    ASSERT_TRUE(grab.grabBackBuffer());
    // This passes when the first name is no longer a texture, or when GL handed the same name back
    // for the second grab.
    EXPECT_FALSE(glIsTexture(first) && grab.getTextureName() != first);
    // A render target grabbed into stops being one.
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(16, 16, false, true));
    const unsigned framebuffer = target.getFramebuffer();
    // Grabbing into a render target turns it back into a plain picture: its framebuffer name
    // becomes 0 and the framebuffer is deleted.
    ASSERT_TRUE(target.grabBackBuffer());
    EXPECT_EQ(target.getFramebuffer(), 0u);
    EXPECT_FALSE(KGLCaps::framebuffers()->isFramebuffer(framebuffer));
}

TEST_F(KGraphicTarget, AScaledViewIsGrabbedAtTheGameAreasSize) {
    // The game drawn at half size into the lower-left quarter, as a scaled full screen would
    // draw it larger.
    glViewport(0, 0, 400, 300);
    // An empty KGraphicGL is used only to issue drawRect; it draws into the 400×300 viewport.
    KGraphicGL g;
    g.drawRect(0, 0, 400, 300, 1, 0, 0, 1);
    KGraphicGL grab;
    ASSERT_TRUE(grab.grabBackBuffer());
    // The full viewport is restored before the clear and the blit back, so the grab is drawn
    // across the whole screen. Red stops at (399,299), which shows that only the 400×300 game area
    // was captured.
    glViewport(0, 0, 800, 600);
    gl.clear();
    grab.blitRectF(0, 0, 800, 600, 0, 0, false, false);
    EXPECT_EQ(gl.pixel(399, 299), kRed);
    EXPECT_EQ(gl.pixel(400, 299), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(399, 300), (Rgba{0, 0, 0, 255}));
}
