// The blit program: textured quads drawn through it are the pixels fixed function draws, for
// every way a picture is drawn; a context without programs draws them with fixed function.

#include "KGLBlitProgram.h"

#include "GLTestContext.h"
#include "KGLCaps.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(KGLCapsLanguage, GLSL130OrLaterIsRecognisedInEveryVersionForm) {
    const struct {
        const char* version;
        bool enough;
    } cases[] = {
        {"1.10", false},
        {"1.20 NVIDIA via Cg compiler", false},
        {"1.30", true},
        {"1.40", true},
        {"4.50", true},
        {"4.60 NVIDIA", true},
        {"OpenGL ES GLSL ES 3.20", true},
        {"OpenGL ES GLSL ES 1.00", false},
        {"", false},
        {"unknown", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KGLCaps::glsl130(c.version), c.enough) << (c.version ? c.version : "null");
}

// Every case draws onto a busy background: an opaque gradient over the whole area, so that
// blending has something to mix with.
class KGLBlitProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        if (!KGLCaps::programs())
            GTEST_SKIP() << "the context has no GLSL 1.30";
    }
    void TearDown() override { KGLCaps::overridePrograms(std::nullopt); }

    // Pictures made again for each way of drawing, so that each is made as the caps say.
    struct Pictures {
        std::unique_ptr<KGraphicGL> background, sprite, odd, grey, filtered;
        TestPicture backgroundPixels, spritePixels, oddPixels, greyPixels;
    };

    static void make(Pictures& p) {
        p.backgroundPixels = TestPicture{GLTestContext::kWidth, GLTestContext::kHeight, {}};
        for (int y = 0; y < GLTestContext::kHeight; ++y)
            for (int x = 0; x < GLTestContext::kWidth; ++x)
                p.backgroundPixels.rgba.insert(
                    p.backgroundPixels.rgba.end(),
                    {(unsigned char)(x * 255 / 800), (unsigned char)(y * 255 / 600), 90, 255});
        p.background = GLTestContext::picture(p.backgroundPixels.rgba, GLTestContext::kWidth,
                                              GLTestContext::kHeight);
        p.spritePixels = patternPicture(64, 64);
        p.sprite = GLTestContext::picture(p.spritePixels.rgba, 64, 64);
        // Not a power of two: a rectangle texture where the context has them.
        p.oddPixels = patternPicture(37, 21);
        p.odd = GLTestContext::picture(p.oddPixels.rgba, 37, 21);
        // Grey pixels become a luminance-alpha texture.
        p.greyPixels = TestPicture{16, 16, {}};
        for (int i = 0; i < 256; ++i)
            p.greyPixels.rgba.insert(
                p.greyPixels.rgba.end(),
                {(unsigned char)i, (unsigned char)i, (unsigned char)i, (unsigned char)(255 - i)});
        p.grey = GLTestContext::picture(p.greyPixels.rgba, 16, 16);
        p.filtered = GLTestContext::picture(p.spritePixels.rgba, 64, 64);
        p.filtered->setTextureQuality(true);
    }

    // The background and then the case, read back.
    std::vector<Rgba> draw(const std::function<void(Pictures&)>& act) {
        Pictures p;
        make(p);
        gl.clear();
        p.background->blitRectF(0, 0, 800, 600, 0, 0, false, false);
        act(p);
        return gl.readAll();
    }

    // The case drawn with fixed function and through the program: the same pixels, and the
    // program did draw.
    void expectSame(const char* what, const std::function<void(Pictures&)>& act) {
        KGLCaps::overridePrograms(false);
        const long before = KGLBlitProgram::uses();
        const std::vector<Rgba> fixed = draw(act);
        EXPECT_EQ(KGLBlitProgram::uses(), before) << what;
        KGLCaps::overridePrograms(std::nullopt);
        const std::vector<Rgba> program = draw(act);
        EXPECT_GT(KGLBlitProgram::uses(), before) << what;
        long differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < fixed.size(); ++i)
            if (!(fixed[i] == program[i]) && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0) << what << ": first at (" << first % GLTestContext::kWidth << ", "
                                << first / GLTestContext::kWidth << "): " << fixed[first]
                                << " with fixed function, " << program[first]
                                << " through the program";
    }

    GLTestContext gl;
};

