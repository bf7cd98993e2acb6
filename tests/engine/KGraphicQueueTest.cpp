// The quad queue: runs of textured quads sharing texture, blending and target drawn with one
// call, and everything that must draw the queue before it acts.

#include "KGraphicGL.h"

#include "FrameDraws.h"
#include "GLTestContext.h"
#include "KGLBlitProgram.h"
#include "KGLCaps.h"
#include "KPictureDecoder.h"
#include "KPictureFile.h"
#include "KWindowGL.h"
#include "PictureFiles.h"
#include "TempDir.h"
#include "ZADAFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

class KGraphicQueue : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        red = solid(255, 0, 0);
        green = solid(0, 255, 0);
    }

    std::unique_ptr<KGraphicGL> solid(unsigned char r, unsigned char g, unsigned char b) {
        pictures.push_back(solidPicture(8, 8, r, g, b, 255));
        return GLTestContext::picture(pictures.back().rgba, 8, 8);
    }

    GLTestContext gl;
    std::vector<TestPicture> pictures;
    std::unique_ptr<KGraphicGL> red, green;
};

// Each case queues a red 8 x 8 quad at (0, 0), then does something: a flush cause draws the
// queue at once; the rest leave it queued, another texture or blend closing its run, which
// waits with its state. Either way the quad shows once the queue is drawn.
TEST_F(KGraphicQueue, EachFlushCauseDrawsTheQueueFirst) {
    KGraphicGL other;
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, false, true));
    struct Case {
        const char* what;
        std::function<void()> act;
        long draws; // calls drawn by the act
    };
    const Case cases[] = {
        {"the same picture again", [&] { red->blitAlphaRectF(0, 0, 8, 8, 20, 0, false, false); },
         0},
        {"another blit colour (it rides with each quad)",
         [&] {
             red->setBlitColor(1, 1, 1, 0.5f);
             red->blitAlphaRectF(0, 0, 8, 8, 20, 0, false, false);
         },
         0},
        {"another texture", [&] { green->blitAlphaRectF(0, 0, 8, 8, 20, 0, false, false); }, 0},
        {"another blend",
         [&] {
             red->setAlphaMode(false);
             red->blitAlphaRectF(0, 0, 8, 8, 20, 0, false, false);
         },
         0},
        {"blending off (an opaque blit)", [&] { red->blitRectF(0, 0, 8, 8, 20, 0, false, false); },
         0},
        {"a rectangle", [&] { other.drawRect(20, 0, 28, 8, 0, 0, 1, 1); }, 1},
        {"a line", [&] { other.drawLine(20, 0, 28, 8, 0, 0, 1, 1); }, 1},
        {"a triangle", [&] { other.drawBatchedTriangle(20, 0, 28, 8, 20, 8); }, 1},
        {"a grab", [&] { other.grabBackBuffer(); }, 1},
        {"into a render target",
         [&] {
             target.beginRenderToTarget();
             target.endRenderToTarget();
         },
         1},
        {"the queued texture's filtering changed", [&] { red->setTextureQuality(true); }, 1},
        {"the queued texture's filtering set as it is", [&] { red->setTextureQuality(false); }, 0},
        {"an explicit batch begun", [&] { green->beginBatching(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gl.clear();
        red = solid(255, 0, 0);
        green = solid(0, 255, 0);
        red->blitAlphaRectF(0, 0, 8, 8, 0, 0, false, false);
        const long before = KGraphicGL::drawCalls();
        c.act();
        EXPECT_EQ(KGraphicGL::drawCalls() - before, c.draws);
        EXPECT_EQ(gl.pixel(3, 3), kRed);
    }
}

// A grab and a render target see what was queued before them, in its place.
TEST_F(KGraphicQueue, GrabsAndTargetsSeeTheQueuedQuads) {
    red->blitAlphaRectF(0, 0, 8, 8, 10, 10, false, false);
    KGraphicGL grabbed;
    ASSERT_TRUE(grabbed.grabBackBuffer());
    gl.clear();
    grabbed.setBlend(K_BLEND_ONE, K_BLEND_ZERO);
    grabbed.blitAlphaRectF(10, 10, 18, 18, 100, 100, false, false);
    EXPECT_EQ(gl.pixel(104, 104), (Rgba{255, 0, 0, 255}));

    // Queued before the target: on the screen; queued inside: in the target only.
    gl.clear();
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, false, true));
    red->blitAlphaRectF(0, 0, 8, 8, 0, 0, false, false);
    target.beginRenderToTarget();
    green->blitAlphaRectF(0, 0, 8, 8, 0, 0, false, false);
    target.endRenderToTarget();
    EXPECT_EQ(gl.pixel(3, 3), kRed);
    target.blitAlphaRectF(0, 0, 8, 8, 200, 200, false, false);
    EXPECT_EQ(gl.pixel(203, 203), kGreen);
}

