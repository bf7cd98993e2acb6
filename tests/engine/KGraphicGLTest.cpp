#include "KGraphicGL.h"

#include "GLTestContext.h"
#include "KGLCaps.h"
#include "KLoadPool.h"
#include "KPictureDecoder.h"
#include "KTextureExtent.h"
#include "LogCapture.h"
#include "PictureFiles.h"
#include "TempDir.h"
#include "ZADA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace {

class KGraphicGLTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    std::string file(const std::string& name, const TestPicture& picture) {
        return dir.write(name, name.find(".tga") != std::string::npos
                                   ? encodeTGA(picture, false, 32, false)
                                   : encodePNG(picture));
    }

    // Draws the picture at (x, y) writing its texels unblended, alpha included.
    static void drawRaw(KGraphicGL& g, float x, float y) {
        g.setBlend(K_BLEND_ONE, K_BLEND_ZERO);
        g.blitAlphaRectF(0, 0, g.getWidth(), g.getHeight(), x, y, false, false);
    }

    // Each of two pictures drawn alone the same way on the same background: the first draws
    // something, and both the same pixels.
    void expectSameDrawing(KGraphicGL& first, KGraphicGL& second,
                           const std::function<void(KGraphicGL&)>& draw) {
        gl.clear(0.2f, 0.5f, 0.7f, 1);
        const std::vector<Rgba> background = gl.readAll();
        std::vector<Rgba> drawn[2];
        KGraphicGL* pictures[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            gl.clear(0.2f, 0.5f, 0.7f, 1);
            draw(*pictures[i]);
            drawn[i] = gl.readAll();
        }
        ASSERT_NE(drawn[0], background);
        EXPECT_EQ(drawn[0], drawn[1]);
    }

    GLTestContext gl;
    TempDir dir;
};

// The texels the texture of a picture holds (it may leave out a margin that clamping repeats).
KTexelExtent storedSize(const KGraphicGL& g) {
    GLint w = 0, h = 0;
    glBindTexture(g.getTextureTarget(), g.getTextureName());
    KGraphicGL::forgetGLState();
    glGetTexLevelParameteriv(g.getTextureTarget(), 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(g.getTextureTarget(), 0, GL_TEXTURE_HEIGHT, &h);
    return {w, h};
}

// Every texel of a picture's texture as sampled at each texel of the picture (and of a pad),
// rows from the top.
std::vector<unsigned char> textureTexels(KGraphicGL& g) {
    const size_t w = size_t(std::max(g.getTextureWidth(), g.getWidth()));
    const size_t h = size_t(std::max(g.getTextureHeight(), g.getHeight()));
    const KTexelExtent stored = storedSize(g);
    std::vector<unsigned char> held(size_t(stored.width * stored.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint format = 0;
    glGetTexLevelParameteriv(g.getTextureTarget(), 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    if (format == GL_LUMINANCE8_ALPHA8 || format == GL_LUMINANCE_ALPHA) {
        // Read back, luminance is red alone: it is sampled as red, green and blue.
        glGetTexImage(g.getTextureTarget(), 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, held.data());
        for (size_t i = held.size() / 4; i-- > 0;) {
            const unsigned char l = held[i * 2], a = held[i * 2 + 1];
            held[i * 4] = held[i * 4 + 1] = held[i * 4 + 2] = l;
            held[i * 4 + 3] = a;
        }
    } else {
        glGetTexImage(g.getTextureTarget(), 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
    }
    // Clamped to the edges of what is held, as sampling is.
    std::vector<unsigned char> texels(w * h * 4);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            std::copy_n(&held[(std::min(y, size_t(stored.height - 1)) * size_t(stored.width) +
                               std::min(x, size_t(stored.width - 1))) *
                              4],
                        4, &texels[(y * w + x) * 4]);
    return texels;
}

// The internal format OpenGL keeps a picture's (unspliced) texture in.
GLint internalFormat(const KGraphicGL& g) {
    GLint format = 0;
    glBindTexture(g.getTextureTarget(), g.getTextureName());
    KGraphicGL::forgetGLState();
    glGetTexLevelParameteriv(g.getTextureTarget(), 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

// A picture's texture holds colour and alpha, 8 bits each (in whichever byte order).
bool eightBitColour(const KGraphicGL& g) {
    glBindTexture(g.getTextureTarget(), g.getTextureName());
    KGraphicGL::forgetGLState();
    GLint format = 0;
    glGetTexLevelParameteriv(g.getTextureTarget(), 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    bool eight = format == GL_RGBA || format == GL_RGBA8;
    for (GLenum channel : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                           GL_TEXTURE_ALPHA_SIZE}) {
        GLint bits = 0;
        glGetTexLevelParameteriv(g.getTextureTarget(), 0, channel, &bits);
        eight = eight && bits == 8;
    }
    return eight;
}

// How many texture names of the context stand for a texture now.
int liveTextureNames() {
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name)
        live += glIsTexture(name) ? 1 : 0;
    return live;
}

std::vector<std::string> logLines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(TempDir::read(path));
    for (std::string l; std::getline(in, l);)
        out.push_back(l.size() > 10 ? l.substr(10) : l);
    return out;
}
} // namespace

TEST_F(KGraphicGLTest, TextureSizeFollowsRectangleSupport) {
    struct Case {
        int w, h;
        bool rectangles;
        unsigned target;
        float tw, th;
    };
    const Case cases[] = {
        {100, 60, true, GL_TEXTURE_RECTANGLE_ARB, 100, 60},
        {64, 64, true, GL_TEXTURE_2D, 64, 64},
        {3, 3, true, GL_TEXTURE_RECTANGLE_ARB, 3, 3},
        {100, 60, false, GL_TEXTURE_2D, 128, 128},
        {64, 64, false, GL_TEXTURE_2D, 64, 64},
        {3, 3, false, GL_TEXTURE_2D, 4, 4},
    };
    ASSERT_TRUE(KGLCaps::rectangleTextures()); // llvmpipe offers them
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " rectangles " << c.rectangles);
        KGLCaps::overrideRectangleTextures(c.rectangles);
        TestPicture picture = patternPicture(c.w, c.h);
        KGraphicGL g;
        ASSERT_TRUE(g.loadPicture(file("p.png", picture).c_str(), true, false, false, 0, nullptr));
        EXPECT_EQ(g.getWidth(), float(c.w));
        EXPECT_EQ(g.getHeight(), float(c.h));
        EXPECT_EQ(g.getTextureTarget(), c.target);
        EXPECT_EQ(g.getTextureWidth(), c.tw);
        EXPECT_EQ(g.getTextureHeight(), c.th);
        // Either way the picture draws texel for texel.
        gl.clear();
        drawRaw(g, 5, 7);
        std::vector<unsigned char> expected = picture.rgba;
        for (size_t i = 3; i < expected.size(); i += 4)
            expected[i] = 255;
        EXPECT_EQ(gl.region(5, 7, c.w, c.h), expected);
    }
}

TEST_F(KGraphicGLTest, WithoutRectangleTexturesAnySizeTakesNoPadWhereTheContextAllowsIt) {
    struct Case {
        int w, h;
        bool anySize;
        float tw, th;
    };
    const Case cases[] = {
        {100, 60, true, 100, 60},   {3, 3, true, 3, 3},  {64, 64, true, 64, 64},
        {100, 60, false, 128, 128}, {3, 3, false, 4, 4},
    };
    ASSERT_TRUE(KGLCaps::nonPowerOfTwo()); // llvmpipe: OpenGL 2.0 and later
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " any size " << c.anySize);
        TestPicture picture = patternPicture(c.w, c.h);
        const std::string path = file("p.png", picture);
        // The picture's own texels, from an exact rectangle texture.
        KGLCaps::overrideRectangleTextures(true);
        KGraphicGL exact;
        ASSERT_TRUE(exact.loadPicture(path.c_str(), true, true, false, 0, nullptr));
        const std::vector<unsigned char> own = textureTexels(exact);
        KGLCaps::overrideRectangleTextures(false);
        KGLCaps::overrideNonPowerOfTwo(c.anySize);
        KGraphicGL g;
        ASSERT_TRUE(g.loadPicture(path.c_str(), true, true, false, 0, nullptr));
        EXPECT_EQ(g.getTextureTarget(), unsigned(GL_TEXTURE_2D));
        EXPECT_EQ(g.getTextureWidth(), c.tw);
        EXPECT_EQ(g.getTextureHeight(), c.th);
        // The same texels either way.
        const std::vector<unsigned char> texels = textureTexels(g);
        const size_t row = size_t(c.w) * 4;
        for (int y = 0; y < c.h; y++)
            ASSERT_EQ(std::vector<unsigned char>(texels.begin() + long(y * c.tw * 4),
                                                 texels.begin() + long(y * c.tw * 4 + row)),
                      std::vector<unsigned char>(own.begin() + long(y * row),
                                                 own.begin() + long((y + 1) * row)))
                << "row " << y;
        // An array picture follows the same rule.
        KGraphicGL array;
        ASSERT_TRUE(array.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()),
                                               c.w, c.h, true, false));
        EXPECT_EQ(array.getTextureWidth(), c.tw);
    }
}

