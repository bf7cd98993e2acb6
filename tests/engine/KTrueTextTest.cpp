#include "KTrueText.h"

#include "GLTestContext.h"
#include "KGraphicHeadless.h"
#include "NonRegularFiles.h"
#include "TempDir.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every byte code the atlas holds, in order.
std::string allCodes() {
    std::string text;
    for (int c = KTrueText::kFirstCode; c < 256; c++)
        text += char(c);
    return text;
}

// The font with another number of units per em in its header: every outline grows or shrinks
// by the same factor, as in a damaged font.
std::string withUnitsPerEm(std::string font, unsigned units) {
    auto byteAt = [&](size_t at) { return size_t(static_cast<unsigned char>(font.at(at))); };
    const size_t tables = byteAt(4) << 8 | byteAt(5);
    for (size_t i = 0; i < tables; i++) {
        const size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, "head") != 0)
            continue;
        const size_t head = byteAt(entry + 8) << 24 | byteAt(entry + 9) << 16 |
                            byteAt(entry + 10) << 8 | byteAt(entry + 11);
        font.at(head + 18) = char(units >> 8);
        font.at(head + 19) = char(units & 0xFF);
    }
    return font;
}

// ---- The atlas layout, on made-up glyphs

std::vector<sKTrueTextMetrics> squares(long side) {
    std::vector<sKTrueTextMetrics> m(KTrueText::kGlyphCount);
    for (auto& g : m)
        g = {true, side, side, 1, int(side), int(side) + 2};
    return m;
}

TEST(KTrueTextLayout, RowsAre256WideBelowALineHeightOf20And512From20) {
    // 10-pixel glyphs take 12 pixels each from x = 2: 21 fit in 256, 42 in 512.
    struct {
        long lineHeight;
        int perRow;
        long side;
    } cases[] = {{19, 21, 256}, {20, 42, 512}};
    for (auto c : cases) {
        std::vector<sKTrueTextGlyph> g(KTrueText::kGlyphCount);
        long side = KTrueText::layoutAtlas(squares(10).data(), c.lineHeight, 12, g.data());
        EXPECT_EQ(side, c.side) << c.lineHeight;
        EXPECT_EQ(g[size_t(c.perRow - 1)].x, 2 + 12 * (c.perRow - 1)) << c.lineHeight;
        EXPECT_EQ(g[size_t(c.perRow - 1)].y, 2) << c.lineHeight;
        // A new row: the tallest glyph so far plus 5, and a gap of 2.
        EXPECT_EQ(g[size_t(c.perRow)].x, 2) << c.lineHeight;
        EXPECT_EQ(g[size_t(c.perRow)].y, 2 + 15 + 2) << c.lineHeight;
        // Cell size, bearing, top offset (ascender - bitmap top) and advance.
        EXPECT_EQ(g[5].width, 10);
        EXPECT_EQ(g[5].height, 10);
        EXPECT_EQ(g[5].left, 1);
        EXPECT_EQ(g[5].top, 2);
        EXPECT_EQ(g[5].advance, 12);
    }
}

TEST(KTrueTextLayout, TallestGlyphSoFarSpacesEveryLaterRowAndMissingGlyphsStayEmpty) {
    std::vector<sKTrueTextMetrics> m = squares(10);
    m[0].height = 30;
    m[1].loaded = false;
    std::vector<sKTrueTextGlyph> g(KTrueText::kGlyphCount);
    KTrueText::layoutAtlas(m.data(), 12, 12, g.data());
    EXPECT_EQ(g[1].width, 0);
    EXPECT_EQ(g[1].advance, 0);
    EXPECT_EQ(g[1].x, 0);
    EXPECT_EQ(g[2].x, 14); // the missing glyph takes no room
    // Row 2 starts at 2 + 35 + 2; row 3 keeps the 35 although its glyphs are 10 high.
    EXPECT_EQ(g[22].y, 39);
    EXPECT_EQ(g[43].y, 76);
}