// Overlapping quads and primitives keep their order: what comes later covers what came before.
TEST_F(KGraphicQueue, PrimitivesAndBlitsKeepTheirOrder) {
    KGraphicGL plain;
    red->blitRectF(0, 0, 8, 8, 0, 0, false, false);
    plain.drawRect(4, 4, 12, 12, 0, 0, 1, 1);
    green->blitRectF(0, 0, 8, 8, 8, 8, false, false);
    red->blitAlphaRectF(0, 0, 8, 8, 10, 10, false, false);
    EXPECT_EQ(gl.pixel(2, 2), kRed);
    EXPECT_EQ(gl.pixel(5, 5), (Rgba{0, 0, 255, 255})); // the rectangle over the first red
    EXPECT_EQ(gl.pixel(9, 9), kGreen);                 // green over the rectangle
    EXPECT_EQ(gl.pixel(11, 11), kRed);                 // the last red over green
    EXPECT_EQ(gl.pixel(14, 9), kGreen);
}

// A freed picture's texture may be deleted only after its queued quads are drawn.
TEST_F(KGraphicQueue, FreeingAQueuedPictureDrawsItFirst) {
    red->blitAlphaRectF(0, 0, 8, 8, 0, 0, false, false);
    red.reset();
    EXPECT_EQ(gl.pixel(3, 3), kRed);
}

// A run of 300 quads of one texture, some tinted, is one call. Alternating textures are one call
// each where each quad overlaps the one before, so that their order shows; apart, the quads of
// each texture are joined into one call.
TEST_F(KGraphicQueue, RunsOfOneTextureAreOneCall) {
    long before = KGraphicGL::drawCalls();
    for (int i = 0; i < 300; ++i) {
        red->setBlitColor(1, 1, 1, i % 2 ? 1.0f : 0.5f);
        red->blitAlphaRectFxF(0, 0, 8, 8, float(i % 30) * 10, float(i / 30) * 10, float(i), 1, 1,
                              false, false, 0, 0);
    }
    KGraphicGL::flushQueue();
    EXPECT_EQ(KGraphicGL::drawCalls() - before, 1);

    for (const int step : {10, 4}) {
        SCOPED_TRACE(step);
        const float y = step == 10 ? 200 : 300;
        before = KGraphicGL::drawCalls();
        for (int i = 0; i < 10; ++i)
            (i % 2 ? green : red)->blitAlphaRectF(0, 0, 8, 8, float(i * step), y, false, false);
        KGraphicGL::flushQueue();
        EXPECT_EQ(KGraphicGL::drawCalls() - before, step == 10 ? 2 : 10);
        EXPECT_EQ(gl.pixel(3, int(y) + 3), kRed);
        EXPECT_EQ(gl.pixel(step + 3, int(y) + 3), kGreen);
        EXPECT_EQ(gl.pixel(2 * step + 3, int(y) + 3), kRed);
    }
}