TEST_F(KGraphicGLTest, PicturesReadOrMadeAheadAreTheTexturesALoadMakesItself) {
    // Transparent pixels among opaque ones: their colours depend on the filling.
    const TestPicture picture = patternPicture(37, 21);
    const std::string path = file("sheet.png", picture);
    auto texels = [&](bool hasAlpha) {
        KGraphicGL g;
        EXPECT_TRUE(g.loadPicture(path.c_str(), true, hasAlpha, false, 0, nullptr));
        return textureTexels(g);
    };
    const std::vector<unsigned char> own = texels(true);
    const std::vector<unsigned char> opaque = texels(false);
    {
        // Read ahead, taken by the load: with alpha, or without (then read again as it is).
        KLoadPool pool(1, 1 << 20);
        KPictureDecoder::prefetch(path, 0);
        EXPECT_EQ(texels(true), own);
        KPictureDecoder::prefetch(path + "?", 0);
        KPictureDecoder::prefetch(path, 1);
        EXPECT_EQ(texels(false), opaque);
        EXPECT_EQ(pool.counts().taken, 2u);
    }
    {
        // Made ahead: the load takes the texture and reads no file.
        KLoadPool pool(1, 1 << 20);
        KPictureDecoder::prefetch(path, 0);
        KPictureDecoder::prefetch(dir.file("missing.png"), 0);
        KPictureDecoder::prefetch(file("other.png", halvesPicture(8, 8)), 0);
        LogCapture log;
        for (int i = 0; i < 2000 && pool.counts().taken < 3; i++) {
            KGraphicGL::uploadAhead(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(pool.counts().taken, 3u);
        EXPECT_TRUE(log.messages().empty()); // nothing is reported before the load
        std::filesystem::remove(path);
        KGraphicGL g;
        g.setTextureQuality(true);
        g.allowTextureWrap(true);
        ASSERT_TRUE(g.loadPicture(path.c_str(), true, true, false, 0, nullptr));
        EXPECT_EQ(g.getWidth(), 37.0f);
        EXPECT_EQ(textureTexels(g), own);
        // With the picture's own filtering and wrap.
        GLint filter = 0, wrap = 0;
        glBindTexture(g.getTextureTarget(), g.getTextureName());
        KGraphicGL::forgetGLState();
        glGetTexParameteriv(g.getTextureTarget(), GL_TEXTURE_MAG_FILTER, &filter);
        glGetTexParameteriv(g.getTextureTarget(), GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(filter, GL_LINEAR);
        EXPECT_EQ(wrap, g.getTextureTarget() == GL_TEXTURE_2D ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        // Taken once: a second load reads the file, which is gone.
        KGraphicGL again;
        EXPECT_FALSE(again.loadPicture(path.c_str(), true, true, false, 0, nullptr));
        // A file that could not be read fails its load with its one line.
        KGraphicGL missing;
        EXPECT_FALSE(
            missing.loadPicture(dir.file("missing.png").c_str(), true, true, false, 0, nullptr));
        EXPECT_EQ(log.messagesWith("missing.png").size(), 1u);
        KGraphicGL::dropUploadsAhead();
    }
}

TEST_F(KGraphicGLTest, TransparentPixelsBorrowTheColourBelowFirst) {
    // One column: opaque red, transparent, opaque blue; then a lone transparent pixel.
    TestPicture picture = solidPicture(1, 3, 255, 0, 0, 255);
    picture.at(0, 1)[0] = 10;
    picture.at(0, 1)[1] = 20;
    picture.at(0, 1)[2] = 30;
    picture.at(0, 1)[3] = 0;
    picture.at(0, 2)[0] = 0;
    picture.at(0, 2)[2] = 255;
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(file("column.png", picture).c_str(), true, true, false, 0, nullptr));
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(0, 1), (Rgba{0, 0, 255, 0}));

    // Diagonal neighbours: above left comes before below right.
    TestPicture grid = solidPicture(3, 3, 0, 0, 0, 0);
    grid.at(0, 0)[1] = 200;
    grid.at(0, 0)[3] = 255;
    grid.at(2, 2)[2] = 200;
    grid.at(2, 2)[3] = 255;
    ASSERT_TRUE(g.loadPicture(file("grid.png", grid).c_str(), true, true, false, 0, nullptr));
    gl.clear();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(1, 1), (Rgba{0, 200, 0, 0}));

    TestPicture lone = solidPicture(1, 1, 40, 50, 60, 0);
    ASSERT_TRUE(g.loadPicture(file("lone.png", lone).c_str(), true, true, false, 0, nullptr));
    gl.clear();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(0, 0), (Rgba{40, 50, 60, 0}));
}

