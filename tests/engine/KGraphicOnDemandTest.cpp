// Pictures whose texture is made when they are first drawn (KGraphic::setTextureOnDemand).
#include "KGraphicGL.h"

#include "GLTestContext.h"
#include "KLoadPool.h"
#include "KPictureDecoder.h"
#include "LogCapture.h"
#include "PictureFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

constexpr unsigned kNoTexture = 0xFFFFFFFFu;

class KGraphicOnDemandTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    // The pixels of a fresh background with draw done on it.
    std::vector<Rgba> drawing(const std::function<void()>& draw) {
        gl.clear(0.2f, 0.5f, 0.7f, 1);
        draw();
        return gl.readAll();
    }

    GLTestContext gl;
    TempDir dir;
};

// Drawn plainly, turned and zoomed with a fade, and stretched: what a sheet's sprites do.
void drawThreeWays(KGraphicGL& g) {
    const float w = g.getWidth(), h = g.getHeight();
    g.blitAlphaRectF(0, 0, w, h, 3, 2, false, false);
    g.blitAlphaRectFxF(1, 1, w - 1, h, 60, 40, 30, 1.5f, 0.75f, true, false, 0, 0);
    g.stretchAlphaRect(0, 0, w, h, 5, 70, 5 + w * 2, 70 + h, 1, 0, false, true);
}

} // namespace