TEST(KTrueTextLayout, TheLastRowCountsForTheSideAndNothingLiesOutside) {
    // One row of three wide glyphs: the side must cover its width, not only its height.
    std::vector<sKTrueTextMetrics> m(KTrueText::kGlyphCount);
    for (int i = 0; i < 3; i++)
        m[size_t(i)] = {true, 100, 20, 0, 20, 100};
    std::vector<sKTrueTextGlyph> g(KTrueText::kGlyphCount);
    EXPECT_EQ(KTrueText::layoutAtlas(m.data(), 30, 20, g.data()), 512);

    // Glyphs too big for the largest atlas are left out; the others stay inside.
    m = squares(3000);
    long side = KTrueText::layoutAtlas(m.data(), 3000, 3000, g.data());
    EXPECT_EQ(side, KTrueText::kMaxAtlasSide);
    for (auto& cell : g)
        EXPECT_TRUE(cell.x + cell.width <= side && cell.y + cell.height <= side);
    EXPECT_EQ(g[0].width, 3000);
    EXPECT_EQ(g[1].width, 0);
}

// ---- The face, measured and drawn into recording pictures

class KTrueTextHeadless : public ::testing::Test {
protected:
    KTrueTextHeadless() { ZADA::setHeadlessGraphics(true); }
    ~KTrueTextHeadless() override { ZADA::setHeadlessGraphics(false); }

    // The blits drawn from the font's atlas since the last call.
    static std::vector<KDrawCall> blits(KTrueText& font) {
        auto* atlas = dynamic_cast<KGraphicHeadless*>(font.getAtlas());
        std::vector<KDrawCall> calls;
        if (!atlas)
            return calls;
        for (const KDrawCall& c : atlas->drawCalls())
            if (c.op == "blitAlphaRectFxF" || c.op == "setBlitColor")
                calls.push_back(c);
        atlas->clearDrawCalls();
        return calls;
    }
};

TEST_F(KTrueTextHeadless, RowWidthFollowsTheLineHeight) {
    KTrueText font(kFont);
    for (long pixels = 12; pixels <= 24; pixels++) {
        font.setHeightPix(pixels);
        font.drawStringFromLeft(allCodes().c_str(), 0, 0, 0);
        float right = 0;
        for (const KDrawCall& c : blits(font))
            if (c.op == "blitAlphaRectFxF")
                right = std::max(right, c.args[2] - 1); // the source includes one gap pixel
        if (font.getHeightPix() < 20) {
            EXPECT_LE(right, 256) << pixels;
            EXPECT_GT(right, 200) << pixels;
        } else {
            EXPECT_GT(right, 256) << pixels;
            EXPECT_LE(right, 512) << pixels;
        }
    }
}

TEST_F(KTrueTextHeadless, WidthsSumAdvancesAndSpacingAndSkipControlBytes) {
    KTrueText font(kFont);
    font.setHeightPix(16);
    EXPECT_EQ(font.getStringWidth("", 2), 0);
    long a = font.getStringWidth("a", 0);
    long b = font.getStringWidth("b", 0);
    EXPECT_GT(a, 0);
    EXPECT_EQ(font.getStringWidth("ab", 2), a + b + 4);
    EXPECT_EQ(font.getStringWidth("a\tb\n", 2), a + b + 4);
    EXPECT_EQ(font.getStringWidth(nullptr, 2), 0);
    // Bytes above 127 are glyphs of their own code (Latin-1 in this face).
    EXPECT_GT(font.getStringWidth("\xe9", 0), 0);
}