// A large run opening the queue (a quarter of the area or more) is drawn as soon as the next run
// begins where the choices give a head start; a small one, or one without the choice, waits for
// the flush. The pixels are the same either way.
TEST_F(KGraphicQueue, ALargeRunOpeningTheQueueIsDrawnAsTheNextBegins) {
    pictures.push_back(solidPicture(400, 300, 0, 0, 255, 255));
    const auto blue = GLTestContext::picture(pictures.back().rgba, 400, 300);
    struct Case {
        float width; // of the first run, drawn 300 high from (0, 0)
        bool headStart;
        long drawnAtOnce;
    };
    const Case cases[] = {{400, true, 1}, {400, false, 0}, {390, true, 0}};
    const Rgba blueOpaque{0, 0, 255, 255};
    // Drawn, not copied: a copy makes no call.
    KDrawChoices choices = GLTestContext::choices();
    choices.copies = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.headStart ? " head start" : ""));
        choices.headStart = c.headStart;
        KDrawQueue::overrideChoices(choices);
        gl.clear();
        const long before = KGraphicGL::drawCalls();
        blue->blitRectF(0, 0, c.width, 300, 0, 0, false, false);
        red->blitAlphaRectF(0, 0, 8, 8, 10, 10, false, false);
        EXPECT_EQ(KGraphicGL::drawCalls() - before, c.drawnAtOnce);
        EXPECT_EQ(gl.pixel(13, 13), kRed);
        EXPECT_EQ(gl.pixel(30, 30), blueOpaque);
        EXPECT_EQ(gl.pixel(int(c.width) + 1, 30), kBlack);
    }
}

// A blit between explicitly batched quads is drawn at once; the batch waits for endBatching,
// which draws it with its own picture's texture.
TEST_F(KGraphicQueue, ABlitAmongBatchedQuadsIsDrawnAtOnce) {
    green->beginBatching();
    green->blitBatchedFxF(0, 0, 8, 8, 0, 0, 1, 1, 0, 0);
    red->blitAlphaRectF(0, 0, 8, 8, 4, 4, false, false);
    EXPECT_EQ(gl.pixel(5, 5), kRed);
    green->endBatching();
    EXPECT_EQ(gl.pixel(5, 5), kGreen); // the batch drawn last, over the blit
    EXPECT_EQ(gl.pixel(10, 10), kRed);
}