TEST_F(KGraphicGLTest, WithoutAlphaEveryTexelIsOpaque) {
    TestPicture picture = patternPicture(5, 4);
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(file("p.tga", picture).c_str(), true, false, false, 0, nullptr));
    drawRaw(g, 0, 0);
    std::vector<unsigned char> drawn = gl.region(0, 0, 5, 4);
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], i % 4 == 3 ? 255 : picture.rgba[i]) << i;
}

TEST_F(KGraphicGLTest, ColourKeyClearsMatchingPixelsOfFilesAndArrays) {
    TestPicture picture = solidPicture(2, 1, 255, 0, 255, 255);
    picture.at(1, 0)[1] = 9;
    KGraphicGL g;
    g.setColorKey(true, 255, 0, 255);
    ASSERT_TRUE(g.loadPicture(file("key.png", picture).c_str(), true, true, false, 0, nullptr));
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(0, 0).a, 0);
    EXPECT_EQ(gl.pixel(1, 0), (Rgba{255, 9, 255, 255}));

    ASSERT_TRUE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 2, 1, true,
                                       false));
    EXPECT_EQ(picture.rgba[0] | picture.rgba[1] | picture.rgba[2] | picture.rgba[3], 0);
    EXPECT_EQ(picture.rgba[5], 9);
}

TEST_F(KGraphicGLTest, SplicingAnUnlistedSizeFailsWithOneLogLine) {
    const std::string log = dir.file("engine.log");
    StartTestLog(log, "test", "1");
    const std::string path =
        dir.write("Back.tga", encodeTGA(solidPicture(640, 480, 1, 2, 3, 255), false, 24, false));
    KGraphicGL g;
    EXPECT_FALSE(g.loadPicture(path.c_str(), true, true, true, 0, nullptr));
    EXPECT_EQ(g.getWidth(), 0);
    ZADA::closeLogFile();
    std::vector<std::string> lines = logLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "OpenGL: No splicing found for \"" + path + "\" (640x480)");
}

TEST_F(KGraphicGLTest, SplicedPicturesDrawEveryPixelOnce) {
    // Values below 128 drawn with one / one: a pixel drawn twice would show doubled.
    auto dim = [](int w, int h) {
        TestPicture p = patternPicture(w, h);
        for (size_t i = 0; i < p.rgba.size(); ++i)
            p.rgba[i] = i % 4 == 3 ? 255 : p.rgba[i] & 0x7F;
        return p;
    };
    const TestPicture small = dim(800, 600);
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(file("small.tga", small).c_str(), true, true, true, 0, nullptr));
    EXPECT_EQ(g.getWidth(), 800);
    EXPECT_EQ(g.getTextureWidth(), 512);
    g.setBlend(K_BLEND_ONE, K_BLEND_ONE);
    g.blitAlphaRectF(0, 0, 800, 600, 0, 0, false, false);
    EXPECT_EQ(gl.region(0, 0, 800, 600), small.rgba);

    // Turned both ways: screen pixel (x, y) shows source (799 - x, 599 - y).
    gl.clear();
    g.blitSplicedAlphaRectFxF(0, 0, 800, 600, 0, 0, 0, 1, 1, true, true, 0, 0);
    std::vector<unsigned char> drawn = gl.region(0, 0, 800, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            wrong += memcmp(&drawn[(size_t(y) * 800 + x) * 4],
                            &small.rgba[(size_t(599 - y) * 800 + (799 - x)) * 4], 4) != 0;
    EXPECT_EQ(wrong, 0);

    // The larger list, seen through a window of the screen's size; opaque blits too.
    const TestPicture large = dim(1024, 768);
    ASSERT_TRUE(g.loadPicture(file("large.tga", large).c_str(), true, true, true, 0, nullptr));
    gl.clear();
    g.blitRectF(224, 168, 1024, 768, 0, 0, false, false);
    drawn = gl.region(0, 0, 800, 600);
    wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            wrong += memcmp(&drawn[(size_t(y) * 800 + x) * 4],
                            &large.rgba[(size_t(y + 168) * 1024 + (x + 224)) * 4], 4) != 0;
    EXPECT_EQ(wrong, 0);
}

TEST_F(KGraphicGLTest, ArbitraryQuadOnASplicedPictureUsesThePieceThatHoldsIt) {
    TestPicture picture = solidPicture(800, 600, 0, 0, 0, 255);
    picture.at(700, 500)[0] = 255; // in the last piece, texture 1 at (289, 267)
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(file("bg.tga", picture).c_str(), true, true, true, 0, nullptr));
    g.setTextureQuality(false);
    g.blitArbitraryQuad(690, 490, 690, 510, 710, 510, 710, 490, 0, 0, 0, 20, 20, 20, 20, 0);
    EXPECT_EQ(gl.pixel(10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(9, 9), (Rgba{0, 0, 0, 255}));
}