TEST_F(KTrueTextHeadless, GlyphsAreBlitFromTheirCellsOntoTheBaseline) {
    KTrueText font(kFont);
    font.setHeightPix(20);
    font.setBlitColor(0.25f, 0.5f, 0.75f, 1);
    font.setBlitAlpha(0.5f);
    font.drawStringFromLeft("A\nA", 100, 50, 3);
    std::vector<KDrawCall> calls = blits(font);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "setBlitColor");
    EXPECT_EQ(calls[0].args, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    const std::vector<float>& first = calls[1].args;
    const std::vector<float>& second = calls[2].args;
    // Same cell, one pixel of gap included, angle 0, zoom 1, the blit alpha, no flips.
    EXPECT_EQ(std::vector<float>(first.begin(), first.begin() + 4),
              std::vector<float>(second.begin(), second.begin() + 4));
    EXPECT_EQ(std::vector<float>(first.begin() + 6, first.end()),
              (std::vector<float>{0, 1, 0.5f, 0, 0, 0, 0}));
    // The second glyph is one advance plus the spacing to the right, on the same line.
    long advance = font.getStringWidth("A", 0);
    EXPECT_EQ(second[4] - first[4], float(advance + 3));
    EXPECT_EQ(second[5], first[5]);
    // The glyph's top lies below the line's top (ascender minus bitmap top).
    EXPECT_GT(first[5], 50);
    EXPECT_LT(first[5], 50 + font.getHeightPix());
}

TEST_F(KTrueTextHeadless, CentredAndRightAlignedText) {
    KTrueText font(kFont);
    font.setHeightPix(16);
    // "l" with a spacing that makes the text 101 pixels wide, centred on 400: starts at 350.
    long spacing = 101 - font.getStringWidth("l", 0);
    font.drawStringFromLeft("l", 350, 10, spacing);
    std::vector<KDrawCall> fromLeft = blits(font);
    font.drawStringCentered("l", 400, 400, 10, spacing);
    EXPECT_EQ(blits(font)[1].args, fromLeft[1].args);
    // Wider than its edges: starts left of x1.
    font.drawStringCentered("wide text", 200, 210, 10, 0);
    EXPECT_LT(blits(font)[1].args[4], 200);

    // From the right: the text ends at x, spacing between glyphs only; no colour is set.
    long a = font.getStringWidth("a", 0);
    long b = font.getStringWidth("b", 0);
    font.drawStringFromLeft("ab", 300 - a - b - 2, 10, 2);
    std::vector<KDrawCall> expected = blits(font);
    font.drawStringFromRight("ab", 300, 10, 2);
    std::vector<KDrawCall> right = blits(font);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].args, expected[2].args); // "b" first
    EXPECT_EQ(right[1].args, expected[1].args);

    // A number draws as its digits.
    font.drawStringFromLeft("-42", 5, 6, 1);
    std::vector<KDrawCall> digits = blits(font);
    font.drawStringFromLeft(-42L, 5, 6, 1);
    std::vector<KDrawCall> number = blits(font);
    ASSERT_EQ(number.size(), digits.size());
    for (size_t i = 0; i < number.size(); i++)
        EXPECT_EQ(number[i].args, digits[i].args);
}

TEST_F(KTrueTextHeadless, SameHeightKeepsTheAtlasAndANewHeightRebuildsIt) {
    KTrueText font(kFont);
    font.setHeightPix(16);
    EXPECT_EQ(font.getAtlas(), nullptr); // built on first use
    font.drawStringFromLeft("x", 0, 0, 0);
    auto* atlas = dynamic_cast<KGraphicHeadless*>(font.getAtlas());
    ASSERT_NE(atlas, nullptr);
    font.setHeightPix(16);
    font.drawStringFromLeft("x", 0, 0, 0);
    // The same picture drew both strings.
    EXPECT_EQ(font.getAtlas(), atlas);
    EXPECT_EQ(blits(font).size(), 4u);

    long before = font.getHeightPix();
    font.setHeightPix(30);
    ASSERT_NE(font.getHeightPix(), before);
    EXPECT_EQ(font.getAtlas(), nullptr);
    font.drawStringFromLeft("x", 0, 0, 0);
    ASSERT_NE(font.getAtlas(), nullptr);
    EXPECT_EQ(blits(font).size(), 2u); // a new picture, with only the last string
}