TEST_F(KGLBlitProgramTest, DrawsWhatFixedFunctionDraws) {
    struct Case {
        const char* what;
        std::function<void(Pictures&)> act;
    };
    const Case cases[] = {
        {"plain blits",
         [](Pictures& p) { p.sprite->blitAlphaRectF(0, 0, 64, 64, 10, 20, false, false); }},
        {"tinted and faded",
         [](Pictures& p) {
             p.sprite->setBlitColor(0.9f, 0.4f, 0.25f, 0.6f);
             p.sprite->blitAlphaRectF(0, 0, 64, 64, 100, 20, false, false);
             p.sprite->blitAlphaRectFxF(8, 8, 40, 40, 300, 300, 0, 1, 0.3f, true, false, 0, 0);
         }},
        {"turned and zoomed sprites",
         [](Pictures& p) {
             for (int i = 0; i < 40; ++i)
                 p.sprite->blitAlphaRectFxF(0, 0, 64, 64, float(i * 37 % 700), float(i * 53 % 500),
                                            float(i * 29), 0.5f + 0.05f * float(i),
                                            0.3f + 0.017f * float(i), i % 2 == 0, i % 3 == 0, 0, 0);
         }},
        {"filtered, zoomed and between pixels",
         [](Pictures& p) {
             p.filtered->blitAlphaRectFxF(0, 0, 64, 64, 200.5f, 100.25f, 17, 2.3f, 1, false, false,
                                          0, 0);
         }},
        {"additive and replacing blend modes",
         [](Pictures& p) {
             p.sprite->setAlphaMode(false);
             p.sprite->blitAlphaRectF(0, 0, 64, 64, 50, 50, false, false);
             p.sprite->setBlend(K_BLEND_ONE, K_BLEND_ZERO);
             p.sprite->blitAlphaRectF(0, 0, 64, 64, 400, 50, false, false);
             p.sprite->setBlend(K_BLEND_DST_COLOR, K_BLEND_ZERO);
             p.sprite->blitAlphaRectF(0, 0, 64, 64, 500, 150, false, false);
         }},
        {"a picture of odd size",
         [](Pictures& p) {
             p.odd->blitAlphaRectF(0, 0, 37, 21, 30, 400, false, false);
             p.odd->blitAlphaRectFxF(0, 0, 37, 21, 130, 400, 45, 3, 0.8f, false, false, 0, 0);
         }},
        {"a grey picture, tinted",
         [](Pictures& p) {
             p.grey->blitAlphaRectF(0, 0, 16, 16, 600, 400, false, false);
             p.grey->setBlitColor(1, 0.5f, 0.2f, 0.7f);
             p.grey->blitAlphaRectFxF(0, 0, 16, 16, 650, 400, 30, 4, 1, false, false, 0, 0);
         }},
        {"into a render target, then on the screen",
         [](Pictures& p) {
             KGraphicGL target;
             ASSERT_TRUE(target.makeRenderTarget(128, 128, false, true));
             target.beginRenderToTarget();
             p.sprite->blitAlphaRectFxF(0, 0, 64, 64, 20, 20, 33, 1.4f, 0.9f, false, false, 0, 0);
             p.grey->blitAlphaRectF(0, 0, 16, 16, 0, 0, false, false);
             target.endRenderToTarget();
             target.blitAlphaRectF(0, 0, 128, 128, 600, 20, false, false);
         }},
        {"batched quads",
         [](Pictures& p) {
             p.sprite->beginBatching();
             for (int i = 0; i < 30; ++i) {
                 p.sprite->setBlitColor(1, 1 - 0.03f * float(i), 1, 0.5f + 0.015f * float(i));
                 p.sprite->blitBatchedFxF(0, 0, 64, 64, float(i * 23), float(i * 17), 0.7f, 1, 0,
                                          0);
             }
             p.sprite->endBatching();
         }},
    };
    for (const Case& c : cases)
        expectSame(c.what, c.act);
}

// Where rectangle textures are missing, odd sizes go into 2D textures of their own size, drawn
// by the 2D program.
TEST_F(KGLBlitProgramTest, DrawsTwoDimensionalTexturesOfAnySize) {
    KGLCaps::overrideRectangleTextures(false);
    KGLCaps::overrideNonPowerOfTwo(true);
    expectSame("odd sizes in 2D textures", [](Pictures& p) {
        p.odd->blitAlphaRectF(0, 0, 37, 21, 30, 400, false, false);
        p.odd->setBlitColor(0.5f, 1, 1, 0.75f);
        p.odd->blitAlphaRectFxF(0, 0, 37, 21, 130, 400, 45, 3, 0.8f, false, false, 0, 0);
    });
}