TEST_F(KGraphicGLTest, CallerPieceListsAreCheckedAndClipped) {
    const std::string log = dir.file("engine.log");
    StartTestLog(log, "test", "1");
    // A 600 x 100 strip: the second piece is out of bounds and starts at the origin again.
    KGraphicSplice pieces[] = {
        {0, 0, 512, 100, 0, 0, 0},
        {0, 0, 600, 100, 1, 0, 450},
        {0, 0, 0, 0, 0, 0, 0},
    };
    TestPicture picture = patternPicture(600, 100);
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(file("strip.tga", picture).c_str(), true, false, true, 0, pieces));
    ZADA::closeLogFile();
    std::vector<std::string> lines = logLines(log);
    // Both checks run once per texture.
    ASSERT_EQ(lines.size(), 6u);
    for (int i : {1, 3})
        EXPECT_EQ(lines[i], "OpenGL: Dubious splicing list for 600x100 texture, WARNING.");
    for (int i : {2, 4})
        EXPECT_EQ(lines[i],
                  "OpenGL: Out of bounds on line 2 in splicing list for 600x100 texture, WARNING.");
}

TEST_F(KGraphicGLTest, StepsOneThenTwoEqualStepZero) {
    TestPicture picture = patternPicture(20, 10);
    const std::string path = file("p.png", picture);
    KGraphicGL whole;
    KGraphicGL split;
    ASSERT_TRUE(whole.loadPicture(path.c_str(), true, true, false, 0, nullptr));
    ASSERT_TRUE(split.loadPicture(path.c_str(), true, true, false, 1, nullptr));
    EXPECT_EQ(split.getWidth(), 20);
    ASSERT_TRUE(split.loadPicture(path.c_str(), true, true, false, 2, nullptr));
    drawRaw(whole, 0, 0);
    drawRaw(split, 0, 20);
    EXPECT_EQ(gl.region(0, 0, 20, 10), gl.region(0, 20, 20, 10));
    EXPECT_NE(gl.region(0, 0, 20, 10), std::vector<unsigned char>(800, 0));

    // Uploading twice, or without decoding first, fails and leaves the picture empty.
    EXPECT_FALSE(split.loadPicture(path.c_str(), true, true, false, 2, nullptr));
    EXPECT_EQ(split.getWidth(), 0);
    KGraphicGL idle;
    EXPECT_TRUE(idle.loadPicture("no such file", true, true, false, 3, nullptr));
    EXPECT_EQ(idle.getWidth(), 0);
}

TEST_F(KGraphicGLTest, APngLoadedInBandsOfRowsHasTheTexelsOfTheWholeDecode) {
    // Taller than two bands; rows 31 and 64 transparent, so that their pixels take colours
    // from the rows across a band's edge (below, then above).
    TestPicture picture = patternPicture(9, 70);
    for (int x = 0; x < 9; ++x) {
        picture.at(x, 31)[3] = 0;
        picture.at(x, 63)[3] = 255;
        picture.at(x, 64)[3] = 0;
        picture.at(x, 65)[3] = 0;
    }
    const std::string path = file("tall.png", picture);
    for (bool hasAlpha : {true, false}) {
        SCOPED_TRACE(hasAlpha);
        const long bandLoads = KGraphicGL::bandLoads();
        KGraphicGL bands;
        ASSERT_TRUE(bands.loadPicture(path.c_str(), true, hasAlpha, false, 0, nullptr));
        EXPECT_EQ(KGraphicGL::bandLoads(), bandLoads + 1);
        KGraphicGL whole; // steps 1 and 2 decode the picture whole
        ASSERT_TRUE(whole.loadPicture(path.c_str(), true, hasAlpha, false, 1, nullptr));
        ASSERT_TRUE(whole.loadPicture(path.c_str(), true, hasAlpha, false, 2, nullptr));
        EXPECT_EQ(KGraphicGL::bandLoads(), bandLoads + 1);
        EXPECT_EQ(bands.getWidth(), 9);
        EXPECT_EQ(bands.getHeight(), 70);
        EXPECT_EQ(internalFormat(bands), internalFormat(whole));
        EXPECT_EQ(textureTexels(bands), textureTexels(whole));
    }
    // The first transparent row took the colours of the row below it.
    KGraphicGL g;
    ASSERT_TRUE(g.loadPicture(path.c_str(), true, true, false, 0, nullptr));
    const std::vector<unsigned char> texels = textureTexels(g);
    EXPECT_EQ(texels[size_t(31 * 9 + 2) * 4], picture.at(2, 32)[0]);

    // A file damaged inside its compressed rows fails as the whole decode fails it: one line,
    // an empty picture.
    std::string broken = encodePNG(picture);
    const size_t idat = broken.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    broken[idat + 4] = '\xff';
    broken[idat + 5] = '\xff';
    LogCapture log;
    EXPECT_FALSE(
        g.loadPicture(dir.write("broken.png", broken).c_str(), true, true, false, 0, nullptr));
    EXPECT_EQ(g.getWidth(), 0);
    EXPECT_EQ(log.messagesWith("broken.png").size(), 1u);
}

TEST_F(KGraphicGLTest, FailedLoadsLeaveThePictureEmpty) {
    KGraphicGL g;
    ASSERT_TRUE(
        g.loadPicture(file("p.png", patternPicture(4, 4)).c_str(), true, true, false, 0, nullptr));
    std::string cut = encodePNG(patternPicture(8, 8));
    const std::string broken = dir.write("broken.png", cut.substr(0, cut.size() / 2));
    EXPECT_FALSE(g.loadPicture(broken.c_str(), true, true, false, 0, nullptr));
    EXPECT_EQ(g.getWidth(), 0);
    EXPECT_FALSE(g.loadPicture(dir.file("missing.png").c_str(), true, true, false, 0, nullptr));
    uint32_t pixel = 0xFFFFFFFF;
    EXPECT_FALSE(g.makePictureFromArray(nullptr, 1, 1, true, false));
    EXPECT_FALSE(g.makePictureFromArray(&pixel, 0, 1, true, false));
    EXPECT_FALSE(g.makePictureFromArray(&pixel, 1, -1, true, false));
}

TEST_F(KGraphicGLTest, ArrayPicturesWithoutRectangleTexturesSitInAPowerOfTwoTexture) {
    KGLCaps::overrideRectangleTextures(false);
    TestPicture picture = patternPicture(6, 3);
    KGraphicGL g;
    ASSERT_TRUE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 6, 3, true,
                                       false));
    EXPECT_EQ(g.getTextureTarget(), unsigned(GL_TEXTURE_2D));
    EXPECT_EQ(g.getTextureWidth(), 8);
    g.setTextureQuality(false);
    drawRaw(g, 1, 1);
    EXPECT_EQ(gl.region(1, 1, 6, 3), picture.rgba);
}