// A run whose blending cannot change a pixel (opaque texels, opaque colour) is drawn without it:
// the same pixels as a picture drawn blended, and blending still on for what follows.
// A quad whose every texel read is opaque, in an opaque colour under the usual blend (or one
// blending that keeps nothing of the screen), is drawn without blending: the same bytes, the
// screen's alpha included. The reference is an array picture of the same texels with a
// transparent row added below, which is never opaque and so always blended; the draws keep
// away from that row. The pictures: a file picture opaque but for a border four texels wide
// of translucent texels (none transparent, whose colour a file picture fills in), and an
// opaque array.
TEST_F(KGraphicQueue, QuadsOverOpaqueTexelsDrawTheSameWithoutBlending) {
    constexpr int w = 64, h = 48;
    TestPicture bordered = patternPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x >= 4 && y >= 4 && x < w - 4 && y < h - 4;
            bordered.at(x, y)[3] = inside ? 255 : ((x + y) % 2 == 0 ? 128 : 254);
        }
    TestPicture opaque = patternPicture(w, h);
    for (size_t i = 3; i < opaque.rgba.size(); i += 4)
        opaque.rgba[i] = 255;
    TempDir dir;
    KGraphicGL fromFile;
    ASSERT_TRUE(fromFile.loadPicture(dir.write("bordered.png", encodePNG(bordered)).c_str(), true,
                                     true, false, 0, nullptr));
    auto opaqueArray = GLTestContext::picture(opaque.rgba, w, h);
    // The same texels over a transparent row.
    auto reference = [&](const TestPicture& p) {
        std::vector<unsigned char> rgba = p.rgba;
        rgba.resize(rgba.size() + size_t(w) * 4, 0);
        return GLTestContext::picture(rgba, w, h + 1);
    };
    auto borderedReference = reference(bordered), opaqueReference = reference(opaque);
    struct Case {
        const char* what;
        bool array; // the opaque array, else the bordered file picture
        float sx1, sy1, sx2, sy2, x, y, angle, zoom, alpha;
        bool linear;
        int source, destination; // eKBlend factors
        bool unblended;
    };
    const Case cases[] = {
        {"inside, on whole pixels", false, 4, 4, 60, 44, 10, 10, 0, 1, 1, false, 4, 5, true},
        {"inside, filtered, on whole pixels", false, 4, 4, 60, 44, 10, 10, 0, 1, 1, true, 4, 5,
         true},
        {"inside with a texel to spare, filtered, turned and zoomed", false, 6, 6, 58, 42, 100.5f,
         80.25f, 17, 1.7f, 1, true, 4, 5, true},
        {"inside, turned", false, 5, 5, 59, 43, 200, 150, 30, 1, 1, false, 4, 5, true},
        {"turned, a pixel may read the border", false, 4, 4, 60, 44, 200, 150, 30, 1, 1, false, 4,
         5, false},
        {"filtered on whole pixels, a border texel drawn", false, 3, 4, 60, 44, 10, 10, 0, 1, 1,
         true, 4, 5, false},
        {"on whole pixels, overlapping", false, 3, 4, 60, 44, 10, 10, 0, 1, 1, false, 4, 5, false},
        {"filtered and zoomed, the border read beside", false, 4, 4, 60, 44, 100, 80, 0, 1.5f, 1,
         true, 4, 5, false},
        {"faded", false, 4, 4, 60, 44, 10, 10, 0, 1, 0.5f, false, 4, 5, false},
        {"premultiplied", false, 4, 4, 60, 44, 10, 10, 0, 1, 1, false, 1, 5, true},
        {"additive", false, 4, 4, 60, 44, 10, 10, 0, 1, 1, false, 4, 1, false},
        {"an opaque array, filtered, turned", true, 0, 0, 64, 44, 300, 200, 40, 1.3f, 1, true, 4, 5,
         true},
        {"an opaque array, faded", true, 0, 0, 64, 44, 300, 200, 40, 1.3f, 0.7f, true, 4, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rgba> frames[2];
        long unblended[2];
        for (int i = 0; i < 2; ++i) {
            KGraphicGL& g = i == 0 ? (c.array ? *opaqueArray : fromFile)
                                   : (c.array ? *opaqueReference : *borderedReference);
            g.setTextureQuality(c.linear);
            g.setBlend(eKBlend(c.source), eKBlend(c.destination));
            gl.clear(0.4f, 0.2f, 0.1f, 0.5f);
            const long before = KGraphicGL::unblendedQuads();
            // Side by side, or overlapping where the case says so.
            const float step =
                std::string(c.what).find("overlapping") != std::string::npos ? 30 : 120;
            for (int k = 0; k < 3; ++k)
                g.blitAlphaRectFxF(c.sx1, c.sy1, c.sx2, c.sy2, c.x + float(k) * step, c.y,
                                   c.angle * float(k), c.zoom, c.alpha, false, k == 2, 0, 0);
            frames[i] = gl.readAll();
            unblended[i] = KGraphicGL::unblendedQuads() - before;
            EXPECT_TRUE(glIsEnabled(GL_BLEND));
        }
        EXPECT_TRUE(frames[0] == frames[1]);
        EXPECT_EQ(unblended[0], c.unblended ? 3 : 0);
        EXPECT_EQ(unblended[1], 0);
    }
}