TEST_F(KGraphicOnDemandTest, APictureDrawsWhatALoadedOneDrawsAndMakesItsTextureOnlyThen) {
    struct Case {
        const char* name;
        std::string bytes;
        bool hasAlpha;
        bool linear;
    };
    const Case cases[] = {
        // Transparent pixels among opaque ones: their colours come from the filling.
        {"pattern.png", encodePNG(patternPicture(37, 21)), true, false},
        {"opaque.png", encodePNG(patternPicture(37, 21)), false, true},
        // Its right half repeats its edge: the texture leaves it out.
        {"halves.jpg", encodeJPEG(halvesPicture(40, 16)), true, true},
        {"pattern.tga", encodeTGA(patternPicture(19, 33), true, 32, false), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        KGraphicGL loaded;
        loaded.setTextureQuality(c.linear);
        ASSERT_TRUE(loaded.loadPicture(path.c_str(), true, c.hasAlpha, false, 0, nullptr));
        const size_t loadedBytes = KGraphicGL::textureBytes();

        KGraphicGL lazy;
        lazy.setTextureQuality(c.linear);
        lazy.setTextureOnDemand(true);
        ASSERT_TRUE(lazy.loadPicture(path.c_str(), true, c.hasAlpha, false, 0, nullptr));
        EXPECT_EQ(lazy.getWidth(), loaded.getWidth());
        EXPECT_EQ(lazy.getHeight(), loaded.getHeight());
        EXPECT_EQ(lazy.getTextureName(), kNoTexture);
        EXPECT_EQ(KGraphicGL::textureBytes(), loadedBytes);
        // The file is not read again: its bytes were kept.
        std::filesystem::remove(path);

        const std::vector<Rgba> expected = drawing([&] { drawThreeWays(loaded); });
        EXPECT_EQ(drawing([&] { drawThreeWays(lazy); }), expected);
        EXPECT_NE(lazy.getTextureName(), kNoTexture);
        EXPECT_EQ(KGraphicGL::textureBytes(), loadedBytes * 2);

        // Let go, and made again by the next draw.
        lazy.releaseTexture();
        EXPECT_EQ(lazy.getTextureName(), kNoTexture);
        EXPECT_EQ(KGraphicGL::textureBytes(), loadedBytes);
        EXPECT_EQ(drawing([&] { drawThreeWays(lazy); }), expected);
        // A picture loaded as usual keeps its texture.
        loaded.releaseTexture();
        EXPECT_EQ(KGraphicGL::textureBytes(), loadedBytes * 2);
    }
}

TEST_F(KGraphicOnDemandTest, LoadsItCannotTakeMakeTheirTextureAtOnce) {
    const std::string path = dir.write("sheet.png", encodePNG(patternPicture(24, 24)));
    KGraphicGL keyed;
    keyed.setTextureOnDemand(true);
    keyed.setColorKey(true, 0, 0, 0);
    ASSERT_TRUE(keyed.loadPicture(path.c_str(), true, true, false, 0, nullptr));
    EXPECT_NE(keyed.getTextureName(), kNoTexture);
    KGraphicGL stepped;
    stepped.setTextureOnDemand(true);
    ASSERT_TRUE(stepped.loadPicture(path.c_str(), true, true, false, 1, nullptr));
    ASSERT_TRUE(stepped.loadPicture(path.c_str(), true, true, false, 2, nullptr));
    EXPECT_NE(stepped.getTextureName(), kNoTexture);
}

TEST_F(KGraphicOnDemandTest, ABadFileIsRefusedAtTheLoadWithTheLineAnyLoadGives) {
    const std::string png = encodePNG(patternPicture(30, 30));
    struct Case {
        const char* name;
        const char* bytes; // null: no file
        size_t size;
    };
    const Case cases[] = {
        {"missing.png", nullptr, 0},
        {"cut.png", png.data(), png.size() - 20},
        {"text.png", "no picture in here", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.bytes ? dir.write(c.name, std::string(c.bytes, c.size)) : dir.file(c.name);
        std::vector<std::string> lines[2];
        for (bool onDemand : {false, true}) {
            LogCapture log;
            KGraphicGL g;
            g.setTextureOnDemand(onDemand);
            EXPECT_FALSE(g.loadPicture(path.c_str(), true, true, false, 0, nullptr));
            EXPECT_EQ(g.getWidth(), 0);
            lines[onDemand] = log.messagesWith(c.name);
        }
        EXPECT_EQ(lines[1].size(), 1u);
        EXPECT_EQ(lines[1], lines[0]);
    }
}

TEST_F(KGraphicOnDemandTest, ReadAheadForALoadOnDemandIsKeptAsItsLoadKeepsIt) {
    const std::string bytes = encodePNG(patternPicture(37, 21));
    const std::string copy = dir.write("copy.png", bytes);
    const std::string other = dir.write("other.png", encodePNG(halvesPicture(16, 16)));
    KGraphicGL loaded;
    ASSERT_TRUE(loaded.loadPicture(copy.c_str(), true, true, false, 0, nullptr));
    const size_t loadedBytes = KGraphicGL::textureBytes();
    const std::vector<Rgba> expected = drawing([&] { drawThreeWays(loaded); });

    // Taken by its load from the pool, or after the main thread kept it ahead.
    for (bool keptAhead : {false, true}) {
        SCOPED_TRACE(keptAhead ? "kept ahead" : "from the pool");
        const std::string path = dir.write("sheet.png", bytes);
        KLoadPool pool(1, 1 << 20);
        KPictureDecoder::prefetch(path, 0, false);
        KPictureDecoder::prefetch(other, 0);
        while (pool.counts().ran < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (keptAhead) {
            KGraphicGL::uploadAhead(1000);
            EXPECT_EQ(pool.counts().taken, 2u);
            // A texture for the picture read for one, none for the one kept.
            EXPECT_GT(KGraphicGL::textureBytes(), loadedBytes);
        }
        // The load and its draws read no file: the bytes came with what was read ahead.
        std::filesystem::remove(path);
        KGraphicGL lazy;
        lazy.setTextureOnDemand(true);
        ASSERT_TRUE(lazy.loadPicture(path.c_str(), true, true, false, 0, nullptr));
        EXPECT_EQ(lazy.getWidth(), 37);
        EXPECT_EQ(lazy.getTextureName(), kNoTexture);
        EXPECT_EQ(drawing([&] { drawThreeWays(lazy); }), expected);

        // What was made ahead for a texture is let go by a load on demand of its file.
        KGraphicGL otherLazy;
        otherLazy.setTextureOnDemand(true);
        ASSERT_TRUE(otherLazy.loadPicture(other.c_str(), true, true, false, 0, nullptr));
        EXPECT_EQ(otherLazy.getTextureName(), kNoTexture);
        // Left: the picture loaded as usual and the one drawn.
        EXPECT_EQ(KGraphicGL::textureBytes(), loadedBytes * 2);
        KGraphicGL::dropUploadsAhead();
    }
}