TEST_F(KGraphicGLTest, APowerOfTwoTextureHoldsThePictureInItsCornerAndZeroesInItsPad) {
    // Transparent pixels along the right and bottom edges must borrow from the picture only.
    struct Case {
        int w, h;
        bool hasAlpha;
        int side; // of the power-of-two texture
    };
    const Case cases[] = {
        {100, 60, true, 128}, {100, 60, false, 128}, {3, 5, true, 8},
        {5, 3, false, 8},     {1, 1, true, 4},       {64, 64, true, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " alpha " << c.hasAlpha);
        const std::string path = file("p.png", patternPicture(c.w, c.h));
        // The picture's own texels, from an exact rectangle texture.
        KGLCaps::overrideRectangleTextures(true);
        KGraphicGL exact;
        ASSERT_TRUE(exact.loadPicture(path.c_str(), true, c.hasAlpha, false, 0, nullptr));
        const std::vector<unsigned char> own = textureTexels(exact);
        ASSERT_EQ(own.size(), size_t(c.w * c.h) * 4);

        KGLCaps::overrideRectangleTextures(false);
        KGraphicGL padded;
        ASSERT_TRUE(padded.loadPicture(path.c_str(), true, c.hasAlpha, false, 0, nullptr));
        ASSERT_EQ(padded.getTextureWidth(), float(c.side));
        ASSERT_EQ(padded.getTextureHeight(), float(c.side));
        const std::vector<unsigned char> texels = textureTexels(padded);
        ASSERT_EQ(texels.size(), size_t(c.side * c.side) * 4);
        // Zero in the pad: black, and transparent where the texture keeps alpha.
        const unsigned char padAlpha = c.hasAlpha ? 0 : 255;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x)
                for (int k = 0; k < 4; ++k) {
                    const unsigned char got = texels[(size_t(y) * c.side + x) * 4 + k];
                    const unsigned char want = x < c.w && y < c.h
                                                   ? own[(size_t(y) * c.w + x) * 4 + k]
                                                   : (k == 3 ? padAlpha : 0);
                    ASSERT_EQ(got, want) << "texel " << x << ", " << y << " byte " << k;
                }
    }
}

TEST_F(KGraphicGLTest, FreeAllEmptiesEveryPicture) {
    TestPicture picture = patternPicture(4, 4);
    KGraphicGL a;
    KGraphicGL b;
    ASSERT_TRUE(a.loadPicture(file("a.png", picture).c_str(), true, true, false, 0, nullptr));
    ASSERT_TRUE(b.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 4, 4, true,
                                       false));
    KGraphicGL::freeAll();
    EXPECT_EQ(a.getWidth(), 0);
    EXPECT_EQ(b.getWidth(), 0);
    // Still usable afterwards.
    EXPECT_TRUE(a.loadPicture(file("a.png", picture).c_str(), true, true, false, 0, nullptr));
}

TEST(KGraphicGLContext, PicturesOutliveTheirContext) {
    auto gl = std::make_unique<GLTestContext>();
    ASSERT_TRUE(gl->ok());
    TestPicture picture = patternPicture(4, 4);
    KGraphicGL g;
    ASSERT_TRUE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 4, 4, true,
                                       false));
    gl.reset();
    g.freePicture();
    EXPECT_EQ(g.getWidth(), 0);
    // Without a context nothing can be uploaded.
    EXPECT_FALSE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 4, 4,
                                        true, false));
}

TEST_F(KGraphicGLTest, MaskGreenGivesAlphaAndDecidesWhichPixelsBorrowColour) {
    // Three opaque pixels; the mask makes the middle one transparent, so it takes the colour
    // of its left neighbour (the only one there is on a single row).
    TestPicture picture = solidPicture(3, 1, 10, 20, 30, 255);
    picture.at(1, 0)[0] = 200;
    TestPicture mask = solidPicture(3, 1, 0, 255, 0, 255);
    mask.at(1, 0)[1] = 0;
    mask.at(2, 0)[1] = 128;
    const std::string path = file("p.png", picture);
    KGraphicGL g;
    ASSERT_TRUE(g.loadPictureWithMask(path.c_str(), file("m.png", mask).c_str(), true, true, false,
                                      0, nullptr));
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(gl.pixel(1, 0), (Rgba{10, 20, 30, 0}));
    EXPECT_EQ(gl.pixel(2, 0), (Rgba{10, 20, 30, 128}));

    // Decoded and uploaded in two steps alike.
    ASSERT_TRUE(g.loadPictureWithMask(path.c_str(), dir.file("m.png").c_str(), true, true, false, 1,
                                      nullptr));
    ASSERT_TRUE(g.loadPictureWithMask(nullptr, nullptr, true, true, false, 2, nullptr));
    gl.clear();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(2, 0), (Rgba{10, 20, 30, 128}));

    // A mask of another size, or none, is refused and leaves the picture empty.
    for (const std::string& other :
         {file("big.png", solidPicture(3, 2, 0, 255, 0, 255)), dir.file("missing.png")}) {
        EXPECT_FALSE(
            g.loadPictureWithMask(path.c_str(), other.c_str(), true, true, false, 0, nullptr));
        EXPECT_EQ(g.getWidth(), 0);
    }
}

TEST_F(KGraphicGLTest, MaskedSplicingWithoutAListFailsQuietly) {
    const std::string log = dir.file("engine.log");
    StartTestLog(log, "test", "1");
    const TestPicture picture = solidPicture(640, 480, 1, 2, 3, 255);
    const std::string path = dir.write("odd.tga", encodeTGA(picture, false, 24, false));
    KGraphicGL g;
    EXPECT_FALSE(g.loadPictureWithMask(path.c_str(), path.c_str(), true, true, true, 0, nullptr));
    // The built-in list serves a masked picture of its size.
    const std::string back = file("back.tga", solidPicture(800, 600, 1, 2, 3, 255));
    EXPECT_TRUE(g.loadPictureWithMask(back.c_str(), back.c_str(), true, true, true, 0, nullptr));
    ZADA::closeLogFile();
    EXPECT_EQ(logLines(log).size(), 2u);
}