// An opaque rectangle that covers the whole game area may be drawn as a clear of it: in every
// view, clip and colour the frame is the one the same corners give as a quad, queued pictures
// stay under it and the clear colour and clip are left as they were.
TEST_F(KGraphicQueue, ACoverOfTheWholeAreaShowsWhatTheQuadShows) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        float r, g, b, alpha; // alpha: OpenGL's current colour's, which the quad writes
        bool moved, clipped;
    };
    const Case cases[] = {
        {"black cover", 0, 0, 800, 600, 0, 0, 0, 1, false, false},
        {"white past the edges", -10, -3, 810.5f, 640, 1, 1, 1, 1, false, false},
        {"corners reversed", 800, 600, 0, 0, 1, 0, 0, 1, false, false},
        {"transparent alpha kept", 0, 0, 800, 600, 0, 1, 0, 0, false, false},
        {"clipped", 0, 0, 800, 600, 0, 0, 1, 1, false, true},
        {"grey", 0, 0, 800, 600, 0.5f, 0.5f, 0.5f, 1, false, false},
        {"moved view", 0, 0, 800, 600, 1, 1, 0, 1, true, false},
        {"a pixel short", 0, 0, 799, 600, 1, 0, 1, 1, false, false},
        {"a pixel short at the top", 0, 1, 800, 600, 1, 0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rgba> frames[2];
        for (int i = 0; i < 2; ++i) {
            gl.clear(0.4f, 0.2f, 0.1f, 0.5f);
            red->blitAlphaRectF(0, 0, 8, 8, 10, 10, false, false); // queued
            // The game's own view flattens depth.
            KGraphicGL::flushQueue();
            glScalef(1, 1, 0);
            if (c.moved)
                glTranslatef(30, 0, 0);
            if (c.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(100, 50, 300, 200);
            }
            glColor4f(1, 1, 1, c.alpha);
            KGraphicGL cover;
            if (i == 0)
                cover.drawRect(c.x1, c.y1, c.x2, c.y2, c.r, c.g, c.b, 1);
            else
                cover.drawArbitraryQuad(c.x1, c.y1, c.x1, c.y2, c.x2, c.y2, c.x2, c.y1, c.r, c.g,
                                        c.b, 1);
            GLfloat clearColour[4];
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
            EXPECT_EQ(std::vector<float>(clearColour, clearColour + 4),
                      (std::vector<float>{0.4f, 0.2f, 0.1f, 0.5f}));
            EXPECT_EQ(bool(glIsEnabled(GL_SCISSOR_TEST)), c.clipped);
            if (c.clipped) {
                GLint box[4];
                glGetIntegerv(GL_SCISSOR_BOX, box);
                EXPECT_EQ(std::vector<GLint>(box, box + 4),
                          (std::vector<GLint>{100, 50, 300, 200}));
                glDisable(GL_SCISSOR_TEST);
            }
            KGraphicGL::flushQueue();
            glLoadIdentity();
            green->blitAlphaRectF(0, 0, 8, 8, 20, 20, false, false); // over the cover
            frames[i] = gl.readAll();
        }
        EXPECT_TRUE(frames[0] == frames[1]);
        EXPECT_EQ(frames[0][size_t(20) * GLTestContext::kWidth + 20], kGreen);
    }
    glColor4f(1, 1, 1, 1);
}

// Linear filtering that samples only texel centres shows the texels themselves, so such runs
// are drawn sampling the nearest texel. Each case draws a pattern with every kind of alpha
// through a filtered picture and through a nearest one: on texel centres the frames are the
// same; off them filtering shows. Afterwards the filters, flat shading and the texture
// environment are as they were.
TEST_F(KGraphicQueue, FilteredBlitsOnTexelCentresShowTheTexels) {
    struct Case {
        const char* what;
        std::function<void(KGraphicGL&)> draw;
        bool onCentres;
    };
    const Case cases[] = {
        {"whole pixels", [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, 40, 30, 13, 7, false, false); },
         true},
        {"opaque, mirrored both ways",
         [](KGraphicGL& g) { g.blitRect(2, 3, 38, 29, 101, 50, true, true); }, true},
        {"an arbitrary quad moved by whole pixels",
         [](KGraphicGL& g) {
             g.blitArbitraryQuad(0, 0, 0, 30, 40, 30, 40, 0, 60, 70, 60, 100, 100, 100, 100, 70);
         },
         true},
        {"the view moved by whole pixels",
         [](KGraphicGL& g) {
             glTranslatef(3, -2, 0);
             g.blitAlphaRectF(0, 0, 40, 30, 13, 7, false, false);
         },
         true},
        {"partly off the screen",
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, 40, 30, -13, 590, false, false); }, true},
        {"half a pixel across",
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, 40, 30, 13.5f, 7, false, false); }, false},
        {"the view moved by half a pixel",
         [](KGraphicGL& g) {
             glTranslatef(0, 0.5f, 0);
             g.blitAlphaRectF(0, 0, 40, 30, 13, 7, false, false);
         },
         false},
        {"zoomed",
         [](KGraphicGL& g) { g.blitRectFxF(0, 0, 40, 30, 13, 7, 0, 1.5f, false, false, 0, 0); },
         false},
        {"one quad of the run off the centres",
         [](KGraphicGL& g) {
             g.blitAlphaRectF(0, 0, 40, 30, 13, 7, false, false);
             g.blitAlphaRectF(0, 0, 40, 30, 113.5f, 7, false, false);
         },
         false},
    };
    for (const bool square : {false, true}) {
        // A rectangle texture where there are any, and a power-of-two one.
        const int w = square ? 64 : 40, h = square ? 64 : 30;
        TestPicture pattern = patternPicture(w, h);
        auto filtered = GLTestContext::picture(pattern.rgba, w, h);
        auto nearest = GLTestContext::picture(pattern.rgba, w, h);
        filtered->setTextureQuality(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (square ? ", square" : ""));
            std::vector<Rgba> frames[2];
            for (int i = 0; i < 2; ++i) {
                gl.clear(0.2f, 0.3f, 0.4f, 1);
                glPushMatrix();
                c.draw(i == 0 ? *filtered : *nearest);
                KGraphicGL::flushQueue();
                glPopMatrix();
                frames[i] = gl.readAll();
            }
            EXPECT_EQ(frames[0] == frames[1], c.onCentres);
            GLint filter = 0, shading = 0, environment = 0;
            filtered->selectTexture();
            glGetTexParameteriv(filtered->getTextureTarget(), GL_TEXTURE_MIN_FILTER, &filter);
            glGetIntegerv(GL_SHADE_MODEL, &shading);
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
            EXPECT_EQ(filter, GL_LINEAR);
            EXPECT_EQ(shading, GL_FLAT);
            EXPECT_EQ(environment, GL_MODULATE);
        }
        // What makes it safe: drawn filtered as it is (an explicit batch), a picture on texel
        // centres shows its texels.
        SCOPED_TRACE(square ? "square, filtered as it is" : "filtered as it is");
        std::vector<Rgba> frames[2];
        for (int i = 0; i < 2; ++i) {
            gl.clear(0.2f, 0.3f, 0.4f, 1);
            KGraphicGL& g = i == 0 ? *filtered : *nearest;
            g.beginBatching();
            g.blitBatchedArbitraryQuad(0, 0, 0, 30, 40, 30, 40, 0, 13, 7, 13, 37, 53, 37, 53, 7);
            g.endBatching();
            frames[i] = gl.readAll();
        }
        EXPECT_TRUE(frames[0] == frames[1]);
    }
}