TEST_F(KTrueTextHeadless, WithoutASizeTheAtlasUses12PointsAt96Dpi) {
    KTrueText sized(kFont);
    sized.setHeightPt(12);
    KTrueText unsized(kFont);
    EXPECT_EQ(unsized.getStringWidth("Hello", 1), sized.getStringWidth("Hello", 1));
    EXPECT_EQ(unsized.getHeightPix(), sized.getHeightPix());
}

TEST_F(KTrueTextHeadless, MissingOrDamagedFontsMeasureZeroAndDrawNothing) {
    TempDir dir;
    const std::string whole = TempDir::read(kFont);
    const std::string files[] = {
        dir.file("missing.ttf"),
        dir.write("empty.ttf", ""),
        dir.write("text.ttf", "not a font at all"),
        dir.write("cut.ttf", whole.substr(0, 2000)),
        dir.write("cut-late.ttf", whole.substr(0, whole.size() / 2)),
    };
    for (const std::string& path : files) {
        KTrueText font(path.c_str());
        font.setHeightPix(16);
        font.drawStringFromLeft("abc", 0, 0, 0);
        font.drawStringFromRight("abc", 0, 0, 0);
        if (font.getHeightPix() == 0) {
            EXPECT_EQ(font.getStringWidth("abc", 2), 0) << path;
            EXPECT_EQ(font.getAtlas(), nullptr) << path;
        }
    }
    KTrueText missing(dir.file("missing.ttf").c_str());
    EXPECT_EQ(missing.getHeightPix(), 0);
}

TEST_F(KTrueTextHeadless, FacesOfOneFileShareItsBytesWhileTheyLive) {
    TempDir dir;
    const std::string whole = TempDir::read(kFont);
    const std::string path = dir.write("shared.ttf", whole);
    const uint64_t before = BytesReadSoFar();
    auto small = std::make_unique<KTrueText>(path.c_str());
    small->setHeightPix(14);
    KTrueText large(path.c_str());
    large.setHeightPix(30);
    EXPECT_LT(BytesReadSoFar() - before, whole.size() + whole.size() / 2) << "read more than once";

    // The faces read nothing more: they measure and draw with the file gone.
    std::remove(path.c_str());
    EXPECT_GT(small->getStringWidth("abc", 0), 0);
    EXPECT_GT(large.getStringWidth("abc", 0), small->getStringWidth("abc", 0));
    large.drawStringFromLeft("abc", 0, 0, 0);
    EXPECT_EQ(blits(large).size(), 4u); // the colour and three glyphs

    // Once no face holds them, the bytes go: a file written again at the path is read anew.
    small.reset();
    large.loadFontFile(dir.write("shared.ttf", "not a font at all").c_str());
    EXPECT_EQ(large.getHeightPix(), 0);
}

TEST_F(KTrueTextHeadless, GlyphsLargerThanAnyAtlasAreNeverRendered) {
    // At 16 units per em instead of 2048 and 400 pixels, every visible glyph is more than 4096
    // pixels across and most are tens of thousands: rendered, each would be a bitmap of up to a
    // gigabyte.
    TempDir dir;
    KTrueText font(dir.write("huge.ttf", withUnitsPerEm(TempDir::read(kFont), 16)).c_str());
    font.setHeightPix(400);
    ASSERT_GT(font.getHeightPix(), KTrueText::kMaxAtlasSide);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    font.drawStringFromLeft(allCodes().c_str(), 0, 0, 0);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256L * 1024) << "peak kilobytes grew";
    EXPECT_EQ(font.getStringWidth("Aa.", 0), 0);
    EXPECT_GT(font.getStringWidth(" ", 0), 0) << "an empty outline still advances";
}

TEST_F(KTrueTextHeadless, CleanupWaitsForTheLastFace) {
    auto font = std::make_unique<KTrueText>(kFont);
    font->setHeightPix(16);
    KTrueText::cleanup();
    // The face still measures and draws; the library goes with it.
    EXPECT_GT(font->getStringWidth("abc", 0), 0);
    font.reset();
    KTrueText again(kFont);
    again.setHeightPix(16);
    EXPECT_GT(again.getHeightPix(), 0);
}