TEST_F(KGraphicGLTest, PollArrayUploadsTheCallersArrayAgain) {
    TestPicture picture = solidPicture(2, 2, 255, 0, 0, 255);
    KGraphicGL g;
    ASSERT_TRUE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 2, 2, true,
                                       false));
    g.setTextureQuality(false);
    picture.at(1, 1)[2] = 255;
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(1, 1), (Rgba{255, 0, 0, 255}));
    g.pollArray();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(1, 1), (Rgba{255, 0, 255, 255}));

    // A file picture loaded since has no array to poll.
    ASSERT_TRUE(g.loadPicture(file("blue.png", solidPicture(2, 2, 0, 0, 255, 255)).c_str(), true,
                              true, false, 0, nullptr));
    g.pollArray();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(0, 0), (Rgba{0, 0, 255, 255}));
}

TEST_F(KGraphicGLTest, AForgottenArrayIsNeverReadAgain) {
    // The caller lets go of its array and frees it: polling reads nothing (an address
    // sanitizer would report the read) and leaves the texture as it was made.
    auto pixels = std::make_unique<TestPicture>(solidPicture(2, 2, 255, 0, 0, 255));
    KGraphicGL g;
    ASSERT_TRUE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(pixels->rgba.data()), 2, 2, true,
                                       false));
    g.setTextureQuality(false);
    g.forgetArray();
    pixels->at(1, 1)[2] = 255;
    pixels.reset();
    g.pollArray();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(1, 1), (Rgba{255, 0, 0, 255}));

    // A picture made from an array again polls that one.
    TestPicture again = solidPicture(2, 2, 0, 0, 255, 255);
    ASSERT_TRUE(
        g.makePictureFromArray(reinterpret_cast<uint32_t*>(again.rgba.data()), 2, 2, true, false));
    g.setTextureQuality(false);
    again.at(0, 1)[1] = 255;
    g.pollArray();
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(0, 1), (Rgba{0, 255, 255, 255}));
}

TEST_F(KGraphicGLTest, GreyArraysAreHeldAsLuminanceAndAlphaAndDrawAsTheirColours) {
    // An atlas-like picture: white shapes whose alpha ramps, grey steps, transparent black. Its
    // twin differs by one coloured texel in a corner that no draw below samples, so it is held
    // in full colour: both draw the same pixels, filtered, blended, tinted, turned and zoomed.
    TestPicture grey = solidPicture(64, 64, 0, 0, 0, 0);
    for (int y = 4; y < 40; ++y)
        for (int x = 4; x < 40; ++x) {
            const unsigned char level = (x + y) % 3 == 0 ? 255 : (unsigned char)(x * 6);
            std::copy_n(
                std::array<unsigned char, 4>{level, level, level, (unsigned char)(y * 6 + x)}
                    .data(),
                4, grey.at(x, y));
        }
    TestPicture colour = grey;
    std::copy_n("\x10\x80\xf0\xff", 4, colour.at(63, 63));
    const size_t before = KGraphicGL::textureBytes();
    KGraphicGL held;
    ASSERT_TRUE(held.makePictureFromArray(reinterpret_cast<uint32_t*>(grey.rgba.data()), 64, 64,
                                          true, false));
    EXPECT_EQ(internalFormat(held), GL_LUMINANCE8_ALPHA8);
    EXPECT_EQ(KGraphicGL::textureBytes() - before, size_t(64 * 64 * 2));
    KGraphicGL full;
    ASSERT_TRUE(full.makePictureFromArray(reinterpret_cast<uint32_t*>(colour.rgba.data()), 64, 64,
                                          true, false));
    EXPECT_TRUE(eightBitColour(full));

    struct Case {
        float x, y, angle, zoom, alpha;
    };
    const Case cases[] = {{10, 12, 0, 1, 1},
                          {20.4f, 31.7f, 0, 1.37f, 0.8f},
                          {50.25f, 40.5f, 33, 0.71f, 1},
                          {70, 60, -90, 2.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " angle " << c.angle);
        expectSameDrawing(held, full, [&](KGraphicGL& g) {
            g.setBlitColor(1, 0.6f, 0.3f, 1);
            g.blitAlphaRectFxF(0, 0, 48, 48, c.x, c.y, c.angle, c.zoom, c.alpha, false, false, 0,
                               0);
        });
    }
}