// The game window: its own drawing, its read-back and the end of the frame draw the queue.
class KGraphicQueueWindow : public testing::Test {
protected:
    void SetUp() override {
        window.reset(static_cast<KWindowGL*>(ZADA::createKWindow(K_RENDERER_OPENGL, false)));
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "queue"));
        window->setMaxFrameRate(0);
        window->setWorldView(0, 0, 0, 1, true);
        picture = solidPicture(8, 8, 255, 0, 0, 255);
        red = GLTestContext::picture(picture.rgba, 8, 8);
    }
    void TearDown() override {
        red.reset();
        window.reset();
    }

    std::unique_ptr<KWindowGL> window;
    TestPicture picture;
    std::unique_ptr<KGraphicGL> red;
};

TEST_F(KGraphicQueueWindow, ReadBackViewChangeAndFrameEndFlush) {
    TempDir dir;
    const std::string path = dir.file("back.png");
    red->blitAlphaRectF(0, 0, 8, 8, 0, 0, false, false);
    long before = KGraphicGL::drawCalls();
    ASSERT_TRUE(window->saveBackBuffer(path.c_str(), KPictureFile::PNG, 0, 0));
    EXPECT_EQ(KGraphicGL::drawCalls() - before, 1);
    KDecodedPicture saved;
    ASSERT_TRUE(KPictureDecoder::loadFile(path.c_str(), KColorKey{}, saved));
    EXPECT_EQ(std::vector<unsigned char>(saved.pixels.begin(), saved.pixels.begin() + 3),
              (std::vector<unsigned char>{255, 0, 0}));

    // Queued in one view, drawn in it: a view change draws the queue first.
    red->blitAlphaRectF(0, 0, 8, 8, 100, 100, false, false);
    before = KGraphicGL::drawCalls();
    window->setWorldView(50, 0, 0, 1, false);
    EXPECT_EQ(KGraphicGL::drawCalls() - before, 1);
    window->setWorldView(0, 0, 0, 1, false);
    EXPECT_EQ(OffscreenGL::readPixel(103, 103), kRed);
    EXPECT_EQ(OffscreenGL::readPixel(153, 103).r, 0);

    red->blitAlphaRectF(0, 0, 8, 8, 300, 300, false, false);
    before = KGraphicGL::drawCalls();
    window->flipBackBuffer(false, false);
    EXPECT_EQ(KGraphicGL::drawCalls() - before, 1);
    EXPECT_EQ(OffscreenGL::readPixel(303, 303, true), kRed);
}