// ---- Read back from an offscreen OpenGL context

TEST(KTrueTextGL, DrawnGlyphTakesTheBlitColour) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    KTrueText font(kFont);
    font.setHeightPix(40);
    // White glyphs tinted: a covered pixel shows the colour itself.
    font.setBlitColor(0.2f, 1, 0.6f, 1);
    font.drawStringFromLeft("H", 100, 100, 0);
    GLBox box = gl.boxNot({0, 0, 0, 0});
    ASSERT_FALSE(box.empty());
    // Inside the line: from the line's top down to about the baseline.
    EXPECT_GE(box.x1, 100);
    EXPECT_GT(box.y1, 100);
    EXPECT_LT(box.y2, 100 + font.getHeightPix());
    int solid = 0;
    for (int y = box.y1; y <= box.y2; y++)
        for (int x = box.x1; x <= box.x2; x++) {
            Rgba p = gl.pixel(x, y);
            EXPECT_LE(p.r, 51);
            EXPECT_LE(p.b, 153);
            if (p.g == 255) {
                EXPECT_EQ(p, (Rgba{51, 255, 153, 255}));
                solid++;
            }
        }
    EXPECT_GT(solid, 40); // the stems of the H
}

TEST(KTrueTextGL, ControlBytesDrawNothingAndCentringMatchesTheLeftForm) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    KTrueText font(kFont);
    font.setHeightPix(16);
    font.drawStringFromLeft("ab", 200, 300, 1);
    std::vector<Rgba> plain = gl.readAll();
    gl.clear();
    font.drawStringFromLeft("a\t\nb", 200, 300, 1);
    EXPECT_EQ(gl.readAll(), plain);

    long spacing = 101 - font.getStringWidth("l", 0);
    gl.clear();
    font.drawStringCentered("l", 400, 400, 300, spacing);
    std::vector<Rgba> centred = gl.readAll();
    gl.clear();
    font.drawStringFromLeft("l", 350, 300, spacing);
    EXPECT_EQ(gl.readAll(), centred);
}

TEST(KTrueTextGL, TheAtlasKeepsNoPixelsButItsGreyTexture) {
    // The atlas's pixels are freed once it is made: polling it long after reads nothing and
    // leaves it drawing as before. Its white glyphs are held as luminance and alpha.
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    for (long height : {14, 40}) {
        SCOPED_TRACE(height);
        KTrueText font(kFont);
        font.setHeightPix(height);
        gl.clear();
        font.drawStringFromLeft("Hg", 100, 100, 0);
        const std::vector<Rgba> drawn = gl.readAll();
        ASSERT_FALSE(gl.boxNot({0, 0, 0, 0}).empty());
        const auto* atlas = dynamic_cast<const KGraphicGL*>(font.getAtlas());
        ASSERT_NE(atlas, nullptr);
        GLint format = 0;
        glBindTexture(atlas->getTextureTarget(), atlas->getTextureName());
        KGraphicGL::forgetGLState();
        glGetTexLevelParameteriv(atlas->getTextureTarget(), 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, GL_LUMINANCE8_ALPHA8);
        // Memory freed meanwhile is taken again and overwritten.
        std::vector<std::vector<uint32_t>> churn;
        for (int i = 0; i < 8; i++)
            churn.emplace_back(size_t(512) * 512, 0xdeadbeefu);
        font.getAtlas()->pollArray();
        gl.clear();
        font.drawStringFromLeft("Hg", 100, 100, 0);
        EXPECT_EQ(gl.readAll(), drawn);
    }
}

TEST(KTrueTextGL, MissingFontDrawsNothing) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    KTrueText font("/nonexistent/font.ttf");
    font.setHeightPix(16);
    font.drawStringFromLeft("abc", 10, 10, 0);
    font.drawStringCentered("abc", 10, 100, 10, 0);
    EXPECT_TRUE(gl.boxNot({0, 0, 0, 0}).empty());
}

} // namespace