// Runs body in two contexts, the second made after the first is gone; false, having run
// nothing, when the context has no GLSL 1.30.
bool InTwoContexts(const std::function<void(int round, GLTestContext& gl)>& body) {
    for (int round = 0; round < 2; ++round) {
        GLTestContext gl;
        if (!gl.ok()) {
            ADD_FAILURE() << "no OpenGL context";
            return true;
        }
        if (!KGLCaps::programs())
            return false;
        body(round, gl);
    }
    return true;
}

// Programs belong to their context: one made after another draws through programs of its own
// (a name from the old one would be refused with an error, and fixed function would draw), and
// a new size of the same context keeps them.
TEST(KGLBlitProgramContexts, EachContextDrawsThroughItsOwnPrograms) {
    std::vector<unsigned char> red = solidPicture(8, 8, 255, 0, 0, 255).rgba;
    if (!InTwoContexts([&](int round, GLTestContext& gl) {
            for (int size = 0; size < 2; ++size) {
                if (size == 1)
                    KGraphicGL::setScreenSize(GLTestContext::kWidth, GLTestContext::kHeight, 32,
                                              nullptr);
                while (glGetError() != GL_NO_ERROR) {
                }
                std::unique_ptr<KGraphicGL> picture = GLTestContext::picture(red, 8, 8);
                const long before = KGLBlitProgram::uses();
                picture->blitAlphaRectFxF(0, 0, 8, 8, 10.5f, 20, 10, 1, 1, false, false, 0, 0);
                KGraphicGL::flushQueue();
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR))
                    << "context " << round << ", size " << size;
                EXPECT_GT(KGLBlitProgram::uses(), before);
                EXPECT_EQ(gl.pixel(14, 24), kRed);
            }
        }))
        GTEST_SKIP() << "the context has no GLSL 1.30";
}

// Built ahead, one a call, the programs leave nothing to build for the draws that follow, and
// they draw after the driver let its compiler go; a later context builds its own again. With
// programs off there is nothing to build.
TEST(KGLBlitProgramContexts, ProgramsBuiltAheadLeaveNothingToBuildWhenDrawing) {
    std::vector<unsigned char> red = solidPicture(8, 8, 255, 0, 0, 255).rgba;
    if (!InTwoContexts([&](int round, GLTestContext& gl) {
            const long first = KGLBlitProgram::builds();
            int calls = 1;
            while (!KGLBlitProgram::buildNext() && calls < 10)
                ++calls;
            EXPECT_LE(calls, 6) << "round " << round;
            EXPECT_EQ(KGLBlitProgram::builds() - first, calls) << "round " << round;
            EXPECT_TRUE(KGLBlitProgram::buildNext());
            const long built = KGLBlitProgram::builds();
            while (glGetError() != GL_NO_ERROR) {
            }
            std::unique_ptr<KGraphicGL> picture = GLTestContext::picture(red, 8, 8);
            const long uses = KGLBlitProgram::uses();
            picture->blitAlphaRectFxF(0, 0, 8, 8, 10.5f, 20, 10, 1, 1, false, false, 0, 0); // flat
            KGraphicGL::flushQueue();
            picture->blitAlphaRect(0, 0, 8, 8, 40, 20, false, false); // white, on whole pixels
            KGraphicGL::flushQueue();
            picture->blitAlphaRectFxF(0, 0, 8, 8, 70, 20, 0, 1, 0.5f, false, false, 0, 0);
            KGraphicGL::flushQueue();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "round " << round;
            EXPECT_EQ(KGLBlitProgram::uses() - uses, 3);
            EXPECT_EQ(KGLBlitProgram::builds(), built) << "round " << round;
            EXPECT_EQ(gl.pixel(14, 24), kRed);
            EXPECT_EQ(gl.pixel(44, 24), kRed);

            KGLCaps::overridePrograms(false);
            EXPECT_TRUE(KGLBlitProgram::buildNext());
            KGLCaps::overridePrograms(std::nullopt);
            EXPECT_EQ(KGLBlitProgram::builds(), built);
        }))
        GTEST_SKIP() << "the context has no GLSL 1.30";
}

} // namespace