// A picture opaque on its left half and clear on its right, drawn over an opaque background,
// moved, mirrored and filtered: the pixels are those of the quads drawn one by one.
TEST_F(KGraphicQueue, HalfOpaquePicturesOverABackgroundDrawAsOneByOne) {
    TempDir dir;
    TestPicture half = patternPicture(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            half.at(x, y)[3] = x < 40 ? 255 : 0;
    TestPicture back = patternPicture(200, 150);
    for (size_t i = 3; i < back.rgba.size(); i += 4)
        back.rgba[i] = 255;
    KGraphicGL halfPicture, backPicture;
    ASSERT_TRUE(halfPicture.loadPicture(dir.write("half.png", encodePNG(half)).c_str(), true, true,
                                        false, 0, nullptr));
    ASSERT_TRUE(backPicture.loadPicture(dir.write("back.png", encodePNG(back)).c_str(), true, true,
                                        false, 0, nullptr));
    backPicture.setTextureQuality(false);
    struct Case {
        const char* what;
        bool flipX, flipY, linear;
    };
    for (const Case& c : {Case{"moved", false, false, false}, Case{"mirrored", true, false, false},
                          Case{"upside down", false, true, false}, Case{"both", true, true, false},
                          Case{"filtered", true, false, true}}) {
        SCOPED_TRACE(c.what);
        halfPicture.setTextureQuality(c.linear);
        std::vector<Rgba> frames[2];
        for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
            gl.clear();
            backPicture.blitAlphaRectF(0, 0, 200, 150, 10, 10, false, false);
            if (oneByOne)
                KGraphicGL::flushQueue();
            halfPicture.blitAlphaRectF(0, 0, 80, 60, 50, 40, c.flipX, c.flipY);
            frames[oneByOne] = gl.readAll();
        }
        EXPECT_TRUE(frames[0] == frames[1]);
    }
}

// The game frame the frame bench records (tests/engine/data/game_frame.txt: pictures, then
// quads with their source and screen corners, colour and blend), each picture given a pattern
// of its size with every kind of alpha. Drawn through the queue and drawn a quad at a time, the
// frames are the same to the pixel.
class KGraphicQueueFrame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        std::ifstream file(std::string(VELMARRA_TEST_SOURCE_DIR) + "/engine/data/game_frame.txt");
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(bench::FrameFromText(text.str(), frame));
        ASSERT_GT(frame.quads.size(), 100u);
    }

    // Each picture from a pattern of its size made into an array.
    void fromArrays() {
        for (const bench::FramePicture& p : frame.pictures) {
            const int w = std::max(p.width, 1), h = std::max(p.height, 1);
            patterns.push_back(patternPicture(w, h));
            pictures.push_back(GLTestContext::picture(patterns.back().rgba, w, h));
            pictures.back()->setTextureQuality(p.linear);
        }
    }

    // Each picture from a file whose pattern is opaque but for a border two texels wide and a
    // grid of lines (they keep every kind of alpha), so that the frame's quads that read no
    // line nor border paint over what lies below them and go without blending.
    void fromFiles() {
        for (size_t i = 0; i < frame.pictures.size(); ++i) {
            const bench::FramePicture& p = frame.pictures[i];
            const int w = std::max(p.width, 1), h = std::max(p.height, 1);
            TestPicture pattern = patternPicture(w, h);
            for (int y = 2; y < h - 2; ++y)
                for (int x = 2; x < w - 2; ++x)
                    if (x % 61 != 0 && y % 47 != 0)
                        pattern.at(x, y)[3] = 255;
            const std::string path =
                dir.write("picture" + std::to_string(i) + ".png", encodePNG(pattern));
            pictures.push_back(std::make_unique<KGraphicGL>());
            ASSERT_TRUE(pictures.back()->loadPicture(path.c_str(), true, true, false, 0, nullptr));
            pictures.back()->setTextureQuality(p.linear);
        }
    }

    // The frame's quads, the queue drawn after each when oneByOne; the calls it took.
    long draw(bool oneByOne) {
        gl.clear(0.2f, 0.3f, 0.4f, 1);
        const long before = KGraphicGL::drawCalls();
        bench::DrawThroughPictures(frame, pictures, oneByOne);
        return KGraphicGL::drawCalls() - before;
    }

    GLTestContext gl;
    TempDir dir;
    bench::RecordedFrame frame;
    std::vector<TestPicture> patterns;
    std::vector<std::unique_ptr<KGraphicGL>> pictures;
};