TEST_F(KGraphicGLTest, AGreyArrayPolledWithColourTakesItsColour) {
    TestPicture picture = solidPicture(4, 4, 200, 200, 200, 255);
    KGraphicGL g;
    ASSERT_TRUE(g.makePictureFromArray(reinterpret_cast<uint32_t*>(picture.rgba.data()), 4, 4, true,
                                       false));
    g.setTextureQuality(false);
    g.allowTextureWrap(true);
    ASSERT_EQ(internalFormat(g), GL_LUMINANCE8_ALPHA8);
    std::copy_n("\x0a\x14\x1e\xff", 4, picture.at(2, 1));
    g.pollArray();
    EXPECT_TRUE(eightBitColour(g));
    drawRaw(g, 0, 0);
    EXPECT_EQ(gl.pixel(2, 1), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(gl.pixel(1, 1), (Rgba{200, 200, 200, 255}));
    // Made again, it kept its filtering and wrap.
    GLint filter = 0, wrap = 0;
    glGetTexParameteriv(g.getTextureTarget(), GL_TEXTURE_MAG_FILTER, &filter);
    glGetTexParameteriv(g.getTextureTarget(), GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(filter, GL_NEAREST);
    EXPECT_EQ(wrap, g.getTextureTarget() == GL_TEXTURE_2D ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

TEST_F(KGraphicGLTest, ATextureLeavesOutTheMarginItsClampedEdgesRepeatWithTheSamePixels) {
    // A sheet with its frames top left: to their right each row ends in a transparent run of a
    // colour of its own, below them each column does. Its texture stops one texel into those
    // runs. Its twin differs in the far corner texel alone, which no draw below samples, so it
    // is held whole: both draw the same pixels, nearest and filtered, unblended, blended,
    // added, turned, zoomed, flipped, and from source rectangles reaching into the margin.
    constexpr int kWidth = 48, kHeight = 40, kFramesRight = 19, kFramesBelow = 15;
    TestPicture sheet = solidPicture(kWidth, kHeight, 0, 0, 0, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::array<unsigned char, 4> texel;
            if (x < kFramesRight && y < kFramesBelow)
                texel = {(unsigned char)(x * 13), (unsigned char)(y * 17),
                         (unsigned char)(x * y % 256), (unsigned char)((x + y) % 3 * 120)};
            else if (y <= kFramesBelow && x > kFramesRight)
                texel = {(unsigned char)(40 + y * 11), 200, (unsigned char)(y * 7), 0};
            else
                texel = {90, (unsigned char)(std::min(x, kFramesRight + 1) * 9), 30, 0};
            std::copy_n(texel.data(), 4, sheet.at(x, y));
        }
    TestPicture twin = sheet;
    std::copy_n("\xff\x00\xff\xff", 4, twin.at(kWidth - 1, kHeight - 1));
    const std::string sheetFile = file("sheet.tga", sheet), twinFile = file("twin.tga", twin);

    const size_t before = KGraphicGL::textureBytes();
    KGraphicGL cut, whole;
    ASSERT_TRUE(cut.loadPicture(sheetFile.c_str(), true, true, false, 0, nullptr));
    ASSERT_EQ(cut.getTextureTarget(), unsigned(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(storedSize(cut), (KTexelExtent{kFramesRight + 2, kFramesBelow + 2}));
    EXPECT_EQ(KGraphicGL::textureBytes() - before,
              size_t((kFramesRight + 2) * (kFramesBelow + 2) * 4));
    EXPECT_EQ(cut.getWidth(), kWidth);
    EXPECT_EQ(cut.getTextureWidth(), kWidth);
    ASSERT_TRUE(whole.loadPicture(twinFile.c_str(), true, true, false, 0, nullptr));
    EXPECT_EQ(storedSize(whole), (KTexelExtent{kWidth, kHeight}));

    struct Case {
        float sx1, sy1, sx2, sy2, x, y, angle, zoom;
        bool flip, linear, blend;
        eKBlend source, destination;
    };
    const Case cases[] = {
        {0, 0, 19, 15, 10, 12, 0, 1, false, false, false, K_BLEND_ONE, K_BLEND_ZERO},
        {0, 0, 40, 34, 10, 12, 0, 1, false, false, false, K_BLEND_ONE, K_BLEND_ZERO},
        {4, 2, 38, 33, 20.4f, 31.7f, 0, 1.37f, true, true, false, K_BLEND_ONE, K_BLEND_ZERO},
        {0, 0, 36, 30, 60.25f, 50.5f, 33, 0.71f, false, true, true, K_BLEND_SRC_ALPHA,
         K_BLEND_ONE_MINUS_SRC_ALPHA},
        {10, 8, 30, 28, 70, 60, -90, 2.5f, true, false, true, K_BLEND_ONE, K_BLEND_ONE},
        {12, 10, 26, 22, 40.5f, 45.5f, 147, 3.2f, false, true, true, K_BLEND_SRC_ALPHA,
         K_BLEND_ONE},
    };
    for (const bool programs : {true, false})
        for (const Case& c : cases) {
            KGLCaps::overridePrograms(programs);
            SCOPED_TRACE(programs ? "blit program" : "fixed function");
            SCOPED_TRACE(testing::Message() << c.sx2 << " x " << c.sy2 << " at " << c.x << ", "
                                            << c.y << " angle " << c.angle << " zoom " << c.zoom);
            expectSameDrawing(cut, whole, [&](KGraphicGL& g) {
                g.setTextureQuality(c.linear);
                g.setBlend(c.source, c.destination);
                if (c.blend)
                    g.blitAlphaRectFxF(c.sx1, c.sy1, c.sx2, c.sy2, c.x, c.y, c.angle, c.zoom, 1,
                                       c.flip, false, 0, 0);
                else
                    g.blitRectFxF(c.sx1, c.sy1, c.sx2, c.sy2, c.x, c.y, c.angle, c.zoom, c.flip,
                                  false, 0, 0);
            });
        }
}

// An atlas-like array: white glyphs whose alpha ramps in the top-left width x height corner
// of a transparent black picture.
TestPicture atlasPicture(int side, int width, int height) {
    TestPicture atlas = solidPicture(side, side, 0, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::copy_n(
                std::array<unsigned char, 4>{255, 255, 255, (unsigned char)(x * 11 + y * 7)}.data(),
                4, atlas.at(x, y));
    return atlas;
}

uint32_t* arrayOf(TestPicture& picture) {
    return reinterpret_cast<uint32_t*>(picture.rgba.data());
}

TEST_F(KGraphicGLTest, AnArrayTextureHoldsWhatItsClampedEdgesRepeatOnASizeItsCoordinatesKeep) {
    // A rectangle texture stops one texel into the runs its rows and columns end in; a square
    // power-of-two one (coordinates are fractions of its size) halves while that still holds
    // them, unless it repeats.
    struct Case {
        const char* name;
        int width, height;
        bool wrapFirst;
        unsigned target;
        KTexelExtent stored;
    };
    const Case cases[] = {
        {"square", 64, 64, false, GL_TEXTURE_2D, {32, 16}},
        {"square and repeating", 64, 64, true, GL_TEXTURE_2D, {64, 64}},
        {"rectangle", 48, 40, false, GL_TEXTURE_RECTANGLE_ARB, {21, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPicture atlas = atlasPicture(c.width, 20, 12);
        atlas.height = c.height;
        atlas.rgba.resize(size_t(c.width * c.height) * 4);
        KGraphicGL g;
        g.allowTextureWrap(c.wrapFirst);
        const size_t before = KGraphicGL::textureBytes();
        ASSERT_TRUE(g.makePictureFromArray(arrayOf(atlas), c.width, c.height, true, false));
        EXPECT_EQ(g.getTextureTarget(), c.target);
        EXPECT_EQ(storedSize(g), c.stored);
        EXPECT_EQ(KGraphicGL::textureBytes() - before,
                  size_t(c.stored.width * c.stored.height * 2));
        EXPECT_EQ(g.getWidth(), c.width);
        EXPECT_EQ(textureTexels(g), atlas.rgba);
    }
}

TEST_F(KGraphicGLTest, AHalvedSquareTextureDrawsThePixelsOfTheWholeOne) {
    // Its twin differs in the far corner texel alone, which no draw below samples, so it is
    // held whole: both draw the same pixels, filtered and not, tinted, turned, zoomed, from
    // source rectangles reaching into the margin.
    TestPicture atlas = atlasPicture(64, 20, 12);
    TestPicture twin = atlas;
    std::copy_n("\xc8\xc8\xc8\xff", 4, twin.at(63, 63));
    KGraphicGL cut, whole;
    ASSERT_TRUE(cut.makePictureFromArray(arrayOf(atlas), 64, 64, true, false));
    ASSERT_TRUE(whole.makePictureFromArray(arrayOf(twin), 64, 64, true, false));
    ASSERT_EQ(storedSize(cut), (KTexelExtent{32, 16}));
    ASSERT_EQ(storedSize(whole), (KTexelExtent{64, 64}));
    struct Case {
        float sx2, sy2, x, y, angle, zoom, alpha;
        bool linear;
    };
    const Case cases[] = {{21, 13, 10, 12, 0, 1, 1, true},
                          {48, 40, 20.4f, 31.7f, 0, 1.37f, 0.8f, true},
                          {40, 30, 50.25f, 40.5f, 33, 0.71f, 1, false},
                          {30, 20, 70, 60, -90, 2.5f, 0.5f, true}};
    for (const bool programs : {true, false})
        for (const Case& c : cases) {
            KGLCaps::overridePrograms(programs);
            SCOPED_TRACE(programs ? "blit program" : "fixed function");
            SCOPED_TRACE(testing::Message() << c.sx2 << " x " << c.sy2 << " angle " << c.angle);
            expectSameDrawing(cut, whole, [&](KGraphicGL& g) {
                g.setTextureQuality(c.linear);
                g.setBlitColor(1, 0.6f, 0.3f, 1);
                g.blitAlphaRectFxF(0, 0, c.sx2, c.sy2, c.x, c.y, c.angle, c.zoom, c.alpha, false,
                                   false, 0, 0);
            });
        }
}

TEST_F(KGraphicGLTest, AHalvedTextureIsMadeWholeToRepeatAndAgainWhenItsArrayIsPolled) {
    TestPicture atlas = atlasPicture(64, 20, 12);
    const std::vector<unsigned char> made = atlas.rgba;
    KGraphicGL g;
    ASSERT_TRUE(g.makePictureFromArray(arrayOf(atlas), 64, 64, true, false));
    ASSERT_EQ(storedSize(g), (KTexelExtent{32, 16}));
    // A texel in the margin changes: polled, the texture holds it.
    std::copy_n("\x50\x50\x50\xff", 4, atlas.at(40, 30));
    g.pollArray();
    EXPECT_EQ(storedSize(g), (KTexelExtent{64, 32}));
    EXPECT_EQ(g.getTextureWidth(), 64);
    EXPECT_EQ(textureTexels(g), atlas.rgba);
    EXPECT_EQ(internalFormat(g), GL_LUMINANCE8_ALPHA8);
    // Repeating, it holds the whole picture with the filters it had.
    g.setTextureQuality(false);
    g.allowTextureWrap(true);
    EXPECT_EQ(storedSize(g), (KTexelExtent{64, 64}));
    EXPECT_EQ(textureTexels(g), atlas.rgba);
    EXPECT_EQ(internalFormat(g), GL_LUMINANCE8_ALPHA8);
    GLint filter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(filter, GL_NEAREST);
    EXPECT_EQ(wrap, GL_REPEAT);
    // Made again from the first array while repeating, it stays whole.
    atlas.rgba = made;
    g.pollArray();
    EXPECT_EQ(storedSize(g), (KTexelExtent{64, 64}));
    EXPECT_EQ(textureTexels(g), made);
}

TEST_F(KGraphicGLTest, ATextureGoesWithItsPicture) {
    // Each kind of picture: its textures exist while it holds them, and none is left once it is
    // freed, loaded again or deleted.
    const TestPicture picture = patternPicture(6, 5);
    const std::string small = file("small.png", picture);
    const std::string back = file("back.tga", solidPicture(800, 600, 1, 2, 3, 255));
    TestPicture pixels = picture;
    struct Case {
        const char* name;
        std::function<bool(KGraphicGL&)> make;
        int textures;
    };
    const Case cases[] = {
        {"file",
         [&](KGraphicGL& g) { return g.loadPicture(small.c_str(), true, true, false, 0, nullptr); },
         1},
        {"spliced",
         [&](KGraphicGL& g) { return g.loadPicture(back.c_str(), true, true, true, 0, nullptr); },
         2},
        {"array",
         [&](KGraphicGL& g) {
             return g.makePictureFromArray(reinterpret_cast<uint32_t*>(pixels.rgba.data()), 6, 5,
                                           true, false);
         },
         1},
        {"grab", [](KGraphicGL& g) { return g.grabBackBuffer(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = liveTextureNames();
        auto g = std::make_unique<KGraphicGL>();
        ASSERT_TRUE(c.make(*g));
        EXPECT_EQ(liveTextureNames(), before + c.textures);
        ASSERT_TRUE(c.make(*g));
        EXPECT_EQ(liveTextureNames(), before + c.textures);
        g->freePicture();
        EXPECT_EQ(liveTextureNames(), before);
        ASSERT_TRUE(c.make(*g));
        g.reset();
        EXPECT_EQ(liveTextureNames(), before);
    }
}

TEST_F(KGraphicGLTest, SelectTextureBindsOnThePicturesTargetAndTheNextBlitRebinds) {
    TestPicture red = solidPicture(3, 2, 255, 0, 0, 255);
    TestPicture green = solidPicture(5, 2, 0, 255, 0, 255);
    auto a = GLTestContext::picture(red.rgba, 3, 2);
    auto b = GLTestContext::picture(green.rgba, 5, 2);
    ASSERT_EQ(b->getTextureTarget(), unsigned(GL_TEXTURE_RECTANGLE_ARB));
    drawRaw(*a, 0, 0);

    // Drawing of one's own with the selected texture (rectangle coordinates are texels).
    b->selectTexture();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(10, 600);
    glTexCoord2f(0, 2);
    glVertex2f(10, 598);
    glTexCoord2f(5, 2);
    glVertex2f(15, 598);
    glTexCoord2f(5, 0);
    glVertex2f(15, 600);
    glEnd();
    EXPECT_EQ(gl.pixel(12, 1), (Rgba{0, 255, 0, 255}));

    // The picture drawn before draws with its own texture again.
    drawRaw(*a, 20, 0);
    EXPECT_EQ(gl.pixel(21, 1), (Rgba{255, 0, 0, 255}));
}