// Where the context has programs, both ways draw through the blit program.
TEST_F(KGraphicQueueFrame, QueuedAndOneByOneDrawTheSamePixels) {
    fromArrays();
    const long programUses = KGLBlitProgram::uses();
    gl.clear(0.2f, 0.3f, 0.4f, 1);
    const std::vector<Rgba> blank = gl.readAll();
    const long separateCalls = draw(true);
    const std::vector<Rgba> separate = gl.readAll();
    const long queuedCalls = draw(false);
    const std::vector<Rgba> queued = gl.readAll();
    long differing = 0;
    long drawn = 0;
    for (size_t i = 0; i < queued.size(); ++i) {
        differing += !(queued[i] == separate[i]);
        drawn += !(queued[i] == blank[i]);
    }
    EXPECT_EQ(differing, 0);
    // The frame covers most of the screen, and the queue joined its quads into runs.
    EXPECT_GT(drawn, long(queued.size()) / 2);
    EXPECT_LT(queuedCalls * 2, separateCalls);
    if (KGLCaps::programs()) {
        EXPECT_GT(KGLBlitProgram::uses(), programUses);
    }
}

// The frame's people alternate between two sheets: joining the runs of each where nothing
// between touches them draws the same pixels in far fewer calls.
TEST_F(KGraphicQueueFrame, JoinedRunsDrawTheSamePixelsInFewerCalls) {
    fromArrays();
    std::vector<Rgba> frames[2];
    long calls[2] = {0, 0};
    KDrawChoices choices = GLTestContext::choices();
    for (int joins = 0; joins < 2; ++joins) {
        choices.joins = joins == 1;
        KDrawQueue::overrideChoices(choices);
        calls[joins] = draw(false);
        frames[joins] = gl.readAll();
    }
    long differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
        differing += !(frames[0][i] == frames[1][i]);
    EXPECT_EQ(differing, 0);
    EXPECT_LT(calls[1] * 4, calls[0] * 3);
}

// The blit program draws what fixed function draws, on the whole game frame: each picture
// from a file (opaque inside, so that runs go without blending too), at the game's own
// positions between pixels, filtered and nearest, white and tinted.
TEST_F(KGraphicQueueFrame, ProgramsDrawWhatFixedFunctionDraws) {
    if (!KGLCaps::programs())
        GTEST_SKIP() << "the context has no GLSL 1.30";
    fromFiles();
    std::vector<Rgba> frames[2];
    for (int program = 0; program < 2; ++program) {
        KGLCaps::overridePrograms(program == 1 ? std::nullopt : std::optional<bool>(false));
        const long uses = KGLBlitProgram::uses();
        draw(false);
        frames[program] = gl.readAll();
        EXPECT_EQ(KGLBlitProgram::uses() > uses, program == 1);
    }
    KGLCaps::overridePrograms(std::nullopt);
    long differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
        differing += !(frames[0][i] == frames[1][i]);
    EXPECT_EQ(differing, 0);
}

// With pictures opaque inside, many runs paint over what lies below them (drawn without
// blending) and the background may be copied: the queue draws the same pixels as the quads
// drawn one by one.
TEST_F(KGraphicQueueFrame, PicturesOpaqueInsideDrawTheSamePixelsQueued) {
    fromFiles();
    const long separateCalls = draw(true);
    const std::vector<Rgba> separate = gl.readAll();
    draw(false);
    const std::vector<Rgba> queued = gl.readAll();
    long differing = 0;
    for (size_t i = 0; i < queued.size(); ++i)
        differing += !(queued[i] == separate[i]);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(separateCalls, 100);
}

} // namespace
